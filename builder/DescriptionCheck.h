// The checks a description passes once, right after it was read and before any job
// exists, so that the planners and script writers can rely on what they walk: every
// id is unique where it is looked up, a build with menus has a root page, a page chain
// that ends, a button group on every menu, an enter action on every button, and every
// title-set menu has its clip and a parent among the pages of the chain. It also
// refuses what a worker would refuse only after encoding began: more than 36 buttons
// in a group (page links included), a root page's button that does not open a chapter
// menu, and a chapter start the script cannot write (beyond 99:59:59).
#pragma once

#include <string>

class CDVDInfo;

// False with the first problem found, in words, for the log.
bool CheckDescription(const CDVDInfo& info, bool withMenus, std::wstring& problem);
