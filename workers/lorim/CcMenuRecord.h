// The menu record: what one CC stream describes (one button group of one menu), as the
// reader leaves it and as preparation completes it for the subpicture and the
// button-information pack.
#pragma once

#include <stdint.h>

#include <memory>
#include <string>
#include <vector>

#include "CcStreamLayout.h"

// Largest frame a CC stream may carry: a PAL frame (an NTSC one is smaller).
const int kCcMaxWidth = 720;
const int kCcMaxHeight = 576;
// The buttons a DVD menu can hold; the colour-group search is bounded by it too.
const int kMaxMenuButtons = kCcMaxButtons;
// Palette entries of a stream image that the format can express (its size is read as a
// signed byte).
const int kCcMaxPaletteEntries = 127;
// The subpicture palette.
const int kSubpicturePaletteSize = 16;
const uint32_t kOpenDuration = kCcOpenEnd;

struct CcColour {
  uint8_t r = 0, g = 0, b = 0, a = 0;
  bool Visible() const { return a != 0; }
  bool operator==(const CcColour& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
};

struct CcImage {
  std::string name;
  std::vector<CcColour> palette;  // at most kCcMaxPaletteEntries entries
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;  // width * height indices, each below palette.size()

  bool HasPixels() const { return width > 0 && height > 0 && !pixels.empty(); }
  const CcColour& ColourAt(int x, int y) const { return palette[pixels[(size_t)y * width + x]]; }
  uint8_t IndexAt(int x, int y) const { return pixels[(size_t)y * width + x]; }
};

struct CcButton {
  std::string name;
  bool autoFlag = false;
  int x0 = -1, y0 = -1, x1 = -1, y1 = -1;  // x1, y1 exclusive
  // Neighbour names up, down, left, right; empty means missing.
  std::string up, down, left, right;
  int group = 0;  // 1 to 3 once the colour groups are assigned

  bool EmptyRect() const { return x0 == x1 || y0 == y1; }
};

// Indices of the three image slots.
enum CcImageSlot { kPlainImage = 0, kSelectedImage = 1, kActivatedImage = 2 };

struct CcMenuRecord {
  int64_t start = 0;              // 90 kHz; the first video PTS is added later
  uint32_t duration = kOpenDuration;
  bool forcedDisplay = false;
  bool autoDetect = false;
  int detectionGap = 0;
  bool detectionOrderLeft = false;  // false: numbered from the top, true: from the left
  CcImage images[3];                // plain, selected, activated
  std::vector<CcButton> buttons;

  // Filled by preparation.
  std::vector<CcColour> subpicturePalette;  // at most kSubpicturePaletteSize
  CcColour baseColours[4];
  int cropX = 0, cropY = 0, cropWidth = 0, cropHeight = 0;
  std::vector<uint8_t> merged;  // 2-bit values, rows of cropWidth
  int groupKeys[3][4] = {{-1, -1, -1, -1}, {-1, -1, -1, -1}, {-1, -1, -1, -1}};
  int groupCount = 0;
};

using CcMenuRecordPtr = std::unique_ptr<CcMenuRecord>;
