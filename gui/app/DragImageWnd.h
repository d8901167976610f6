// The translucent picture that follows the pointer while a clip is dragged in the video
// list: a layered popup owned by the list, showing the dragged item with the skin's
// "drop allowed" (3000) or "drop refused" (3001) sign blended over its middle. It is
// transparent to hit testing, so the window under the pointer is the one beneath it.
#pragma once

#include <windows.h>

#include "GdiOwners.h"
#include "UIWindow.h"

class CDibBitmap;

class CDragImageWnd : public UIWindow {
 public:
  static constexpr BYTE kAlpha = 204;  // 80 % opaque

  ~CDragImageWnd() override;

  // Shows the window at rect (screen coordinates) owned by owner; takes the dragged
  // bitmap (of rect's size) and deletes it once the two composed pictures are made.
  // Missing signs leave the picture plain. False when the window cannot be made.
  bool Show(HWND owner, const RECT& rect, HBITMAP dragged, const CDibBitmap* allowed, const CDibBitmap* refused);
  void MoveTo(const RECT& rect);
  void SetDropAllowed(bool allowed);
  bool IsDropAllowed() const { return dropAllowed_; }
  void Close();

  UI_BEGIN_MSG_MAP(CDragImageWnd)
    UI_MESSAGE_HANDLER(WM_NCHITTEST, OnHitTest)
    UI_MESSAGE_HANDLER(WM_ERASEBKGND, OnEraseBackground)
    UI_MESSAGE_HANDLER(WM_PAINT, OnPaint)
    UI_MESSAGE_HANDLER(WM_DESTROY, OnDestroy)
  UI_END_MSG_MAP()

 private:
  LRESULT OnHitTest(UINT, WPARAM, LPARAM, bool&) { return HTTRANSPARENT; }
  LRESULT OnEraseBackground(UINT, WPARAM, LPARAM, bool&) { return 1; }
  LRESULT OnPaint(UINT, WPARAM, LPARAM, bool&);
  LRESULT OnDestroy(UINT, WPARAM, LPARAM, bool&);

  ui::GdiObject<HBITMAP> allowedPicture_;
  ui::GdiObject<HBITMAP> refusedPicture_;
  int width_ = 0;
  int height_ = 0;
  bool dropAllowed_ = false;
};
