/*
 * Works out where the grips of a rectangle lie, even a flipped one, and runs a mouse drag in its
 * own message loop. Hit test, cursor, painting and dragging share the kGrips table, so they agree
 * on codes and edges. Track finds the grip with GripAt and passes it to DragGrip, which writes the
 * stored edges through pointers, limits them with AdjustRect and shows the result through
 * DrawDragFrame and XorFrame. The erase flags and the last frame carry drawing state from step to
 * step. Pen, hatch brush and cursors sit in one Shared, filled by the first successful Setup.
 */
#include "UIRectTracker.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "GdiOwners.h"

namespace {

// One row per grip code: x edge and y edge (index into the RECT as LONG[4]), centred in
// x / y, x / y step, the code mirrored left-right and top-bottom.
struct GripRow {
  // A code that mirrors to itself marks an axis that its grip does not move: the top grip 4 has
  // mirrorX 4, so GetMovingEdges and AdjustRect leave x alone.
  int xEdge, yEdge, centreX, centreY, stepX, stepY, mirrorX, mirrorY;
};
constexpr GripRow kGrips[8] = {
    {0, 1, 0, 0, 0, 0, 1, 3},  {2, 1, 0, 0, -1, 0, 0, 2}, {2, 3, 0, 0, -1, -1, 3, 1}, {0, 3, 0, 0, 0, -1, 2, 0},
    {0, 1, 1, 0, 0, 0, 4, 6},  {2, 1, 0, 1, -1, 0, 7, 5}, {0, 3, 1, 0, 0, -1, 6, 4}, {0, 1, 0, 1, 0, 0, 5, 7},
};
// Per RECT coordinate: the opposite coordinate and the sign of the minimum span.
struct MinRow {
  // An edge at its minimum is opposite - sign * minimum, so left (sign 1) lands below right, and
  // right (sign -1) lands above left.
  int opposite, sign;
};
constexpr MinRow kMinSize[4] = {{2, 1}, {3, 1}, {0, -1}, {1, -1}};

// Relies on RECT being four LONGs in the order left, top, right, bottom. The result points into r,
// so writing through it changes r.
LONG* Coord(RECT* r, int index) { return &reinterpret_cast<LONG*>(r)[index]; }

// Shared by every tracker of the process and kept until it ends.
struct Shared {
  HBRUSH hatch = nullptr;
  HPEN dotted = nullptr;
  int gripSize = 4;
  HCURSOR cursors[10] = {};
  // Set only once brush and pen exist, so after a failed Setup the next call tries again and keeps
  // whichever of the two was made.
  bool made = false;
};
Shared& TheShared() {
  static Shared s;
  return s;
}

HBRUSH PatternBrush(const WORD rows[8]) {
  // The bitmap may go at return because a pattern brush keeps its own copy of the bits.
  ui::GdiObject<HBITMAP> bits(CreateBitmap(8, 8, 1, 1, rows));
  return bits ? CreatePatternBrush(bits.Get()) : nullptr;
}

bool Changed(const RECT& a, const RECT& b) { return !EqualRect(&a, &b); }

}  // namespace

bool UIRectTracker::Setup() {
  Shared& s = TheShared();
  if (!s.made) {
    static const WORD kHatchRows[8] = {0x11, 0x22, 0x44, 0x88, 0x11, 0x22, 0x44, 0x88};
    if (!s.hatch) s.hatch = PatternBrush(kHatchRows);
    if (!s.dotted) s.dotted = CreatePen(PS_DOT, 0, RGB(0, 0, 0));
    if (!s.hatch || !s.dotted) return false;
    s.gripSize = GetProfileIntW(L"windows", L"oleinplaceborderwidth", 4);
    // Indexed by the part code as seen on screen. Opposite corners share an arrow; 8 is the inside
    // and 9 the hatched border between the grips.
    const LPCWSTR kIds[10] = {IDC_SIZENWSE, IDC_SIZENESW, IDC_SIZENWSE, IDC_SIZENESW, IDC_SIZENS,
                              IDC_SIZEWE,   IDC_SIZENS,   IDC_SIZEWE,   IDC_SIZEALL,  IDC_SIZENWSE};
    for (int i = 0; i < 10; ++i) s.cursors[i] = LoadCursorW(nullptr, kIds[i]);
    s.made = true;
  }
  // Resets the settings of this tracker but not rect or allowInvert, so style has to be set after
  // this call. A grip size of 4 gives a minimum of 8 by 8.
  style = 0;
  gripSize = s.gripSize;
  minWidth = minHeight = 2 * gripSize;
  SetRectEmpty(&lastFrame);
  lastThickX = lastThickY = 0;
  erase = finalErase = 0;
  return true;
}

