// The skinned drop-down list box (class "UIComboBox"): a framed field that shows the
// selected item's text, with a button image at its right end, and a drop-down list
// (UIComboLBox) that opens under it on a click. It answers the CB_ messages the forms
// use and tells its parent with WM_COMMAND and the standard codes: CBN_DROPDOWN,
// CBN_SELCHANGE (highlight moved), CBN_SELENDOK (chosen), CBN_SELENDCANCEL, and
// CBN_CLOSEUP last whenever the list closes.
//
// Keyboard, when the box has the focus: with the list closed, Up and Down choose the
// previous or next item (CBN_SELCHANGE) and F4 or Alt+Down open the list; with the list
// open, Up and Down move the highlight, Enter chooses and Escape cancels. The list also
// closes, cancelled, when the box loses the focus.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <string>

#include "GdiOwners.h"
#include "UIComboLBox.h"
#include "UIWindow.h"

class UIComboBox : public UIWindow {
 public:
  static constexpr DWORD kDefaultStyle = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;

  ~UIComboBox() override;
  // Before the window exists; false (logged) when the button image cannot be loaded.
  bool SetSkin(const std::wstring& path, COLORREF text, COLORREF textBack, COLORREF disabledText,
               COLORREF disabledTextBack, COLORREF selText, COLORREF selBack, COLORREF box, COLORREF hover, HFONT font,
               const std::wstring& tooltip);
  bool SetTooltipText(const wchar_t* text);
  HWND Create(HWND parent, const RECT& rect, DWORD style = 0, DWORD exStyle = 0, UINT id = 0);

  bool IsOpen() const { return open_; }
  bool Hovering() const { return hover_; }
  UIComboLBox& List() { return list_; }
  HWND Tooltip() const { return tooltip_; }
  int CurrentFrame() const;
  void Paint(HDC dc);

  bool ProcessWindowMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result,
                            DWORD mapId = 0) override;

  static UIWindowClass& WindowClass();

 private:
  void Repaint();
  void Notify(WORD code);
  void Open();
  void OnListCode(WORD code);
  bool OnKey(WPARAM key, bool alt);

  int frames_[4] = {0, 1, 2, 3};  // normal, hovered or open, (pressed: never shown), disabled
  UIComboLBox list_;
  HWND tooltip_ = nullptr;
  std::wstring tooltipText_;
  bool hover_ = false;
  bool open_ = false;
  HFONT font_ = nullptr;
  COLORREF box_ = 0x00FFFFFF, hoverColor_ = 0x008C8C8C, text_ = 0, textBack_ = 0x00FFFFFF;
  COLORREF disabledText_ = 0x007D7D7D, disabledTextBack_ = 0x00C8C8C8;
  HIMAGELIST images_ = nullptr;
  int imageHeight_ = 0;
  int frameWidth_ = 0;
  ui::GdiObject<HBRUSH> backBrush_, disabledBrush_;
};
