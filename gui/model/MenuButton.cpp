/*
 * Converts a menu button between page fractions and pixels, and draws its thumbnail, caption and
 * highlight at whatever size the target has. Draw and DrawHighlight both start from GetPixelRect
 * and GetLayoutMetrics, so the highlight frame lies on the edge of the area that encloses the
 * thumbnail. SetPixelRect is the reverse path, and it also records the caption height relative to
 * the page so that text space scales along with the button.
 */
#include "MenuButton.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "AspectRatio.h"
#include "DibBitmap.h"

namespace {

// Rounds non-negative results to the nearest pixel: 90 x 0.25 is 22.5 and gives 23.
int Scale(int length, float fraction) {
  return int(double(length) * double(fraction) + 0.5);
}

}  // namespace

CMenuButton::CMenuButton(int32_t id, int32_t refAssetId, int32_t number)
    : up(number), down(number), left(number), right(number), refAsset(refAssetId), number_(number), id_(id) {}

CMenuButton::~CMenuButton() = default;

void CMenuButton::SetThumbnail(std::unique_ptr<CDibBitmap> thumbnail) {
  thumbnail_ = std::move(thumbnail);
}

void CMenuButton::GetPixelRect(const RECT& frame, RECT& out) const {
  int w = frame.right - frame.left;
  int h = frame.bottom - frame.top;
  // Each edge is scaled on its own, not as origin plus size, so buttons sharing a fraction also
  // share the pixel edge.
  out.left = Scale(w, x0) + frame.left;
  out.right = Scale(w, x1) + frame.left;
  out.top = Scale(h, y0) + frame.top;
  out.bottom = Scale(h, y1) + frame.top;
}

bool CMenuButton::SetPixelRect(const RECT& frame, const RECT& rect) {
  int w = frame.right - frame.left;
  int h = frame.bottom - frame.top;
  if (w <= 0 || h <= 0) return false;
  x0 = float(rect.left - frame.left) / float(w);
  x1 = float(rect.right - frame.left) / float(w);
  y0 = float(rect.top - frame.top) / float(h);
  y1 = float(rect.bottom - frame.top) / float(h);
  // The ratio refers to the page, not the button: a 24-pixel cell on a 480-pixel page gives 0.05.
  // It is taken here, so a later font change needs another call.
  fontHeightRatio_ = float(caption.MeasureCellHeight()) / float(h);
  return true;
}

void CMenuButton::SetFontHeightRatio(float ratio) {
  fontHeightRatio_ = std::fabs(ratio);
}

ButtonLayoutMetrics CMenuButton::GetLayoutMetrics(const RECT& frame, const RECT& pixelRect) const {
  int w = pixelRect.right - pixelRect.left;
  ButtonLayoutMetrics m;
  // Insets and margins follow the button's width with a floor of 2: width 300 gives inset 6 and
  // margins 3, width 90 gives 2 for both.
  m.inset = std::max(w / 50, 2);
  m.spacing = 2;
  m.captionGap = showCaption ? std::max(w / 100, 2) : 0;
  m.captionHeight = showCaption ? int(double(frame.bottom - frame.top) * double(fontHeightRatio_)) : 0;
  m.sideMargin = std::max(w / 100, 2);
  m.topMargin = std::max(w / 100, 2);
  return m;
}

void CMenuButton::GetHighlightRect(const RECT& frame, RECT& out) const {
  RECT r;
  GetPixelRect(frame, r);
  int inset = GetLayoutMetrics(frame, r).inset;
  out = {r.left + inset, r.top + inset, r.right - inset, r.bottom - inset};
}

