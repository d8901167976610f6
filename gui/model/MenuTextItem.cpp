/*
 * Draws menu captions through a black-on-white mask, so that text and background can each be
 * coloured or left out. Draw takes its font from a single cached entry, paints the text into a
 * one-bit bitmap and then colours the target according to IsBlack. MeasureCellHeight makes a font
 * of its own and leaves the cache alone.
 */
#include "MenuTextItem.h"

#include <cstring>

#include "DibBitmap.h"
#include "GdiOwners.h"
#include "UIResManager.h"

namespace {

// Captions are drawn with very few distinct fonts: one font is kept for the whole
// program and made anew only when a different description is asked for.
struct FontCache {
  LOGFONTW description;
  ui::GdiObject<HFONT> font;
};

FontCache& Cache() {
  static FontCache cache{};
  return cache;
}

// The handle stays the cache's: a call with another description replaces it, so callers must not
// keep it. When creation fails the entry stays empty and the next call tries again.
HFONT CachedFont(const LOGFONTW& description) {
  FontCache& cache = Cache();
  if (cache.font && std::memcmp(&cache.description, &description, sizeof(LOGFONTW)) == 0) return cache.font.Get();
  cache.font.Reset(CreateFontIndirectW(&description));
  cache.description = description;
  return cache.font.Get();
}

// Up to 8 bits the value is a palette index, above that the colour itself. An index without a
// palette entry counts as black only when it is 0, and a negative value is never black.
bool IsBlack(const CDibBitmap& mask, int x, int y) {
  int32_t value = mask.GetPixel(x, y);
  if (value < 0) return false;
  if (mask.Bits() > 8) return (uint32_t(value) & 0xFFFFFF) == 0;
  const RGBQUAD* palette = mask.Palette();
  if (!palette || uint32_t(value) >= (mask.ColorsUsed() ? mask.ColorsUsed() : 2u)) return value == 0;
  const RGBQUAD& c = palette[value];
  return c.rgbRed == 0 && c.rgbGreen == 0 && c.rgbBlue == 0;
}

}  // namespace

void ReleaseMenuTextFont() {
  Cache().font.Reset();
}

CMenuTextItem::CMenuTextItem() {
  LOGFONTW font{};
  HFONT skinFont = UIResManager::Instance().GetFont(kDefaultFontId);
  // GetObject returns the number of bytes it filled in, so anything but a full LOGFONTW leads to
  // the system font.
  if (!skinFont || GetObjectW(skinFont, sizeof(font), &font) != sizeof(font))
    GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof(font), &font);
  font_.SetLogFont(font);
}

int CMenuTextItem::MeasureCellHeight() const {
  ui::GdiObject<HFONT> font(CreateFontIndirectW(&font_.LogFont()));
  if (!font) return 0;
  ui::ScreenDc screen;
  if (!screen.Get()) return 0;
  HGDIOBJ old = SelectObject(screen.Get(), font.Get());
  TEXTMETRICW metrics{};
  BOOL ok = GetTextMetricsW(screen.Get(), &metrics);
  SelectObject(screen.Get(), old);
  return ok ? int(metrics.tmHeight) : 0;
}

void CMenuTextItem::Draw(CDibBitmap& target, const RECT& rect, bool fitHeight, UINT flags) const {
  int w = rect.right - rect.left;
  int h = rect.bottom - rect.top;
  if (w <= 0 || h <= 0) return;
  if (textColor == kNoColor && bkColor == kNoColor) return;
  LOGFONTW description = font_.LogFont();
  // GDI takes a positive lfHeight as the cell height and a negative one as the character height; h
  // is above 0 here.
  if (fitHeight) description.lfHeight = h;
  HFONT font = CachedFont(description);

  ui::ScreenDc screen;
  ui::MemoryDc dc(screen.Get());
  if (!dc.Get()) return;
  ui::GdiObject<HBITMAP> mono(CreateBitmap(w, h, 1, 1, nullptr));
  if (!mono) return;
  dc.Select(mono.Get());
  // A bitmap made without initial bits has undefined contents, so the mask is whitened before the
  // text goes in.
  PatBlt(dc.Get(), 0, 0, w, h, WHITENESS);
  HGDIOBJ oldFont = font ? SelectObject(dc.Get(), font) : nullptr;
  SetTextColor(dc.Get(), RGB(0, 0, 0));
  SetBkMode(dc.Get(), TRANSPARENT);
  RECT box = {0, 0, w, h};
  DrawTextW(dc.Get(), text.c_str(), int(text.size()), &box, flags);
  // A font still selected into a DC cannot be deleted, which the cache must be able to do later.
  if (oldFont) SelectObject(dc.Get(), oldFont);
  dc.Restore();

  CDibBitmap mask;
  if (!mask.CreateFromHBitmap(mono.Get())) return;  // the caption is then not drawn
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      COLORREF color = IsBlack(mask, x, y) ? textColor : bkColor;
      if (color != kNoColor) target.SetPixel(rect.left + x, rect.top + y, color);
    }
  }
}
