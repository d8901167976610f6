/*
 * Cuts a bitmap into up to three pieces and keeps a window's size limits, region and painting in
 * step with them. SetSkin loads the pieces, then works out the limits, then the region, which
 * reads the width found with the limits. Paint and AddPieceRegions place the pieces by the same
 * sums, so a change to one must be made in the other. A size change goes through UpdateRegion, and
 * HandOnRegion keeps the copy that ProcessOwnMessage gives out.
 */
#include "UILinerSkin.h"

#include "DibBitmap.h"
#include "Nollex.h"
#include "UIResForm.h"

namespace {

int ClientWidth(HWND hwnd) {
  RECT c = {};
  GetClientRect(hwnd, &c);
  return c.right - c.left;
}

// ORs a region moved by (dx, dy) into another; the moved one is deleted.
void OrMoved(HRGN into, HRGN piece, int dx, int dy) {
  if (!piece) return;
  OffsetRgn(piece, dx, dy);
  CombineRgn(into, into, piece, RGN_OR);
  DeleteObject(piece);
}

}  // namespace

UILinerSkin::~UILinerSkin() {
  if (kept_) DeleteObject(kept_);
  end_.Free();
  middle_.Free();
  start_.Free();
}

bool UILinerSkin::SetSkin(HWND window, const std::wstring& path, COLORREF transparent, int separator) {
  CDibBitmap bitmap;
  // Nothing has been changed yet, so a failed load leaves the previous skin in use.
  if (!bitmap.LoadFromFile(path.c_str())) {
    LogMsgW(L"UILinerSkin::SetSkin - failed to load '%s'", path.c_str());
    return false;
  }
  hwnd_ = window;
  int w = bitmap.Width(), h = bitmap.Height();
  end_.Free();
  middle_.Free();
  start_.Free();
  if (separator == -1) {
    start_.Load(bitmap, transparent, RECT{0, 0, w, h}, UISkinItem::kDrawOnce);
    shaped_ = start_.HasRegion();
  } else {
    // With w = 30 and separator = 10 the start gets columns 0 to 9, the middle column 10 and the
    // end columns 10 to 29: start and end alone make up the whole bitmap.
    RECT startRect = {0, 0, separator, h}, middleRect = {separator, 0, separator + 1, h}, endRect = {separator, 0, w, h};
    // With one column, separator 0 would give an empty start and separator 1 a middle beyond the
    // bitmap.
    if (w == 1) startRect = middleRect = endRect = RECT{0, 0, 1, h};
    start_.Load(bitmap, transparent, startRect, UISkinItem::kDrawOnce);
    middle_.Load(bitmap, transparent, middleRect, UISkinItem::kRepeatAcross);
    end_.Load(bitmap, transparent, endRect, UISkinItem::kDrawOnce);
    shaped_ = start_.HasRegion() || middle_.HasRegion() || end_.HasRegion();
  }
  CalcSizeLimits();
  ApplySizeLimits();
  UpdateRegion();
  loaded_ = true;
  return true;
}

bool UILinerSkin::ApplyFormSkin(HWND window, const UIResForm& record) {
  if (record.formType != UIResForm::kLinerX) return false;
  return SetSkin(window, record.liner.imageFile, record.liner.tColor.Value(), record.liner.separator);
}

void UILinerSkin::CalcSizeLimits() {
  skinWidth_ = start_.Width() + (HasMiddle() ? end_.Width() : 0);
  skinHeight_ = start_.Height();
  RECT r = {0, 0, skinWidth_, skinHeight_};
  AdjustWindowRectEx(&r, DWORD(GetWindowLongW(hwnd_, GWL_STYLE)), FALSE, DWORD(GetWindowLongW(hwnd_, GWL_EXSTYLE)));
  minWidth = maxWidth = r.right - r.left;
  if (HasMiddle()) maxWidth = -1;
  minHeight = maxHeight = r.bottom - r.top;
}

