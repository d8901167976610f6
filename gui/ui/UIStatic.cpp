/*
 * Draws one line of text from its own string, which is filled from the window name at creation and
 * from WM_SETTEXT afterwards. A new text or a change of the enabled state leads to a redraw, and
 * Paint chooses the text colour from the enabled state at that moment. Paint puts back the DC
 * settings it changes, so it can also be called with a DC other than the one from OnPaint.
 */
#include "UIStatic.h"

#include "GdiOwners.h"
#include "UIControlRedraw.h"

// The font is borrowed: nothing here deletes it, so it must stay valid as long as the static uses
// it.
UIStatic::UIStatic(HFONT font, COLORREF textColor, COLORREF background, COLORREF disabledTextColor)
    : font_(font), textColor_(textColor), disabledTextColor_(disabledTextColor), background_(background) {}

UIWindowClass& UIStatic::WindowClass() {
  static UIWindowClass cls(L"UIStatic");
  return cls;
}

HWND UIStatic::Create(HWND parent, const RECT& rect, const wchar_t* text, DWORD style, DWORD exStyle, UINT id) {
  return UIWindow::Create(WindowClass(), parent, rect, text, style ? style : kDefaultStyle, exStyle, id);
}

LRESULT UIStatic::OnCreate(UINT, WPARAM, LPARAM lParam, bool&) {
  const CREATESTRUCTW* cs = reinterpret_cast<const CREATESTRUCTW*>(lParam);
  // A window created without text has a null name, which must not reach std::wstring.
  text_ = cs->lpszName ? cs->lpszName : L"";
  return 0;
}

LRESULT UIStatic::OnSetText(UINT msg, WPARAM wParam, LPARAM lParam, bool&) {
  text_ = lParam ? reinterpret_cast<const wchar_t*>(lParam) : L"";
  // The window's own text follows too, so that reading the static gives what it shows.
  CallDefault(msg, wParam, lParam);
  UIControlRedraw(hwnd_);
  // WM_SETTEXT answers TRUE for a text that was set.
  return 1;
}

LRESULT UIStatic::OnEnable(UINT, WPARAM, LPARAM, bool&) {
  InvalidateRect(hwnd_, nullptr, FALSE);
  // Paints at once instead of waiting for the queue to run empty.
  UpdateWindow(hwnd_);
  return 0;
}

void UIStatic::Paint(HDC dc) {
  COLORREF oldText = SetTextColor(dc, IsWindowEnabled(hwnd_) ? textColor_ : disabledTextColor_);
  // Read even for a transparent static, because the last line restores it in both cases.
  COLORREF oldBack = GetBkColor(dc);
  int oldMode;
  if (background_ != kNone) {
    SetBkColor(dc, background_);
    RECT client;
    GetClientRect(hwnd_, &client);
    ui::GdiObject<HBRUSH> brush(CreateSolidBrush(background_));
    FillRect(dc, &client, brush.Get());
    oldMode = SetBkMode(dc, OPAQUE);
  } else {
    oldMode = SetBkMode(dc, TRANSPARENT);
  }
  // Without a font the DC's current one is used, and there is nothing to select back.
  HGDIOBJ oldFont = font_ ? SelectObject(dc, font_) : nullptr;
  TextOutW(dc, 0, 0, text_.c_str(), int(text_.size()));
  if (oldFont) SelectObject(dc, oldFont);
  SetTextColor(dc, oldText);
  SetBkMode(dc, oldMode);
  SetBkColor(dc, oldBack);
}

LRESULT UIStatic::OnPaint(UINT, WPARAM, LPARAM, bool&) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd_, &ps);
  Paint(dc);
  EndPaint(hwnd_, &ps);
  return 0;
}
