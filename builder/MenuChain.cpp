/*
 * Picks menus out of the description and numbers them by their place in the resulting list. The
 * lists hold pointers into info.menus, so the description must outlive them and its menu list must
 * not change meanwhile.
 */
#include "MenuChain.h"

#include <algorithm>

#include "DVDInfo.h"

namespace menuchain {

const CDVDMenuInfo* FindRootMenu(const CDVDInfo& info) {
  for (const CDVDMenuInfo& menu : info.menus)
    if (menu.parentId == -1 && menu.leftId == -1) return &menu;
  return nullptr;
}

std::vector<const CDVDMenuInfo*> PageChain(const CDVDInfo& info) {
  std::vector<const CDVDMenuInfo*> chain;
  for (const CDVDMenuInfo* page = FindRootMenu(info); page; page = info.FindMenu(page->rightId)) {
    // Pages are compared by address: links A to B to C and back to B give A, B, C.
    if (std::find(chain.begin(), chain.end(), page) != chain.end()) break;
    chain.push_back(page);
  }
  return chain;
}

std::vector<const CDVDMenuInfo*> TitleSetMenus(const CDVDInfo& info) {
  std::vector<const CDVDMenuInfo*> menus;
  for (const CDVDMenuInfo& menu : info.menus)
    if (menu.parentId != -1) menus.push_back(&menu);
  return menus;
}

int NumberOf(const std::vector<const CDVDMenuInfo*>& menus, int mid) {
  for (size_t i = 0; i < menus.size(); ++i)
    if (menus[i]->mid == mid) return (int)i + 1;
  return 0;
}

}  // namespace menuchain
