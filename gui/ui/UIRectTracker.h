// A rectangle on a window with a frame, hatching and eight grips: tells which part lies
// under the mouse, sets the matching cursor and lets the user drag a grip or the whole
// rectangle while an inverted frame follows the mouse. The menu screen derives from it.
#pragma once

#include <windows.h>

class UIRectTracker {
 public:
  enum Style : UINT {
    kSolidLine = 0x01,
    kDottedLine = 0x02,
    kHatchedBorder = 0x04,
    kGripsInside = 0x08,
    kGripsOutside = 0x10,
    kHatchInside = 0x20,
  };
  // Part codes: 0-3 corners (top-left, top-right, bottom-right, bottom-left), 4-7 edges
  // (top, right, bottom, left), 8 the inside, -1 nothing.
  static constexpr int kPartMove = 8;
  static constexpr int kPartNone = -1;

  UIRectTracker() { Setup(); }
  UIRectTracker(const UIRectTracker&) = delete;
  UIRectTracker& operator=(const UIRectTracker&) = delete;

  virtual void DrawDragFrame(const RECT& rect, HWND clipWindow, HDC dc, HWND window);
  virtual void AdjustRect(int code, RECT* rect);
  // Told of every intermediate rectangle of a drag.
  virtual void RectMoved(const RECT&) {}
  virtual UINT GetGripMask();
  virtual ~UIRectTracker() = default;
  virtual int GetGripSize(const RECT* rect = nullptr);

  bool Setup();
  void Paint(HDC dc);
  int PartAt(int x, int y);
  bool SetCursor(HWND window, UINT hitTest);
  bool Track(HWND window, int x, int y, bool allowInvert, HWND clipWindow = nullptr);
  void GetGripRect(int code, RECT* out);
  void GetOuterRect(RECT* out);
  int GripAt(int x, int y);
  int MirrorGrip(int code) const;
  void GetMovingEdges(int code, LONG** x, LONG** y, int* startX, int* startY);
  bool DragGrip(int code, HWND window, int x, int y, HWND clipWindow);
  // brush / lastBrush none: a checkerboard pattern brush.
  static void XorFrame(HDC dc, const RECT& frame, int thickX, int thickY, const RECT& last, int lastThickX,
                       int lastThickY, HBRUSH brush, HBRUSH lastBrush);

  UINT style = 0;
  RECT rect = {};
  int minWidth = 0;
  int minHeight = 0;
  int gripSize = 0;
  int allowInvert = 0;
  RECT lastFrame = {};
  int lastThickX = 0;
  int lastThickY = 0;
  int erase = 0;
  int finalErase = 0;

 private:
  RECT Normalised() const;
};
