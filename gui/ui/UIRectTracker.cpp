#include "UIRectTracker.h"

#include <windowsx.h>

#include <cstdlib>

#include "GdiOwners.h"
#include "Nollex.h"

namespace {

// Per grip code: x edge (0 left, 2 right), y edge (1 top, 3 bottom), centred in x, in
// y, x step, y step, the code mirrored left-right, mirrored top-bottom.
struct GripRow {
  int xEdge, yEdge, centreX, centreY, stepX, stepY, mirrorX, mirrorY;
};
const GripRow kGrips[8] = {
    {0, 1, 0, 0, 0, 0, 1, 3},  {2, 1, 0, 0, -1, 0, 0, 2}, {2, 3, 0, 0, -1, -1, 3, 1}, {0, 3, 0, 0, 0, -1, 2, 0},
    {0, 1, 1, 0, 0, 0, 4, 6},  {2, 1, 0, 1, -1, 0, 7, 5}, {0, 3, 1, 0, 0, -1, 6, 4},  {0, 1, 0, 1, 0, 0, 5, 7},
};
// Per coordinate of a RECT: its opposite coordinate and the sign of the minimum size.
const int kOpposite[4] = {2, 3, 0, 1};
const int kSign[4] = {1, 1, -1, -1};

LONG& At(RECT& r, int edge) { return (&r.left)[edge]; }

// What every tracker of the program shares, made once.
struct Shared {
  HBRUSH hatch = nullptr;
  HPEN dotted = nullptr;
  int gripSize = 4;
  HCURSOR cursors[10] = {};
  bool ok = false;
};

Shared& Resources() {
  static Shared shared = [] {
    Shared s;
    const WORD hatchRows[8] = {0x11, 0x22, 0x44, 0x88, 0x11, 0x22, 0x44, 0x88};
    HBITMAP pattern = CreateBitmap(8, 8, 1, 1, hatchRows);
    if (pattern) {
      s.hatch = CreatePatternBrush(pattern);
      DeleteObject(pattern);
    }
    s.dotted = CreatePen(PS_DOT, 0, RGB(0, 0, 0));
    s.gripSize = int(GetProfileIntW(L"windows", L"oleinplaceborderwidth", 4));
    LPCWSTR ids[10] = {IDC_SIZENWSE, IDC_SIZENESW, IDC_SIZENWSE, IDC_SIZENESW, IDC_SIZENS,
                       IDC_SIZEWE,   IDC_SIZENS,   IDC_SIZEWE,   IDC_SIZEALL,  IDC_SIZENWSE};
    for (int i = 0; i < 10; ++i) s.cursors[i] = LoadCursorW(nullptr, ids[i]);
    s.ok = s.hatch && s.dotted;
    return s;
  }();
  return shared;
}

HBRUSH Checkerboard() {
  const WORD rows[8] = {0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA};
  HBITMAP pattern = CreateBitmap(8, 8, 1, 1, rows);
  if (!pattern) return nullptr;
  HBRUSH brush = CreatePatternBrush(pattern);
  DeleteObject(pattern);
  return brush;
}

}  // namespace

UIRectTracker::UIRectTracker() { Setup(); }

bool UIRectTracker::Setup() {
  Shared& s = Resources();
  if (!s.ok) return false;
  style = 0;
  gripSize = s.gripSize;
  minWidth = minHeight = 2 * gripSize;
  lastFrame_ = RECT{0, 0, 0, 0};
  lastThickX_ = lastThickY_ = 0;
  erase_ = finalErase_ = false;
  return true;
}

RECT UIRectTracker::Normalised() const {
  RECT r = rect;
  if (r.left > r.right) std::swap(r.left, r.right);
  if (r.top > r.bottom) std::swap(r.top, r.bottom);
  return r;
}

int UIRectTracker::GetGripSize(const RECT* r) const {
  const RECT& of = r ? *r : rect;
  int side = std::min(std::abs(int(of.right - of.left)), std::abs(int(of.bottom - of.top)));
  if (!(style & kGripsOutside) && 2 * gripSize > side) return side / 2;
  return gripSize;
}

UINT UIRectTracker::GetGripMask() const {
  UINT mask = 0x0F;
  if (std::abs(int(rect.right - rect.left)) - 3 * gripSize > 4) mask |= 0x50;
  if (std::abs(int(rect.bottom - rect.top)) - 3 * gripSize > 4) mask |= 0xA0;
  return mask;
}

