// The skinned text box: the system EDIT control under the class name "UIEdit" with the
// skin's colours, a one-pixel frame in a colour of the skin and a masked input mode
// (a pattern such as "##:##:##" typed in overwrite mode) that its owner switches on
// with WM_APP.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "GdiOwners.h"
#include "UIWindow.h"

class UIEdit : public UIWindow {
 public:
  // WM_APP: lParam the mask (none or empty: masked input off), wParam a zero-terminated
  // array of 32-bit character codes added to the allowed ones.
  static constexpr UINT kSetMask = WM_APP;

  UIEdit(COLORREF clrText, COLORREF clrTextBack, COLORREF clrDisableText, COLORREF clrDisableTextBack,
         COLORREF clrBox);
  static UIWindowClass& Class();

  UI_BEGIN_MSG_MAP(UIEdit)
    UI_MESSAGE_HANDLER(Reflected(WM_CTLCOLOREDIT), OnCtlColorEdit)
    UI_MESSAGE_HANDLER(Reflected(WM_CTLCOLORSTATIC), OnCtlColorStatic)
    UI_MESSAGE_RANGE_HANDLER(Reflected(WM_CTLCOLORMSGBOX), Reflected(WM_CTLCOLORSTATIC), OnOtherReflected)
    UI_MESSAGE_HANDLER(Reflected(WM_COMMAND), OnOtherReflected)
    UI_MESSAGE_HANDLER(Reflected(WM_NOTIFY), OnOtherReflected)
    UI_MESSAGE_HANDLER(Reflected(WM_PARENTNOTIFY), OnOtherReflected)
    UI_MESSAGE_HANDLER(Reflected(WM_DRAWITEM), OnOtherReflected)
    UI_MESSAGE_HANDLER(Reflected(WM_MEASUREITEM), OnOtherReflected)
    UI_MESSAGE_HANDLER(Reflected(WM_COMPAREITEM), OnOtherReflected)
    UI_MESSAGE_HANDLER(Reflected(WM_DELETEITEM), OnOtherReflected)
    UI_MESSAGE_HANDLER(Reflected(WM_VKEYTOITEM), OnOtherReflected)
    UI_MESSAGE_HANDLER(Reflected(WM_CHARTOITEM), OnOtherReflected)
    UI_MESSAGE_HANDLER(Reflected(WM_HSCROLL), OnOtherReflected)
    UI_MESSAGE_HANDLER(Reflected(WM_VSCROLL), OnOtherReflected)
    UI_MESSAGE_HANDLER(kSetMask, OnSetMask)
    UI_MESSAGE_HANDLER(WM_NCCALCSIZE, OnNcCalcSize)
    UI_MESSAGE_HANDLER(WM_NCPAINT, OnNcPaint)
    UI_MESSAGE_HANDLER(WM_KEYDOWN, OnKeyDown)
    UI_MESSAGE_HANDLER(WM_KEYUP, OnKeyUp)
    UI_MESSAGE_HANDLER(WM_CHAR, OnChar)
  UI_END_MSG_MAP()

  const std::wstring& Mask() const { return mask_; }

 private:
  LRESULT OnCtlColorEdit(UINT, WPARAM, LPARAM, bool&);
  LRESULT OnCtlColorStatic(UINT, WPARAM, LPARAM, bool&);
  LRESULT OnOtherReflected(UINT, WPARAM, LPARAM, bool&);
  LRESULT OnSetMask(UINT, WPARAM, LPARAM, bool&);
  LRESULT OnNcCalcSize(UINT, WPARAM, LPARAM, bool&);
  LRESULT OnNcPaint(UINT, WPARAM, LPARAM, bool&);
  LRESULT OnKeyDown(UINT, WPARAM, LPARAM, bool&);
  LRESULT OnKeyUp(UINT, WPARAM, LPARAM, bool&);
  LRESULT OnChar(UINT, WPARAM, LPARAM, bool&);
  bool ReadOnly() const;
  bool Allowed(uint32_t c) const;

  COLORREF clrText_, clrTextBack_, clrDisableText_, clrDisableTextBack_, clrBox_;
  ui::GdiObject<HBRUSH> backBrush_, disabledBrush_;
  ui::GdiObject<HPEN> framePen_;
  std::vector<uint32_t> allowed_;
  std::wstring mask_;
  bool controlDown_ = false;
};

// Shared by the skinned controls with a one-pixel frame of their own colour.
namespace ui {
// WM_NCCALCSIZE: shrink the proposed client rectangle by one pixel on every side.
LRESULT OnePixelFrameCalcSize(WPARAM wParam, LPARAM lParam);
// WM_NCPAINT: draw the frame over the whole window rectangle.
void OnePixelFramePaint(HWND window, HPEN pen);
}  // namespace ui
