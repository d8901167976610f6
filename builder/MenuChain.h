// How the menus of a description with menus become the disc's structure: the pages of
// the root chain are the video manager's menus, numbered 1, 2, ... in chain order, and
// every menu with a parent is one title set, numbered 1, 2, ... in menu-list order.
// The planner and both script writers take their numbers from here, so that the
// commands of one side name the menus of the other.
#pragma once

#include <vector>

class CDVDInfo;
class CDVDMenuInfo;

namespace menuchain {

// The first menu of the list with neither parent nor left neighbour; null when none.
const CDVDMenuInfo* FindRootMenu(const CDVDInfo& info);
// The root menu, then each right neighbour in turn, until a rightId finds no menu. A
// chain that comes back to one of its pages ends before the repeat.
std::vector<const CDVDMenuInfo*> PageChain(const CDVDInfo& info);
// Every menu with a parent, in menu-list order.
std::vector<const CDVDMenuInfo*> TitleSetMenus(const CDVDInfo& info);
// The 1-based position of the menu in the list, 0 when it is not there.
int NumberOf(const std::vector<const CDVDMenuInfo*>& menus, int mid);

}  // namespace menuchain
