// A horizontal three-piece skin cut from one bitmap at its separator column: a start
// piece, a middle column tiled along the width and an end piece. Without a separator the
// window takes the bitmap's exact size; with one it may grow wider without limit. Pixels
// of the transparent colour are cut out of the window region.
#pragma once

#include <string>

#include "UISkinBase.h"
#include "UISkinItem.h"

class UIResForm;

class UILinerSkin : public UISkinBase {
 public:
  UILinerSkin() = default;
  ~UILinerSkin() override;

  // False only when the bitmap cannot be loaded. transparent: UISkinItem::kNoColor for
  // none; separator: -1 for none.
  bool SetSkin(HWND window, const std::wstring& path, COLORREF transparent, int separator);
  // For a form of type linerX: SetSkin with the record's liner info; false for other types.
  bool ApplyFormSkin(HWND window, const UIResForm& record);

  void CalcSizeLimits();
  // The window region in window coordinates; none when the start piece is opaque.
  HRGN BuildRegion();
  void UpdateRegion();
  void Paint(HDC dc);

  bool Shaped() const { return shaped_; }
  bool HasMiddle() const { return middle_.Bitmap() != nullptr; }
  int SkinWidth() const { return skinWidth_; }
  int SkinHeight() const { return skinHeight_; }
  HRGN KeptRegion() const { return kept_; }

 protected:
  // What becomes of a rebuilt region. A form keeps a copy and sets it as its window
  // region; a scroll bar only keeps it for the region query.
  virtual void HandOnRegion(HRGN region);
  // A scroll bar draws itself instead.
  void PaintContent(HDC dc, const RECT&) override { Paint(dc); }

  HRGN kept_ = nullptr;

 private:
  // The region query.
  bool ProcessOwnMessage(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
  bool OnSize() override;
  HRGN BuildFrameRegion(POINT& offset) const;
  void AddPieceRegions(HRGN region, int clientWidth);

  bool regionBuilt_ = false;
  bool shaped_ = false;
  UISkinItem start_;
  UISkinItem middle_;
  UISkinItem end_;
  int skinWidth_ = 0;
  int skinHeight_ = 0;
};
