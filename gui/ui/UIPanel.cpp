/*
 * Creates the panel's window, falling back to kDefaultStyle when the given style is 0.
 */
#include "UIPanel.h"

UIWindowClass& UIPanel::WindowClass() {
  static UIWindowClass cls(L"UIPanel");
  return cls;
}

HWND UIPanel::Create(HWND parent, const RECT& rect, DWORD style, DWORD exStyle, UINT id) {
  return UIWindow::Create(WindowClass(), parent, rect, nullptr, style ? style : kDefaultStyle, exStyle, id);
}
