/*
 * Draws a progress bar as a filled part, a rest and the window text on top, and answers range and
 * position messages in the manner of the system control. The range and position handlers store the
 * new values and ask for a repaint only when something changed; Paint then works out the filled
 * part from min_, max_ and pos_ through FilledWidth.
 */
#include "UIProgressBar.h"

#include <commctrl.h>

#include <algorithm>

#include "DibBitmap.h"
#include "Nollex.h"

UIWindowClass& UIProgressBar::WindowClass() {
  static UIWindowClass cls(L"UIProgressBar");
  return cls;
}

bool UIProgressBar::SetSkin(const std::wstring& path, COLORREF bar, COLORREF background, COLORREF text, HFONT font) {
  if (!path.empty()) {
    CDibBitmap dib;
    HBITMAP made = nullptr;
    // Only kDibFormat24 bitmaps are taken; a failure returns before a member changes, so the bar
    // keeps its former look.
    if (dib.LoadFromFile(path.c_str()) && dib.Format() == kDibFormat24) {
      ui::ScreenDc screen;
      made = CreateDIBitmap(screen.Get(), dib.Header(), CBM_INIT, dib.Pixels(), dib.Info(), DIB_RGB_COLORS);
    }
    if (!made) {
      LogMsgW(L"UIProgressBar::SetSkin - failed to load '%s'\n", path.c_str());
      return false;
    }
    skin_.Reset(made);
  }
  bar_ = bar;
  background_ = background;
  text_ = text;
  font_ = font ? font : HFONT(GetStockObject(DEFAULT_GUI_FONT));
  return true;
}

HWND UIProgressBar::Create(HWND parent, const RECT& rect, DWORD style, DWORD exStyle, UINT id) {
  return UIWindow::Create(WindowClass(), parent, rect, nullptr, style ? style : kDefaultStyle, exStyle, id);
}

LRESULT UIProgressBar::OnCreate(UINT, WPARAM, LPARAM, bool&) {
  min_ = 0;
  max_ = 100;
  pos_ = 0;
  return 0;
}

void UIProgressBar::Repaint() {
  if (hwnd_) InvalidateRect(hwnd_, nullptr, FALSE);
}

LRESULT UIProgressBar::OnSetRange(UINT msg, WPARAM wParam, LPARAM lParam, bool&) {
  // The old range goes back packed, the minimum in the low word: 0 to 100 gives 0x00640000.
  LRESULT previous = LRESULT((DWORD(min_) & 0xFFFF) | (DWORD(max_) << 16));
  int newMin = msg == PBM_SETRANGE ? int(LOWORD(lParam)) : int(wParam);
  int newMax = msg == PBM_SETRANGE ? int(HIWORD(lParam)) : int(lParam);
  // Either bound moves the filled part, so either change repaints.
  bool changed = newMin != min_ || newMax != max_;
  min_ = newMin;
  max_ = newMax;
  if (changed) Repaint();
  return previous;
}

LRESULT UIProgressBar::OnSetPos(UINT msg, WPARAM wParam, LPARAM, bool&) {
  int previous = pos_;
  // Added in 64 bits, because pos_ plus a large step could overflow an int. At 95 of 0 to 100 a
  // step of 10 ends at 100.
  long long wanted = msg == PBM_DELTAPOS ? (long long)pos_ + int(wParam) : (long long)int(wParam);
  // The bounds may come in reverse order, and std::clamp needs the lower one first.
  long long lo = std::min(min_, max_), hi = std::max(min_, max_);
  pos_ = int(std::clamp(wanted, lo, hi));
  if (pos_ != previous) Repaint();
  return previous;
}

LRESULT UIProgressBar::OnGetRange(UINT, WPARAM wParam, LPARAM lParam, bool&) {
  if (lParam) {
    PBRANGE* range = reinterpret_cast<PBRANGE*>(lParam);
    range->iLow = min_;
    range->iHigh = max_;
  }
  return wParam ? min_ : max_;
}

LRESULT UIProgressBar::OnSetText(UINT msg, WPARAM wParam, LPARAM lParam, bool&) {
  // The caption is the window text, kept by the default procedure; the bar shows it.
  LRESULT result = CallDefault(msg, wParam, lParam);
  Repaint();
  return result;
}

int UIProgressBar::FilledWidth(int clientWidth) const {
  if (max_ == min_) return 0;
  double w = double(pos_ - min_) * clientWidth / double(max_ - min_);
  // A new range leaves pos_ alone, so it can lie outside: 80 in 0 to 50 at width 200 gives 320,
  // cut to 200.
  return std::clamp(int(w), 0, std::max(clientWidth, 0));
}

void UIProgressBar::Paint(HDC dc) {
  RECT c;
  GetClientRect(hwnd_, &c);
  int w = FilledWidth(c.right);
  // The two parts meet at w and cover the client area, which is why Repaint asks for no background
  // erase.
  RECT filled = {0, 0, w, c.bottom}, rest = {w, 0, c.right, c.bottom};
  ui::GdiObject<HBRUSH> fill(skin_ ? CreatePatternBrush(skin_.Get()) : CreateSolidBrush(bar_));
  FillRect(dc, &filled, fill.Get());
  ui::GdiObject<HBRUSH> back(CreateSolidBrush(background_));
  FillRect(dc, &rest, back.Get());
  int length = GetWindowTextLengthW(hwnd_);
  if (length <= 0) return;
  std::wstring text(size_t(length) + 1, L'\0');
  // The length asked for may be larger than the text really copied, so the string is cut to what
  // came back.
  text.resize(size_t(GetWindowTextW(hwnd_, &text[0], length + 1)));
  HGDIOBJ oldFont = SelectObject(dc, font_);
  COLORREF oldText = SetTextColor(dc, text_);
  int oldMode = SetBkMode(dc, TRANSPARENT);
  RECT box = c;
  box.left = 4;
  DrawTextW(dc, text.c_str(), int(text.size()), &box, DT_SINGLELINE | DT_VCENTER);
  SetBkMode(dc, oldMode);
  SetTextColor(dc, oldText);
  SelectObject(dc, oldFont);
}

LRESULT UIProgressBar::OnPaint(UINT, WPARAM, LPARAM, bool&) {
  PAINTSTRUCT ps;
  // BeginPaint marks the area as painted; without it WM_PAINT would keep coming.
  HDC dc = BeginPaint(hwnd_, &ps);
  Paint(dc);
  EndPaint(hwnd_, &ps);
  return 0;
}
