/*
 * Draws a frame whose top line is interrupted by a caption. WM_CREATE copies the window's name
 * into caption_; WM_PAINT draws that text first, and its measured width then decides where the
 * frame's open polyline ends. The font is borrowed, so it must outlive the control.
 */
#include "UIGroupbox.h"

#include <cstdlib>

#include "GdiOwners.h"

UIGroupbox::UIGroupbox(int corners, HFONT font, COLORREF box, COLORREF text, COLORREF textBack)
    : corners_(corners),
      font_(font ? font : HFONT(GetStockObject(DEFAULT_GUI_FONT))),
      box_(box),
      text_(text),
      textBack_(textBack) {
  LOGFONTW lf;
  // lfHeight is negative when it gives a character height, so -12 becomes 12. If the font cannot
  // be read, the default of 10 stays.
  if (GetObjectW(font_, sizeof(lf), &lf) == int(sizeof(lf))) fontHeight_ = std::abs(int(lf.lfHeight));
}

UIWindowClass& UIGroupbox::WindowClass() {
  static UIWindowClass cls(L"UIGroupbox");
  return cls;
}

HWND UIGroupbox::Create(HWND parent, const RECT& rect, const wchar_t* caption, DWORD style, DWORD exStyle, UINT id) {
  return UIWindow::Create(WindowClass(), parent, rect, caption, style ? style : kDefaultStyle, exStyle, id);
}

LRESULT UIGroupbox::OnCreate(UINT, WPARAM, LPARAM lParam, bool&) {
  const CREATESTRUCTW* cs = reinterpret_cast<const CREATESTRUCTW*>(lParam);
  caption_ = cs->lpszName ? cs->lpszName : L"";
  return 0;
}

void UIGroupbox::Paint(HDC dc) {
  int gap = 0, pad = 0, textWidth = 0, y = 0;
  if (!caption_.empty()) {
    COLORREF oldText = SetTextColor(dc, text_);
    COLORREF oldBack = GetBkColor(dc);
    int oldMode;
    if (textBack_ != kNone) {
      SetBkColor(dc, textBack_);
      oldMode = SetBkMode(dc, OPAQUE);
    } else {
      oldMode = SetBkMode(dc, TRANSPARENT);
    }
    HGDIOBJ oldFont = SelectObject(dc, font_);
    RECT measure = {0, 0, 0, 0};
    DrawTextW(dc, caption_.c_str(), int(caption_.size()), &measure, DT_CALCRECT);
    textWidth = measure.right - measure.left;
    TextOutW(dc, 10, 0, caption_.c_str(), int(caption_.size()));
    SelectObject(dc, oldFont);
    SetTextColor(dc, oldText);
    SetBkMode(dc, oldMode);
    SetBkColor(dc, oldBack);
    gap = 7;
    pad = 3;
    // A font height of 12 puts the top line at y = 6; without a caption it stays at 0.
    y = fontHeight_ / 2;
  }
  ui::GdiObject<HPEN> pen(CreatePen(PS_SOLID, 1, box_));
  HGDIOBJ oldPen = SelectObject(dc, pen.Get());
  RECT c;
  GetClientRect(hwnd_, &c);
  // The client rectangle's right and bottom lie just outside it, hence the -1.
  int l = c.left, r = c.right - 1, b = c.bottom - 1;
  // With l = 0 and a caption 40 wide, the text spans 10 to 50 and the line is open from 7 to 53,
  // three pixels clear on both sides.
  int gapEnd = l + gap + 2 * pad + textWidth;
  if (corners_ == kSquare) {
    const POINT line[] = {{l + gap, y}, {l, y}, {l, b}, {r, b}, {r, y}, {gapEnd, y}};
    Polyline(dc, line, 6);
  } else {
    // The corners are cut by two-pixel diagonals.
    const POINT line[] = {{l + gap, y},     {l + 2, y}, {l, y + 2}, {l, b - 2}, {l + 2, b},
                          {r - 2, b},       {r, b - 2}, {r, y + 2}, {r - 2, y}, {gapEnd, y}};
    Polyline(dc, line, 10);
  }
  // The pen must leave the DC before its owner deletes it at the end of the scope.
  SelectObject(dc, oldPen);
}

LRESULT UIGroupbox::OnPaint(UINT, WPARAM, LPARAM, bool&) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd_, &ps);
  Paint(dc);
  EndPaint(hwnd_, &ps);
  return 0;
}
