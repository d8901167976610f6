/*
 * Draws and runs a horizontal scroll bar made of skin images and answers the standard scroll bar
 * messages. Position, range and page are the base state, and RecalcThumb derives the thumb's
 * pixels from them after a change. A press is classified by HitTest and kept in state_ while the
 * mouse is captured; moves, timers and release act on that state. The parent hears of user actions
 * through WM_HSCROLL, sent synchronously by Notify.
 */
#include "UIScrollBar.h"

#include <algorithm>
#include <climits>

#include "DibBitmap.h"
#include "Nollex.h"

namespace {

// The system's keyboard repeat settings drive the arrows' repeat, as for a held key.
UINT FirstDelayMs() {
  int delay = 0;
  if (!SystemParametersInfoW(SPI_GETKEYBOARDDELAY, 0, &delay, 0)) return 250;
  // The setting runs from 0 to 3, which gives 250 to 1000 ms.
  return UINT((delay + 1) * 250);
}

UINT RepeatPeriodMs() {
  DWORD speed = 0;
  if (!SystemParametersInfoW(SPI_GETKEYBOARDSPEED, 0, &speed, 0)) return 250;
  // The setting runs from 0 to 31: 0 gives 10000/25 = 400 ms, 31 gives 10000/180 = 55 ms.
  return UINT(10000 / (5 * speed + 25));
}

}  // namespace

// Takes ownership of region: its shape is copied and the handle deleted, so the caller must not
// use it again. CombineRgn needs an existing destination, hence the empty region made first.
void UIScrollBar::Channel::HandOnRegion(HRGN region) {
  if (!kept_) kept_ = CreateRectRgn(0, 0, 0, 0);
  CombineRgn(kept_, region, nullptr, RGN_COPY);
  DeleteObject(region);
}

UIScrollBar::UIScrollBar(const LinerFormInfo& channel, const ScrollbarInfo& pieces)
    : background_(*this), pieces_(pieces), channelInfo_(channel) {}

UIScrollBar::~UIScrollBar() {
  // DestroyWindow works only on the thread that created the window, so the object must be
  // destroyed there. Messages sent meanwhile still find the members alive.
  if (hwnd_) DestroyWindow(hwnd_);
}

UIWindowClass& UIScrollBar::Class() {
  // No double clicks: a quick second click on an arrow must arrive as a second press.
  static UIWindowClass cls(L"UIScrollBar", CS_HREDRAW | CS_VREDRAW, IDC_ARROW, HBRUSH(COLOR_WINDOW + 1));
  return cls;
}

// Returning -1 makes the window's creation fail, so a bar with a missing image never appears.
LRESULT UIScrollBar::OnCreate(UINT, WPARAM, LPARAM, bool&) {
  if (!background_.SetSkin(hwnd_, channelInfo_.imageFile, channelInfo_.tColor.Value(), channelInfo_.separator))
    return -1;
  if (!left_.Init(pieces_.leftImage.c_str(), 4)) return -1;
  left_.x = pieces_.channelX;
  left_.y = pieces_.channelY;
  left_.current = 0;
  if (!right_.Init(pieces_.rightImage.c_str(), 4)) return -1;
  RECT client{};
  GetClientRect(hwnd_, &client);
  // Mirrors the left arrow and needs the frame width that Init has just set: client width 200,
  // frame 16 and channelX 2 give 182.
  right_.x = client.right - right_.frameWidth - pieces_.channelX;
  right_.y = pieces_.channelY;
  right_.current = 0;
  if (!InitThumb()) return -1;
  RecalcThumb();
  return 0;
}

// Cuts one image into a left half, a single middle column to repeat, and a right half. At width 21
// these are columns 0-9, column 10 and columns 10-20; the two ends make the shortest thumb, 21
// pixels.
bool UIScrollBar::InitThumb() {
  CDibBitmap image;
  if (!image.LoadFromFile(pieces_.thumbImage.c_str())) return false;
  const int w = image.Width(), h = image.Height();
  const int half = w / 2;
  // A narrower image would leave the left half empty.
  if (w < 2) return false;
  if (!thumbStart_.Load(image, UISkinItem::kNoColor, RECT{0, 0, half, h}, UISkinItem::kDrawOnce) ||
      !thumbMiddle_.Load(image, UISkinItem::kNoColor, RECT{half, 0, half + 1, h}, UISkinItem::kRepeatAcross) ||
      !thumbEnd_.Load(image, UISkinItem::kNoColor, RECT{half, 0, w, h}, UISkinItem::kDrawOnce))
    return false;
  thumbMinLength_ = thumbLength_ = thumbStart_.Width() + thumbEnd_.Width();
  thumbX_ = thumbY_ = 0;
  thumbLoaded_ = true;
  return true;
}

