/*
 * Skins a window with a bitmap cut at one point into four corners, four edges and a centre fill.
 * SetSkin loads the pieces, and Place works out their positions for the current client size. Paint
 * and BuildRegion share that layout, so picture and window shape agree. When a piece has a region
 * of its own the window is shaped, and OnSize has to rebuild the region for the new size.
 */
#include "UIRectSkin.h"

#include "DibBitmap.h"
#include "Nollex.h"
#include "UIResForm.h"

UIRectSkin::~UIRectSkin() {
  for (int i = kPieces - 1; i >= 0; --i) pieces_[i].Free();
}

bool UIRectSkin::SetSkin(HWND window, const RectFormInfo& info) {
  CDibBitmap bitmap;
  if (!bitmap.LoadFromFile(info.imageFile.c_str())) {
    LogMsgW(L"UI: UIRectSkin::SetSkin Failed to load '%s'\n", info.imageFile.c_str());
    return false;
  }
  hwnd_ = window;
  int w = bitmap.Width(), h = bitmap.Height();
  int cx = info.centerX == -1 ? w / 2 : info.centerX;
  int cy = info.centerY == -1 ? h / 2 : info.centerY;
  COLORREF t = info.tColor.Value();
  // Clockwise from the top left, in the order of pieces_. A 100 by 60 bitmap with both centres at
  // -1 gives cx 50 and cy 30: the corners are 50 by 30, and each edge is a strip one pixel long in
  // the direction it repeats.
  struct {
    RECT rect;
    int mode;
  } const kCuts[8] = {
      {{0, 0, cx, cy}, UISkinItem::kDrawOnce},        {{cx, 0, cx + 1, cy}, UISkinItem::kRepeatAcross},
      {{cx, 0, w, cy}, UISkinItem::kDrawOnce},        {{cx, cy, w, cy + 1}, UISkinItem::kRepeatDown},
      {{cx, cy, w, h}, UISkinItem::kDrawOnce},        {{cx, cy, cx + 1, h}, UISkinItem::kRepeatAcross},
      {{0, cy, cx, h}, UISkinItem::kDrawOnce},        {{0, cy, cx, cy + 1}, UISkinItem::kRepeatDown},
  };
  int loadedPieces = 0;
  for (; loadedPieces < 8; ++loadedPieces)
    if (!pieces_[loadedPieces].Load(bitmap, t, kCuts[loadedPieces].rect, kCuts[loadedPieces].mode)) break;
  loaded_ = loadedPieces == 8;
  if (loaded_) {
    // Without a given colour the fill takes the pixel at the cut point.
    COLORREF centre = info.bkColor.none ? COLORREF(bitmap.GetPixel(cx, cy)) : info.bkColor.color;
    pieces_[kCentre].Free();
    pieces_[kCentre].Load(bitmap, UISkinItem::kNoColor, RECT{0, 0, 0, 0}, UISkinItem::kRepeatBoth);
    pieces_[kCentre].SetColor(centre);
  }
  for (const UISkinItem& p : pieces_)
    if (p.HasRegion()) shaped_ = true;
  // SetWindowRgn hands the region to the system, so it is not deleted here.
  if (shaped_) SetWindowRgn(hwnd_, BuildRegion(), TRUE);
  return loaded_;
}

bool UIRectSkin::ApplyFormSkin(HWND window, const UIResForm& record) {
  if (record.formType != UIResForm::kRect) return false;
  return SetSkin(window, record.rectInfo);
}

UIRectSkin::Layout UIRectSkin::Place() const {
  RECT c = {};
  GetClientRect(hwnd_, &c);
  int tlw = pieces_[kTopLeft].Width(), tlh = pieces_[kTopLeft].Height();
  int trw = pieces_[kTopRight].Width(), blh = pieces_[kBottomLeft].Height();
  Layout l;
  // The space the corners leave: a 300 by 200 client with 50 by 30 corners gives 200 by 140, so
  // the right column starts at 250 and the bottom row at 170.
  l.fw = c.right - trw - tlw;
  l.fh = c.bottom - blh - tlh;
  l.at[kTopLeft] = {0, 0};
  l.at[kTop] = {tlw, 0};
  l.at[kTopRight] = {tlw + l.fw, 0};
  l.at[kRight] = {tlw + l.fw, tlh};
  l.at[kBottomRight] = {tlw + l.fw, tlh + l.fh};
  l.at[kBottom] = {tlw, tlh + l.fh};
  l.at[kBottomLeft] = {0, tlh + l.fh};
  l.at[kLeft] = {0, tlh};
  l.at[kCentre] = {tlw, tlh};
  return l;
}

HRGN UIRectSkin::BuildRegion() {
  Layout l = Place();
  POINT c = l.at[kCentre];
  HRGN region = CreateRectRgn(c.x, c.y, c.x + l.fw, c.y + l.fh);
  for (int i = 0; i < 8; ++i) {
    UISkinItem& p = pieces_[i];
    int mode = p.DrawModeValue();
    // Only edges grow with the window; corners get length 0.
    int length = mode == UISkinItem::kRepeatDown ? l.fh : mode == UISkinItem::kRepeatAcross ? l.fw : 0;
    HRGN piece;
    if (p.HasRegion()) {
      piece = p.GetRegion(length, true);
    } else {
      int pw = mode == UISkinItem::kRepeatAcross ? l.fw : p.Width();
      int ph = mode == UISkinItem::kRepeatDown ? l.fh : p.Height();
      piece = CreateRectRgn(0, 0, pw, ph);
    }
    if (!piece) continue;
    // Piece regions start at 0,0 and must be moved into place before the merge. CombineRgn copies
    // the shape, so the piece can then be deleted.
    OffsetRgn(piece, l.at[i].x, l.at[i].y);
    CombineRgn(region, region, piece, RGN_OR);
    DeleteObject(piece);
  }
  return region;
}

void UIRectSkin::UpdateRegion() {
  if (shaped_) SetWindowRgn(hwnd_, BuildRegion(), TRUE);
}

void UIRectSkin::Paint(HDC dc) {
  Layout l = Place();
  for (int i = 0; i < kPieces; ++i) {
    const UISkinItem& p = pieces_[i];
    POINT at = l.at[i];
    // The free length is passed only for a direction in which the piece repeats; -1 stands for the
    // others.
    switch (p.DrawModeValue()) {
      case UISkinItem::kRepeatDown:
        p.Draw(dc, at.x, at.y, l.fh, -1);
        break;
      case UISkinItem::kRepeatAcross:
        p.Draw(dc, at.x, at.y, l.fw, -1);
        break;
      case UISkinItem::kRepeatBoth:
        p.Draw(dc, at.x, at.y, l.fw, l.fh);
        break;
      default:
        p.Draw(dc, at.x, at.y, -1, -1);
        break;
    }
  }
}

bool UIRectSkin::OnSize() {
  UpdateRegion();
  return true;
}