void UIRectTracker::GetOuterRect(RECT& outer) const {
  outer = Normalised();
  int grow = 0;
  if (style & (kHatchedBorder | kGripsOutside)) grow += gripSize - 1;
  if (style & (kSolidLine | kDottedLine)) grow += 1;
  InflateRect(&outer, grow, grow);
}

int UIRectTracker::MirrorGrip(int code) const {
  if (code < 0 || code > 7) return code;
  if (rect.right < rect.left) code = kGrips[code].mirrorX;
  if (rect.bottom < rect.top) code = kGrips[code].mirrorY;
  return code;
}

void UIRectTracker::GetGripRect(int code, RECT& grip) const {
  RECT r = Normalised();
  if (style & (kSolidLine | kDottedLine)) InflateRect(&r, 1, 1);
  code = MirrorGrip(code);
  int s = GetGripSize();
  if (style & kGripsOutside) InflateRect(&r, s - 1, s - 1);
  const GripRow& row = kGrips[code];
  int x = At(r, row.xEdge) + row.stepX * s + ((r.right - r.left - s) * row.centreX) / 2;
  int y = At(r, row.yEdge) + row.stepY * s + ((r.bottom - r.top - s) * row.centreY) / 2;
  grip = RECT{x, y, x + s, y + s};
}

int UIRectTracker::GripAt(int x, int y) const {
  RECT outer;
  GetOuterRect(outer);
  POINT p = {x, y};
  if (!PtInRect(&outer, p)) return kNothing;
  UINT mask = GetGripMask();
  for (int code = 0; code < 8; ++code) {
    if (!(mask & (1u << code))) continue;
    RECT grip;
    GetGripRect(code, grip);
    if (PtInRect(&grip, p)) return code;
  }
  if (style & kHatchedBorder) return kMove;
  RECT inside = Normalised();
  InflateRect(&inside, 1, 1);
  return PtInRect(&inside, p) ? kMove : kNothing;
}

int UIRectTracker::PartAt(int x, int y) const {
  RECT outer;
  GetOuterRect(outer);
  POINT p = {x, y};
  if (!PtInRect(&outer, p)) return kNothing;
  if (style & (kGripsInside | kGripsOutside)) return GripAt(x, y);
  return kMove;
}

bool UIRectTracker::SetCursor(HWND window, UINT hitTest) const {
  if (hitTest != HTCLIENT) return false;
  POINT p;
  GetCursorPos(&p);
  ScreenToClient(window, &p);
  int part = GripAt(p.x, p.y);
  if (part == kNothing) return false;
  int code = MirrorGrip(part);
  RECT r = Normalised();
  if (code == kMove && (style & kHatchedBorder) && !PtInRect(&r, p)) code = 9;
  ::SetCursor(Resources().cursors[code]);
  return true;
}

void UIRectTracker::GetMovingEdges(int code, LONG*& x, LONG*& y, int& startX, int& startY) {
  if (code == kMove) code = 0;  // the top-left corner moves, the size is kept
  const GripRow& row = kGrips[code];
  x = row.mirrorX != code ? &At(rect, row.xEdge) : nullptr;
  y = row.mirrorY != code ? &At(rect, row.yEdge) : nullptr;
  startX = x ? int(*x) : int(rect.left + std::abs(int(rect.right - rect.left)) / 2);
  startY = y ? int(*y) : int(rect.top + std::abs(int(rect.bottom - rect.top)) / 2);
}

void UIRectTracker::AdjustRect(int code, RECT& r) {
  if (code == kMove || code < 0 || code > 7) return;
  const GripRow& row = kGrips[code];
  const int edges[2] = {row.mirrorX != code ? row.xEdge : -1, row.mirrorY != code ? row.yEdge : -1};
  for (int axis = 0; axis < 2; ++axis) {
    int edge = edges[axis];
    if (edge < 0) continue;
    int signedSpan = axis == 0 ? int(r.right - r.left) : int(r.bottom - r.top);
    int span = allowInvert_ ? std::abs(signedSpan) : signedSpan;
    int minimum = axis == 0 ? minWidth : minHeight;
    if (span >= minimum) continue;
    // Without inversion the rectangle snaps to its minimum in its normal orientation;
    // with inversion it keeps the orientation it has.
    int direction = allowInvert_ && signedSpan < 0 ? -1 : 1;
    At(r, edge) = At(r, kOpposite[edge]) - kSign[edge] * minimum * direction;
  }
}