// Assumes both arrows are as wide as the left one: 200 - 2 * (2 + 16) = 164. The result can be
// zero or negative in a very narrow window.
int UIScrollBar::GetTrackLength() const {
  RECT client{};
  GetClientRect(hwnd_, &client);
  return client.right - 2 * (pieces_.channelX + left_.frameWidth);
}

// Scales page and position to the track. With range 0 to 100, page 25, position 50 and a track of
// 164, the thumb is 41 long and lies 82 behind the start. An empty range gives a thumb as long as
// the track.
void UIScrollBar::RecalcThumb() {
  const int range = maximum_ - minimum_;
  float pageRatio = 1.0f, posRatio = 0.0f;
  if (range != 0) {
    pageRatio = std::min(float(page_) / float(range), 1.0f);
    posRatio = float(position_ - minimum_) / float(range);
  }
  const int length = GetTrackLength();
  thumbLength_ = std::max(int(float(length) * pageRatio), thumbMinLength_);
  // A track shorter than the thumb (a window narrower than both arrows and the thumb):
  // the thumb stays at the track's start instead of going left of it.
  const int start = TrackStart();
  thumbX_ = std::max(start, std::min(start + int(float(length) * posRatio), start + length - thumbMinLength_));
  thumbY_ = pieces_.channelY;
}

int UIScrollBar::Clamped(int p) const {
  if (p < minimum_) p = minimum_;
  // The page must still fit behind the position: 0 to 100 with page 25 ends at 75.
  if (p > maximum_ - page_) p = std::max(maximum_ - page_, 0);
  return p;
}

// Returns the previous position, or 0 when nothing changed. It does not repaint; that is left to
// the caller.
int UIScrollBar::SetPos(int p) {
  p = Clamped(p);
  if (p == position_) return 0;
  const int previous = position_;
  position_ = p;
  RecalcThumb();
  return previous;
}

int UIScrollBar::SetRange(int minimum, int maximum) {
  minimum_ = minimum;
  maximum_ = maximum;
  const int previous = position_;
  // Needs the new limits in place, as Clamped reads them. The thumb is recalculated even if the
  // position stays, because its scale has changed.
  position_ = Clamped(position_);
  RecalcThumb();
  return position_ != previous ? previous : 0;
}

void UIScrollBar::Redraw() {
  InvalidateRect(hwnd_, nullptr, FALSE);
  // Paints at once instead of waiting for the queue to empty, so the thumb keeps up with the
  // cursor.
  UpdateWindow(hwnd_);
}

void UIScrollBar::Notify(int code, int high) {
  // The high word carries 16 bits only: position 70000 arrives as 4464. A parent with larger
  // ranges must ask for the position with SBM_GETSCROLLINFO.
  SendMessageW(GetParent(hwnd_), WM_HSCROLL, MAKEWPARAM(WORD(code), WORD(high)), LPARAM(hwnd_));
}

LRESULT UIScrollBar::OnSetPos(UINT, WPARAM wParam, LPARAM lParam, bool&) {
  const int result = SetPos(int(wParam));
  if (lParam) Redraw();
  return result;
}

LRESULT UIScrollBar::OnSetRange(UINT msg, WPARAM wParam, LPARAM lParam, bool&) {
  const int result = SetRange(int(wParam), int(lParam));
  if (msg == SBM_SETRANGEREDRAW) Redraw();
  return result;
}

LRESULT UIScrollBar::OnGetRange(UINT, WPARAM wParam, LPARAM lParam, bool&) {
  if (wParam) *reinterpret_cast<int*>(wParam) = minimum_;
  if (lParam) *reinterpret_cast<int*>(lParam) = maximum_;
  return 0;
}

LRESULT UIScrollBar::OnSetScrollInfo(UINT, WPARAM wParam, LPARAM lParam, bool&) {
  auto* info = reinterpret_cast<const SCROLLINFO*>(lParam);
  if (!info || info->cbSize != sizeof(SCROLLINFO)) {
    SetLastError(ERROR_BAD_ARGUMENTS);
    return 0;
  }
  // Page, then range, then position, since clamping the position depends on the other two: page
  // 25, range 0 to 100 and position 80 sent together end at 75.
  if (info->fMask & SIF_PAGE) page_ = int(info->nPage);
  if (info->fMask & SIF_RANGE) SetRange(info->nMin, info->nMax);
  if (info->fMask & SIF_POS) SetPos(info->nPos);
  // Needed when only the page changed, as neither setter has run then.
  RecalcThumb();
  if (wParam) InvalidateRect(hwnd_, nullptr, FALSE);
  return 1;
}

