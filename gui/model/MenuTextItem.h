// A text drawn on a menu page: a button's caption or the page number. The text is drawn
// by GDI into a monochrome mask and copied pixel by pixel into the target bitmap, text
// pixels in the text colour and the others in the background colour; a colour of
// 0xFFFFFFFF is not drawn, so the target shows through.
#pragma once

#include <windows.h>

#include <string>

#include "FontDescr.h"

class CDibBitmap;

class CMenuTextItem {
 public:
  static constexpr COLORREF kNoColor = 0xFFFFFFFF;
  // The skin's default caption font.
  static constexpr int kDefaultFontId = 5000;

  // White text, no background, the skin's font 5000 (the system's GUI font when the skin
  // has none).
  CMenuTextItem();

  void GetLogFont(LOGFONTW& out) const { font_.GetLogFont(out); }
  void SetLogFont(const LOGFONTW& font) { font_.SetLogFont(font); }

  // Draws into rect of the target. fitHeight makes the font's cell height the
  // rectangle's height; flags are DrawText's. An empty rectangle draws nothing.
  void Draw(CDibBitmap& target, const RECT& rect, bool fitHeight, UINT flags) const;

  // The caption font's cell height in screen pixels, as the font is created from its
  // description; 0 when it cannot be measured.
  int MeasureCellHeight() const;

  std::wstring text;
  COLORREF textColor = 0xFFFFFF;
  COLORREF bkColor = kNoColor;

 private:
  CFontDescr font_;
};

// Releases the one cached caption font (the program's exit does it too).
void ReleaseMenuTextFont();
