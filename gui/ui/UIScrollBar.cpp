#include "UIScrollBar.h"

#include <windowsx.h>

#include <algorithm>

#include "DibBitmap.h"

namespace {

constexpr int kArrowFrames = 4;
constexpr int kArrowNormal = 0, kArrowPressed = 2;

}  // namespace

void UIScrollBar::Channel::HandOnRegion(HRGN region) {
  if (kept_) DeleteObject(kept_);
  kept_ = region;
}

UIScrollBar::UIScrollBar(const LinerFormInfo& channel, const ScrollbarInfo& pieces)
    : pieces_(pieces), channelInfo_(channel) {}

UIWindowClass& UIScrollBar::WindowClass() {
  // No double clicks: a quick second click on an arrow is a second press.
  static UIWindowClass cls(L"UIScrollBar", CS_HREDRAW | CS_VREDRAW);
  return cls;
}

HWND UIScrollBar::Create(HWND parent, const RECT& rect, DWORD style, DWORD exStyle, UINT id) {
  return UIWindow::Create(WindowClass(), parent, rect, nullptr, style ? style : kDefaultStyle, exStyle, id);
}

UINT UIScrollBar::FirstDelay() {
  int delay = 0;
  if (!SystemParametersInfoW(SPI_GETKEYBOARDDELAY, 0, &delay, 0)) return 250;
  return UINT(delay + 1) * 250;
}

UINT UIScrollBar::RepeatPeriod() {
  DWORD speed = 0;
  if (!SystemParametersInfoW(SPI_GETKEYBOARDSPEED, 0, &speed, 0)) return 250;
  return 10000 / (5 * speed + 25);
}

bool UIScrollBar::OnCreate() {
  if (!background_.SetSkin(hwnd_, channelInfo_.imageFile, channelInfo_.tColor.Value(), channelInfo_.separator))
    return false;
  if (!left_.Init(pieces_.leftImage.c_str(), kArrowFrames)) return false;
  left_.x = pieces_.channelX;
  left_.y = pieces_.channelY;
  left_.current = kArrowNormal;
  if (!right_.Init(pieces_.rightImage.c_str(), kArrowFrames)) return false;
  RECT c;
  GetClientRect(hwnd_, &c);
  right_.x = c.right - right_.frameWidth - pieces_.channelX;
  right_.y = pieces_.channelY;
  right_.current = kArrowNormal;
  CDibBitmap thumb;
  if (!thumb.LoadFromFile(pieces_.thumbImage.c_str())) return false;
  int w = thumb.Width(), h = thumb.Height(), half = w / 2;
  thumbStart_.Load(thumb, UISkinItem::kNoColor, RECT{0, 0, half, h}, UISkinItem::kDrawOnce);
  thumbMiddle_.Load(thumb, UISkinItem::kNoColor, RECT{half, 0, half + 1, h}, UISkinItem::kRepeatAcross);
  thumbEnd_.Load(thumb, UISkinItem::kNoColor, RECT{half, 0, w, h}, UISkinItem::kDrawOnce);
  thumbMinLength_ = thumbLength_ = thumbStart_.Width() + thumbEnd_.Width();
  thumbLoaded_ = true;
  RecalcThumb();
  return true;
}

int UIScrollBar::TrackLength() const {
  RECT c = {};
  if (hwnd_) GetClientRect(hwnd_, &c);
  return c.right - 2 * (pieces_.channelX + left_.frameWidth);
}

void UIScrollBar::RecalcThumb() {
  int range = max_ - min_;
  float pageRatio = 1.0f, posRatio = 0.0f;
  if (range != 0) {
    pageRatio = std::min(1.0f, float(page_) / float(range));
    posRatio = float(pos_ - min_) / float(range);
  }
  int length = TrackLength();
  thumbLength_ = std::max(int(float(length) * pageRatio), thumbMinLength_);
  thumbX_ = std::min(TrackStart() + int(float(length) * posRatio), TrackStart() + length - thumbMinLength_);
  thumbY_ = pieces_.channelY;
}

int UIScrollBar::ClampPos(int p) const {
  if (p < min_) p = min_;
  if (p > max_ - page_) p = std::max(max_ - page_, 0);
  return p;
}

LRESULT UIScrollBar::SetPos(int p) {
  p = ClampPos(p);
  if (p == pos_) return 0;
  int previous = pos_;
  pos_ = p;
  RecalcThumb();
  return previous;
}

