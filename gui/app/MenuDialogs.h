// The menu step's dialogs as the menu screen opens them: one function per dialog, each
// running its dialog modally over the owner and returning how it ended. The menu screen
// knows nothing of the dialogs' forms; the dialogs know nothing of the screen.
//
// Each dialog applies its own edits to the project (and marks the project modified) when
// it ends with OK; the screen only redraws and, for the chapter list, hands the chapter
// edits to the project.
#pragma once

#include <windows.h>

#include <vector>

class CMenuButton;
class CMenuPage;
struct ClipButtonEdit;

// Background picture or colour and the button colours of the current page (form 118).
// IDOK or IDCANCEL.
int RunMenuBackgroundDialog(HWND owner);

// Caption and thumbnail of one button (form 112), edited on a copy that reaches the button
// only on OK. IDOK or IDCANCEL.
int RunButtonOptionsDialog(HWND owner, CMenuButton& button);

// The chapter buttons of a child page (form 120). True on OK, with one edit per chapter
// button in out (new, changed and deleted buttons); the caller applies them through
// CProjectProperties::AddClipButtons. False on Cancel, out left empty.
bool RunChapterListDialog(HWND owner, CMenuPage& page, std::vector<ClipButtonEdit>& out);

// The default menu style (form 122), edited on a copy that reaches the project only on
// OK. IDOK or IDCANCEL.
int RunDefaultStyleDialog(HWND owner);
