/*
 * Reserves a one-pixel non-client border and strokes it with the caller's pen, which is not
 * deleted here.
 */
#include "UIFramedControl.h"

LRESULT UIFrameCalcSize(LPARAM lParam) {
  RECT* r = reinterpret_cast<RECT*>(lParam);  // also the first rectangle of NCCALCSIZE_PARAMS
  InflateRect(r, -1, -1);
  return WVR_REDRAW;
}

void UIFramePaint(HWND window, HPEN pen) {
  HDC dc = GetWindowDC(window);
  if (!dc) return;
  RECT r;
  GetWindowRect(window, &r);
  HGDIOBJ oldPen = SelectObject(dc, pen);
  // With a filled brush, Rectangle would paint over the client area too.
  HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(HOLLOW_BRUSH));
  Rectangle(dc, 0, 0, r.right - r.left, r.bottom - r.top);
  SelectObject(dc, oldBrush);
  SelectObject(dc, oldPen);
  ReleaseDC(window, dc);
}
