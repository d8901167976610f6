/*
 * Cuts one bitmap into a start piece, a one-pixel middle column and an end piece, and draws them
 * across a given width. Init has to succeed before Draw. Draw asks UpdateRegion for a new clip
 * region when the width differs from the cached one, then paints the pieces from left to right
 * inside it.
 */
#include "UISliderBar.h"

#include "DibBitmap.h"

bool UISliderBar::Init(const std::wstring& path, COLORREF transparent, int separator) {
  CDibBitmap bitmap;
  if (!bitmap.LoadFromFile(path.c_str())) return false;
  int w = bitmap.Width(), h = bitmap.Height();
  // In a one-piece bar middle_ and end_ stay unloaded, which the drawing code detects by their
  // null bitmap.
  if (separator == -1) {
    start_.Load(bitmap, transparent, RECT{0, 0, w, h}, UISkinItem::kDrawOnce);
  } else {
    // The end piece starts at the separator column too: with w = 20 and separator 8, the start has
    // columns 0 to 7, the middle column 8, and the end columns 8 to 19.
    RECT startRect = {0, 0, separator, h}, middleRect = {separator, 0, separator + 1, h}, endRect = {separator, 0, w, h};
    // A bitmap one pixel wide cannot be cut, so its single column serves as all three pieces.
    if (w == 1) startRect = middleRect = endRect = RECT{0, 0, 1, h};
    start_.Load(bitmap, transparent, startRect, UISkinItem::kDrawOnce);
    middle_.Load(bitmap, transparent, middleRect, UISkinItem::kRepeatAcross);
    end_.Load(bitmap, transparent, endRect, UISkinItem::kDrawOnce);
  }
  loaded_ = true;
  return true;
}

void UISliderBar::UpdateRegion(POINT at, int width) {
  cachedWidth_ = width;
  region_.Reset();
  if (!start_.HasRegion()) return;
  HRGN region = CreateRectRgn(0, 0, 0, 0);
  CombineRgn(region, start_.GetRegion(0, false), nullptr, RGN_COPY);
  // Shifts, merges and then deletes the region it is given, so that region must have no other
  // owner.
  auto orIn = [region](HRGN piece, int x) {
    if (!piece) return;
    OffsetRgn(piece, x, 0);
    CombineRgn(region, region, piece, RGN_OR);
    DeleteObject(piece);
  };
  bool middle = middle_.Bitmap() != nullptr;
  if (middle) {
    // With width 100, a start of 10 and an end of 15, the middle is 75 long and the end begins at
    // 85.
    int length = MiddleLength(width);
    if (length > 0) orIn(middle_.GetRegion(length, true), start_.Width());
    orIn(end_.GetRegion(0, true), start_.Width() + length);
  }
  if (width < start_.Width() + (middle ? end_.Width() : 0)) {
    HRGN cut = CreateRectRgn(0, 0, width, start_.Height());
    CombineRgn(region, region, cut, RGN_AND);
    DeleteObject(cut);
  }
  // The pieces were joined around the origin; the move comes last so that the cut above can use
  // plain bar coordinates.
  OffsetRgn(region, at.x, at.y);
  region_.Reset(region);
}

void UISliderBar::Draw(HDC dc, POINT at, int width) {
  if (width != cachedWidth_) UpdateRegion(at, width);
  if (region_) {
    SelectClipRgn(dc, region_.Get());
  } else {
    ui::GdiObject<HRGN> box(CreateRectRgn(at.x, at.y, at.x + width, at.y + start_.Height()));
    SelectClipRgn(dc, box.Get());
  }
  start_.Draw(dc, at.x, at.y, -1, -1);
  if (middle_.Bitmap()) {
    int length = MiddleLength(width);
    if (length > 0) {
      middle_.Draw(dc, at.x + start_.Width(), at.y, length, -1);
      end_.Draw(dc, at.x + start_.Width() + length, at.y, -1, -1);
    } else {
      end_.Draw(dc, at.x + start_.Width(), at.y, -1, -1);
    }
  }
  // A null region lifts the clipping, so later drawing on this DC is not cut to the bar.
  SelectClipRgn(dc, nullptr);
}
