/*
 * Cuts a rectangle out of a 24-bit bitmap and keeps it as a screen-compatible bitmap, with a
 * region of the opaque pixels when some pixels have the transparent colour. Load walks the rows
 * once, copying them and collecting opaque runs, which BuildMask turns into the region given to
 * region_. Draw later blits the piece or fills with a brush made from it, and GetRegion asks
 * region_ for the shape at a given length.
 */
#include "UISkinItem.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>

#include "DibBitmap.h"
#include "GdiOwners.h"
#include "Nollex.h"

namespace {

// The axis along which the region can grow with the piece; kRepeatBoth and kDrawOnce have none.
int AxisOf(int drawMode) {
  switch (drawMode) {
    case UISkinItem::kRepeatDown: return CRgnEx::kAxisVertical;
    case UISkinItem::kRepeatAcross: return CRgnEx::kAxisHorizontal;
    default: return CRgnEx::kAxisNone;
  }
}

void FillWith(HDC dc, HBRUSH brush, int left, int top, int right, int bottom) {
  RECT r = {left, top, right, bottom};
  FillRect(dc, &r, brush);
}

}  // namespace

bool UISkinItem::Load(const CDibBitmap& bitmap, COLORREF transparent, const RECT& rect, int drawMode) {
  if (bitmap.Format() != kDibFormat24 || bitmap.Empty()) return false;
  if (drawMode < kRepeatDown || drawMode > kDrawOnce) return false;
  int width = rect.right - rect.left, height = rect.bottom - rect.top;
  bool empty = width <= 0 || height <= 0;
  if (!empty && (rect.left < 0 || rect.top < 0 || rect.right > bitmap.Width() || rect.bottom > bitmap.Height()))
    return false;
  // The argument checks come before this, so a rejected call keeps the earlier piece; a failure
  // further down leaves the item without a bitmap.
  Free();
  drawMode_ = drawMode;
  if (empty) return true;  // nothing to draw and nothing to shape

  // Rows of the piece, top row first, padded to four bytes.
  int stride = (width * 3 + 3) & ~3;
  std::vector<uint8_t> buffer;
  std::vector<RECT> runs;
  try {
    buffer.assign(size_t(stride) * height, 0);
  } catch (const std::bad_alloc&) {
    return false;
  }
  bool haveColor = transparent != kNoColor;
  uint8_t tb = GetBValue(transparent), tg = GetGValue(transparent), tr = GetRValue(transparent);
  bool anyTransparent = false;
  // Starts inverted, so the first run sets all four sides.
  RECT bounds = {width, height, 0, 0};
  for (int y = 0; y < height; ++y) {
    const uint8_t* src = bitmap.Row(rect.top + y) + 3 * rect.left;
    uint8_t* dst = buffer.data() + size_t(y) * stride;
    std::memcpy(dst, src, size_t(width) * 3);
    if (!haveColor) continue;
    int runStart = -1;
    // x goes one past the last pixel, where opaque is false, so a run touching the right edge is
    // closed too. In a row of width 4 with only pixel 0 transparent, the run opens at 1 and closes
    // at x = 4 as {1, y, 4, y + 1}.
    for (int x = 0; x <= width; ++x) {
      bool opaque = x < width && !(src[3 * x] == tb && src[3 * x + 1] == tg && src[3 * x + 2] == tr);
      if (x < width && !opaque) anyTransparent = true;
      if (opaque && runStart < 0) runStart = x;
      if (!opaque && runStart >= 0) {
        runs.push_back(RECT{runStart, y, x, y + 1});
        bounds.left = std::min<LONG>(bounds.left, runStart);
        bounds.top = std::min<LONG>(bounds.top, y);
        bounds.right = std::max<LONG>(bounds.right, x);
        bounds.bottom = std::max<LONG>(bounds.bottom, y + 1);
        runStart = -1;
      }
    }
  }

  ui::ScreenDc screen;
  bitmap_ = CreateCompatibleBitmap(screen.Get(), width, height);
  if (!bitmap_) return false;
  BITMAPINFO bi = {};
  bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  bi.bmiHeader.biWidth = width;
  // A negative height marks the rows as top-down, the order in which the buffer was filled.
  bi.bmiHeader.biHeight = -height;
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 24;
  bi.bmiHeader.biCompression = BI_RGB;
  SetDIBits(screen.Get(), bitmap_, 0, UINT(height), buffer.data(), &bi, DIB_RGB_COLORS);
  GetObjectW(bitmap_, sizeof(desc_), &desc_);

  if (haveColor && anyTransparent) {
    HRGN mask = BuildMask(runs, bounds);
    if (mask) region_.SetBaseRgn(mask, AxisOf(drawMode));
  }
  return true;
}

