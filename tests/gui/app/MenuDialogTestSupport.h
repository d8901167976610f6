// What the in-process tests of the menu step's dialogs share: a top-level window that
// owns the dialogs, pictures written as files for importing, clicks and colour choices
// given the way the controls give them, and the clips the test script made.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

#include "UIWindow.h"
#include "WindowDriver.h"

namespace dialogtest {

// The owner of the dialogs, as the main frame is in the program.
class Owner : public UIWindow {
 public:
  Owner();
  ~Owner() override;
  UI_BEGIN_MSG_MAP(Owner)
  UI_END_MSG_MAP()
};

// A 24-bit BMP file of w x h whose pixel (x, y) is colour(x, y) (COLORREF).
bool WritePicture(const std::wstring& path, int w, int h, const std::function<COLORREF(int, int)>& colour);
bool WriteSolidPicture(const std::wstring& path, COLORREF colour);

// A click on a skinned button the way the mouse gives it: pressed and released over it.
void Click(HWND button);
// A control of a form found by id below a window.
HWND Control(HWND root, int id);
// The user picked a colour in a picker: its colour, then its notification to its parent.
void PickColor(HWND picker, COLORREF colour);
COLORREF PickerColor(HWND picker);
bool Checked(HWND button);

using drive::CancelOnExit;

// The folder of the clips menu_dialogs.sh made (MENU_DIALOG_CLIPS), with a backslash;
// empty when the test runs without the script.
std::wstring ClipsDir();

}  // namespace dialogtest
