/*
 * Paints a window's background from a bitmap or a plain colour. SetSkin stores the colour, tries
 * the image and fixes the window's size limits to it; Paint prefers the bitmap and uses the colour
 * when there is none.
 */
#include "UIBrushSkin.h"

#include "GdiOwners.h"
#include "Nollex.h"
#include "UIResForm.h"

bool UIBrushSkin::SetSkin(HWND window, const BrushSkinInfo& info) {
  hwnd_ = window;
  backColor_ = info.bkColor.Value();
  if (!info.imageFile.empty()) {
    // Loaded into a local first, so a failed load leaves an earlier bitmap and its limits in
    // place.
    auto bitmap = std::make_unique<CDibBitmap>();
    if (bitmap->LoadFromFile(info.imageFile.c_str())) {
      minWidth = maxWidth = bitmap->Width();
      minHeight = maxHeight = bitmap->Height();
      bitmap_ = std::move(bitmap);
      ApplySizeLimits();
    } else {
      LogMsgW(L"UIBrushSkin::SetSkin - failed to load '%s'\n", info.imageFile.c_str());
    }
  }
  loaded_ = true;
  return true;
}

bool UIBrushSkin::ApplyFormSkin(HWND window, const UIResForm& record) {
  if (record.formType != UIResForm::kBrush) return false;
  return SetSkin(window, record.brush);
}

void UIBrushSkin::Paint(HDC dc, const RECT& paintRect) {
  if (bitmap_) {
    bitmap_->StretchDraw(dc, RECT{0, 0, bitmap_->Width(), bitmap_->Height()}, SRCCOPY);
    return;
  }
  // Without a colour as well, the window's own background colour.
  ui::GdiObject<HBRUSH> brush(backColor_ == 0xFFFFFFFF ? nullptr : CreateSolidBrush(backColor_));
  // The owner deletes the brush created above; the system brush stays outside it because it
  // belongs to the system.
  FillRect(dc, &paintRect, brush ? brush.Get() : GetSysColorBrush(COLOR_WINDOW));
}
