/*
 * Drives the dialogs' controls with sent messages, so a helper returns after the window has
 * handled them and a test can check the result at once. Pictures are painted pixel by pixel into a
 * 24-bit bitmap and then saved.
 */
#include "MenuDialogTestSupport.h"

#include <vector>

#include "DibBitmap.h"
#include "TestEnv.h"
#include "UIColorPicker.h"
#include "WindowDriver.h"

namespace dialogtest {

Owner::Owner() {
  static UIWindowClass cls(L"OrvMenuDialogTestOwner");
  Create(cls, nullptr, RECT{0, 0, 1280, 800}, L"menu dialog owner", WS_POPUP | WS_VISIBLE);
}

Owner::~Owner() { Destroy(); }

bool WritePicture(const std::wstring& path, int w, int h, const std::function<COLORREF(int, int)>& colour) {
  CDibBitmap picture;
  if (!picture.Create(w, h, 24)) return false;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) picture.SetPixel(x, y, colour(x, y));
  return picture.SaveToFile(path.c_str(), true);
}

bool WriteSolidPicture(const std::wstring& path, COLORREF colour) {
  return WritePicture(path, 64, 48, [&](int, int) { return colour; });
}

// A client rectangle starts at 0, 0, so halving right and bottom gives the centre: 80 x 20 is hit
// at 40, 10.
void Click(HWND button) {
  RECT r;
  GetClientRect(button, &r);
  const LPARAM at = MAKELPARAM(r.right / 2, r.bottom / 2);
  SendMessageW(button, WM_LBUTTONDOWN, MK_LBUTTON, at);
  SendMessageW(button, WM_LBUTTONUP, 0, at);
}

HWND Control(HWND root, int id) { return drive::FindControl(root, id); }

// The notification is built here because setting the colour by message is not the user's choice;
// the parent has handled it on return.
void PickColor(HWND picker, COLORREF colour) {
  SendMessageW(picker, UIColorPicker::kSetColor, 0, LPARAM(colour));
  NMHDR header = {picker, UINT_PTR(GetDlgCtrlID(picker)), UIColorPicker::kColorChanged};
  SendMessageW(GetParent(picker), WM_NOTIFY, WPARAM(header.idFrom), LPARAM(&header));
}

COLORREF PickerColor(HWND picker) { return COLORREF(SendMessageW(picker, UIColorPicker::kGetColor, 0, 0)); }

bool Checked(HWND button) { return SendMessageW(button, BM_GETCHECK, 0, 0) == BST_CHECKED; }

std::wstring ClipsDir() { return orvtest::EnvDir(L"MENU_DIALOG_CLIPS"); }

}  // namespace dialogtest
