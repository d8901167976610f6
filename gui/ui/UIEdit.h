// The skinned text box: a superclass of the system EDIT (class "UIEdit") in the skin's
// colours, with a one-pixel frame in the skin's box colour, and a masked input mode
// that its owner switches on with kSetMask: a pattern such as "##:##:##" in which "#"
// is a place for one allowed character and every other character is fixed. Typing in
// masked mode overwrites, never inserts.
#pragma once

#include <string>
#include <vector>

#include "GdiOwners.h"
#include "UIWindow.h"

class UIEdit : public UIWindow {
 public:
  static constexpr DWORD kDefaultStyle = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | ES_AUTOHSCROLL;
  static constexpr COLORREF kNone = 0xFFFFFFFF;
  // wParam: a zero-terminated array of allowed character codes (32-bit), added to the
  // set; lParam: the mask (none or empty: masked input off).
  static constexpr UINT kSetMask = WM_APP;

  UIEdit(COLORREF text, COLORREF textBack, COLORREF disabledText, COLORREF disabledTextBack, COLORREF box);
  HWND Create(HWND parent, const RECT& rect, DWORD style = 0, DWORD exStyle = 0, UINT id = 0);

  const std::wstring& Mask() const { return mask_; }
  bool Allowed(wchar_t c) const;

  bool ProcessWindowMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result,
                            DWORD mapId = 0) override;

  static UIWindowClass& WindowClass();

 private:
  bool ReadOnly() const { return GetWindowLongW(hwnd_, GWL_STYLE) & ES_READONLY; }
  bool OnMaskedKey(UINT msg, WPARAM wParam, LRESULT& result);
  void OnMaskedChar(wchar_t typed);

  COLORREF text_, textBack_, disabledText_, disabledTextBack_, box_;
  ui::GdiObject<HBRUSH> backBrush_;
  ui::GdiObject<HBRUSH> disabledBrush_;
  ui::GdiObject<HPEN> framePen_;
  std::vector<uint32_t> allowed_;
  std::wstring mask_;
  bool control_ = false;
};
