// What every skin part of a window shares: the size limits its skin imposes on the window
// (minimum and maximum width and height, -1 for none), enforced on every size change, and
// the message block the three kinds answer alike.
//
// A skin part is embedded in the window object that uses it and works on that window's
// handle. Its ProcessWindowMessage takes part in the window's message map: it returns true
// when it consumed the message (result set) and false to let it go on. A part acts only
// for map id 0 and only once its skin is loaded:
//   WM_ERASEBKGND          result 1, consumed: the part paints every pixel itself
//   WM_SIZE                for a part whose region follows the size (OnSize): the region
//                          is rebuilt and the whole window invalidated; result 1, consumed
//   WM_PAINT               PaintContent between BeginPaint and EndPaint; result 0, consumed
//   WM_WINDOWPOSCHANGING   the size clamped into the limits; goes on
// A kind of part answers messages of its own first (ProcessOwnMessage).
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
  bool ProcessWindowMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result, DWORD mapId = 0);

  HWND Window() const { return hwnd_; }
  bool Loaded() const { return loaded_; }

  int minWidth = -1;
  int minHeight = -1;
  int maxWidth = -1;
  int maxHeight = -1;

 protected:
  // A message only this kind of part answers, asked before the shared block; true when
  // consumed (result set).
  virtual bool ProcessOwnMessage(UINT /*msg*/, WPARAM, LPARAM, LRESULT& /*result*/) { return false; }
  // WM_SIZE: a part whose region follows the window's size rebuilds it and answers true;
  // false lets the message go on.
  virtual bool OnSize() { return false; }
  // WM_PAINT between BeginPaint and EndPaint; paintRect is the area to be painted.
  virtual void PaintContent(HDC /*dc*/, const RECT& /*paintRect*/) {}

  HWND hwnd_ = nullptr;
  bool loaded_ = false;

 private:
  void OnWindowPosChanging(LPARAM lParam) const;
  void OnPaint(HWND hwnd);
};
