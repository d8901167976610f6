// The frame picker's picture (control 1071 of form 119): one frame of a clip, stretched
// with halftone into the rectangle its display aspect gives it, on black. The window
// class "ThumbPanel" is one object for the whole program: the chapter list and the
// button options both embed the frame picker.
#pragma once

#include <windows.h>

#include <memory>

#include "UIWindow.h"

class CDibBitmap;

class CThumbPanel : public UIWindow {
 public:
  static constexpr DWORD kStyle = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;

  CThumbPanel();
  ~CThumbPanel() override;

  static UIWindowClass& WindowClass();
  // The panel at rect in the parent's client area with id as its control id; none when
  // it cannot be made.
  HWND CreatePanel(HWND parent, const RECT& rect, UINT id);

  // Takes the picture (none: black) and repaints at once.
  void SetPicture(std::unique_ptr<CDibBitmap> picture);
  const CDibBitmap* Picture() const { return picture_.get(); }
  // Where in the client area the picture goes.
  void SetPictureRect(const RECT& rect) { pictureRect_ = rect; }
  const RECT& PictureRect() const { return pictureRect_; }
  // Paints the panel as WM_PAINT does, into any device context of the client's size.
  void PaintTo(HDC dc);

  UI_BEGIN_MSG_MAP(CThumbPanel)
    UI_MESSAGE_HANDLER(WM_ERASEBKGND, OnEraseBackground)
    UI_MESSAGE_HANDLER(WM_PAINT, OnPaint)
    UI_MESSAGE_HANDLER(WM_PRINTCLIENT, OnPrintClient)
  UI_END_MSG_MAP()

 private:
  LRESULT OnEraseBackground(UINT, WPARAM, LPARAM, bool&) { return 1; }
  LRESULT OnPaint(UINT, WPARAM, LPARAM, bool&);
  LRESULT OnPrintClient(UINT, WPARAM wParam, LPARAM, bool&);

  std::unique_ptr<CDibBitmap> picture_;
  RECT pictureRect_ = {0, 0, 0, 0};
};
