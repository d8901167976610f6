/*
 * Invalidates with erase and then forces the paint through UpdateWindow; a control that has no
 * parent is repainted by itself.
 */
#include "UIControlRedraw.h"

void UIControlRedraw(HWND control) {
  HWND parent = GetParent(control);
  if (!parent || (GetWindowLongW(parent, GWL_STYLE) & WS_CLIPCHILDREN)) {
    InvalidateRect(control, nullptr, TRUE);
    UpdateWindow(control);
    return;
  }
  RECT r;
  GetClientRect(control, &r);
  MapWindowPoints(control, parent, reinterpret_cast<POINT*>(&r), 2);
  InvalidateRect(parent, &r, TRUE);
  UpdateWindow(parent);
}