RECT UIRectTracker::Normalised() const {
  RECT r = rect;
  if (r.left > r.right) std::swap(r.left, r.right);
  if (r.top > r.bottom) std::swap(r.top, r.bottom);
  return r;
}

// Grips that lie inside shrink until two fit along the shorter side: a 6 by 20 rectangle with grip
// size 4 gets 3. Outside grips keep their full size.
int UIRectTracker::GetGripSize(const RECT* r) {
  const RECT& of = r ? *r : rect;
  int size = gripSize;
  if (!(style & kGripsOutside)) {
    int smaller = std::min(std::abs(of.right - of.left), std::abs(of.bottom - of.top));
    if (2 * size > smaller) size = smaller / 2;
  }
  return size;
}

// Bit n stands for part code n: 0x50 is top and bottom, 0xA0 right and left. With grip size 4, top
// and bottom grips appear from a width of 17, since 17 - 12 > 4.
UINT UIRectTracker::GetGripMask() {
  UINT mask = 0x0F;
  if (std::abs(rect.right - rect.left) - 3 * gripSize > 4) mask |= 0x50;
  if (std::abs(rect.bottom - rect.top) - 3 * gripSize > 4) mask |= 0xA0;
  return mask;
}

void UIRectTracker::GetOuterRect(RECT* out) {
  RECT r = Normalised();
  if (style & (kHatchedBorder | kGripsOutside)) InflateRect(&r, gripSize - 1, gripSize - 1);
  if (style & (kSolidLine | kDottedLine)) InflateRect(&r, 1, 1);
  *out = r;
}

// Converts between an edge as stored and as seen. With right < left, code 0 becomes 1; with both
// axes flipped it goes on to 2. Codes 8 and -1 pass unchanged.
int UIRectTracker::MirrorGrip(int code) const {
  if (code < 0 || code > 7) return code;
  if (rect.right < rect.left) code = kGrips[code].mirrorX;
  if (rect.bottom < rect.top) code = kGrips[code].mirrorY;
  return code;
}

void UIRectTracker::GetGripRect(int code, RECT* out) {
  RECT r = Normalised();
  if (style & (kSolidLine | kDottedLine)) InflateRect(&r, 1, 1);
  code = MirrorGrip(code);
  int s = GetGripSize();
  if (style & kGripsOutside) InflateRect(&r, s - 1, s - 1);
  const GripRow& g = kGrips[code];
  // Corner 2 of 10,10,110,60 with inside grips of 4 and no line starts at 110 - 4 = 106 and 60 - 4
  // = 56. The top grip starts at x = 10 + (100 - 4) / 2 = 58.
  int x = *Coord(&r, g.xEdge) + g.stepX * s + ((r.right - r.left - s) * g.centreX) / 2;
  int y = *Coord(&r, g.yEdge) + g.stepY * s + ((r.bottom - r.top - s) * g.centreY) / 2;
  SetRect(out, x, y, x + s, y + s);
}

// Returned codes name stored edges, because GetGripRect mirrors each code before placing it. Grips
// are tested whatever the style says; PartAt is the call that heeds the grip styles.
int UIRectTracker::GripAt(int x, int y) {
  RECT outer;
  GetOuterRect(&outer);
  POINT pt{x, y};
  if (!PtInRect(&outer, pt)) return kPartNone;
  UINT mask = GetGripMask();
  for (int code = 0; code < 8; ++code) {
    if (!(mask & (1u << code))) continue;
    RECT grip;
    GetGripRect(code, &grip);
    if (PtInRect(&grip, pt)) return code;
  }
  if (style & kHatchedBorder) return kPartMove;
  RECT r = Normalised();
  InflateRect(&r, 1, 1);
  return PtInRect(&r, pt) ? kPartMove : kPartNone;
}

