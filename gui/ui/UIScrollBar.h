// A horizontal scroll bar drawn from skin bitmaps: a liner-skinned channel, a left and a
// right arrow (four-frame strips) and a thumb that stretches with the page. It answers
// the scroll-bar control messages, so SetScrollInfo, SetScrollPos and GetScrollPos with
// SB_CTL work on it, and tells its parent with WM_HSCROLL: SB_LINELEFT / SB_LINERIGHT
// for an arrow (repeated while held), SB_THUMBPOSITION for a click on the track (the
// thumb jumps there) and after a drag that changed the position, SB_THUMBTRACK while
// dragging, SB_ENDSCROLL at the end of a drag. Like the system's it never moves itself
// on an arrow: the parent answers the line codes.
#pragma once

#include "SkinInfo.h"
#include "UILayeredItem.h"
#include "UILinerSkin.h"
#include "UISkinItem.h"
#include "UIWindow.h"

class UIScrollBar : public UIWindow {
 public:
  static constexpr DWORD kDefaultStyle = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
  enum State { kLeftArrow = 0, kRightArrow = 1, kPageBefore = 2, kPageAfter = 3, kThumb = 4, kNone = 5 };
  static constexpr UINT_PTR kFirstDelayTimer = 1000;
  static constexpr UINT_PTR kRepeatTimer = 1001;

  UIScrollBar(const LinerFormInfo& channel, const ScrollbarInfo& pieces);
  HWND Create(HWND parent, const RECT& rect, DWORD style = 0, DWORD exStyle = 0, UINT id = 0);

  int State() const { return state_; }
  int Position() const { return pos_; }
  int ThumbX() const { return thumbX_; }
  int ThumbLength() const { return thumbLength_; }
  int TrackStart() const { return pieces_.channelX + left_.frameWidth; }
  int TrackLength() const;
  const UILayeredItem& LeftArrow() const { return left_; }
  const UILayeredItem& RightArrow() const { return right_; }
  int HitTest(POINT p) const;
  // The first delay and the repeat period of a held arrow, from the keyboard settings.
  static UINT FirstDelay();
  static UINT RepeatPeriod();

  virtual void DoPaint(HDC dc);

  bool ProcessWindowMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result,
                            DWORD mapId = 0) override;

  static UIWindowClass& WindowClass();

 private:
  // The channel: a liner skin whose region is kept for painting and the region query,
  // never set as the window's region, and whose painting is the scroll bar's.
  class Channel : public UILinerSkin {
   public:
    explicit Channel(UIScrollBar& owner) : owner_(owner) {}

   protected:
    void HandOnRegion(HRGN region) override;
    void PaintContent(HDC dc) override { owner_.DoPaint(dc); }

   private:
    UIScrollBar& owner_;
  };

  bool OnCreate();
  void RecalcThumb();
  int ClampPos(int p) const;
  LRESULT SetPos(int p);
  LRESULT SetRange(int minimum, int maximum);
  void DragTo(int x, bool notify);
  void Notify(WORD code, bool withPos);
  void Repaint(bool erase = true);
  void PressArrow(int which);
  void PressPage(int x);
  void ReleaseArrow();
  bool OverHeldArrow(POINT p) const;
  UILayeredItem& Held() { return state_ == kLeftArrow ? left_ : right_; }

  Channel background_{*this};
  ScrollbarInfo pieces_;
  LinerFormInfo channelInfo_;
  UILayeredItem left_;
  UILayeredItem right_;
  UISkinItem thumbStart_, thumbMiddle_, thumbEnd_;
  bool thumbLoaded_ = false;
  int thumbLength_ = 0;
  int thumbMinLength_ = 0;
  int thumbX_ = 0;
  int thumbY_ = 0;
  int min_ = 0, max_ = 0, page_ = 0, pos_ = 0;
  int trackPos_ = 0;
  int state_ = kNone;
  bool overHeldArrow_ = false;
  int posAtDragStart_ = 0;
};