LRESULT UIScrollBar::SetRange(int minimum, int maximum) {
  min_ = minimum;
  max_ = maximum;
  int previous = pos_;
  pos_ = ClampPos(pos_);
  RecalcThumb();
  return pos_ != previous ? previous : 0;
}

int UIScrollBar::HitTest(POINT p) const {
  if (left_.HitTest(p)) return kLeftArrow;
  if (right_.HitTest(p)) return kRightArrow;
  int thumbHeight = thumbStart_.Height();
  if (p.x >= thumbX_ && p.x <= thumbX_ + thumbLength_ && p.y >= thumbY_ && p.y <= thumbY_ + thumbHeight) return kThumb;
  int top = pieces_.channelY, bottom = top + thumbHeight;
  if (p.y >= top && p.y < bottom) {
    if (p.x >= TrackStart() && p.x < thumbX_) return kPageBefore;
    if (p.x >= thumbX_ + thumbLength_ && p.x < right_.x) return kPageAfter;
  }
  return kNone;
}

void UIScrollBar::Notify(WORD code, bool withPos) {
  SendMessageW(GetParent(hwnd_), WM_HSCROLL, MAKEWPARAM(code, withPos ? WORD(pos_) : 0), LPARAM(hwnd_));
}

void UIScrollBar::Repaint(bool erase) {
  InvalidateRect(hwnd_, nullptr, erase);
  UpdateWindow(hwnd_);
}

void UIScrollBar::DragTo(int x, bool notify) {
  int length = TrackLength();
  if (length <= 0) return;  // no track to drag along (a window narrower than its arrows)
  int before = pos_;
  int range = max_ - min_;
  int p = ClampPos(min_ + (x - TrackStart()) * range / length - page_ / 2);
  if (p != pos_) {
    pos_ = p;
    RecalcThumb();
  }
  if (pos_ != before) {
    if (notify) Notify(SB_THUMBTRACK, true);
    Repaint(false);
  }
}

void UIScrollBar::PressArrow(int which) {
  UILayeredItem& arrow = which == kLeftArrow ? left_ : right_;
  arrow.current = kArrowPressed;
  SetCapture(hwnd_);
  if (GetCapture() == hwnd_) Repaint();
  Notify(which == kLeftArrow ? SB_LINELEFT : SB_LINERIGHT, false);
  overHeldArrow_ = true;
  SetTimer(hwnd_, kFirstDelayTimer, FirstDelay(), nullptr);
}

void UIScrollBar::PressPage(int x) {
  DragTo(x, false);
  Notify(SB_THUMBPOSITION, true);
  state_ = kThumb;
  SetCapture(hwnd_);
  posAtDragStart_ = pos_;
  DragTo(x, true);
}

bool UIScrollBar::OverHeldArrow(POINT p) const {
  return (state_ == kLeftArrow ? left_ : right_).HitTest(p);
}

void UIScrollBar::ReleaseArrow() {
  Held().current = kArrowNormal;
  state_ = kNone;
  Repaint();
}

void UIScrollBar::DoPaint(HDC dc) {
  SelectClipRgn(dc, background_.KeptRegion());
  const UISkinItem& start = background_.StartPiece();
  start.Draw(dc, 0, 0, -1, -1);
  if (background_.HasMiddle()) {
    RECT c;
    GetClientRect(hwnd_, &c);
    int length = c.right - background_.minWidth;
    if (length > 0) {
      background_.MiddlePiece().Draw(dc, start.Width(), 0, length, -1);
      background_.EndPiece().Draw(dc, start.Width() + length, 0, -1, -1);
    } else {
      background_.EndPiece().Draw(dc, start.Width(), 0, -1, -1);
    }
  }
  left_.Draw(dc);
  right_.Draw(dc);
  if (!thumbLoaded_) return;
  thumbStart_.Draw(dc, thumbX_, thumbY_, -1, -1);
  int middle = thumbLength_ - thumbMinLength_;
  if (middle > 0) thumbMiddle_.Draw(dc, thumbX_ + thumbStart_.Width(), thumbY_, middle, -1);
  thumbEnd_.Draw(dc, thumbX_ + thumbStart_.Width() + std::max(middle, 0), thumbY_, -1, -1);
}

