// A strip of equal-width state pictures (normal, hover, pressed, ...) drawn through an
// image list; the scroll bar's arrows are two of them.
#pragma once

#include <windows.h>
#include <commctrl.h>

class UILayeredItem {
 public:
  UILayeredItem() = default;
  ~UILayeredItem();
  UILayeredItem(const UILayeredItem&) = delete;
  UILayeredItem& operator=(const UILayeredItem&) = delete;

  bool Init(const wchar_t* path, int states);
  // Draws the current state at (x, y); nothing for no state or one beyond the strip.
  void Draw(HDC dc) const;
  // Inside the frame, both edges included.
  bool HitTest(POINT point) const;

  int x = 0;
  int y = 0;
  int frameWidth = 0;
  int frameHeight = 0;
  int states = 0;
  int current = -1;

  HIMAGELIST ImageList() const { return list_; }

 private:
  HIMAGELIST list_ = nullptr;
};
