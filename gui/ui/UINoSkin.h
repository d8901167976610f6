// The skin part of a form class without one (the main frame): it accepts every form
// type and takes part in no message.
#pragma once

#include <windows.h>

class UIResForm;

struct UINoSkin {
  bool ApplyFormSkin(HWND, const UIResForm&) { return true; }
  bool ProcessWindowMessage(HWND, UINT, WPARAM, LPARAM, LRESULT&, DWORD = 0) { return false; }
};
