// RGB to the Y, Cr and Cb bytes of a DVD palette entry (ITU-R BT.601, studio range),
// rounded as the players' own tables are.
#pragma once

#include <stdint.h>

struct YCrCb {
  uint8_t y, cr, cb;
};

inline YCrCb RgbToYCrCb(int r, int g, int b) {
  YCrCb out;
  out.y = (uint8_t)((257 * r + 504 * g + 98 * b + 16500) / 1000);
  out.cr = (uint8_t)((439 * r - 368 * g - 71 * b + 128500) / 1000);
  out.cb = (uint8_t)((-148 * r - 291 * g + 439 * b + 128500) / 1000);
  return out;
}
