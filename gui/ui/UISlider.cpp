#include "UISlider.h"

#include <algorithm>
#include <cmath>

#include <windowsx.h>

#include "DibBitmap.h"
#include "Nollex.h"
#include "UISkinItem.h"

UISlider::UISlider(const LinerFormInfo& channel, const LinerFormInfo& fill, int fillTop, int fillLeft,
                   const LinerFormInfo& thumb, int thumbTop, int thumbLeft, int thumbRightMargin)
    : thumbLeft_(thumbLeft),
      thumbRightMargin_(thumbRightMargin),
      thumbTop_(thumbTop),
      thumbX_(thumbLeft),
      fillLeft_(fillLeft),
      fillTop_(fillTop) {
  if (!channel_.Init(channel.imageFile, channel.tColor.Value(), channel.separator)) {
    LogMsgW(L"UISlider::UISlider - failed to init channel.");
    return;
  }
  if (!fill.imageFile.empty()) hasFill_ = fill_.Init(fill.imageFile, fill.tColor.Value(), fill.separator);
  thumb_ = thumb;
  if (!thumb_.imageFile.empty()) thumbLoaded_ = InitThumb();
  constructed_ = true;
}

UISlider::~UISlider() {
  if (thumbImages_) ImageList_Destroy(thumbImages_);
}

UIWindowClass& UISlider::WindowClass() {
  static UIWindowClass cls(L"UISlider");
  return cls;
}

HWND UISlider::Create(HWND parent, const RECT& rect, DWORD style, DWORD exStyle, UINT id) {
  return UIWindow::Create(WindowClass(), parent, rect, nullptr, style ? style : kDefaultStyle, exStyle, id);
}

bool UISlider::InitThumb() {
  CDibBitmap image;
  if (!image.LoadFromFile(thumb_.imageFile.c_str())) {
    LogMsgW(L"UISlider::InitThumb - failed to load '%s'\n", thumb_.imageFile.c_str());
    return false;
  }
  thumbFrameWidth_ = image.Width() / 4;
  return CalcThumbRegion(image) && InitThumbImages();
}

bool UISlider::CalcThumbRegion(const CDibBitmap& image) {
  UISkinItem first;
  if (!first.Load(image, thumb_.tColor.Value(), RECT{0, 0, thumbFrameWidth_, image.Height()}, UISkinItem::kDrawOnce)) {
    LogMsgW(L"UISlider::CalcThumbRegion - failed to build thumb region.");
    return false;
  }
  thumbRegion_.Reset(first.GetRegion(0, true));
  return true;
}

bool UISlider::InitThumbImages() {
  thumbImages_ = ImageList_LoadImageW(nullptr, thumb_.imageFile.c_str(), thumbFrameWidth_, 1, CLR_NONE, IMAGE_BITMAP,
                                      LR_LOADFROMFILE | LR_CREATEDIBSECTION);
  if (!thumbImages_) {
    LogMsgW(L"UISlider::InitThumbImages - failed, %d\n", int(GetLastError()));
    return false;
  }
  return true;
}

void UISlider::Repaint() {
  InvalidateRect(hwnd_, nullptr, TRUE);
  UpdateWindow(hwnd_);
}

void UISlider::Notify(WORD code) {
  SendMessageW(GetParent(hwnd_), WM_HSCROLL, MAKEWPARAM(code, WORD(pos_)), LPARAM(hwnd_));
}

void UISlider::Clamp() {
  if (pos_ < min_) pos_ = min_;
  else if (pos_ > max_) pos_ = max_;
}

int UISlider::RightLimit() const {
  RECT c = {};
  if (hwnd_) GetClientRect(hwnd_, &c);
  return c.right - thumbFrameWidth_ - thumbRightMargin_;
}

int UISlider::ThumbX() const {
  int right = RightLimit();
  // A window too narrow for the thumb's travel keeps the thumb at its left limit.
  if (max_ == min_ || right <= thumbLeft_) return thumbLeft_;
  double x = double(pos_ - min_) * (right - thumbLeft_) / double(max_ - min_);
  return std::clamp(thumbLeft_ + int(x), thumbLeft_, right);
}

void UISlider::SetPosFromX(int cursorX, bool notify) {
  int right = std::max(RightLimit(), thumbLeft_);
  int x = std::clamp(cursorX - thumb_.separator, thumbLeft_, right);
  int before = pos_;
  if (x == right) pos_ = max_;
  else if (x == thumbLeft_) pos_ = min_;
  else pos_ = min_ + int(double(x - thumbLeft_) / double(right - thumbLeft_) * double(max_ - min_));
  thumbX_ = x;
  if (notify && pos_ != before) Notify(SB_THUMBTRACK);
}