LRESULT UIScrollBar::OnGetScrollInfo(UINT, WPARAM, LPARAM lParam, bool&) {
  auto* info = reinterpret_cast<SCROLLINFO*>(lParam);
  if (!info || info->cbSize != sizeof(SCROLLINFO)) {
    SetLastError(ERROR_BAD_ARGUMENTS);
    return 0;
  }
  if (info->fMask & SIF_PAGE) info->nPage = UINT(page_);
  if (info->fMask & SIF_POS) info->nPos = position_;
  if (info->fMask & SIF_RANGE) {
    info->nMin = minimum_;
    info->nMax = maximum_;
  }
  // A drag moves the position itself, so the thumb's tracking position is the position
  // (whole, where the notification's high word holds only its low 16 bits).
  if (info->fMask & SIF_TRACKPOS) info->nTrackPos = position_;
  return 1;
}

// The order decides overlaps: arrows win over the thumb, and the thumb over the track, including
// the pixel at its right edge that both tests accept.
int UIScrollBar::HitTest(POINT pt) const {
  if (left_.HitTest(pt)) return kLeftArrow;
  if (right_.HitTest(pt)) return kRightArrow;
  const int thumbBottom = thumbY_ + thumbStart_.Height();
  if (pt.x >= thumbX_ && pt.x <= thumbX_ + thumbLength_ && pt.y >= thumbY_ && pt.y <= thumbBottom) return kThumb;
  const int top = pieces_.channelY, bottom = pieces_.channelY + thumbStart_.Height();
  if (pt.y >= top && pt.y < bottom) {
    if (pt.x >= TrackStart() && pt.x < thumbX_) return kPageBefore;
    if (pt.x >= thumbX_ + thumbLength_ && pt.x < right_.x) return kPageAfter;
  }
  return kNone;
}

void UIScrollBar::DragTo(int cursorX, bool notify) {
  const int before = position_;
  const int length = GetTrackLength();
  // No track to drag along (a window narrower than both arrow areas): the only position
  // the cursor can give is the smallest one. In 64 bits, since a long clip's frame range
  // times the cursor's offset exceeds 32.
  long long wanted = minimum_;
  if (length > 0)
    wanted += (long long)(cursorX - TrackStart()) * ((long long)maximum_ - minimum_) / length - page_ / 2;
  const int p = Clamped(int(std::clamp<long long>(wanted, INT_MIN, INT_MAX)));
  if (p != position_) {
    position_ = p;
    RecalcThumb();
  }
  if (position_ != before) {
    // The parent is told before the repaint, so a position it sets in reply is what gets drawn.
    if (notify) Notify(SB_THUMBTRACK, position_);
    Redraw();
  }
}

UILayeredItem* UIScrollBar::HeldArrow() {
  return state_ == kLeftArrow ? &left_ : state_ == kRightArrow ? &right_ : nullptr;
}

// Expects state_ to name the arrow already, because the timer and mouse handlers find it through
// HeldArrow. The first step is sent at once; repeats follow after the first delay.
void UIScrollBar::PressArrow(int part) {
  UILayeredItem& arrow = part == kLeftArrow ? left_ : right_;
  arrow.current = 2;
  SetCapture(hwnd_);
  if (GetCapture() == hwnd_) Redraw();
  Notify(part == kLeftArrow ? SB_LINELEFT : SB_LINERIGHT, 0);
  overHeldArrow_ = true;
  // Should the parent's handler have taken the capture, state_ is already cleared and this timer
  // starts no repeat.
  SetTimer(hwnd_, kFirstDelayTimer, FirstDelayMs(), nullptr);
}

void UIScrollBar::PressPage(int cursorX) {
  // Jumps silently to the cursor, reports the jump as one finished move, then continues as a thumb
  // drag.
  DragTo(cursorX, false);
  Notify(SB_THUMBPOSITION, position_);
  state_ = kThumb;
  SetCapture(hwnd_);
  // Taken after the jump, so a release without further movement does not report the position
  // again.
  positionAtDragStart_ = position_;
  DragTo(cursorX, true);
}

