// A three-piece horizontal bar of a slider (its channel or its fill): a start piece, a
// middle column repeated along the width and an end piece, clipped to the pieces'
// opaque pixels.
#pragma once

#include <string>

#include "GdiOwners.h"
#include "UISkinItem.h"

class UISliderBar {
 public:
  // transparent: UISkinItem::kNoColor for none; separator -1 for a bar of one piece.
  bool Init(const std::wstring& path, COLORREF transparent, int separator);
  void Draw(HDC dc, POINT at, int width);

  bool Loaded() const { return loaded_; }
  int Height() const { return start_.Height(); }
  // The opaque area for the last drawn width, at the last drawing point; none when the
  // bar is opaque or not yet drawn.
  HRGN Region() const { return region_.Get(); }

 private:
  void UpdateRegion(POINT at, int width);
  int MiddleLength(int width) const { return width - start_.Width() - end_.Width(); }

  UISkinItem start_;
  UISkinItem middle_;
  UISkinItem end_;
  ui::GdiObject<HRGN> region_;
  int cachedWidth_ = -1;
  bool loaded_ = false;
};
