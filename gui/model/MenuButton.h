// One button of a menu page: its navigation number and links, the clip position it
// plays from, its thumbnail and caption, and its rectangle kept in fractions of the page
// so that it follows the page to any frame size (the page editor's view, the display
// size, the DVD frame).
#pragma once

#include <windows.h>

#include <cstdint>
#include <memory>

#include "MediaPosition.h"
#include "MenuTextItem.h"

class CDibBitmap;

struct ButtonLayoutMetrics {
  int inset = 0;
  int spacing = 0;
  int captionGap = 0;
  int captionHeight = 0;
  int sideMargin = 0;
  int topMargin = 0;
};

class CMenuButton {
 public:
  // The navigation numbers a page may use: 0 to 35, the most one DVD menu holds.
  static constexpr int kMaxButtons = 36;

  CMenuButton(int32_t id, int32_t refAsset, int32_t number);
  ~CMenuButton();
  CMenuButton(const CMenuButton&) = delete;
  CMenuButton& operator=(const CMenuButton&) = delete;

  // Takes ownership; null removes the picture.
  void SetThumbnail(std::unique_ptr<CDibBitmap> thumbnail);
  CDibBitmap* Thumbnail() const { return thumbnail_.get(); }

  void GetPixelRect(const RECT& frame, RECT& out) const;
  // Stores the rectangle as fractions of the frame and derives the caption's font-height
  // ratio from its font. False, with nothing changed, for a frame without width or
  // height (a minimised editor reports one).
  bool SetPixelRect(const RECT& frame, const RECT& rect);
  void SetFontHeightRatio(float ratio);
  float FontHeightRatio() const { return fontHeightRatio_; }
  ButtonLayoutMetrics GetLayoutMetrics(const RECT& frame, const RECT& pixelRect) const;
  void GetHighlightRect(const RECT& frame, RECT& out) const;

  // The frame is the whole target {0, 0, width, height}.
  void Draw(CDibBitmap& target) const;
  void DrawHighlight(CDibBitmap& target) const;

  int32_t Id() const { return id_; }
  int32_t Number() const { return number_; }
  void SetNumber(int32_t number) { number_ = number; }

  int32_t up, down, left, right;
  MediaPosition playPos;
  bool showThumb = true;
  MediaPosition thumbPos;
  bool showCaption = true;
  bool useTimeAsCaption = true;
  CMenuTextItem caption;
  int32_t refAsset;
  int32_t refMenu = -1;
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  COLORREF selectionColor = 0xFF0000;
  COLORREF activationColor = 0x00FF00;
  int32_t state = 0;  // 0 none, 1 selection colour, 2 activation colour

 private:
  int32_t number_;
  std::unique_ptr<CDibBitmap> thumbnail_;
  float fontHeightRatio_ = 0;
  int32_t id_;
};

// A rectangle with every coordinate rounded down to an even number, as DVD button
// highlights need them.
RECT EvenRect(const RECT& rect);

// "%02d:%02d:%02d" of a position's whole seconds; hours do not wrap.
std::wstring FormatPlayTime(int64_t time);