bool UIRectTracker::Track(HWND window, int x, int y, bool allowInvert, HWND clipWindow) {
  int part = GripAt(x, y);
  if (part == kNothing) return false;
  allowInvert_ = allowInvert;
  return DragGrip(part, window, x, y, clipWindow);
}

bool UIRectTracker::DragGrip(int code, HWND window, int x, int y, HWND clipWindow) {
  if (GetCapture()) return false;
  int width = rect.right - rect.left, height = rect.bottom - rect.top;
  SetCapture(window);
  UpdateWindow(window);
  if (clipWindow) UpdateWindow(clipWindow);
  const RECT kept = rect;
  LONG *movingX, *movingY;
  int startX, startY;
  GetMovingEdges(code, movingX, movingY, startX, startY);
  int grabX = x - startX, grabY = y - startY;
  HDC dc = clipWindow ? GetDCEx(clipWindow, nullptr, DCX_CACHE) : GetDC(window);
  HWND dcWindow = clipWindow ? clipWindow : window;
  bool drawn = false;
  for (bool done = false; !done && GetCapture() == window;) {
    MSG msg;
    BOOL got = source_ ? source_(msg) : GetMessageW(&msg, nullptr, 0, 0);
    if (got == -1) {
      LogMsgW(L"UIRectTracker::DragGrip - failed to get a message, err: %d\n", int(GetLastError()));
      break;
    }
    if (!got || msg.message == WM_QUIT) {
      PostQuitMessage(int(msg.wParam));  // the program's own loop must still see it
      if (drawn) {
        erase_ = finalErase_ = true;
        DrawDragFrame(rect, clipWindow, dc, window);
      }
      rect = kept;
      break;
    }
    switch (msg.message) {
      case WM_MOUSEMOVE:
      case WM_LBUTTONUP: {
        RECT old = rect;
        int mx = GET_X_LPARAM(msg.lParam), my = GET_Y_LPARAM(msg.lParam);
        if (movingX) *movingX = mx - grabX;
        if (movingY) *movingY = my - grabY;
        if (code == kMove) {
          rect.right = rect.left + width;
          rect.bottom = rect.top + height;
        }
        AdjustRect(code, rect);
        finalErase_ = msg.message == WM_LBUTTONUP;
        bool changed = !EqualRect(&old, &rect);
        if (changed || finalErase_) {
          if (drawn) {
            erase_ = true;
            DrawDragFrame(old, clipWindow, dc, window);
          }
          RectMoved(rect);
          if (!finalErase_) drawn = true;
        }
        if (finalErase_) {
          done = true;
        } else if (changed) {
          erase_ = false;
          DrawDragFrame(rect, clipWindow, dc, window);
        }
        break;
      }
      case WM_KEYDOWN:
        if (msg.wParam != VK_ESCAPE) break;  // other keys are dropped during a drag
        [[fallthrough]];
      case WM_RBUTTONDOWN:
        if (drawn) {
          erase_ = finalErase_ = true;
          DrawDragFrame(rect, clipWindow, dc, window);
        }
        rect = kept;
        done = true;
        break;
      default:
        DispatchMessageW(&msg);
        break;
    }
  }
  ReleaseDC(dcWindow, dc);
  if (GetCapture() == window) ReleaseCapture();
  if (!drawn) rect = kept;  // a click without a move changes nothing
  erase_ = finalErase_ = false;
  return !EqualRect(&rect, &kept);
}

void UIRectTracker::DrawDragFrame(const RECT& r, HWND clipWindow, HDC dc, HWND window) {
  RECT copy = r;
  if (copy.left > copy.right) std::swap(copy.left, copy.right);
  if (copy.top > copy.bottom) std::swap(copy.top, copy.bottom);
  if (clipWindow) {
    MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&copy), 2);
    MapWindowPoints(nullptr, clipWindow, reinterpret_cast<POINT*>(&copy), 2);
  }
  int thick = 0;
  if (!finalErase_) {
    if (style & kHatchedBorder) {
      thick = std::max(GetGripSize(&copy) - 1, 1);
      InflateRect(&copy, thick, thick);
    } else {
      thick = 1;
    }
  }
  if (!erase_ || finalErase_) XorFrame(dc, copy, thick, thick, lastFrame_, lastThickX_, lastThickY_, nullptr, nullptr);
  lastFrame_ = copy;
  lastThickX_ = lastThickY_ = thick;
}

