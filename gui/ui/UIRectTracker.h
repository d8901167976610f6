// A rectangle on a window with a frame, hatching and eight grips: it tells which part
// lies under a point, sets the matching cursor, and lets the user drag a grip or the
// whole rectangle while an inverted frame follows the mouse (Track). The menu screen
// derives from it to select and move menu buttons.
//
// Part codes: 0 top-left, 1 top-right, 2 bottom-right, 3 bottom-left grip, 4 top,
// 5 right, 6 bottom, 7 left, 8 inside (move), -1 nothing.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>

class UIRectTracker {
 public:
  enum StyleBits : uint32_t {
    kSolidLine = 0x01,
    kDottedLine = 0x02,
    kHatchedBorder = 0x04,
    kGripsInside = 0x08,
    kGripsOutside = 0x10,
    kHatchInside = 0x20,
  };
  enum Part { kNothing = -1, kMove = 8 };
  // The drag loop's source of messages: GetMessageW's contract (0 for WM_QUIT, -1 failure).
  using MessageSource = std::function<BOOL(MSG&)>;

  UIRectTracker();
  virtual void DrawDragFrame(const RECT& rect, HWND clipWindow, HDC dc, HWND window);
  // Keeps the rectangle at its minimum size while a grip is dragged.
  virtual void AdjustRect(int code, RECT& rect);
  // After each change during a drag.
  virtual void RectMoved(const RECT&) {}
  virtual UINT GetGripMask() const;
  virtual ~UIRectTracker() = default;
  virtual int GetGripSize(const RECT* rect = nullptr) const;

  bool Setup();
  void Paint(HDC dc) const;
  int PartAt(int x, int y) const;
  bool SetCursor(HWND window, UINT hitTest) const;
  // True when the user changed the rectangle.
  bool Track(HWND window, int x, int y, bool allowInvert, HWND clipWindow = nullptr);
  void GetGripRect(int code, RECT& grip) const;
  void GetOuterRect(RECT& outer) const;
  int GripAt(int x, int y) const;
  int MirrorGrip(int code) const;

  void SetMessageSource(MessageSource source) { source_ = std::move(source); }

  uint32_t style = 0;
  RECT rect = {0, 0, 0, 0};
  int minWidth = 0;
  int minHeight = 0;
  int gripSize = 0;

 protected:
  // The coordinates of rect that a drag of the part moves (none: nullptr) and their
  // starting values (for a fixed axis, the centre).
  void GetMovingEdges(int code, LONG*& x, LONG*& y, int& startX, int& startY);
  bool DragGrip(int code, HWND window, int x, int y, HWND clipWindow);
  static void XorFrame(HDC dc, const RECT& frame, int thickX, int thickY, const RECT& last, int lastThickX,
                       int lastThickY, HBRUSH brush, HBRUSH lastBrush);

  bool allowInvert_ = false;
  RECT lastFrame_ = {0, 0, 0, 0};
  int lastThickX_ = 0;
  int lastThickY_ = 0;
  bool erase_ = false;
  bool finalErase_ = false;

 private:
  RECT Normalised() const;
  MessageSource source_;
};
