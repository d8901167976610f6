// One piece of a skin: a rectangle of a 24-bit skin bitmap as a screen-compatible bitmap,
// drawn once or repeated along the width, the height or both, and, when the skin gives a
// transparent colour, the region of its opaque pixels.
#pragma once

#include <windows.h>

#include <vector>

#include "RgnEx.h"

class CDibBitmap;

class UISkinItem {
 public:
  enum DrawMode { kRepeatDown = 0, kRepeatAcross = 1, kRepeatBoth = 2, kDrawOnce = 3 };
  static constexpr COLORREF kNoColor = 0xFFFFFFFF;

  UISkinItem() = default;
  ~UISkinItem() { Free(); }
  UISkinItem(const UISkinItem&) = delete;
  UISkinItem& operator=(const UISkinItem&) = delete;

  // The rectangle must lie inside a 24-bit bitmap. transparent: kNoColor for none.
  bool Load(const CDibBitmap& bitmap, COLORREF transparent, const RECT& rect, int drawMode);
  // A region of the rectangles (in list order) with the given bounds; none for no rectangles.
  static HRGN BuildMask(const std::vector<RECT>& rects, const RECT& bounds);
  // extent: length along the repeat direction (modes 0 and 1) or the width (mode 2);
  // extent2: the height for mode 2. Callers pass -1 for what the mode does not use.
  void Draw(HDC dc, int x, int y, int extent, int extent2) const;
  // The opaque part stretched by length (see CRgnEx::GetRng); none without a region.
  HRGN GetRegion(int length, bool detach);
  void Free();

  int DrawModeValue() const { return drawMode_; }
  COLORREF Color() const { return color_; }
  // A plain-colour piece draws the colour instead of a bitmap.
  void SetColor(COLORREF color) { color_ = color; }
  HBITMAP Bitmap() const { return bitmap_; }
  const BITMAP& Description() const { return desc_; }
  int Width() const { return desc_.bmWidth; }
  int Height() const { return desc_.bmHeight; }
  bool HasRegion() const { return region_.HasBase(); }
  const CRgnEx& Region() const { return region_; }

 private:
  int drawMode_ = kDrawOnce;
  COLORREF color_ = kNoColor;
  HBITMAP bitmap_ = nullptr;
  CRgnEx region_;
  BITMAP desc_ = {};
};
