/*
 * Checks a description in stages and stops at the first problem, setting the text only then. Clip
 * ids come first; with menus, each menu is examined, then the root chain is walked, and finally
 * parents, button counts and button actions are compared with that chain. The order matters:
 * lookups by id rely on the ids being unique, and the last two checks need the finished chain.
 */
#include "DescriptionCheck.h"

#include <stdio.h>

#include <algorithm>
#include <set>
#include <vector>

#include "CcStreamLayout.h"
#include "DVDInfo.h"
#include "MenuChain.h"

namespace {

// Lorim and Tessel refuse a 37th button.
const size_t kMaxMenuButtons = (size_t)kCcMaxButtons;
// The script writes chapter starts as hh:mm:ss with two hour digits.
const int64_t kLastChapterSecond = 99 * 3600 + 59 * 60 + 59;
// Chapter starts are counted in units of 100 nanoseconds, so 650000000 is 65 seconds.
const int64_t kTicksPerSecond = 10000000;

std::wstring Num(int64_t value) { return std::to_wstring(value); }

// Used for messages only: 3725 gives 01:02:05. Hours above 99 simply take more digits, so 360000
// gives 100:00:00.
std::wstring Clock(int64_t seconds) {
  wchar_t text[32];
  _snwprintf(text, 32, L"%02d:%02d:%02d", (int)(seconds / 3600), (int)((seconds / 60) % 60), (int)(seconds % 60));
  // _snwprintf writes no terminator when the text fills the buffer.
  text[31] = 0;
  return text;
}

// Page-link buttons that the author manager adds to a page of the root chain.
size_t PageLinks(const std::vector<int32_t>& chain, int32_t mid) {
  // One link for each neighbour: a lone page has none, the first and last of several have one, and
  // a page between two others has two. A menu outside the chain has none.
  for (size_t i = 0; i < chain.size(); ++i)
    if (chain[i] == mid) return (i > 0 ? 1 : 0) + (i + 1 < chain.size() ? 1 : 0);
  return 0;
}

bool CheckButtonCounts(const CDVDInfo& info, const std::vector<int32_t>& chain, std::wstring& problem) {
  for (const CDVDMenuInfo& menu : info.menus) {
    const size_t links = PageLinks(chain, menu.mid);
    for (size_t g = 0; g < menu.groups.size(); ++g) {
      const size_t count = menu.groups[g].buttons.size();
      // The links are added to every group after this check, so they count now. A middle page with
      // 35 buttons is refused, as 35 + 2 is 37, while the last page of a longer chain may have 35,
      // as 35 + 1 is 36.
      if (count + links <= kMaxMenuButtons) continue;
      problem = L"menu " + Num(menu.mid) + L" has " + Num((int64_t)count) + L" buttons";
      if (links) problem += L" and " + Num((int64_t)links) + L" page link" + (links > 1 ? L"s" : L"");
      problem += L" in button group " + Num((int64_t)g) + L", a menu holds at most " + Num((int64_t)kMaxMenuButtons);
      return false;
    }
  }
  return true;
}

// What the script writers can write: a root page's buttons open title-set menus, a
// title-set menu's buttons start its clip at a chapter the script can name.
bool CheckButtonActions(const CDVDInfo& info, const std::vector<int32_t>& chain, std::wstring& problem) {
  for (const CDVDMenuInfo& menu : info.menus) {
    // Membership in the chain decides first, so a menu in it is judged as a page even if it has a
    // parent.
    const bool rootPage = std::find(chain.begin(), chain.end(), menu.mid) != chain.end();
    // A menu with neither role is not held to these rules.
    if (!rootPage && menu.parentId == -1) continue;
    for (const CDVDButtonGroup& group : menu.groups) {
      for (const CDVDButtonInfo& button : group.buttons) {
        // Only the first enter action is judged, as it is the one the script writers read.
        const CDVDAction* action = button.navigation.enter.GetAt(0);
        const std::wstring where = L"button " + Num(button.bid) + L" of menu " + Num(menu.mid);
        if (rootPage) {
          const CDVDMenuInfo* target =
              action && action->GetType() == DvdActionShowMenu
                  ? info.FindMenu(static_cast<const CDVDActionShowMenu*>(action)->menuId)
                  : nullptr;
          // The target must itself have a parent, so a button that shows another root page is
          // refused too. The page links, which do that, are added only after this check.
          if (!target || target->parentId == -1) {
            problem = where + L", a page of the root menu, ";
            if (action && action->GetType() == DvdActionPlayClip)
              problem += L"plays clip " + Num(static_cast<const CDVDActionPlayClip*>(action)->clipId) +
                         L"; a root page's buttons open a title's chapter menu";
            else
              problem += L"opens no title's chapter menu";
            return false;
          }
          continue;
        }
        if (!action || action->GetType() != DvdActionPlayClip) {
          problem = where + L", a chapter menu, plays no clip";
          return false;
        }
        const int64_t start = static_cast<const CDVDActionPlayClip*>(action)->start;
        // Zero and negative starts count as 0, and fractions of a second are cut off:
        // 3599999999999 gives 359999 and passes, 3600000000000 gives 360000 and is refused.
        const int64_t seconds = start > 0 ? start / kTicksPerSecond : 0;
        if (seconds > kLastChapterSecond) {
          problem = where + L" starts its chapter at " + Clock(seconds) + L", beyond " + Clock(kLastChapterSecond);
          return false;
        }
      }
    }
  }
  return true;
}

}  // namespace

bool CheckDescription(const CDVDInfo& info, bool withMenus, std::wstring& problem) {
  std::set<int32_t> cids;
  for (const CDVDClipInfo& clip : info.clips) {
    if (!cids.insert(clip.cid).second) {
      problem = L"clip id " + Num(clip.cid) + L" is repeated";
      return false;
    }
  }
  // Without menus, the menu list is not examined at all.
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
      // The set is new for each group, because the groups of one menu may use the same ids; only a
      // repeat within a group is an error.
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
    // A parentId of -1 means no parent. The clip reference of such a menu is not checked.
    if (menu.parentId != -1 && !info.FindClip(menu.refClipId)) {
      problem = L"title-set menu " + Num(menu.mid) + L" refers to missing clip " + Num(menu.refClipId);
      return false;
    }
  }

  const CDVDMenuInfo* root = menuchain::FindRootMenu(info);
  if (!root) {
    problem = L"no root menu (a menu without parent and left neighbour)";
    return false;
  }
  // The set detects a page met twice, and the vector keeps the order from which PageLinks finds
  // the neighbours.
  std::set<int32_t> chain;
  std::vector<int32_t> chainOrder;
  // The walk ends at the first rightId that names no menu. A chain 1, 2, 3 that leads back to 2 is
  // refused with menu 2 in the text, so later walks over the chain are sure to end.
  for (const CDVDMenuInfo* page = root; page; page = info.FindMenu(page->rightId)) {
    if (!chain.insert(page->mid).second) {
      problem = L"the chain of root pages returns to menu " + Num(page->mid);
      return false;
    }
    chainOrder.push_back(page->mid);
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
  // The actions are checked only when the counts pass, so the first problem's text is not
  // overwritten.
  return CheckButtonCounts(info, chainOrder, problem) && CheckButtonActions(info, chainOrder, problem);
}
