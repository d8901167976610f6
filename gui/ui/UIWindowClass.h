// A window class of the framework, registered once on first use: either a class of our
// own (by default with a generated name) or a superclass of a system control class,
// which keeps the system class's procedure for everything our windows leave unhandled.
// Every class's procedure is UIWindow::WindowProc.
//
// A name is registered once per process: controls of several kinds that share a class
// name (the video list and the template list are both "VideoListCtrl") take the one
// object of that name from Shared(), and a second object of a name already registered
// by us takes over that registration instead of failing.
#pragma once

#include <windows.h>

#include <string>

class UIWindowClass {
 public:
  static constexpr UINT kDefaultStyle = CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS;

  // A class of our own; an empty name gets one generated from this object's address.
  explicit UIWindowClass(std::wstring name = std::wstring(), UINT style = kDefaultStyle, LPCWSTR cursor = IDC_ARROW,
                         HBRUSH background = HBRUSH(COLOR_WINDOW + 1));
  // A superclass of a system class (e.g. L"BUTTON") under a name of ours.
  static UIWindowClass Superclass(const wchar_t* systemClass, std::wstring name);
  // The one class object of a name, made with these traits on first use. Later callers
  // get the same object whatever traits they pass (a difference is logged).
  static UIWindowClass& Shared(const std::wstring& name, UINT style = kDefaultStyle, LPCWSTR cursor = IDC_ARROW,
                               HBRUSH background = HBRUSH(COLOR_WINDOW + 1));

  // Registers the class the first time; its atom, or 0 (logged) when that fails. A name
  // that a class of ours already holds gives that class's atom.
  ATOM Register();
  const std::wstring& Name() const { return name_; }
  // The procedure unhandled messages go to: the system class's, or DefWindowProcW.
  WNDPROC BaseProc() const { return baseProc_; }

  // The base procedure of the class of any window of ours (DefWindowProcW for others).
  static WNDPROC BaseProcOf(HWND window);

 private:
  bool SameTraits(UINT style, LPCWSTR cursor, HBRUSH background) const;
  ATOM AdoptRegistered(HINSTANCE module);

  std::wstring name_;
  std::wstring systemClass_;  // empty for a class of our own
  UINT style_;
  LPCWSTR cursor_;
  HBRUSH background_;
  ATOM atom_ = 0;
  WNDPROC baseProc_ = DefWindowProcW;
};