bool UIScrollBar::ProcessWindowMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result,
                                       DWORD mapId) {
  if (mapId != 0) return false;
  POINT p = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  switch (msg) {
    case WM_CREATE:
      result = OnCreate() ? 0 : -1;
      return true;
    case SBM_SETPOS:
      result = SetPos(int(wParam));
      if (lParam) Repaint(false);
      return true;
    case SBM_GETPOS:
      result = pos_;
      return true;
    case SBM_SETRANGE:
    case SBM_SETRANGEREDRAW:
      result = SetRange(int(wParam), int(lParam));
      if (msg == SBM_SETRANGEREDRAW) Repaint(false);
      return true;
    case SBM_GETRANGE:
      if (wParam) *reinterpret_cast<int*>(wParam) = min_;
      if (lParam) *reinterpret_cast<int*>(lParam) = max_;
      result = 0;
      return true;
    case SBM_SETSCROLLINFO:
    case SBM_GETSCROLLINFO: {
      SCROLLINFO* info = reinterpret_cast<SCROLLINFO*>(lParam);
      result = 0;
      if (!info || info->cbSize != sizeof(SCROLLINFO)) {
        SetLastError(ERROR_BAD_ARGUMENTS);
        return true;
      }
      if (msg == SBM_SETSCROLLINFO) {
        if (info->fMask & SIF_PAGE) page_ = int(info->nPage);
        if (info->fMask & SIF_RANGE) SetRange(info->nMin, info->nMax);
        if (info->fMask & SIF_POS) SetPos(info->nPos);
        RecalcThumb();
        if (wParam) InvalidateRect(hwnd, nullptr, FALSE);
      } else {
        if (info->fMask & SIF_PAGE) info->nPage = UINT(page_);
        if (info->fMask & SIF_POS) info->nPos = pos_;
        if (info->fMask & SIF_RANGE) {
          info->nMin = min_;
          info->nMax = max_;
        }
        if (info->fMask & SIF_TRACKPOS) info->nTrackPos = trackPos_;
      }
      result = 1;
      return true;
    }
    case WM_LBUTTONDOWN:
      state_ = HitTest(p);
      switch (state_) {
        case kLeftArrow:
        case kRightArrow:
          PressArrow(state_);
          break;
        case kPageBefore:
        case kPageAfter:
          PressPage(p.x);
          break;
        case kThumb:
          SetCapture(hwnd);
          posAtDragStart_ = pos_;
          DragTo(p.x, true);
          break;
        default:
          return false;
      }
      result = 0;
      return true;
    case WM_MOUSEMOVE:
      if (state_ == kLeftArrow || state_ == kRightArrow) {
        if (GetCapture() == hwnd) {
          bool inside = OverHeldArrow(p);
          if (inside != overHeldArrow_) {
            overHeldArrow_ = inside;
            Held().current = inside ? kArrowPressed : kArrowNormal;
            Repaint();
          }
        }
      } else if (state_ == kThumb) {
        if (GetCapture() == hwnd) DragTo(p.x, true);
      } else {
        return false;
      }
      result = 0;
      return true;
    case WM_LBUTTONUP:
      if (state_ == kLeftArrow || state_ == kRightArrow) {
        if (GetCapture() == hwnd) ReleaseCapture();  // the capture change lets the arrow go
      } else if (state_ == kThumb) {
        if (GetCapture() == hwnd) {
          if (pos_ != posAtDragStart_) Notify(SB_THUMBPOSITION, true);
          Notify(SB_ENDSCROLL, true);
          state_ = kNone;
          ReleaseCapture();
        }
      } else {
        return false;
      }
      result = 0;
      return true;
    case WM_TIMER:
      if (wParam == kFirstDelayTimer) {
        KillTimer(hwnd, kFirstDelayTimer);
        if (state_ == kLeftArrow || state_ == kRightArrow) SetTimer(hwnd, kRepeatTimer, RepeatPeriod(), nullptr);
      } else if (wParam == kRepeatTimer) {
        bool held = state_ == kLeftArrow || state_ == kRightArrow;
        if (held && overHeldArrow_) Notify(state_ == kLeftArrow ? SB_LINELEFT : SB_LINERIGHT, false);
        else if (!held && GetCapture() != hwnd) KillTimer(hwnd, kRepeatTimer);
      } else {
        return false;
      }
      result = 0;
      return true;
    case WM_CAPTURECHANGED:
      if (state_ == kLeftArrow || state_ == kRightArrow) {
        ReleaseArrow();
      } else if (state_ == kThumb) {
        state_ = kNone;  // the drag ends without a word
      } else {
        return false;
      }
      result = 0;
      return true;
    default:
      return background_.ProcessWindowMessage(hwnd, msg, wParam, lParam, result, mapId);
  }
}
