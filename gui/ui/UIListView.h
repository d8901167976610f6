// The skinned list: a superclass of the system list view (class "UIListView") in the
// skin's colours with a one-pixel frame in the skin's box colour; each item's main text
// is custom-drawn across its whole row, in the selected colours when selected.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include "GdiOwners.h"
#include "UIWindow.h"

class UIListView : public UIWindow {
 public:
  static constexpr COLORREF kNone = 0xFFFFFFFF;

  UIListView(COLORREF text, COLORREF textBack, COLORREF selText, COLORREF selTextBack, COLORREF box);
  HWND Create(HWND parent, const RECT& rect, DWORD style, DWORD exStyle = 0, UINT id = 0);

  bool ProcessWindowMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result,
                            DWORD mapId = 0) override;

  static UIWindowClass& WindowClass();

 private:
  LRESULT OnCustomDraw(NMLVCUSTOMDRAW* draw);

  COLORREF text_, textBack_, selText_, selTextBack_, box_;
  ui::GdiObject<HPEN> framePen_;
  ui::GdiObject<HBRUSH> backBrush_;
  ui::GdiObject<HBRUSH> selBrush_;
};
