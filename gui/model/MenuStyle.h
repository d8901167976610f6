// The program's default menu style: the background and highlight colours new pages
// start with, and that pages whose inherit flags are set follow when it changes.
#pragma once

#include <windows.h>

#include <cstdint>

class CMenuStyle {
 public:
  // The one style. Its construction sets plain values only; Reset, which imports the
  // default picture, runs from the model's start-up once the media libraries are ready.
  static CMenuStyle& Instance();

  // Imports "backgrounds\Default.jpg" from the program folder as an image asset and
  // makes it the background (a black colour when the import fails), blue selection and
  // green activation colours; applies the style to every page; clears the project's
  // modified flag.
  void Reset();

  int32_t backgroundType = 0;
  int32_t pictureAssetId = -1;
  COLORREF fillColor = 0;
  COLORREF selectionColor = 0xFF0000;
  COLORREF activationColor = 0x00FF00;
};