HRGN UILinerSkin::BuildFrameRegion(POINT& offset) const {
  RECT w, c;
  GetWindowRect(hwnd_, &w);
  MapWindowPoints(nullptr, hwnd_, reinterpret_cast<POINT*>(&w), 2);
  GetClientRect(hwnd_, &c);
  HRGN frame = CreateRectRgn(0, 0, 0, 0);
  offset = POINT{0, 0};
  if (w.left == 0 && w.top == 0) return frame;
  const RECT bands[] = {
      {w.left, w.top, w.right, 0},          // top
      {w.left, c.bottom, w.right, w.bottom},  // bottom
      {w.left, 0, 0, c.bottom},             // left
      {c.right, 0, w.right, c.bottom},      // right
  };
  for (const RECT& b : bands) OrMoved(frame, CreateRectRgnIndirect(&b), 0, 0);
  // A window rectangle starting at (-8, -30) in client coordinates gives the offset (8, 30), which
  // BuildRegion uses to turn client into window coordinates.
  offset = POINT{-w.left, -w.top};
  return frame;
}

// A piece without transparent pixels is opaque all over: it adds its whole rectangle
// (left out, the window would be cut away where the piece is painted).
void UILinerSkin::AddPieceRegions(HRGN region, int clientWidth) {
  // With clientWidth 50, skinWidth_ 30 and a start 10 wide, free is 20: the middle covers 10 to 30
  // and the end begins at 30. When free is 0 or less the middle is left out and the end follows
  // the start directly.
  int free = clientWidth - skinWidth_;
  if (free > 0)
    OrMoved(region, middle_.HasRegion() ? middle_.GetRegion(free, true) : CreateRectRgn(0, 0, free, middle_.Height()),
            start_.Width(), 0);
  OrMoved(region, end_.HasRegion() ? end_.GetRegion(0, true) : CreateRectRgn(0, 0, end_.Width(), end_.Height()),
          start_.Width() + (free > 0 ? free : 0), 0);
}

HRGN UILinerSkin::BuildRegion() {
  if (!start_.HasRegion()) return nullptr;
  POINT offset;
  HRGN region = BuildFrameRegion(offset);
  CombineRgn(region, region, start_.GetRegion(0, false), RGN_OR);
  if (HasMiddle()) AddPieceRegions(region, ClientWidth(hwnd_));
  OffsetRgn(region, offset.x, offset.y);
  return region;
}

void UILinerSkin::UpdateRegion() {
  if (!shaped_) {
    regionBuilt_ = true;
    return;
  }
  if (!HasMiddle() && regionBuilt_) return;  // a fixed-size skin's region never changes
  HRGN region = BuildRegion();
  if (region) HandOnRegion(region);
  regionBuilt_ = true;
}

void UILinerSkin::HandOnRegion(HRGN region) {
  if (!kept_) kept_ = CreateRectRgn(0, 0, 0, 0);
  // The copy must be taken before SetWindowRgn, after which the handle may no longer be used.
  // kept_ is made once and refilled, so its handle stays the same.
  CombineRgn(kept_, region, nullptr, RGN_COPY);
  SetWindowRgn(hwnd_, region, TRUE);  // the system owns the region from here on
}

void UILinerSkin::Paint(HDC dc) {
  start_.Draw(dc, 0, 0, -1, -1);
  if (!HasMiddle()) return;
  int free = ClientWidth(hwnd_) - skinWidth_;
  if (free > 0) {
    middle_.Draw(dc, start_.Width(), 0, free, -1);
    end_.Draw(dc, start_.Width() + free, 0, -1, -1);
  } else {
    end_.Draw(dc, start_.Width(), 0, -1, -1);
  }
}

bool UILinerSkin::ProcessOwnMessage(UINT msg, WPARAM, LPARAM lParam, LRESULT& result) {
  if (msg != WM_UISKIN_GETREGION) return false;
  // The caller gets kept_ itself, not a copy, and must not delete it.
  if (lParam) *reinterpret_cast<HRGN*>(lParam) = kept_;
  result = 1;
  return true;
}

bool UILinerSkin::OnSize() {
  UpdateRegion();
  return true;
}
