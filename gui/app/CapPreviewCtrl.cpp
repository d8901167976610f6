/*
 * Draws a caption sample from three things: two colours, a font it owns, and its own window text,
 * which serves as the store for the caption. The setters and OnSetText change one of these and
 * invalidate the window; PaintTo then draws it all afresh, for both WM_PAINT and WM_PRINTCLIENT.
 */
#include "CapPreviewCtrl.h"

#include <vector>

namespace {

// The look of "no background": squares of two greys.
void FillCheckerboard(HDC dc, const RECT& area) {
  // The shade follows the sum of the column and row numbers: the square at offset (8, 0) has sum 1
  // and is dark, the one at (8, 8) has sum 2 and is light.
  constexpr int kSquare = 8;
  ui::GdiObject<HBRUSH> light(CreateSolidBrush(RGB(200, 200, 200)));
  ui::GdiObject<HBRUSH> dark(CreateSolidBrush(RGB(150, 150, 150)));
  for (int y = area.top; y < area.bottom; y += kSquare)
    for (int x = area.left; x < area.right; x += kSquare) {
      RECT square = {x, y, x + kSquare, y + kSquare};
      FillRect(dc, &square, ((x - area.left) / kSquare + (y - area.top) / kSquare) % 2 ? dark.Get() : light.Get());
    }
}

}  // namespace

CCapPreviewCtrl::CCapPreviewCtrl() = default;

CCapPreviewCtrl::~CCapPreviewCtrl() { Destroy(); }

UIWindowClass& CCapPreviewCtrl::WindowClass() { return UIWindowClass::Shared(L"CapPreviewCtrl"); }

HWND CCapPreviewCtrl::CreateControl(HWND parent, const RECT& rect, UINT id) {
  return Create(WindowClass(), parent, rect, L"", kStyle, 0, id);
}

void CCapPreviewCtrl::Repaint() {
  // No erase is asked for, because PaintTo covers the whole client area itself; erasing first
  // would only add flicker.
  if (hwnd_) InvalidateRect(hwnd_, nullptr, FALSE);
}

void CCapPreviewCtrl::SetColors(COLORREF background, COLORREF text) {
  background_ = background;
  text_ = text;
  Repaint();
}

bool CCapPreviewCtrl::SetCaptionFont(const LOGFONTW& font) {
  // The new font is made before the old one is given up, so a failure leaves the sample drawable
  // as before.
  HFONT created = CreateFontIndirectW(&font);
  if (!created) return false;
  font_.Reset(created);
  Repaint();
  return true;
}

void CCapPreviewCtrl::PaintTo(HDC dc) {
  RECT client = {0, 0, 0, 0};
  GetClientRect(hwnd_, &client);
  // kNoColor is a marker and not a colour to paint with, so it must be caught before a brush is
  // made from it.
  if (background_ == kNoColor) {
    FillCheckerboard(dc, client);
  } else {
    ui::GdiObject<HBRUSH> brush(CreateSolidBrush(background_));
    FillRect(dc, &client, brush.Get());
  }
  std::vector<wchar_t> text(size_t(GetWindowTextLengthW(hwnd_)) + 1);
  GetWindowTextW(hwnd_, text.data(), int(text.size()));
  // Without a font of its own the sample draws in whatever font the DC holds, and there is then
  // nothing to put back.
  HGDIOBJ old = font_ ? SelectObject(dc, font_.Get()) : nullptr;
  const int mode = SetBkMode(dc, TRANSPARENT);
  const COLORREF color = SetTextColor(dc, text_);
  DrawTextW(dc, text.data(), -1, &client, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_WORD_ELLIPSIS);
  SetTextColor(dc, color);
  SetBkMode(dc, mode);
  // font_ must not stay selected in the DC, since a later SetCaptionFont replaces it;
  // WM_PRINTCLIENT also draws into a DC that belongs to the caller.
  if (old) SelectObject(dc, old);
}

LRESULT CCapPreviewCtrl::OnPaint(UINT, WPARAM, LPARAM, bool&) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd_, &ps);
  PaintTo(dc);
  EndPaint(hwnd_, &ps);
  return 0;
}

LRESULT CCapPreviewCtrl::OnPrintClient(UINT, WPARAM wParam, LPARAM, bool&) {
  PaintTo(HDC(wParam));
  return 0;
}

LRESULT CCapPreviewCtrl::OnSetText(UINT msg, WPARAM wParam, LPARAM lParam, bool&) {
  // The default handling stores the text first; PaintTo reads it back from the window.
  const LRESULT result = CallDefault(msg, wParam, lParam);
  Repaint();
  return result;
}
