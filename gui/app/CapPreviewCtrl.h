// The caption sample of the button options (control 1054 of form 113): its window text
// in the caption's font and text colour, centred on one line over the caption's
// background colour. A caption without background (CMenuTextItem::kNoColor) shows the
// page through it on the disc; the sample shows a checkerboard there instead.
#pragma once

#include <windows.h>

#include "GdiOwners.h"
#include "UIWindow.h"

class CCapPreviewCtrl : public UIWindow {
 public:
  static constexpr DWORD kStyle = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS;
  static constexpr COLORREF kNoColor = 0xFFFFFFFF;

  CCapPreviewCtrl();
  ~CCapPreviewCtrl() override;

  static UIWindowClass& WindowClass();
  HWND CreateControl(HWND parent, const RECT& rect, UINT id);

  void SetColors(COLORREF background, COLORREF text);
  // False, with the font kept, when the font cannot be created.
  bool SetCaptionFont(const LOGFONTW& font);
  COLORREF Background() const { return background_; }
  COLORREF TextColor() const { return text_; }
  HFONT Font() const { return font_.Get(); }
  void PaintTo(HDC dc);

  UI_BEGIN_MSG_MAP(CCapPreviewCtrl)
    UI_MESSAGE_HANDLER(WM_ERASEBKGND, OnEraseBackground)
    UI_MESSAGE_HANDLER(WM_PAINT, OnPaint)
    UI_MESSAGE_HANDLER(WM_PRINTCLIENT, OnPrintClient)
    UI_MESSAGE_HANDLER(WM_SETTEXT, OnSetText)
    UI_MESSAGE_HANDLER(WM_NCHITTEST, OnHitTest)
  UI_END_MSG_MAP()

 private:
  LRESULT OnEraseBackground(UINT, WPARAM, LPARAM, bool&) { return 1; }
  LRESULT OnPaint(UINT, WPARAM, LPARAM, bool&);
  LRESULT OnPrintClient(UINT, WPARAM wParam, LPARAM, bool&);
  LRESULT OnSetText(UINT, WPARAM, LPARAM, bool&);
  LRESULT OnHitTest(UINT, WPARAM, LPARAM, bool&) { return HTTRANSPARENT; }
  void Repaint();

  COLORREF background_ = 0;
  COLORREF text_ = 0xFFFFFF;
  ui::GdiObject<HFONT> font_;
};
