// Display-aspect arithmetic shared by the media assets and their thumbnails: reading an
// aspect text, fitting a shape into a box, and the square-pixel size of a frame.
#pragma once

#include <windows.h>

#include <cstdint>

class CDibBitmap;

// Two parts, width then height; 1:1 means no particular aspect (square pixels).
struct AspectPair {
  int32_t width = 1;
  int32_t height = 1;

  AspectPair() = default;
  AspectPair(int32_t w, int32_t h) : width(w), height(h) {}
  bool operator==(const AspectPair& o) const { return width == o.width && height == o.height; }
  bool operator!=(const AspectPair& o) const { return !(*this == o); }
  bool IsSquare() const { return width == height; }
};

// "16:9", "4:3" or a frame size "720x576": the parts before and after the first ':' (or,
// without one, the first 'x') as decimal numbers. False, with the pair unchanged, when
// there is no separator, the second part is 0 or a part is negative; the first part may be 0.
bool ParseAspectRatio(const wchar_t* text, AspectPair& pair);

// The largest rectangle of the aspect centred in the box; the box itself when the shapes
// are within a small tolerance of each other, or when the aspect or the box is empty.
void FitRectToAspect(const AspectPair& aspect, const RECT& box, RECT& out);

// The square-pixel size of a width x height frame shown at the aspect: one side is
// stretched, the other kept. Nothing changes for equal or empty parts.
void AdjustSizeToAspect(const AspectPair& aspect, int& width, int& height);

// The display aspect a bitmap carries (1:1 without a bitmap).
AspectPair GetPictureAspect(const CDibBitmap* bitmap);
