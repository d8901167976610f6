// Stand-ins for the menu step's dialogs until their forms exist: every dialog ends as if
// cancelled at once, so the menu screen's commands run their whole path and change nothing.
#include "MenuDialogs.h"

#include "DibBitmap.h"
#include "MenuButtonList.h"
#include "Nollex.h"

int RunMenuBackgroundDialog(HWND) {
  LogMsgW(L"RunMenuBackgroundDialog - no dialog yet\n");
  return IDCANCEL;
}

int RunButtonOptionsDialog(HWND, CMenuButton&) {
  LogMsgW(L"RunButtonOptionsDialog - no dialog yet\n");
  return IDCANCEL;
}

bool RunChapterListDialog(HWND, CMenuPage&, std::vector<ClipButtonEdit>& out) {
  LogMsgW(L"RunChapterListDialog - no dialog yet\n");
  out.clear();
  return false;
}

int RunDefaultStyleDialog(HWND) {
  LogMsgW(L"RunDefaultStyleDialog - no dialog yet\n");
  return IDCANCEL;
}