void UIRectTracker::XorFrame(HDC dc, const RECT& frame, int thickX, int thickY, const RECT& last, int lastThickX,
                             int lastThickY, HBRUSH brush, HBRUSH lastBrush) {
  ui::GdiObject<HBRUSH> checker;
  if (!brush || !lastBrush) {
    checker.Reset(Checkerboard());
    if (!brush) brush = checker.Get();
    if (!lastBrush) lastBrush = checker.Get();
  }
  auto band = [](const RECT& r, int tx, int ty) {
    HRGN outer = CreateRectRgnIndirect(&r);
    RECT inner = r;
    InflateRect(&inner, -tx, -ty);
    IntersectRect(&inner, &inner, &r);
    HRGN hole = CreateRectRgnIndirect(&inner);
    CombineRgn(outer, outer, hole, RGN_DIFF);
    DeleteObject(hole);
    return outer;
  };
  ui::GdiObject<HRGN> now(band(frame, thickX, thickY)), before(band(last, lastThickX, lastThickY));
  auto invert = [dc](HRGN region, HBRUSH with) {
    SelectClipRgn(dc, region);
    RECT box;
    GetClipBox(dc, &box);
    HGDIOBJ old = SelectObject(dc, with);
    PatBlt(dc, box.left, box.top, box.right - box.left, box.bottom - box.top, PATINVERT);
    SelectObject(dc, old);
    SelectClipRgn(dc, nullptr);
  };
  if (brush == lastBrush) {
    ui::GdiObject<HRGN> changed(CreateRectRgn(0, 0, 0, 0));
    CombineRgn(changed.Get(), now.Get(), before.Get(), RGN_XOR);
    invert(changed.Get(), brush);
  } else {
    invert(before.Get(), lastBrush);
    invert(now.Get(), brush);
  }
}

void UIRectTracker::Paint(HDC dc) const {
  Shared& s = Resources();
  int saved = SaveDC(dc);
  SetMapMode(dc, MM_TEXT);
  SetViewportOrgEx(dc, 0, 0, nullptr);
  SetWindowOrgEx(dc, 0, 0, nullptr);
  RECT r = Normalised();
  if (style & (kSolidLine | kDottedLine)) {
    SelectObject(dc, (style & kDottedLine) ? s.dotted : GetStockObject(BLACK_PEN));
    SelectObject(dc, GetStockObject(NULL_BRUSH));
    int oldRop = SetROP2(dc, R2_NOTCOPYPEN);
    Rectangle(dc, r.left - 1, r.top - 1, r.right + 1, r.bottom + 1);
    SetROP2(dc, oldRop);
  }
  if (style & (kHatchedBorder | kHatchInside)) SetBrushOrgEx(dc, r.left, r.top, nullptr);
  if (style & kHatchInside) {
    SelectObject(dc, GetStockObject(NULL_PEN));
    SelectObject(dc, s.hatch);
    SetBkMode(dc, TRANSPARENT);
    int oldRop = SetROP2(dc, R2_MASKNOTPEN);
    Rectangle(dc, r.left + 1, r.top + 1, r.right, r.bottom);
    SetROP2(dc, oldRop);
  }
  if (style & kHatchedBorder) {
    RECT o;
    GetOuterRect(o);
    SelectObject(dc, s.hatch);
    SetBkMode(dc, OPAQUE);
    PatBlt(dc, o.left, o.top, o.right - o.left, r.top - o.top, PATCOPY);
    PatBlt(dc, o.left, r.bottom, o.right - o.left, o.bottom - r.bottom, PATCOPY);
    PatBlt(dc, o.left, r.top, r.left - o.left, r.bottom - r.top, PATCOPY);
    PatBlt(dc, r.right, r.top, o.right - r.right, r.bottom - r.top, PATCOPY);
  }
  if (style & (kGripsInside | kGripsOutside)) {
    UINT mask = GetGripMask();
    for (int code = 0; code < 8; ++code) {
      if (!(mask & (1u << code))) continue;
      RECT grip;
      GetGripRect(code, grip);
      InvertRect(dc, &grip);
    }
  }
  RestoreDC(dc, saved);
}
