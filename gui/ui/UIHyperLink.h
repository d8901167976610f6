// A web link on a form: its label in an underlined font, a hand cursor over it, the
// target as its tooltip, and a click, or Enter or Space while it has the focus, opens the
// target with the shell (UIShell, which tests replace). A form makes it in place of a
// form-implemented control ("manualctrl" record) from its CreateUIControl hook.
//
// The link paints its text on nothing: the form beneath shows through (as for a
// transparent UIStatic), so its parent should not clip its children.
#pragma once

#include <string>

#include "GdiOwners.h"
#include "UIWindow.h"

class UIResManualCtrl;

class UIHyperLink : public UIWindow {
 public:
  static constexpr DWORD kStyle = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
  static constexpr COLORREF kLinkColor = RGB(0x1A, 0x5F, 0xB4);

  UIHyperLink() = default;
  ~UIHyperLink() override;

  void SetLabel(const std::wstring& label);
  void SetTarget(const std::wstring& target);
  void SetColor(COLORREF color);
  // The link draws with an underlined copy of this font, or of the default GUI font
  // when there is none (or it cannot be read).
  void SetFont(HFONT base);

  // The link's window at the record's rectangle, with its id, under the parent, drawn
  // with the record's font. None when the window cannot be made.
  HWND Create(HWND parent, const UIResManualCtrl& record);
  HWND Create(HWND parent, const RECT& rect, UINT id);

  // Opens the target; false (logged, with a beep) when the shell could not.
  bool Open();

  const std::wstring& Label() const { return label_; }
  const std::wstring& Target() const { return target_; }
  HFONT Font() const { return font_.Get(); }
  HWND Tooltip() const { return tooltip_; }
  bool Focused() const { return focused_; }
  void Paint(HDC dc);

  UI_BEGIN_MSG_MAP(UIHyperLink)
    UI_MESSAGE_RANGE_HANDLER(WM_MOUSEFIRST, WM_MOUSELAST, OnMouse)
    UI_MESSAGE_HANDLER(WM_CREATE, OnCreate)
    UI_MESSAGE_HANDLER(WM_DESTROY, OnDestroy)
    UI_MESSAGE_HANDLER(WM_PAINT, OnPaint)
    UI_MESSAGE_HANDLER(WM_ERASEBKGND, OnEraseBkgnd)
    UI_MESSAGE_HANDLER(WM_GETFONT, OnGetFont)
    UI_MESSAGE_HANDLER(WM_GETDLGCODE, OnGetDlgCode)
    UI_MESSAGE_HANDLER(WM_KEYDOWN, OnKey)
    UI_MESSAGE_HANDLER(WM_KEYUP, OnKey)
    UI_MESSAGE_HANDLER(WM_CHAR, OnChar)
    UI_MESSAGE_HANDLER(WM_SETFOCUS, OnFocus)
    UI_MESSAGE_HANDLER(WM_KILLFOCUS, OnFocus)
  UI_END_MSG_MAP()

  static UIWindowClass& WindowClass();

 private:
  LRESULT OnMouse(UINT msg, WPARAM wParam, LPARAM lParam, bool& handled);
  LRESULT OnCreate(UINT, WPARAM, LPARAM, bool&);
  LRESULT OnDestroy(UINT, WPARAM, LPARAM, bool& handled);
  LRESULT OnPaint(UINT, WPARAM, LPARAM, bool&);
  LRESULT OnEraseBkgnd(UINT, WPARAM, LPARAM, bool&) { return 1; }
  LRESULT OnGetFont(UINT, WPARAM, LPARAM, bool&) { return LRESULT(font_.Get()); }
  LRESULT OnGetDlgCode(UINT msg, WPARAM wParam, LPARAM lParam, bool&);
  LRESULT OnKey(UINT msg, WPARAM wParam, LPARAM lParam, bool& handled);
  LRESULT OnChar(UINT, WPARAM wParam, LPARAM, bool& handled);
  LRESULT OnFocus(UINT msg, WPARAM, LPARAM, bool& handled);
  void UpdateTip();

  std::wstring label_;
  std::wstring target_;
  COLORREF color_ = kLinkColor;
  ui::GdiObject<HFONT> font_;
  HWND tooltip_ = nullptr;
  bool tipAdded_ = false;
  bool focused_ = false;
  bool spaceDown_ = false;
  bool pressed_ = false;  // the button went down on the link
};
