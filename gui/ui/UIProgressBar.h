// A progress bar that answers the standard progress-bar messages itself: a filled part
// (a skin bitmap as pattern, or a colour) from the left up to the position, the
// background colour behind, and the window text as caption (a new text repaints it, also
// without a new position). Mouse input passes through.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <string>

#include "GdiOwners.h"
#include "UIWindow.h"

class UIProgressBar : public UIWindow {
 public:
  static constexpr DWORD kDefaultStyle = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;

  // Before or after the window exists. An empty path: the bar colour fills. False
  // (logged) when the file is not a loadable 24-bit bitmap.
  bool SetSkin(const std::wstring& path, COLORREF bar, COLORREF background, COLORREF text, HFONT font);
  HWND Create(HWND parent, const RECT& rect, DWORD style = 0, DWORD exStyle = 0, UINT id = 0);

  int Minimum() const { return min_; }
  int Maximum() const { return max_; }
  int Position() const { return pos_; }
  // Width of the filled part at a client width.
  int FilledWidth(int clientWidth) const;
  bool HasSkinBitmap() const { return bool(skin_); }
  void Paint(HDC dc);

  UI_BEGIN_MSG_MAP(UIProgressBar)
    UI_MESSAGE_HANDLER(WM_CREATE, OnCreate)
    UI_MESSAGE_HANDLER(PBM_SETRANGE, OnSetRange)
    UI_MESSAGE_HANDLER(PBM_SETRANGE32, OnSetRange)
    UI_MESSAGE_HANDLER(PBM_SETPOS, OnSetPos)
    UI_MESSAGE_HANDLER(PBM_DELTAPOS, OnSetPos)
    UI_MESSAGE_HANDLER(PBM_GETPOS, OnGetPos)
    UI_MESSAGE_HANDLER(PBM_GETRANGE, OnGetRange)
    UI_MESSAGE_HANDLER(WM_SETTEXT, OnSetText)
    UI_MESSAGE_HANDLER(WM_PAINT, OnPaint)
    UI_MESSAGE_HANDLER(WM_DESTROY, OnDestroy)
    UI_MESSAGE_HANDLER(WM_ERASEBKGND, OnEraseBkgnd)
    UI_MESSAGE_HANDLER(WM_NCHITTEST, OnNcHitTest)
  UI_END_MSG_MAP()

  static UIWindowClass& WindowClass();

 private:
  LRESULT OnCreate(UINT, WPARAM, LPARAM, bool&);
  LRESULT OnSetRange(UINT msg, WPARAM wParam, LPARAM lParam, bool&);
  LRESULT OnSetPos(UINT msg, WPARAM wParam, LPARAM lParam, bool&);
  LRESULT OnGetPos(UINT, WPARAM, LPARAM, bool&) { return pos_; }
  LRESULT OnGetRange(UINT, WPARAM wParam, LPARAM lParam, bool&);
  LRESULT OnSetText(UINT msg, WPARAM wParam, LPARAM lParam, bool&);
  LRESULT OnPaint(UINT, WPARAM, LPARAM, bool&);
  LRESULT OnDestroy(UINT, WPARAM, LPARAM, bool&) { return 0; }
  LRESULT OnEraseBkgnd(UINT, WPARAM, LPARAM, bool&) { return 1; }
  LRESULT OnNcHitTest(UINT, WPARAM, LPARAM, bool&) { return HTTRANSPARENT; }
  void Repaint();

  int min_ = 0;
  int max_ = 100;
  int pos_ = 0;
  ui::GdiObject<HBITMAP> skin_;
  COLORREF bar_ = 0x00FFFFFF;
  COLORREF background_ = 0;
  COLORREF text_ = 0;
  HFONT font_ = nullptr;
};