void UISlider::DoPaint(HDC dc) {
  RECT c;
  GetClientRect(hwnd_, &c);
  channel_.Draw(dc, POINT{0, 0}, c.right);
  int x = ThumbX();
  if (hasFill_) fill_.Draw(dc, POINT{fillLeft_, fillTop_}, x - fillLeft_);
  if (!thumbLoaded_) return;
  int frame = pressed_ ? frames_[1] : hover_ ? frames_[2] : !IsWindowEnabled(hwnd_) ? frames_[3] : frames_[0];
  if (frame == -1) frame = frames_[0];
  if (thumbRegion_) {
    if (!placedThumbRegion_) placedThumbRegion_.Reset(CreateRectRgn(0, 0, 0, 0));
    CombineRgn(placedThumbRegion_.Get(), thumbRegion_.Get(), nullptr, RGN_COPY);
    OffsetRgn(placedThumbRegion_.Get(), x, thumbTop_);
    SelectClipRgn(dc, placedThumbRegion_.Get());
  }
  ImageList_Draw(thumbImages_, frame, dc, x, thumbTop_, ILD_NORMAL);
}

bool UISlider::ProcessWindowMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result,
                                    DWORD mapId) {
  if (mapId != 0) return false;
  switch (msg) {
    case WM_CREATE: {
      if (!constructed_) {
        result = -1;
        return true;
      }
      RECT c;
      GetClientRect(hwnd, &c);
      RECT w = {0, 0, c.right, channel_.Height()};
      AdjustWindowRectEx(&w, DWORD(GetWindowLongW(hwnd, GWL_STYLE)), FALSE, DWORD(GetWindowLongW(hwnd, GWL_EXSTYLE)));
      SetWindowPos(hwnd, nullptr, 0, 0, w.right - w.left, w.bottom - w.top, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
      result = 0;
      return true;
    }
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      DoPaint(dc);
      EndPaint(hwnd, &ps);
      result = 0;
      return true;
    }
    case WM_ERASEBKGND:
      result = 1;
      return true;
    case WM_NCHITTEST: {
      POINT p = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      ScreenToClient(hwnd, &p);
      bool inside = !channel_.Region() || PtInRegion(channel_.Region(), p.x, p.y) ||
                    (placedThumbRegion_ && PtInRegion(placedThumbRegion_.Get(), p.x, p.y));
      result = inside ? HTCLIENT : HTTRANSPARENT;
      return true;
    }
    case WM_ENABLE:
      Repaint();
      return false;
    case WM_MOUSEMOVE:
      if (GetCapture() == hwnd) {
        SetPosFromX(GET_X_LPARAM(lParam), true);
      } else if (!hover_) {
        hover_ = true;
        TRACKMOUSEEVENT tme = {sizeof(tme), TME_LEAVE, hwnd, 0};
        TrackMouseEvent(&tme);
      }
      Repaint();
      result = 1;
      return true;
    case WM_MOUSELEAVE:
      if (hover_) {
        hover_ = false;
        Repaint();
      }
      result = 0;
      return true;
    case WM_LBUTTONDOWN:
      SetCapture(hwnd);
      posAtPress_ = pos_;
      SetPosFromX(GET_X_LPARAM(lParam), true);
      pressed_ = true;
      Repaint();
      result = 0;
      return true;
    case WM_LBUTTONUP:
      if (GetCapture() == hwnd) {
        if (pos_ != posAtPress_) Notify(SB_THUMBPOSITION);
        Notify(SB_ENDSCROLL);
        ReleaseCapture();
      }
      result = 0;
      return true;
    case WM_CAPTURECHANGED:
      if (pressed_) {
        pressed_ = false;
        Repaint();
      }
      return false;
    case TBM_GETPOS:
      result = pos_;
      return true;
    case TBM_GETRANGEMIN:
      result = min_;
      return true;
    case TBM_GETRANGEMAX:
      result = max_;
      return true;
    case TBM_SETPOS: {
      int before = pos_;
      pos_ = int(lParam);
      Clamp();
      if (wParam && pos_ != before) Repaint();
      result = 0;
      return true;
    }
    case TBM_SETRANGE:
    case TBM_SETRANGEMIN:
    case TBM_SETRANGEMAX:
      if (msg == TBM_SETRANGE) {
        min_ = LOWORD(lParam);
        max_ = HIWORD(lParam);
      } else if (msg == TBM_SETRANGEMIN) {
        min_ = int(lParam);
      } else {
        max_ = int(lParam);
      }
      Clamp();
      if (wParam) Repaint();
      result = 0;
      return true;
    default:
      return false;
  }
}
