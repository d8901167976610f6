// The skinned list: the system list view under the class name "UIListView" with the
// skin's colours, a one-pixel frame and its items drawn by the control itself (the main
// text across the whole row) through the reflected custom-draw notification.
#pragma once

#include <windows.h>

#include "GdiOwners.h"
#include "UIWindow.h"

class UIListView : public UIWindow {
 public:
  UIListView(COLORREF clrText, COLORREF clrTextBack, COLORREF clrSelText, COLORREF clrSelTextBack, COLORREF clrBox);
  static UIWindowClass& Class();

  UI_BEGIN_MSG_MAP(UIListView)
    UI_MESSAGE_HANDLER(WM_CREATE, OnCreate)
    UI_MESSAGE_HANDLER(WM_NCCALCSIZE, OnNcCalcSize)
    UI_MESSAGE_HANDLER(WM_NCPAINT, OnNcPaint)
    UI_MESSAGE_HANDLER(Reflected(WM_NOTIFY), OnNotify)
  UI_END_MSG_MAP()

 private:
  LRESULT OnCreate(UINT, WPARAM, LPARAM, bool&);
  LRESULT OnNcCalcSize(UINT, WPARAM, LPARAM, bool&);
  LRESULT OnNcPaint(UINT, WPARAM, LPARAM, bool&);
  LRESULT OnNotify(UINT, WPARAM, LPARAM, bool&);

  COLORREF clrText_, clrTextBack_, clrSelText_, clrSelTextBack_, clrBox_;
  ui::GdiObject<HPEN> framePen_;
  ui::GdiObject<HBRUSH> backBrush_, selBrush_;
};
