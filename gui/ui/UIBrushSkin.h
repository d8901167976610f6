// A background bitmap drawn at its own size (the window then takes that size), or a
// solid background colour.
#pragma once

#include <memory>

#include "DibBitmap.h"
#include "SkinInfo.h"
#include "UISkinBase.h"

class UIResForm;

class UIBrushSkin : public UISkinBase {
 public:
  // Always true: a bitmap that cannot be loaded leaves the colour.
  bool SetSkin(HWND window, const BrushSkinInfo& info);
  // For a form of type brush: SetSkin with the record's brush info; false for other types.
  bool ApplyFormSkin(HWND window, const UIResForm& record);
  void Paint(HDC dc, const RECT& paintRect);

  const CDibBitmap* Bitmap() const { return bitmap_.get(); }
  COLORREF BackColor() const { return backColor_; }

 private:
  void PaintContent(HDC dc, const RECT& paintRect) override { Paint(dc, paintRect); }

  COLORREF backColor_ = 0xFFFFFFFF;
  std::unique_ptr<CDibBitmap> bitmap_;
};
