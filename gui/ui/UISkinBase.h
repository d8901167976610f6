// What every skin part of a window shares: the size limits its skin imposes on the window
// (minimum and maximum width and height, -1 for none), enforced on every size change.
//
// A skin part is embedded in the window object that uses it and works on that window's
// handle. Its ProcessWindowMessage takes part in the window's message map: it returns true
// when it consumed the message (result set) and false to let it go on.
#pragma once

#include <windows.h>

// The region query: lParam points at an HRGN variable; a liner skin stores its current
// window-shape region there (it keeps owning it) and answers 1.
constexpr UINT WM_UISKIN_GETREGION = WM_USER + 104;

class UISkinBase {
 public:
  virtual ~UISkinBase() = default;

  // Clamps cx and cy of a size change into the limits; a minimum above the maximum wins.
  void LimitWindowPos(WINDOWPOS& pos) const;
  // Clamps the window's current size into the limits, resizing it when that changes it.
  void ApplySizeLimits() const;

  HWND Window() const { return hwnd_; }

  int minWidth = -1;
  int minHeight = -1;
  int maxWidth = -1;
  int maxHeight = -1;

 protected:
  // The part's answer to WM_WINDOWPOSCHANGING (never consumed).
  void OnWindowPosChanging(LPARAM lParam) const;

  HWND hwnd_ = nullptr;
};
