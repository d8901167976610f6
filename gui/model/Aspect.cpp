/*
 * Fits a stored picture size to its display shape by growing one side, never shrinking either.
 */
#include "Aspect.h"

#include <cstdint>

#include "DibBitmap.h"

// At 4:3, 720x576 becomes 768x576 and 720x480 becomes 720x540.
void AdjustSizeToAspect(const AspectPair& aspect, int& width, int& height) {
  // Without this, 1:1 would turn 720x576 into 720x720.
  if (aspect.x == aspect.y) return;
  if (aspect.x <= 0 || aspect.y <= 0 || width <= 0 || height <= 0) return;
  // x / y < width / height, compared exactly by cross-multiplying the positive parts.
  if (int64_t(aspect.x) * height < int64_t(width) * aspect.y)
    height = int(int64_t(width) * aspect.y / aspect.x);
  else
    width = int(int64_t(height) * aspect.x / aspect.y);
}

AspectPair GetPictureAspect(const CDibBitmap* bitmap) {
  AspectPair pair;
  if (bitmap) {
    pair.x = bitmap->AspectX();
    pair.y = bitmap->AspectY();
  }
  return pair;
}
