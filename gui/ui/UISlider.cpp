/*
 * Implements a horizontal slider window that paints a channel, an optional fill reaching to the
 * thumb, and a thumb from a strip of four frames. The position is the master value: ThumbX derives
 * the thumb's place from it when painting, while SetPosFromX turns a cursor place into a position.
 * A drag lasts as long as the mouse capture and is reported to the parent with WM_HSCROLL.
 * Trackbar messages read and set the same position and range, without notifying the parent.
 */
#include "UISlider.h"

#include <algorithm>
#include <cmath>

#include "DibBitmap.h"
#include "Nollex.h"

namespace {
COLORREF ColorOf(const LinerFormInfo& info) { return info.tColor.Value(); }
}  // namespace

bool UISliderBar::Init(const std::wstring& file, COLORREF transparent, int separator) {
  CDibBitmap image;
  if (!image.LoadFromFile(file.c_str())) return false;
  const int w = image.Width(), h = image.Height();
  bool ok;
  if (separator == -1) {
    ok = start_.Load(image, transparent, RECT{0, 0, w, h}, UISkinItem::kDrawOnce);
  } else if (w == 1) {
    // A one-pixel image has a single column, which serves as start, middle and end alike.
    ok = start_.Load(image, transparent, RECT{0, 0, 1, h}, UISkinItem::kDrawOnce) &&
         middle_.Load(image, transparent, RECT{0, 0, 1, h}, UISkinItem::kRepeatAcross) &&
         end_.Load(image, transparent, RECT{0, 0, 1, h}, UISkinItem::kDrawOnce);
  } else {
    // Column s is the one repeated, and the end piece starts with it too. With w = 20 and s = 8
    // the start is columns 0 to 7, the middle column 8 and the end columns 8 to 19.
    const int s = std::clamp(separator, 0, w - 1);
    ok = (s == 0 || start_.Load(image, transparent, RECT{0, 0, s, h}, UISkinItem::kDrawOnce)) &&
         middle_.Load(image, transparent, RECT{s, 0, s + 1, h}, UISkinItem::kRepeatAcross) &&
         end_.Load(image, transparent, RECT{s, 0, w, h}, UISkinItem::kDrawOnce);
  }
  loaded_ = ok;
  return ok;
}

// Joins the shapes of the pieces into one region. The start shape is detached and serves as the
// accumulator; the middle and end shapes are deleted once merged, and region_ takes over the
// result.
void UISliderBar::UpdateRegion(POINT at, int width) {
  // Stored before the early return, so a bar without a shape is not asked again until its width
  // changes.
  cachedWidth_ = width;
  region_.Reset();
  HRGN start = start_.GetRegion(0, true);
  if (!start) return;
  const int sw = start_.Width(), ew = end_.Width();
  if (middle_.Bitmap()) {
    const int length = width - sw - ew;
    if (length > 0) {
      if (HRGN mid = middle_.GetRegion(length, true)) {
        OffsetRgn(mid, sw, 0);
        CombineRgn(start, start, mid, RGN_OR);
        DeleteObject(mid);
      }
    }
    if (HRGN end = end_.GetRegion(0, true)) {
      OffsetRgn(end, sw + length, 0);
      CombineRgn(start, start, end, RGN_OR);
      DeleteObject(end);
    }
  }
  // A bar narrower than its end pieces must not spill over: with sw = 6, ew = 6 and width 4 the
  // start shape alone reaches column 6, so the region is cut at 4.
  if (width < (middle_.Bitmap() ? sw + ew : sw)) {
    ui::GdiObject<HRGN> cut(CreateRectRgn(0, 0, width, start_.Height()));
    CombineRgn(start, start, cut.Get(), RGN_AND);
  }
  OffsetRgn(start, at.x, at.y);
  region_.Reset(start);
}