void CMenuButton::Draw(CDibBitmap& target) const {
  RECT frame = {0, 0, target.Width(), target.Height()};
  RECT pixel;
  GetPixelRect(frame, pixel);
  ButtonLayoutMetrics m = GetLayoutMetrics(frame, pixel);
  RECT r = {pixel.left + m.inset, pixel.top + m.inset, pixel.right - m.inset, pixel.bottom - m.inset};
  // For a button spanning x 0 to 300, r runs from 6 to 294 and the picture area from 11 to 289.
  // The bottom edge also leaves room for the caption, when shown.
  RECT area = {r.left + m.sideMargin + m.spacing, r.top + m.topMargin + m.spacing, r.right - m.sideMargin - m.spacing,
               r.bottom - (m.spacing + m.captionGap + m.captionHeight + m.topMargin)};

  bool picture = showThumb && thumbnail_ && !thumbnail_->Empty();
  if (picture) {
    int tw = thumbnail_->Width();
    int th = thumbnail_->Height();
    // From here tw and th describe the display shape, which can differ from the stored pixel size
    // when pixels are not square.
    AdjustSizeToAspect(GetPictureAspect(thumbnail_.get()), tw, th);
    int aw = area.right - area.left;
    int ah = area.bottom - area.top;
    if (tw > 0 && th > 0 && aw > 0 && ah > 0) {
      float sx = float(aw) / float(tw);
      float sy = float(ah) / float(th);
      // The smaller scale fits the whole picture inside the area; the spare space is split evenly
      // on both sides.
      float scale = sy < sx ? sy : sx;
      // The scale is single precision, the product is not: 213 x 0.46948355 stays just
      // below 100 and truncates to 99.
      int dw = int(double(tw) * double(scale));
      int dh = int(double(th) * double(scale));
      int left = area.left + (aw - dw) / 2;
      int top = area.top + (ah - dh) / 2;
      if (dh > 0 && dw > 0) {
        // Sampling uses the stored size again, so aspect correction and scaling happen in one
        // nearest-pixel step.
        int pw = thumbnail_->Width();
        int ph = thumbnail_->Height();
        for (int y = 0; y < dh; ++y) {
          int sy0 = int(int64_t(ph) * y / dh);
          for (int x = 0; x < dw; ++x) {
            int32_t value = thumbnail_->GetPixel(int(int64_t(pw) * x / dw), sy0);
            if (value >= 0) target.SetPixel(left + x, top + y, uint32_t(value));
          }
        }
      }
    }
  }

  if (showCaption) {
    RECT band;
    band.left = area.left;
    band.right = area.right;
    // Under a picture the band starts captionGap below the picture area; without one it is centred
    // in the button, then raised by topMargin.
    if (picture)
      band.top = r.bottom - m.spacing - m.captionHeight - m.topMargin;
    else
      band.top = r.top + (r.bottom - r.top - m.captionHeight) / 2 - m.topMargin;
    band.bottom = band.top + m.captionHeight;
    caption.Draw(target, band, true, DT_CENTER | DT_WORD_ELLIPSIS);
  }
}

void CMenuButton::DrawHighlight(CDibBitmap& target) const {
  if (state != 1 && state != 2) return;
  COLORREF color = state == 1 ? selectionColor : activationColor;
  RECT frame = {0, 0, target.Width(), target.Height()};
  RECT r;
  GetHighlightRect(frame, r);
  // Two one-pixel rings, the second one pixel further in. Right and bottom are exclusive, hence
  // the -1.
  for (int ring = 0; ring < 2; ++ring) {
    for (int x = r.left; x < r.right; ++x) {
      target.SetPixel(x, r.top, color);
      target.SetPixel(x, r.bottom - 1, color);
    }
    for (int y = r.top; y < r.bottom; ++y) {
      target.SetPixel(r.left, y, color);
      target.SetPixel(r.right - 1, y, color);
    }
    r = {r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
  }
}

RECT EvenRect(const RECT& rect) {
  // Clearing the lowest bit turns 101 into 100 and -3 into -4.
  return {rect.left & ~1L, rect.top & ~1L, rect.right & ~1L, rect.bottom & ~1L};
}

std::wstring FormatPlayTime(int64_t time) {
  // Time is in 100-ns units: 36610000000 is 3661 seconds, shown as 01:01:01.
  int64_t seconds = time / 10000000;
  wchar_t text[64];
  _snwprintf(text, 64, L"%02d:%02d:%02d", int(seconds / 3600), int((seconds / 60) % 60), int(seconds % 60));
  // _snwprintf writes no terminator when the text fills the buffer.
  text[63] = 0;
  return text;
}
