/*
 * Keeps a window's size within the skin's limits and answers the messages that skin parts share.
 * ProcessWindowMessage asks the part's own handler first, then the shared switch, which reaches
 * the derived part through OnSize and PaintContent. The limits act on a pending change
 * (WM_WINDOWPOSCHANGING) and, through ApplySizeLimits, on the size the window already has.
 */
#include "UISkinBase.h"

namespace {

// A bound of -1 is switched off: limits 50 and -1 turn 30 into 50 and leave 500 alone.
int Clamp(int value, int minimum, int maximum) {
  if (minimum != -1 && value < minimum) return minimum;
  if (maximum != -1 && value > maximum) return maximum;
  return value;
}

}  // namespace

void UISkinBase::LimitWindowPos(WINDOWPOS& pos) const {
  pos.cx = Clamp(pos.cx, minWidth, maxWidth);
  pos.cy = Clamp(pos.cy, minHeight, maxHeight);
}

void UISkinBase::ApplySizeLimits() const {
  RECT r;
  if (!hwnd_ || !GetWindowRect(hwnd_, &r)) return;
  int width = r.right - r.left, height = r.bottom - r.top;
  int cx = Clamp(width, minWidth, maxWidth), cy = Clamp(height, minHeight, maxHeight);
  if (cx == width && cy == height) return;
  POINT corner = {r.left, r.top};
  // Only a child's position is relative to its parent; a popup's owner (which GetParent
  // also returns) has nothing to do with where the popup stands.
  HWND parent = (GetWindowLongW(hwnd_, GWL_STYLE) & WS_CHILD) ? GetParent(hwnd_) : nullptr;
  // GetWindowRect gives screen coordinates, but MoveWindow places a child in its parent's client
  // coordinates.
  if (parent) ScreenToClient(parent, &corner);
  MoveWindow(hwnd_, corner.x, corner.y, cx, cy, FALSE);
}

void UISkinBase::OnWindowPosChanging(LPARAM lParam) const {
  WINDOWPOS* pos = reinterpret_cast<WINDOWPOS*>(lParam);
  if (pos && !(pos->flags & SWP_NOSIZE)) LimitWindowPos(*pos);
}

bool UISkinBase::ProcessWindowMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result, DWORD mapId) {
  if (mapId != 0 || !loaded_) return false;
  if (ProcessOwnMessage(msg, wParam, lParam, result)) return true;
  switch (msg) {
    case WM_ERASEBKGND:
      result = 1;
      return true;
    case WM_SIZE:
      if (!OnSize()) return false;
      InvalidateRect(hwnd, nullptr, TRUE);
      result = 1;
      return true;
    case WM_PAINT:
      OnPaint(hwnd);
      result = 0;
      return true;
    case WM_WINDOWPOSCHANGING:
      OnWindowPosChanging(lParam);
      return false;
    default:
      return false;
  }
}

void UISkinBase::OnPaint(HWND hwnd) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd, &ps);
  PaintContent(dc, ps.rcPaint);
  EndPaint(hwnd, &ps);
}