int UIRectTracker::PartAt(int x, int y) {
  RECT outer;
  GetOuterRect(&outer);
  POINT pt{x, y};
  if (!PtInRect(&outer, pt)) return kPartNone;
  if (style & (kGripsInside | kGripsOutside)) return GripAt(x, y);
  return kPartMove;
}

bool UIRectTracker::SetCursor(HWND window, UINT hitTest) {
  if (hitTest != HTCLIENT) return false;
  POINT pt;
  GetCursorPos(&pt);
  ScreenToClient(window, &pt);
  int code = GripAt(pt.x, pt.y);
  if (code == kPartNone) return false;
  // The arrow has to follow the corner as seen, so the stored code is mirrored back here.
  code = MirrorGrip(code);
  RECT r = Normalised();
  if (code == kPartMove && (style & kHatchedBorder) && !PtInRect(&r, pt)) code = 9;
  ::SetCursor(TheShared().cursors[code]);
  return true;
}

// A null x or y tells the caller that this axis stays put; otherwise the pointer goes straight
// into rect. A move takes left and top, as corner 0 does, and DragGrip derives right and bottom
// from the kept size.
void UIRectTracker::GetMovingEdges(int code, LONG** x, LONG** y, int* startX, int* startY) {
  if (code == kPartMove) code = 0;
  const GripRow& g = kGrips[code];
  if (g.mirrorX != code) {
    *x = Coord(&rect, g.xEdge);
    *startX = **x;
  } else {
    *x = nullptr;
    *startX = rect.left + std::abs(rect.right - rect.left) / 2;
  }
  if (g.mirrorY != code) {
    *y = Coord(&rect, g.yEdge);
    *startY = **y;
  } else {
    *y = nullptr;
    *startY = rect.top + std::abs(rect.bottom - rect.top) / 2;
  }
}

void UIRectTracker::AdjustRect(int code, RECT* r) {
  if (code < 0 || code > 7) return;
  const GripRow& g = kGrips[code];
  // The dragged edge gives way, not the opposite one. With minimum 8 and right at 110, left
  // dragged to 105 has span 5 and goes to 102. With inversion and left at 113, the span is -3 and
  // left goes to 118.
  auto adjust = [&](int edge, int minimum) {
    const MinRow& m = kMinSize[edge];
    LONG span = *Coord(r, edge) - *Coord(r, m.opposite);
    span = (edge >= 2) ? span : -span;  // right - left or bottom - top, signed
    LONG measured = allowInvert ? std::abs(span) : span;
    if (measured >= minimum) return;
    // Without inversion the rectangle snaps back to its normal orientation; with it the
    // orientation it has is kept.
    int direction = (allowInvert && span < 0) ? -1 : 1;
    *Coord(r, edge) = *Coord(r, m.opposite) - m.sign * minimum * direction;
  };
  if (g.mirrorX != code) adjust(g.xEdge, minWidth);
  if (g.mirrorY != code) adjust(g.yEdge, minHeight);
}

bool UIRectTracker::Track(HWND window, int x, int y, bool invert, HWND clipWindow) {
  int code = GripAt(x, y);
  if (code == kPartNone) return false;
  allowInvert = invert ? 1 : 0;
  return DragGrip(code, window, x, y, clipWindow);
}

