// A horizontal slider drawn from skin bitmaps: a channel, an optional fill from the
// left end up to the thumb, and a thumb with four states (normal, hover, pressed,
// disabled). It answers the trackbar position and range messages and tells its parent
// of a drag with WM_HSCROLL (SB_THUMBTRACK while the position follows the cursor,
// SB_THUMBPOSITION when the button is released after a change, then SB_ENDSCROLL).
#pragma once

#include <windows.h>
#include <commctrl.h>

#include "GdiOwners.h"
#include "SkinInfo.h"
#include "UISliderBar.h"
#include "UIWindow.h"

class UISlider : public UIWindow {
 public:
  static constexpr DWORD kDefaultStyle = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;

  // The slider record's values. Without a channel the window cannot be created.
  UISlider(const LinerFormInfo& channel, const LinerFormInfo& fill, int fillTop, int fillLeft,
           const LinerFormInfo& thumb, int thumbTop, int thumbLeft, int thumbRightMargin);
  ~UISlider() override;
  HWND Create(HWND parent, const RECT& rect, DWORD style = 0, DWORD exStyle = 0, UINT id = 0);

  bool Constructed() const { return constructed_; }
  bool ThumbLoaded() const { return thumbLoaded_; }
  bool HasFill() const { return hasFill_; }
  int Position() const { return pos_; }
  bool Pressed() const { return pressed_; }
  // The thumb's left edge for the current position; its largest value.
  int ThumbX() const;
  int RightLimit() const;
  // Moves the thumb under a cursor x; SB_THUMBTRACK when notify and the position changed.
  void SetPosFromX(int x, bool notify);

  virtual void DoPaint(HDC dc);

  bool ProcessWindowMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result,
                            DWORD mapId = 0) override;

  static UIWindowClass& WindowClass();

 private:
  bool InitThumb();
  bool CalcThumbRegion(const class CDibBitmap& image);
  bool InitThumbImages();
  void Repaint();
  void Notify(WORD code);
  void Clamp();

  LinerFormInfo thumb_;
  bool thumbLoaded_ = false;
  int thumbLeft_;
  int thumbRightMargin_;
  int thumbFrameWidth_ = 0;
  int thumbTop_;
  int thumbX_;
  HIMAGELIST thumbImages_ = nullptr;
  int frames_[4] = {0, 2, 1, 3};  // normal, pressed, hover, disabled
  ui::GdiObject<HRGN> thumbRegion_;
  ui::GdiObject<HRGN> placedThumbRegion_;
  bool pressed_ = false;
  bool hover_ = false;
  int pos_ = 0;
  int min_ = 0;
  int max_ = 100;
  int posAtPress_ = 0;
  UISliderBar channel_;
  UISliderBar fill_;
  bool hasFill_ = false;
  int fillLeft_;
  int fillTop_;
  bool constructed_ = false;
};
