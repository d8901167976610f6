// The window base of every framework and application window: a window is an object of
// a class derived from UIWindow; the object is kept with its window (a window property),
// every message goes to the object's message map (ProcessWindowMessage, written with
// the macros of UIMessageMap.h), and what the map leaves unhandled goes to the window
// class's base procedure (DefWindowProcW, or the system control's procedure for a
// superclass).
//
// Lifetime: the object must outlive its window. When the window goes first, the object
// is told by OnFinalMessage after WM_NCDESTROY; when the object goes first (a fault of
// its owner), its destructor detaches and destroys the window, so no message ever
// reaches a dead object.
#pragma once

#include <windows.h>

#include "UIMessageMap.h"
#include "UIWindowClass.h"

// Notifications a parent reflects back to the control that sent them arrive under
// their own code plus this offset.
constexpr UINT kReflectBase = 0x2000;
constexpr UINT Reflected(UINT msg) { return kReflectBase + msg; }

class UIWindow {
 public:
  UIWindow() = default;
  UIWindow(const UIWindow&) = delete;
  UIWindow& operator=(const UIWindow&) = delete;

  // The message map: true when the message was handled (result set).
  virtual bool ProcessWindowMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result,
                                    DWORD mapId = 0);
  virtual ~UIWindow();
  // The one procedure that every class of the framework is registered with.
  virtual WNDPROC GetWindowProc() { return WindowProc; }
  // Called after the window's last message; the window is gone.
  virtual void OnFinalMessage(HWND) {}

  // Creates the window of a class (registered here on first use). id is the control id
  // of a child window, or the menu of a top-level one. None when creation fails.
  HWND Create(UIWindowClass& cls, HWND parent, const RECT& rect, const wchar_t* text, DWORD style,
              DWORD exStyle = 0, UINT_PTR id = 0, void* param = nullptr);
  bool Destroy();

  HWND Handle() const { return hwnd_; }
  // The base procedure's answer to a message (what an unhandled message gets).
  LRESULT CallDefault(UINT msg, WPARAM wParam, LPARAM lParam);

  // The object of a window of ours; none for other windows and after WM_NCDESTROY.
  static UIWindow* FromHandle(HWND window);
  static LRESULT CALLBACK WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

 protected:
  HWND hwnd_ = nullptr;

 private:
  void Attach(HWND window);
  void Detach();

  WNDPROC baseProc_ = DefWindowProcW;
};
