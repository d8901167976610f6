// A nine-piece skin cut from one bitmap around a centre point: four corners drawn once,
// four edges tiled along their side, and a centre filled with one colour. At a client
// size equal to the bitmap's the window shows the bitmap exactly.
#pragma once

#include "SkinInfo.h"
#include "UISkinBase.h"
#include "UISkinItem.h"

class UIResForm;

class UIRectSkin : public UISkinBase {
 public:
  enum Piece { kTopLeft, kTop, kTopRight, kRight, kBottomRight, kBottom, kBottomLeft, kLeft, kCentre, kPieces };

  UIRectSkin() = default;
  ~UIRectSkin() override;

  // True when all eight border pieces were cut.
  bool SetSkin(HWND window, const RectFormInfo& info);
  // For a form of type rect: SetSkin with the record's rect info; false for other types.
  bool ApplyFormSkin(HWND window, const UIResForm& record);

  // The window region in client coordinates.
  HRGN BuildRegion();
  void UpdateRegion();
  void Paint(HDC dc);

  bool Shaped() const { return shaped_; }
  const UISkinItem& PieceAt(Piece p) const { return pieces_[p]; }

 private:
  struct Layout {
    POINT at[kPieces];
    int fw, fh;
  };
  Layout Place() const;
  bool OnSize() override;
  void PaintContent(HDC dc, const RECT&) override { Paint(dc); }

  UISkinItem pieces_[kPieces];
  bool shaped_ = false;
};
