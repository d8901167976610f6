// The skinned push button: a superclass of the system BUTTON (class "UIButton") that
// keeps the standard focus handling but owns the mouse and the keyboard click, draws
// itself from a strip of state images, may be shaped by the bitmap's mask colour and
// shows a tooltip. Radio and check buttons draw their caption beside the image.
//
// The parent hears WM_COMMAND with BN_CLICKED when a click completes (released over the
// button, or Space released / Enter pressed while it has the focus), and BN_DOUBLECLICKED
// on a double click. Sticky and check buttons toggle their checked state on each click
// (BM_GETCHECK / BM_SETCHECK); a click checks a radio button, which stays checked when
// clicked again, and unchecks the other radio buttons of its group (the siblings from
// the one with WS_GROUP at or before it up to the next one with WS_GROUP).
#pragma once

#include <string>

#include "UISkinButton.h"
#include "UIWindow.h"

class UIButton : public UIWindow, public UISkinButton {
 public:
  explicit UIButton(uint32_t flags) : UISkinButton(flags) {}
  ~UIButton() override;

  // Before the window exists. mask 0xFFFFFFFF: no mask colour (a rectangular button).
  bool SetSkin(const std::wstring& path, COLORREF mask, COLORREF textColor, COLORREF disabledTextColor, HFONT font,
               const std::wstring& tooltip);
  bool SetTooltip(const wchar_t* text);
  HWND Create(HWND parent, const RECT& rect, const wchar_t* text, DWORD style, DWORD exStyle = 0, UINT id = 0);

  bool Checked() const { return checked_; }
  bool Pressed() const { return pressed_; }
  bool Hovering() const { return hover_; }
  bool Focused() const { return focus_; }
  int FrameWidth() const { return frameWidth_; }
  int FrameHeight() const { return frameHeight_; }
  bool Shaped() const { return shaped_; }
  HWND Tooltip() const { return tooltip_; }
  // The image drawn in the current state (-1: none).
  int CurrentImage() const;
  void Paint(HDC dc);

  bool ProcessWindowMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result,
                            DWORD mapId = 0) override;

  static UIWindowClass& WindowClass();

 protected:
  bool ResizeToImage() override;

 private:
  bool IsGroup() const { return flags_ & kGroup; }
  void Redraw();
  void Click();
  void UncheckGroupSiblings();
  void Notify(WORD code);
  bool OnMouse(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result);
  bool OnGroupMouse(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result);
  bool OnKey(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result);
  void OnCreate();

  HWND tooltip_ = nullptr;
  std::wstring tooltipText_;
  bool hover_ = false;
  bool focus_ = false;
  bool pressed_ = false;
  bool keyPressed_ = false;  // pressed by the space key, not the mouse
  bool checked_ = false;
  HFONT font_ = nullptr;
  int frameWidth_ = 0;
  int frameHeight_ = 0;
  bool shaped_ = false;
  COLORREF textColor_ = 0x00FFFFFF;
  COLORREF disabledTextColor_ = 0x00888888;
  HRGN region_ = nullptr;  // handed to the window when it is created
};