bool UIRectTracker::DragGrip(int code, HWND window, int x, int y, HWND clipWindow) {
  if (GetCapture()) return false;
  const int width = rect.right - rect.left, height = rect.bottom - rect.top;
  SetCapture(window);
  // Pending paints are done first, since a repaint beneath the inverted frame would spoil the
  // second inversion that removes it.
  UpdateWindow(window);
  if (clipWindow) UpdateWindow(clipWindow);
  const RECT kept = rect;
  LONG *moveX, *moveY;
  int startX, startY;
  GetMovingEdges(code, &moveX, &moveY, &startX, &startY);
  // Distance from the press to the edge, kept for the whole drag: a press at 12 with left at 10
  // gives 2, so the mouse at 30 puts left at 28.
  const int offX = x - startX, offY = y - startY;
  HWND dcWindow = clipWindow ? clipWindow : window;
  HDC dc = clipWindow ? GetDCEx(clipWindow, nullptr, DCX_CACHE) : GetDC(window);
  bool drawn = false;

  // The loop also ends when the capture goes elsewhere, on WM_QUIT (handed back to the
  // thread's own loop) and when GetMessage fails, so a drag can never outlive its window.
  MSG msg;
  while (GetCapture() == window) {
    BOOL got = GetMessageW(&msg, nullptr, 0, 0);
    if (got == 0) {
      PostQuitMessage(int(msg.wParam));
      break;
    }
    if (got == -1) break;
    if (msg.message == WM_MOUSEMOVE || msg.message == WM_LBUTTONUP) {
      const RECT old = rect;
      // The cast to short keeps the sign: under capture the mouse can be left of or above the
      // client area, where coordinates are negative.
      if (moveX) *moveX = short(LOWORD(msg.lParam)) - offX;
      if (moveY) *moveY = short(HIWORD(msg.lParam)) - offY;
      if (code == kPartMove) {
        // Width and height are signed, so a flipped rectangle stays flipped while it moves.
        rect.right = rect.left + width;
        rect.bottom = rect.top + height;
      }
      AdjustRect(code, &rect);
      const bool up = msg.message == WM_LBUTTONUP;
      finalErase = up;
      if (Changed(old, rect) || up) {
        if (drawn) {
          // During movement this call draws nothing and only notes old as the last frame, for the
          // draw below to work from. On release finalErase is set too, and the call takes the
          // frame off.
          erase = 1;
          DrawDragFrame(old, clipWindow, dc, window);
        }
        RectMoved(rect);
        if (!up) drawn = true;
      }
      if (up) break;
      if (Changed(old, rect)) {
        erase = 0;
        DrawDragFrame(rect, clipWindow, dc, window);
      }
    } else if ((msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE) || msg.message == WM_RBUTTONDOWN) {
      if (drawn) {
        erase = finalErase = 1;
        DrawDragFrame(rect, clipWindow, dc, window);
      }
      rect = kept;
      break;
    } else if (msg.message != WM_KEYDOWN) {
      DispatchMessageW(&msg);
    }
  }
  ReleaseDC(dcWindow, dc);
  if (GetCapture() == window) ReleaseCapture();
  // Without a frame ever shown the press counts as a click, so a change made by AdjustRect on
  // release is undone.
  if (!drawn) rect = kept;
  erase = finalErase = 0;
  return Changed(kept, rect);
}

void UIRectTracker::DrawDragFrame(const RECT& r, HWND clipWindow, HDC dc, HWND window) {
  RECT copy = r;
  if (copy.left > copy.right) std::swap(copy.left, copy.right);
  if (copy.top > copy.bottom) std::swap(copy.top, copy.bottom);
  if (clipWindow) MapWindowPoints(window, clipWindow, reinterpret_cast<POINT*>(&copy), 2);
  int thick = 1;
  // Zero thickness makes the new band empty, so XorFrame only inverts the last one away. It also
  // leaves lastThickX and lastThickY at 0, which lets the next drag start with nothing to erase.
  if (finalErase) {
    thick = 0;
  } else if (style & kHatchedBorder) {
    thick = std::max(GetGripSize(&copy) - 1, 1);
    InflateRect(&copy, thick, thick);
  }
  if (!erase || finalErase) XorFrame(dc, copy, thick, thick, lastFrame, lastThickX, lastThickY, nullptr, nullptr);
  lastFrame = copy;
  lastThickX = lastThickY = thick;
}

