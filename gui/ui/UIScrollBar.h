// A horizontal scroll bar drawn from skin bitmaps: a liner-skin channel, two arrow strips
// and a thumb that stretches with the page. Answers the scroll-bar control messages (so
// SetScrollInfo/GetScrollPos with SB_CTL work on it) and reports to its parent with
// WM_HSCROLL. Like the system control it never moves itself on an arrow click: the parent
// answers the line codes by setting a new position.
#pragma once

#include <windows.h>

#include "SkinInfo.h"
#include "UILayeredItem.h"
#include "UILinerSkin.h"
#include "UISkinItem.h"
#include "UIWindow.h"

class UIScrollBar : public UIWindow {
 public:
  enum Part { kLeftArrow = 0, kRightArrow = 1, kPageBefore = 2, kPageAfter = 3, kThumb = 4, kNone = 5 };
  static constexpr UINT_PTR kFirstDelayTimer = 1000;
  static constexpr UINT_PTR kRepeatTimer = 1001;

  UIScrollBar(const LinerFormInfo& channel, const ScrollbarInfo& pieces);
  ~UIScrollBar() override;

  static UIWindowClass& Class();
  virtual void DoPaint(HDC dc);

  UI_BEGIN_MSG_MAP(UIScrollBar)
    UI_MESSAGE_HANDLER(WM_CREATE, OnCreate)
    UI_MESSAGE_HANDLER(SBM_SETPOS, OnSetPos)
    UI_MESSAGE_HANDLER(SBM_GETPOS, OnGetPos)
    UI_MESSAGE_HANDLER(SBM_SETRANGE, OnSetRange)
    UI_MESSAGE_HANDLER(SBM_SETRANGEREDRAW, OnSetRange)
    UI_MESSAGE_HANDLER(SBM_GETRANGE, OnGetRange)
    UI_MESSAGE_HANDLER(SBM_SETSCROLLINFO, OnSetScrollInfo)
    UI_MESSAGE_HANDLER(SBM_GETSCROLLINFO, OnGetScrollInfo)
    UI_MESSAGE_HANDLER(WM_LBUTTONDOWN, OnLButtonDown)
    UI_MESSAGE_HANDLER(WM_MOUSEMOVE, OnMouseMove)
    UI_MESSAGE_HANDLER(WM_LBUTTONUP, OnLButtonUp)
    UI_MESSAGE_HANDLER(WM_TIMER, OnTimer)
    UI_MESSAGE_HANDLER(WM_CAPTURECHANGED, OnCaptureChanged)
    UI_CHAIN_MSG_MAP_MEMBER(background_)
  UI_END_MSG_MAP()

  int HitTest(POINT point) const;
  int GetTrackLength() const;
  int TrackStart() const { return pieces_.channelX + left_.frameWidth; }
  int ThumbX() const { return thumbX_; }
  int ThumbLength() const { return thumbLength_; }
  int State() const { return state_; }
  const UILayeredItem& LeftArrow() const { return left_; }
  const UILayeredItem& RightArrow() const { return right_; }

 private:
  // The channel: a liner skin whose region only answers the region query (the scroll bar
  // is not shaped by it) and whose painting is the whole control's.
  class Channel : public UILinerSkin {
   public:
    explicit Channel(UIScrollBar& owner) : owner_(owner) {}

   protected:
    void HandOnRegion(HRGN region) override;
    void PaintContent(HDC dc, const RECT&) override { owner_.DoPaint(dc); }

   private:
    UIScrollBar& owner_;
  };

  LRESULT OnCreate(UINT, WPARAM, LPARAM, bool&);
  LRESULT OnSetPos(UINT, WPARAM, LPARAM, bool&);
  LRESULT OnGetPos(UINT, WPARAM, LPARAM, bool&) { return position_; }
  LRESULT OnSetRange(UINT, WPARAM, LPARAM, bool&);
  LRESULT OnGetRange(UINT, WPARAM, LPARAM, bool&);
  LRESULT OnSetScrollInfo(UINT, WPARAM, LPARAM, bool&);
  LRESULT OnGetScrollInfo(UINT, WPARAM, LPARAM, bool&);
  LRESULT OnLButtonDown(UINT, WPARAM, LPARAM, bool&);
  LRESULT OnMouseMove(UINT, WPARAM, LPARAM, bool&);
  LRESULT OnLButtonUp(UINT, WPARAM, LPARAM, bool&);
  LRESULT OnTimer(UINT, WPARAM, LPARAM, bool&);
  LRESULT OnCaptureChanged(UINT, WPARAM, LPARAM, bool&);

  bool InitThumb();
  void RecalcThumb();
  int Clamped(int position) const;
  int SetPos(int position);
  int SetRange(int minimum, int maximum);
  void DragTo(int cursorX, bool notify);
  void PressArrow(int part);
  void PressPage(int cursorX);
  UILayeredItem* HeldArrow();
  void Notify(int code, int high);
  void Redraw();

  Channel background_;
  ScrollbarInfo pieces_;
  LinerFormInfo channelInfo_;
  UILayeredItem left_, right_;
  UISkinItem thumbStart_, thumbMiddle_, thumbEnd_;
  bool thumbLoaded_ = false;
  int thumbLength_ = 0, thumbMinLength_ = 0, thumbX_ = 0, thumbY_ = 0;
  int minimum_ = 0, maximum_ = 0, page_ = 0, position_ = 0;
  int state_ = kNone;
  bool overHeldArrow_ = false;
  int positionAtDragStart_ = 0;
};
