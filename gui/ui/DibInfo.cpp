/*
 * Builds a 40-byte bitmap header with a default colour table or masks for a given depth, and hands
 * out heap copies of it. Init has to run first, because DuplicateBytes and Duplicate take depth
 * and compression from the block it fills.
 */
#include "DibInfo.h"

#include <cstdlib>
#include <cstring>

namespace {

// The 16 colours of the standard 4-bit palette as (blue, green, red).
const uint8_t kStandard16[16][3] = {
    {0, 0, 0},     {0, 0, 128},   {0, 128, 0},   {0, 128, 128}, {128, 0, 0},   {128, 0, 128},
    {128, 128, 0}, {192, 192, 192}, {128, 128, 128}, {0, 0, 255},   {0, 255, 0},   {0, 255, 255},
    {255, 0, 0},   {255, 0, 255}, {255, 255, 0}, {255, 255, 255}};

// Levels of the 8-bit colour cube: steps of 55, the last level full intensity.
const uint8_t kCubeLevel[6] = {0, 55, 110, 165, 220, 255};

}  // namespace

// Clears the whole block first, so nothing remains from an earlier call. The colour count stays
// zero, which readers take as a full palette.
void CDibInfo::Init(int width, int height, int bits, uint32_t compression) {
  std::memset(&block_, 0, sizeof(block_));
  BITMAPINFOHEADER& h = block_.header;
  h.biSize = sizeof(BITMAPINFOHEADER);
  h.biWidth = width;
  h.biHeight = height;
  h.biPlanes = 1;
  h.biBitCount = static_cast<WORD>(bits);
  h.biCompression = compression;

  RGBQUAD* pal = block_.palette;
  switch (bits) {
    case 1:  // black and white
      pal[1] = RGBQUAD{255, 255, 255, 0};
      break;
    case 2:  // four greys
      for (int i = 0; i < 4; ++i) pal[i] = RGBQUAD{uint8_t(i * 85), uint8_t(i * 85), uint8_t(i * 85), 0};
      break;
    case 4:
      for (int i = 0; i < 16; ++i) pal[i] = RGBQUAD{kStandard16[i][0], kStandard16[i][1], kStandard16[i][2], 0};
      break;
    case 8:
      // Red changes fastest: blue 5, green 0, red 2 is entry 5 * 36 + 2 = 182, with levels 255, 0,
      // 110. The cube fills entries 0 to 215, and the rest stay black.
      for (int b = 0; b < 6; ++b)
        for (int g = 0; g < 6; ++g)
          for (int r = 0; r < 6; ++r) pal[b * 36 + g * 6 + r] = RGBQUAD{kCubeLevel[b], kCubeLevel[g], kCubeLevel[r], 0};
      break;
    case 16:
      if (compression == BI_BITFIELDS) {
        Masks()[0] = 0x7C00;
        Masks()[1] = 0x3E0;
        Masks()[2] = 0x1F;
      }
      break;
    case 32:
      if (compression == BI_BITFIELDS) {
        Masks()[0] = 0xFF0000;
        Masks()[1] = 0xFF00;
        Masks()[2] = 0xFF;
      }
      break;
    default:
      break;
  }
}

// Counts only the part in use: 8 bits give 40 + 256 * 4 = 1064 bytes, 24 bits without masks just
// 40.
size_t CDibInfo::DuplicateBytes() const {
  const BITMAPINFOHEADER& h = block_.header;
  size_t entries = 0;
  if (h.biCompression == BI_BITFIELDS)
    entries = 3;
  else if (h.biBitCount >= 1 && h.biBitCount <= 8)
    entries = size_t(1) << h.biBitCount;
  return sizeof(BITMAPINFOHEADER) + entries * sizeof(RGBQUAD);
}

// The caller owns the copy and releases it with free; null when memory runs out.
BITMAPINFOHEADER* CDibInfo::Duplicate() const {
  size_t bytes = DuplicateBytes();
  void* copy = std::malloc(bytes);
  if (copy) std::memcpy(copy, &block_, bytes);
  return static_cast<BITMAPINFOHEADER*>(copy);
}
