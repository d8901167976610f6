// The background of a menu page: a fill colour or a picture (an image asset of the
// project), and whether the page follows the default menu style.
#pragma once

#include <windows.h>

#include <cstdint>

class CDibBitmap;

class CMenuBackground {
 public:
  static constexpr int32_t kColor = 0;
  static constexpr int32_t kPicture = 1;

  // Colour: every pixel takes the fill colour. Picture: the asset's picture stretched
  // over the whole target (nearest pixel); an asset that is gone fills black and is
  // forgotten, one without a picture is forgotten and nothing is drawn. Other kinds draw
  // nothing.
  void Draw(CDibBitmap& target);

  int32_t type = kColor;
  int32_t assetId = -1;
  COLORREF fillColor = 0;
  bool inherit = true;
};