void UISliderBar::Draw(HDC dc, POINT at, int width) {
  // The cached region already includes the offset by at, but only a new width rebuilds it; callers
  // must therefore keep at the same for a given bar.
  if (width != cachedWidth_) UpdateRegion(at, width);
  if (region_) {
    SelectClipRgn(dc, region_.Get());
  } else {
    // The pieces are drawn at their full size, so without a shape this box is what keeps them
    // inside width.
    ui::GdiObject<HRGN> box(CreateRectRgn(at.x, at.y, at.x + width, at.y + start_.Height()));
    SelectClipRgn(dc, box.Get());
  }
  if (start_.Bitmap()) start_.Draw(dc, at.x, at.y, -1, -1);
  if (middle_.Bitmap()) {
    const int length = width - start_.Width() - end_.Width();
    if (length > 0) {
      middle_.Draw(dc, at.x + start_.Width(), at.y, length, -1);
      end_.Draw(dc, at.x + start_.Width() + length, at.y, -1, -1);
    } else {
      end_.Draw(dc, at.x + start_.Width(), at.y, -1, -1);
    }
  }
  // Lifts the clip again, or whatever is painted next on this DC would be confined to the bar.
  SelectClipRgn(dc, nullptr);
}

UISlider::UISlider(const LinerFormInfo& channel, const LinerFormInfo& fill, int fillVertPos, int fillLShift,
                   const LinerFormInfo& thumb, int thumbVertPos, int thumbLShift, int thumbRShift)
    : thumbLeft_(thumbLShift),
      thumbRightMargin_(thumbRShift),
      thumbTop_(thumbVertPos),
      thumbX_(thumbLShift),
      fillLeft_(fillLShift),
      fillTop_(fillVertPos) {
  // The channel is essential: without it constructed_ stays false and OnCreate returns -1, which
  // makes the window's creation fail. A fill or thumb that fails to load is merely not drawn.
  if (!channel_.Init(channel.imageFile, ColorOf(channel), channel.separator)) {
    LogMsgW(L"UISlider::UISlider - failed to init channel.");
    return;
  }
  if (!fill.imageFile.empty()) hasFill_ = fill_.Init(fill.imageFile, ColorOf(fill), fill.separator);
  thumbInfo_ = thumb;
  if (!thumb.imageFile.empty()) thumbLoaded_ = InitThumb();
  constructed_ = true;
}

UISlider::~UISlider() {
  if (hwnd_) DestroyWindow(hwnd_);
  if (thumbImages_) ImageList_Destroy(thumbImages_);
}

UIWindowClass& UISlider::Class() {
  static UIWindowClass cls(L"UISlider", CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS, IDC_ARROW, HBRUSH(COLOR_WINDOW + 1));
  return cls;
}

bool UISlider::InitThumb() {
  CDibBitmap image;
  if (!image.LoadFromFile(thumbInfo_.imageFile.c_str())) {
    LogMsgW(L"UISlider::InitThumb - failed to load '%s'\n", thumbInfo_.imageFile.c_str());
    return false;
  }
  thumbFrameWidth_ = image.Width() / 4;
  if (!CalcThumbRegion(image)) return false;
  return InitThumbImages();
}

bool UISlider::CalcThumbRegion(const CDibBitmap& image) {
  UISkinItem piece;
  // The shape comes from the first frame and is used for the thumb in all its states.
  if (thumbFrameWidth_ <= 0 ||
      !piece.Load(image, ColorOf(thumbInfo_), RECT{0, 0, thumbFrameWidth_, image.Height()}, UISkinItem::kDrawOnce)) {
    LogMsgW(L"UISlider::CalcThumbRegion - failed to build thumb region.");
    return false;
  }
  thumbRegion_.Reset(piece.GetRegion(0, true));
  return true;
}

bool UISlider::InitThumbImages() {
  thumbImages_ = ImageList_LoadImageW(nullptr, thumbInfo_.imageFile.c_str(), thumbFrameWidth_, 0, CLR_NONE,
                                      IMAGE_BITMAP, LR_LOADFROMFILE | LR_CREATEDIBSECTION);
  if (!thumbImages_) {
    LogMsgW(L"UISlider::InitThumbImages - failed, %d\n", int(GetLastError()));
    return false;
  }
  return true;
}

int UISlider::RightLimit() const {
  RECT client{};
  GetClientRect(hwnd_, &client);
  return client.right - thumbFrameWidth_ - thumbRightMargin_;
}