// Inverting the same pixels twice restores them, so the caller must pass exactly the frame and
// thickness drawn last.
void UIRectTracker::XorFrame(HDC dc, const RECT& frame, int thickX, int thickY, const RECT& last, int lastThickX,
                             int lastThickY, HBRUSH brush, HBRUSH lastBrush) {
  static const WORD kChecker[8] = {0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA};
  ui::GdiObject<HBRUSH> checker;
  if (!brush || !lastBrush) {
    checker.Reset(PatternBrush(kChecker));
    if (!brush) brush = checker.Get();
    if (!lastBrush) lastBrush = checker.Get();
  }
  auto band = [](const RECT& r, int tx, int ty) {
    HRGN outer = CreateRectRgnIndirect(&r);
    RECT inner = r;
    InflateRect(&inner, -tx, -ty);
    // If the thickness eats up the whole rectangle, the intersection is empty and the band becomes
    // the full rectangle.
    IntersectRect(&inner, &inner, &r);
    ui::GdiObject<HRGN> hole(CreateRectRgnIndirect(&inner));
    CombineRgn(outer, outer, hole.Get(), RGN_DIFF);
    return ui::GdiObject<HRGN>(outer);
  };
  ui::GdiObject<HRGN> now = band(frame, thickX, thickY);
  ui::GdiObject<HRGN> before = band(last, lastThickX, lastThickY);
  auto invert = [dc](HRGN region, HBRUSH with) {
    SelectClipRgn(dc, region);
    RECT box;
    GetClipBox(dc, &box);
    HGDIOBJ old = SelectObject(dc, with);
    PatBlt(dc, box.left, box.top, box.right - box.left, box.bottom - box.top, PATINVERT);
    SelectObject(dc, old);
  };
  // With one brush, pixels in both bands would be inverted twice, so only the difference is
  // touched, which avoids flicker. Different brushes do not cancel out, so each band gets its own
  // pass.
  if (brush == lastBrush) {
    ui::GdiObject<HRGN> diff(CreateRectRgn(0, 0, 0, 0));
    CombineRgn(diff.Get(), now.Get(), before.Get(), RGN_XOR);
    invert(diff.Get(), brush);
  } else {
    invert(before.Get(), lastBrush);
    invert(now.Get(), brush);
  }
  SelectClipRgn(dc, nullptr);
}

void UIRectTracker::Paint(HDC dc) {
  Shared& s = TheShared();
  int saved = SaveDC(dc);
  // The rectangle is in client pixels, so mapping and origins are reset; RestoreDC brings the
  // caller's back.
  SetMapMode(dc, MM_TEXT);
  SetViewportOrgEx(dc, 0, 0, nullptr);
  SetWindowOrgEx(dc, 0, 0, nullptr);
  HGDIOBJ oldPen = GetCurrentObject(dc, OBJ_PEN), oldBrush = GetCurrentObject(dc, OBJ_BRUSH);
  RECT r = Normalised();
  if (style & (kSolidLine | kDottedLine)) {
    SelectObject(dc, (style & kDottedLine) ? HGDIOBJ(s.dotted) : GetStockObject(BLACK_PEN));
    SelectObject(dc, GetStockObject(NULL_BRUSH));
    int rop = SetROP2(dc, R2_NOTCOPYPEN);
    Rectangle(dc, r.left - 1, r.top - 1, r.right + 1, r.bottom + 1);
    SetROP2(dc, rop);
  }
  if (style & (kHatchedBorder | kHatchInside)) {
    UnrealizeObject(s.hatch);
    // Set before the hatch is selected, because a new origin applies to the next brush selected.
    // It keeps inside and border hatching in line.
    SetBrushOrgEx(dc, 0, 0, nullptr);
  }
  if (style & kHatchInside) {
    SelectObject(dc, GetStockObject(NULL_PEN));
    SelectObject(dc, s.hatch);
    SetBkMode(dc, TRANSPARENT);
    // Darkens pixels where the brush is white and keeps those where it is black, so the content
    // shows through.
    int rop = SetROP2(dc, R2_MASKNOTPEN);
    Rectangle(dc, r.left + 1, r.top + 1, r.right, r.bottom);
    SetROP2(dc, rop);
  }
  if (style & kHatchedBorder) {
    RECT o;
    GetOuterRect(&o);
    SelectObject(dc, s.hatch);
    SetBkMode(dc, OPAQUE);
    int ow = o.right - o.left, rh = r.bottom - r.top;
    PatBlt(dc, o.left, o.top, ow, r.top - o.top, PATCOPY);
    PatBlt(dc, o.left, r.bottom, ow, o.bottom - r.bottom, PATCOPY);
    PatBlt(dc, o.left, r.top, r.left - o.left, rh, PATCOPY);
    PatBlt(dc, r.right, r.top, o.right - r.right, rh, PATCOPY);
  }
  if (style & (kGripsInside | kGripsOutside)) {
    UINT mask = GetGripMask();
    for (int code = 0; code < 8; ++code) {
      if (!(mask & (1u << code))) continue;
      RECT grip;
      GetGripRect(code, &grip);
      // Overlapping grips would invert twice and vanish there; GetGripMask and GetGripSize keep
      // them apart on small rectangles.
      InvertRect(dc, &grip);
    }
  }
  SelectObject(dc, oldPen);
  SelectObject(dc, oldBrush);
  RestoreDC(dc, saved);
}
