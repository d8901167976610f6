// A line of skinned text: drawn at the top-left corner in the skin's colours, on a
// background colour or on nothing (the parent shows through). Mouse input passes
// through it to the window beneath.
#pragma once

#include <string>

#include "UIWindow.h"

class UIStatic : public UIWindow {
 public:
  static constexpr DWORD kDefaultStyle = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
  static constexpr COLORREF kNone = 0xFFFFFFFF;

  // background: kNone for a transparent static.
  UIStatic(HFONT font, COLORREF textColor, COLORREF background, COLORREF disabledTextColor);
  // style 0: the default style.
  HWND Create(HWND parent, const RECT& rect, const wchar_t* text, DWORD style = 0, DWORD exStyle = 0, UINT id = 0);

  const std::wstring& Text() const { return text_; }
  void Paint(HDC dc);

  UI_BEGIN_MSG_MAP(UIStatic)
    UI_MESSAGE_HANDLER(WM_CREATE, OnCreate)
    UI_MESSAGE_HANDLER(WM_PAINT, OnPaint)
    UI_MESSAGE_HANDLER(WM_SETTEXT, OnSetText)
    UI_MESSAGE_HANDLER(WM_GETFONT, OnGetFont)
    UI_MESSAGE_HANDLER(WM_ENABLE, OnEnable)
    UI_MESSAGE_HANDLER(WM_NCHITTEST, OnNcHitTest)
    UI_MESSAGE_HANDLER(WM_ERASEBKGND, OnEraseBkgnd)
  UI_END_MSG_MAP()

  static UIWindowClass& WindowClass();

 private:
  LRESULT OnCreate(UINT, WPARAM, LPARAM lParam, bool&);
  LRESULT OnPaint(UINT, WPARAM, LPARAM, bool&);
  LRESULT OnSetText(UINT msg, WPARAM wParam, LPARAM lParam, bool&);
  LRESULT OnGetFont(UINT, WPARAM, LPARAM, bool&) { return LRESULT(font_); }
  LRESULT OnEnable(UINT, WPARAM, LPARAM, bool&);
  LRESULT OnNcHitTest(UINT, WPARAM, LPARAM, bool&) { return HTTRANSPARENT; }
  LRESULT OnEraseBkgnd(UINT, WPARAM, LPARAM, bool&) { return 1; }

  HFONT font_;
  COLORREF textColor_;
  COLORREF disabledTextColor_;
  COLORREF background_;
  std::wstring text_;
};