int UISlider::ThumbX() const {
  const int right = RightLimit();
  // No travel (a window narrower than the thumb and its margins) or an empty range:
  // the thumb stands at its left limit.
  if (right <= thumbLeft_ || maximum_ == minimum_) return thumbLeft_;
  // With thumbLeft_ 10, right 110, range 0 to 50 and position 20 this gives 10 + 20 * 100 / 50 =
  // 50. Working in double keeps the product from overflowing int.
  double x = thumbLeft_ + std::trunc(double(position_ - minimum_) * (right - thumbLeft_) / (maximum_ - minimum_));
  return int(std::clamp(x, double(thumbLeft_), double(right)));
}

void UISlider::SetPosFromX(int x, bool notify) {
  const int right = RightLimit();
  const int before = position_;
  const int travel = right - thumbLeft_;
  if (travel <= 0) {
    // Nothing to travel along: the only value the cursor can give is the minimum.
    thumbX_ = thumbLeft_;
    position_ = minimum_;
  } else {
    // The thumb's separator is the column of the thumb that is put under the cursor.
    thumbX_ = std::clamp(x - thumbInfo_.separator, thumbLeft_, right);
    // The limits map exactly to the range ends; in between the fraction is truncated. With
    // thumbLeft_ 10, right 110 and range 0 to 50, thumbX_ 51 gives 20.5 and so position 20, and
    // the next paint puts the thumb at 50.
    if (thumbX_ == right)
      position_ = maximum_;
    else if (thumbX_ == thumbLeft_)
      position_ = minimum_;
    else
      position_ = minimum_ + int(std::trunc(double(thumbX_ - thumbLeft_) / travel * (maximum_ - minimum_)));
  }
  if (notify && position_ != before) Notify(SB_THUMBTRACK);
}

void UISlider::Notify(int code) {
  // The message has room for just the low 16 bits of the position; TBM_GETPOS returns it whole.
  SendMessageW(GetParent(hwnd_), WM_HSCROLL, MAKEWPARAM(code, WORD(position_)), LPARAM(hwnd_));
}

void UISlider::Repaint() {
  InvalidateRect(hwnd_, nullptr, TRUE);
  UpdateWindow(hwnd_);
}

void UISlider::Clamp() {
  if (position_ < minimum_)
    position_ = minimum_;
  else if (position_ > maximum_)
    position_ = maximum_;
}

LRESULT UISlider::OnCreate(UINT, WPARAM, LPARAM, bool&) {
  if (!constructed_) return -1;
  RECT r;
  GetClientRect(hwnd_, &r);
  // The width given by the creator is kept, while the height is forced to that of the channel
  // image.
  SetWindowPos(hwnd_, nullptr, 0, 0, r.right, channel_.Height(), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  return 0;
}

LRESULT UISlider::OnPaint(UINT, WPARAM, LPARAM, bool&) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd_, &ps);
  DoPaint(dc);
  EndPaint(hwnd_, &ps);
  return 0;
}

void UISlider::DoPaint(HDC dc) {
  RECT client;
  GetClientRect(hwnd_, &client);
  channel_.Draw(dc, POINT{0, 0}, client.right);
  if (hasFill_) fill_.Draw(dc, POINT{fillLeft_, fillTop_}, ThumbX() - fillLeft_);
  if (!thumbLoaded_) return;
  // Pressed wins over hover, and hover over disabled; a state without a frame (-1) falls back to
  // the normal one.
  int frame = pressed_ ? frames_[1] : hover_ ? frames_[2] : !IsWindowEnabled(hwnd_) ? frames_[3] : frames_[0];
  if (frame == -1) frame = frames_[0];
  // Recomputed here because TBM_SETPOS, a new range or a resize changes the thumb's place without
  // touching thumbX_.
  thumbX_ = ThumbX();
  if (thumbRegion_) {
    if (!placedThumbRegion_) placedThumbRegion_.Reset(CreateRectRgn(0, 0, 0, 0));
    // OffsetRgn moves a region in place, so a copy is moved and thumbRegion_ stays at the origin;
    // otherwise the offsets would add up from paint to paint. OnNcHitTest uses the moved copy as
    // well.
    CombineRgn(placedThumbRegion_.Get(), thumbRegion_.Get(), nullptr, RGN_COPY);
    OffsetRgn(placedThumbRegion_.Get(), thumbX_, thumbTop_);
    SelectClipRgn(dc, placedThumbRegion_.Get());
  }
  ImageList_Draw(thumbImages_, frame, dc, thumbX_, thumbTop_, ILD_NORMAL);
}

