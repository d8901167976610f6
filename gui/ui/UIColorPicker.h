// A colour swatch (with an optional frame) that opens the system colour dialog when
// clicked and tells its parent when the user picked a colour: WM_NOTIFY with code
// kColorChanged. The owner sets the colour with kSetColor and reads it with kGetColor;
// kNone as the colour shows a crossed-out swatch (no colour).
#pragma once

#include "UIWindow.h"

class UIColorPicker : public UIWindow {
 public:
  static constexpr DWORD kDefaultStyle = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
  static constexpr UINT kSetColor = WM_USER + 1;  // lParam: the colour
  static constexpr UINT kGetColor = WM_USER + 2;
  static constexpr UINT kColorChanged = 1;        // NMHDR code
  static constexpr COLORREF kNone = 0xFFFFFFFF;

  // box: the frame colour, kNone for no frame.
  explicit UIColorPicker(COLORREF box) : box_(box) {}
  HWND Create(HWND parent, const RECT& rect, DWORD style = 0, DWORD exStyle = 0, UINT id = 0);

  COLORREF Color() const { return color_; }
  void Paint(HDC dc, const RECT& paintRect);

  UI_BEGIN_MSG_MAP(UIColorPicker)
    UI_MESSAGE_HANDLER(kSetColor, OnSetColor)
    UI_MESSAGE_HANDLER(kGetColor, OnGetColor)
    UI_MESSAGE_HANDLER(WM_CREATE, OnCreate)
    UI_MESSAGE_HANDLER(WM_PAINT, OnPaint)
    UI_MESSAGE_HANDLER(WM_LBUTTONDOWN, OnLButtonDown)
    UI_MESSAGE_HANDLER(WM_ERASEBKGND, OnEraseBkgnd)
  UI_END_MSG_MAP()

  static UIWindowClass& WindowClass();

 private:
  LRESULT OnSetColor(UINT, WPARAM, LPARAM lParam, bool&);
  LRESULT OnGetColor(UINT, WPARAM, LPARAM, bool&) { return LRESULT(color_); }
  LRESULT OnCreate(UINT, WPARAM, LPARAM lParam, bool&);
  LRESULT OnPaint(UINT, WPARAM, LPARAM, bool&);
  LRESULT OnLButtonDown(UINT, WPARAM, LPARAM, bool&);
  LRESULT OnEraseBkgnd(UINT, WPARAM, LPARAM, bool&) { return 1; }

  COLORREF box_;
  COLORREF color_ = 0;  // black until the owner sets one
  UINT id_ = 0;
};
