// Display-aspect helpers: the square-pixel size of a picture stored with non-square
// pixels, and the aspect pair a bitmap carries.
#pragma once

class CDibBitmap;

struct AspectPair {
  int x = 1;
  int y = 1;
};

// Turns a stored pixel size into the size it is shown at. Equal parts change nothing;
// when x / y is below width / height the height grows to width * y / x, otherwise the
// width grows to height * x / y (truncated). A pair or size with a part of 0 or less
// leaves the size as it is: there is no shape to fit.
void AdjustSizeToAspect(const AspectPair& aspect, int& width, int& height);

// The pair the bitmap carries; 1:1 for none.
AspectPair GetPictureAspect(const CDibBitmap* bitmap);
