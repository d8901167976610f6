// A framed box with a caption standing in a gap of its top line, which runs at half the
// font's height. Square or chamfered corners. Mouse input passes through it.
#pragma once

#include <string>

#include "UIWindow.h"

class UIGroupbox : public UIWindow {
 public:
  enum Corners { kSquare = 1, kChamfered = 2 };
  static constexpr DWORD kDefaultStyle = WS_CHILD | WS_VISIBLE;
  static constexpr COLORREF kNone = 0xFFFFFFFF;

  // font none: DEFAULT_GUI_FONT; textBack kNone: transparent caption background.
  UIGroupbox(int corners, HFONT font, COLORREF box, COLORREF text, COLORREF textBack);
  HWND Create(HWND parent, const RECT& rect, const wchar_t* caption, DWORD style = 0, DWORD exStyle = 0, UINT id = 0);

  const std::wstring& Caption() const { return caption_; }
  int FontHeight() const { return fontHeight_; }
  void Paint(HDC dc);

  UI_BEGIN_MSG_MAP(UIGroupbox)
    UI_MESSAGE_HANDLER(WM_CREATE, OnCreate)
    UI_MESSAGE_HANDLER(WM_PAINT, OnPaint)
    UI_MESSAGE_HANDLER(WM_ERASEBKGND, OnEraseBkgnd)
    UI_MESSAGE_HANDLER(WM_NCHITTEST, OnNcHitTest)
  UI_END_MSG_MAP()

  static UIWindowClass& WindowClass();

 private:
  LRESULT OnCreate(UINT, WPARAM, LPARAM lParam, bool&);
  LRESULT OnPaint(UINT, WPARAM, LPARAM, bool&);
  LRESULT OnEraseBkgnd(UINT, WPARAM, LPARAM, bool&) { return 1; }
  LRESULT OnNcHitTest(UINT, WPARAM, LPARAM, bool&) { return HTTRANSPARENT; }

  int corners_;
  HFONT font_;
  int fontHeight_ = 10;
  COLORREF box_;
  COLORREF text_;
  COLORREF textBack_;
  std::wstring caption_;
};
