// The closed box of the skinned combo box: a bordered field with the selected item's text
// and a button image at its right end. It passes the few CB_ messages the forms use to its
// drop-down list (UIComboLBox) and tells its parent what happens with WM_COMMAND and the
// standard CBN_ codes.
#pragma once

#include <windows.h>

#include <commctrl.h>

#include <string>

#include "GdiOwners.h"
#include "UIComboLBox.h"
#include "UIWindow.h"

class UIComboBox : public UIWindow {
 public:
  UIComboBox() = default;
  ~UIComboBox() override;
  static UIWindowClass& Class();

  // Called before the window is created. False (logged) when the image or its image list
  // cannot be made.
  bool SetSkin(const std::wstring& imageFile, COLORREF text, COLORREF textBack, COLORREF disabledText,
               COLORREF disabledTextBack, COLORREF selText, COLORREF selTextBack, COLORREF box, COLORREF boxHover,
               HFONT font, const wchar_t* tooltip);
  bool SetTooltipText(const wchar_t* text);

  UIComboLBox& List() { return list_; }
  bool IsOpen() const { return open_; }
  bool IsHovered() const { return hover_; }
  // The button frame the box paints now.
  int ButtonFrame() const;

  UI_BEGIN_MSG_MAP(UIComboBox)
    UI_MESSAGE_HANDLER(WM_CREATE, OnCreate)
    UI_MESSAGE_HANDLER(WM_DESTROY, OnDestroy)
    UI_MESSAGE_RANGE_HANDLER(WM_MOUSEFIRST, WM_XBUTTONDBLCLK, OnMouse)
    UI_MESSAGE_HANDLER(WM_MOUSELEAVE, OnMouseLeave)
    UI_MESSAGE_HANDLER(WM_ENABLE, OnEnable)
    UI_MESSAGE_HANDLER(WM_ERASEBKGND, OnEraseBackground)
    UI_MESSAGE_HANDLER(WM_PAINT, OnPaint)
    UI_MESSAGE_HANDLER(WM_PRINTCLIENT, OnPaint)
    UI_MESSAGE_HANDLER(WM_KEYDOWN, OnKeyDown)
    UI_MESSAGE_HANDLER(WM_GETDLGCODE, OnGetDlgCode)
    UI_MESSAGE_HANDLER(WM_KILLFOCUS, OnKillFocus)
    UI_MESSAGE_HANDLER(WM_CANCELMODE, OnKillFocus)
    UI_MESSAGE_RANGE_HANDLER(CB_ADDSTRING, CB_SETITEMDATA, OnComboMessage)
    UI_COMMAND_ID_HANDLER(UIComboLBox::kControlId, OnListCode)
  UI_END_MSG_MAP()

 private:
  LRESULT OnCreate(UINT, WPARAM, LPARAM, bool&);
  LRESULT OnDestroy(UINT, WPARAM, LPARAM, bool&);
  LRESULT OnMouse(UINT, WPARAM, LPARAM, bool&);
  LRESULT OnMouseLeave(UINT, WPARAM, LPARAM, bool&);
  LRESULT OnEnable(UINT, WPARAM, LPARAM, bool&);
  LRESULT OnEraseBackground(UINT, WPARAM, LPARAM, bool&) { return 1; }
  LRESULT OnPaint(UINT, WPARAM, LPARAM, bool&);
  LRESULT OnKeyDown(UINT, WPARAM, LPARAM, bool&);
  LRESULT OnGetDlgCode(UINT, WPARAM, LPARAM, bool&);
  LRESULT OnKillFocus(UINT, WPARAM, LPARAM, bool&);
  LRESULT OnComboMessage(UINT, WPARAM, LPARAM, bool&);
  LRESULT OnListCode(WORD code, WORD id, HWND, bool&);

  bool InitImageList(const std::wstring& imageFile);
  void Paint(HDC dc);
  void Repaint();
  void Notify(WORD code);
  void OpenList();

  int frames_[4] = {0, 1, 2, 3};  // normal, hovered or open, (pressed: never shown), disabled
  UIComboLBox list_;
  HWND tooltip_ = nullptr;
  std::wstring tooltipText_;
  bool hasTooltipText_ = false;
  bool hover_ = false;
  bool open_ = false;
  HFONT font_ = nullptr;
  COLORREF boxColor_ = 0x00FFFFFF, hoverColor_ = 0x008C8C8C, textColor_ = 0x00000000, textBack_ = 0x00FFFFFF,
           disabledText_ = 0x007D7D7D, disabledBack_ = 0x00C8C8C8;
  HIMAGELIST images_ = nullptr;
  int imageHeight_ = 0, frameWidth_ = 0;
  ui::GdiObject<HBRUSH> textBackBrush_, disabledBackBrush_;
};