LRESULT UIScrollBar::OnLButtonDown(UINT, WPARAM, LPARAM lParam, bool& handled) {
  // The casts keep the sign: under capture the cursor can be left of or above the window.
  const POINT pt{short(LOWORD(lParam)), short(HIWORD(lParam))};
  state_ = HitTest(pt);
  switch (state_) {
    case kLeftArrow:
    case kRightArrow:
      PressArrow(state_);
      break;
    case kPageBefore:
    case kPageAfter:
      PressPage(pt.x);
      break;
    case kThumb:
      SetCapture(hwnd_);
      positionAtDragStart_ = position_;
      // Centres the thumb on the cursor, so pressing it off centre can already move the position.
      DragTo(pt.x, true);
      break;
    default:
      handled = false;
  }
  return 0;
}

LRESULT UIScrollBar::OnMouseMove(UINT, WPARAM, LPARAM lParam, bool& handled) {
  const POINT pt{short(LOWORD(lParam)), short(HIWORD(lParam))};
  if (UILayeredItem* arrow = HeldArrow()) {
    if (GetCapture() == hwnd_) {
      const bool inside = arrow->HitTest(pt);
      // Repaints only when the cursor crosses the arrow's edge. While it is outside, OnTimer sends
      // no steps, but the hold goes on.
      if (inside != overHeldArrow_) {
        overHeldArrow_ = inside;
        arrow->current = inside ? 2 : 0;
        Redraw();
      }
    }
    return 0;
  }
  if (state_ == kThumb) {
    if (GetCapture() == hwnd_) DragTo(pt.x, true);
    return 0;
  }
  handled = false;
  return 0;
}

LRESULT UIScrollBar::OnLButtonUp(UINT, WPARAM, LPARAM, bool& handled) {
  if (UILayeredItem* arrow = HeldArrow()) {
    if (GetCapture() == hwnd_) {
      // Cleared before ReleaseCapture, which sends WM_CAPTURECHANGED at once; OnCaptureChanged
      // would otherwise treat this as a lost hold.
      state_ = kNone;
      ReleaseCapture();
      arrow->current = 0;
      Redraw();
    }
    return 0;
  }
  if (state_ == kThumb) {
    if (GetCapture() == hwnd_) {
      state_ = kNone;
      if (position_ != positionAtDragStart_) Notify(SB_THUMBPOSITION, position_);
      Notify(SB_ENDSCROLL, position_);
      ReleaseCapture();
    }
    return 0;
  }
  handled = false;
  return 0;
}

LRESULT UIScrollBar::OnTimer(UINT, WPARAM wParam, LPARAM, bool&) {
  if (wParam == kFirstDelayTimer) {
    // Windows timers repeat, so the first delay has to be stopped by hand.
    KillTimer(hwnd_, kFirstDelayTimer);
    if (HeldArrow()) SetTimer(hwnd_, kRepeatTimer, RepeatPeriodMs(), nullptr);
  } else if (wParam == kRepeatTimer) {
    if (HeldArrow() && overHeldArrow_)
      Notify(state_ == kLeftArrow ? SB_LINELEFT : SB_LINERIGHT, 0);
    else if (!HeldArrow() && GetCapture() != hwnd_)
      KillTimer(hwnd_, kRepeatTimer);
  }
  return 0;
}

LRESULT UIScrollBar::OnCaptureChanged(UINT, WPARAM, LPARAM, bool& handled) {
  if (UILayeredItem* arrow = HeldArrow()) {
    arrow->current = 0;
    state_ = kNone;
    Redraw();
    return 0;
  }
  if (state_ == kThumb) {
    state_ = kNone;  // the drag ends without a notification
    return 0;
  }
  handled = false;
  return 0;
}

void UIScrollBar::DoPaint(HDC dc) {
  RECT client{};
  GetClientRect(hwnd_, &client);
  // The kept region limits only the background; the clip is lifted again before arrows and thumb
  // are drawn.
  SelectClipRgn(dc, background_.KeptRegion());
  background_.Paint(dc);
  SelectClipRgn(dc, nullptr);
  left_.Draw(dc);
  right_.Draw(dc);
  if (!thumbLoaded_) return;
  thumbStart_.Draw(dc, thumbX_, thumbY_, -1, -1);
  // The part beyond both ends is filled with the repeated column: a 41 pixel thumb with 21 pixel
  // ends needs 20.
  const int middle = thumbLength_ - thumbMinLength_;
  if (middle > 0) thumbMiddle_.Draw(dc, thumbX_ + thumbStart_.Width(), thumbY_, middle, -1);
  thumbEnd_.Draw(dc, thumbX_ + thumbStart_.Width() + std::max(middle, 0), thumbY_, -1, -1);
}