HRGN UISkinItem::BuildMask(const std::vector<RECT>& rects, const RECT& bounds) {
  if (rects.empty()) return nullptr;
  // ExtCreateRegion takes one block: the header directly followed by the rectangles.
  size_t bytes = sizeof(RGNDATAHEADER) + rects.size() * sizeof(RECT);
  std::vector<uint8_t> data;
  try {
    data.resize(bytes);
  } catch (const std::bad_alloc&) {
    LogMsgW(L"UISkinItem::BuildMask - failed to allocate %d bytes\n", int(bytes));
    return nullptr;
  }
  RGNDATA* rgn = reinterpret_cast<RGNDATA*>(data.data());
  rgn->rdh.dwSize = sizeof(RGNDATAHEADER);
  rgn->rdh.iType = RDH_RECTANGLES;
  rgn->rdh.nCount = DWORD(rects.size());
  rgn->rdh.nRgnSize = DWORD(rects.size() * sizeof(RECT));
  rgn->rdh.rcBound = bounds;
  std::memcpy(rgn->Buffer, rects.data(), rects.size() * sizeof(RECT));
  return ExtCreateRegion(nullptr, DWORD(bytes), rgn);
}

void UISkinItem::Draw(HDC dc, int x, int y, int extent, int extent2) const {
  // A pattern brush tiles from the brush origin, not from the filled rectangle; without this the
  // image would appear shifted inside the piece.
  SetBrushOrgEx(dc, x, y, nullptr);
  bool plain = color_ != kNoColor;
  if (!plain && !bitmap_) return;
  if (drawMode_ == kDrawOnce) {
    if (plain) {
      ::SetPixel(dc, x, y, color_);
    } else {
      ui::MemoryDc mem(dc);
      mem.Select(bitmap_);
      BitBlt(dc, x, y, desc_.bmWidth, desc_.bmHeight, mem.Get(), 0, 0, SRCCOPY);
    }
    return;
  }
  ui::GdiObject<HBRUSH> brush(plain ? CreateSolidBrush(color_) : CreatePatternBrush(bitmap_));
  if (!brush) return;
  switch (drawMode_) {
    case kRepeatBoth:
      FillWith(dc, brush.Get(), x, y, x + extent, y + extent2);
      break;
    case kRepeatAcross:
      // Across the repeat direction the piece keeps the bitmap's own size, or one pixel for a
      // plain colour.
      FillWith(dc, brush.Get(), x, y, x + extent, y + (plain ? 1 : desc_.bmHeight));
      break;
    case kRepeatDown:
      FillWith(dc, brush.Get(), x, y, x + (plain ? 1 : desc_.bmWidth), y + extent);
      break;
    default:
      break;
  }
}

HRGN UISkinItem::GetRegion(int length, bool detach) {
  if (!region_.HasBase()) return nullptr;
  return region_.GetRng(length, detach);
}

void UISkinItem::Free() {
  region_.Clear();
  if (bitmap_) DeleteObject(bitmap_);
  bitmap_ = nullptr;
  // Width() and Height() read desc_, so a freed piece measures 0 by 0.
  desc_ = BITMAP{};
}
