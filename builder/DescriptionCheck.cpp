#include "DescriptionCheck.h"

#include <set>

#include "DVDInfo.h"

namespace {

std::wstring Num(int32_t value) { return std::to_wstring(value); }

}  // namespace

bool CheckDescription(const CDVDInfo& info, bool withMenus, std::wstring& problem) {
  std::set<int32_t> cids;
  for (const CDVDClipInfo& clip : info.clips) {
    if (!cids.insert(clip.cid).second) {
      problem = L"clip id " + Num(clip.cid) + L" is repeated";
      return false;
    }
  }
  if (!withMenus) return true;

  std::set<int32_t> mids;
  for (const CDVDMenuInfo& menu : info.menus) {
    if (!mids.insert(menu.mid).second) {
      problem = L"menu id " + Num(menu.mid) + L" is repeated";
      return false;
    }
    if (menu.groups.empty()) {
      problem = L"menu " + Num(menu.mid) + L" has no button group";
      return false;
    }
    for (const CDVDButtonGroup& group : menu.groups) {
      std::set<int32_t> bids;
      for (const CDVDButtonInfo& button : group.buttons) {
        if (!bids.insert(button.bid).second) {
          problem = L"button id " + Num(button.bid) + L" is repeated in menu " + Num(menu.mid);
          return false;
        }
        if (button.navigation.enter.IsEmpty()) {
          problem = L"button " + Num(button.bid) + L" of menu " + Num(menu.mid) + L" has no enter action";
          return false;
        }
      }
    }
    if (menu.parentId != -1 && !info.FindClip(menu.refClipId)) {
      problem = L"title-set menu " + Num(menu.mid) + L" refers to missing clip " + Num(menu.refClipId);
      return false;
    }
  }

  const CDVDMenuInfo* root = nullptr;
  for (const CDVDMenuInfo& menu : info.menus)
    if (menu.parentId == -1 && menu.leftId == -1) {
      root = &menu;
      break;
    }
  if (!root) {
    problem = L"no root menu (a menu without parent and left neighbour)";
    return false;
  }
  std::set<int32_t> chain;
  for (const CDVDMenuInfo* page = root; page; page = info.FindMenu(page->rightId)) {
    if (!chain.insert(page->mid).second) {
      problem = L"the chain of root pages returns to menu " + Num(page->mid);
      return false;
    }
  }
  // A title set's menu returns to its parent's page of the video manager, which only
  // the pages of the chain have.
  for (const CDVDMenuInfo& menu : info.menus) {
    if (menu.parentId != -1 && !chain.count(menu.parentId)) {
      problem = L"title-set menu " + Num(menu.mid) + L" has parent " + Num(menu.parentId) +
                L", which is no page of the root chain";
      return false;
    }
  }
  return true;
}