LRESULT UISlider::OnNcHitTest(UINT, WPARAM, LPARAM lParam, bool&) {
  // The casts to short keep the sign: screen coordinates are negative on a monitor left of or
  // above the primary one.
  POINT pt{short(LOWORD(lParam)), short(HIWORD(lParam))};
  ScreenToClient(hwnd_, &pt);
  if (!channel_.Region() || PtInRegion(channel_.Region(), pt.x, pt.y) ||
      (placedThumbRegion_ && PtInRegion(placedThumbRegion_.Get(), pt.x, pt.y)))
    return HTCLIENT;
  // Outside the drawn shapes the mouse goes through to the window of the same thread lying
  // beneath.
  return HTTRANSPARENT;
}

LRESULT UISlider::OnEnable(UINT msg, WPARAM wParam, LPARAM lParam, bool&) {
  Repaint();
  return CallDefault(msg, wParam, lParam);
}

LRESULT UISlider::OnMouseMove(UINT, WPARAM, LPARAM lParam, bool&) {
  if (GetCapture() == hwnd_) {
    SetPosFromX(short(LOWORD(lParam)), true);
  } else if (!hover_) {
    hover_ = true;
    // A leave request is good for one WM_MOUSELEAVE, so it is made anew each time hover_ turns on.
    TRACKMOUSEEVENT tme{sizeof(tme), TME_LEAVE, hwnd_, 0};
    TrackMouseEvent(&tme);
  }
  Repaint();
  return 1;
}

LRESULT UISlider::OnMouseLeave(UINT, WPARAM, LPARAM, bool&) {
  if (hover_) {
    hover_ = false;
    Repaint();
  }
  return 0;
}

LRESULT UISlider::OnLButtonDown(UINT, WPARAM, LPARAM lParam, bool&) {
  SetCapture(hwnd_);
  // Saved before SetPosFromX, so that a plain click which moves the thumb also counts as a change
  // when the button is released.
  positionAtPress_ = position_;
  SetPosFromX(short(LOWORD(lParam)), true);
  pressed_ = true;
  Repaint();
  return 0;
}

LRESULT UISlider::OnLButtonUp(UINT, WPARAM, LPARAM, bool&) {
  if (GetCapture() == hwnd_) {
    if (position_ != positionAtPress_) Notify(SB_THUMBPOSITION);
    Notify(SB_ENDSCROLL);
    // Releasing the capture sends WM_CAPTURECHANGED, and OnCaptureChanged clears pressed_. Losing
    // the capture to another window ends the pressed look the same way, but without these
    // notifications.
    ReleaseCapture();
  }
  return 0;
}

LRESULT UISlider::OnCaptureChanged(UINT msg, WPARAM wParam, LPARAM lParam, bool&) {
  if (pressed_) {
    pressed_ = false;
    Repaint();
  }
  return CallDefault(msg, wParam, lParam);
}

LRESULT UISlider::OnTrackbarMessage(UINT msg, WPARAM wParam, LPARAM lParam, bool& handled) {
  const int before = position_;
  switch (msg) {
    case TBM_GETPOS:
      return position_;
    case TBM_GETRANGEMIN:
      return minimum_;
    case TBM_GETRANGEMAX:
      return maximum_;
    case TBM_SETPOS:
      // std::clamp needs its lower bound not above the upper one, hence the max for a range whose
      // minimum exceeds its maximum.
      position_ = std::clamp(int(lParam), minimum_, std::max(minimum_, maximum_));
      if (wParam && position_ != before) Repaint();
      return 0;
    case TBM_SETRANGE:
      // The packed form carries 0 to 65535 for each end; negative or larger limits need the
      // separate minimum and maximum messages.
      minimum_ = LOWORD(lParam);
      maximum_ = HIWORD(lParam);
      break;
    case TBM_SETRANGEMIN:
      minimum_ = int(lParam);
      break;
    case TBM_SETRANGEMAX:
      maximum_ = int(lParam);
      break;
    default:
      handled = false;
      return 0;
  }
  // Reached by the range messages alone: a position outside the new range is pulled to its nearer
  // end, and wParam asks for the repaint.
  Clamp();
  if (wParam) Repaint();
  return 0;
}
