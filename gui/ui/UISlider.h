// A horizontal slider drawn from skin bitmaps: a channel, an optional fill from its left
// end to the thumb, and a thumb with four image states. Answers the trackbar position
// and range messages and reports a drag to its parent with WM_HSCROLL.
#pragma once

#include <windows.h>

#include <commctrl.h>

#include "GdiOwners.h"
#include "SkinInfo.h"
#include "UISkinItem.h"
#include "UIWindow.h"

// A three-piece bar (start, repeated middle column, end) cut at a separator column.
class UISliderBar {
 public:
  UISliderBar() = default;
  // Copying is off because the bar holds GDI resources that need a single owner.
  UISliderBar(const UISliderBar&) = delete;
  UISliderBar& operator=(const UISliderBar&) = delete;
  bool Init(const std::wstring& file, COLORREF transparent, int separator);
  void Draw(HDC dc, POINT at, int width);
  // The handle stays the bar's and is replaced when the width changes, so a caller must neither
  // delete it nor keep it.
  HRGN Region() const { return region_.Get(); }
  bool Loaded() const { return loaded_; }
  int Height() const { return start_.Height(); }

 private:
  void UpdateRegion(POINT at, int width);
  UISkinItem start_, middle_, end_;
  ui::GdiObject<HRGN> region_;
  // No real width equals -1, so the first Draw builds the region.
  int cachedWidth_ = -1;
  bool loaded_ = false;
};

class UISlider : public UIWindow {
 public:
  UISlider(const LinerFormInfo& channel, const LinerFormInfo& fill, int fillVertPos, int fillLShift,
           const LinerFormInfo& thumb, int thumbVertPos, int thumbLShift, int thumbRShift);
  ~UISlider() override;
  static UIWindowClass& Class();
  virtual void DoPaint(HDC dc);

  UI_BEGIN_MSG_MAP(UISlider)
    UI_MESSAGE_HANDLER(WM_CREATE, OnCreate)
    UI_MESSAGE_HANDLER(WM_PAINT, OnPaint)
    UI_MESSAGE_HANDLER(WM_ERASEBKGND, OnEraseBackground)
    UI_MESSAGE_HANDLER(WM_NCHITTEST, OnNcHitTest)
    UI_MESSAGE_HANDLER(WM_ENABLE, OnEnable)
    UI_MESSAGE_HANDLER(WM_MOUSEMOVE, OnMouseMove)
    UI_MESSAGE_HANDLER(WM_MOUSELEAVE, OnMouseLeave)
    UI_MESSAGE_HANDLER(WM_LBUTTONDOWN, OnLButtonDown)
    UI_MESSAGE_HANDLER(WM_LBUTTONUP, OnLButtonUp)
    UI_MESSAGE_HANDLER(WM_CAPTURECHANGED, OnCaptureChanged)
    UI_MESSAGE_RANGE_HANDLER(TBM_GETPOS, TBM_SETRANGEMAX, OnTrackbarMessage)
  UI_END_MSG_MAP()

  int Position() const { return position_; }
  int ThumbX() const;

 private:
  LRESULT OnCreate(UINT, WPARAM, LPARAM, bool&);
  LRESULT OnPaint(UINT, WPARAM, LPARAM, bool&);
  // Returning 1 tells Windows the background is done, so no brush fill flickers ahead of the
  // bitmaps.
  LRESULT OnEraseBackground(UINT, WPARAM, LPARAM, bool&) { return 1; }
  // WM_NCHITTEST carries screen coordinates, unlike the client coordinates of WM_MOUSEMOVE.
  LRESULT OnNcHitTest(UINT, WPARAM, LPARAM, bool&);
  LRESULT OnEnable(UINT, WPARAM, LPARAM, bool&);
  LRESULT OnMouseMove(UINT, WPARAM, LPARAM, bool&);
  // Windows sends one WM_MOUSELEAVE per TrackMouseEvent request, so tracking has to be asked for
  // again after each leave.
  LRESULT OnMouseLeave(UINT, WPARAM, LPARAM, bool&);
  LRESULT OnLButtonDown(UINT, WPARAM, LPARAM, bool&);
  LRESULT OnLButtonUp(UINT, WPARAM, LPARAM, bool&);
  // The capture can go without a button-up, for instance when another window takes it, and this
  // message is then the sign that a drag is over.
  LRESULT OnCaptureChanged(UINT, WPARAM, LPARAM, bool&);
  // The range runs from WM_USER to WM_USER + 8, so the tick messages TBM_GETTIC and TBM_SETTIC
  // arrive here as well.
  LRESULT OnTrackbarMessage(UINT, WPARAM, LPARAM, bool&);

  bool InitThumb();
  bool CalcThumbRegion(const CDibBitmap& image);
  bool InitThumbImages();
  void SetPosFromX(int x, bool notify);
  int RightLimit() const;
  void Clamp();
  void Repaint();
  void Notify(int code);

  LinerFormInfo thumbInfo_;
  bool thumbLoaded_ = false;
  int thumbLeft_, thumbRightMargin_, thumbFrameWidth_ = 0, thumbTop_, thumbX_;
  // A plain handle: unlike the regions below, no member destructor frees it.
  HIMAGELIST thumbImages_ = nullptr;
  // Not the identity: entry 1 holds 2 and entry 2 holds 1, so an index must not be used in place
  // of the value it selects.
  int frames_[4] = {0, 2, 1, 3};
  ui::GdiObject<HRGN> thumbRegion_, placedThumbRegion_;
  bool pressed_ = false, hover_ = false;
  // The range 0 to 100 is also the system trackbar's default, so a parent that sets no range gets
  // the usual scale.
  int position_ = 0, minimum_ = 0, maximum_ = 100, positionAtPress_ = 0;
  UISliderBar channel_, fill_;
  bool hasFill_ = false;
  int fillLeft_, fillTop_;
  bool constructed_ = false;
};
