/*
 * Draws one menu page in layers, background first and page number last, and copies the default
 * style into the parts that still inherit it.
 */
#include "MenuPage.h"

#include <cstdio>

#include "DibBitmap.h"
#include "MenuCollection.h"
#include "MenuStyle.h"
#include "MenuTextItem.h"

CMenuPage::CMenuPage(int32_t id, CMenuPage* parentPage, int32_t refAssetId, const CMenuCollection* owner)
    : refAsset(refAssetId), parent(parentPage), child_(parentPage != nullptr), id_(id), owner_(owner) {}

void CMenuPage::ApplyDefaultStyle() {
  const CMenuStyle& style = CMenuStyle::Instance();
  if (buttons.inheritColors) buttons.SetButtonColors(style.selectionColor, style.activationColor);
  if (background.inherit) {
    background.type = style.backgroundType;
    background.assetId = style.pictureAssetId;
    background.fillColor = style.fillColor;
  }
}

void CMenuPage::Render(CDibBitmap& target, bool frames, bool pageNumber) {
  background.Draw(target);
  buttons.DrawButtons(target);
  if (frames) buttons.DrawHighlights(target);
  if (pageNumber) DrawPageNumber(target);
}

void CMenuPage::DrawPageNumber(CDibBitmap& target) const {
  wchar_t text[64];
  _snwprintf(text, 64, L"Page %d/%d", int(pageNumber), owner_ ? owner_->CountTopPages() : 1);
  // _snwprintf writes no terminator when the text fills the buffer.
  text[63] = 0;
  LOGFONTW font{};
  GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof(font), &font);
  font.lfWeight = FW_BOLD;
  int w = target.Width(), h = target.Height();
  int mx = int(float(w) * 0.06f + 0.5f);
  int my = int(float(h) * 0.06f + 0.5f);
  // The number sits in a strip one margin high above the bottom margin: for 720x480 the margins
  // are 43 and 29, and the strip runs from (43, 422) to (677, 451).
  RECT rect = {mx, h - 2 * my, w - mx, h - my};
  CMenuTextItem item;
  item.SetLogFont(font);
  item.text = text;
  item.textColor = 0xFFFFFF;
  item.bkColor = CMenuTextItem::kNoColor;
  item.Draw(target, rect, true, DT_SINGLELINE | DT_RIGHT | DT_BOTTOM);
}
