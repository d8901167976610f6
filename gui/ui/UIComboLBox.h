// The drop-down list of the skinned combo box: a top-level window that opens under the
// box, keeps the items and answers the list-box messages itself. It tells its owner (the
// box) what the user does with WM_COMMAND from control id 1001.
#pragma once

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "GdiOwners.h"
#include "UIWindow.h"

class UIComboLBox : public UIWindow {
 public:
  static constexpr UINT kControlId = 1001;
  // Codes to the owner.
  enum Code : WORD { kHighlightMoved = 1, kCancelled = 3, kClosed = 8, kAccepted = 9 };

  ~UIComboLBox() override;
  static UIWindowClass& Class();

  // Creates the hidden list for a box: owned by it (so it stays above the box's form and
  // reaches beyond it), notifying the box, which also destroys it.
  bool CreateFor(HWND box, int width);
  void SetColors(COLORREF text, COLORREF background, COLORREF selText, COLORREF selBackground, COLORREF border);
  void SetFont(HFONT font) { font_ = font; }
  void UpdateColors();

  // Shows the list at a screen point and gives it the mouse capture.
  void Open(POINT screen);
  // Keyboard choosing while the list is open: a step of the highlight, accepting it, or
  // cancelling (back to the committed selection); each closes or notifies like the mouse.
  void MoveHighlight(int step);
  void Accept();
  void Cancel();

  HWND Owner() const { return owner_; }
  int TextHeight() const { return textHeight_; }
  int Current() const { return current_; }
  int Committed() const { return committed_; }

  UI_BEGIN_MSG_MAP(UIComboLBox)
    UI_MESSAGE_HANDLER(WM_CREATE, OnCreate)
    UI_MESSAGE_HANDLER(WM_DESTROY, OnNothing)
    UI_MESSAGE_HANDLER(WM_ERASEBKGND, OnNothing)
    UI_MESSAGE_HANDLER(WM_PAINT, OnPaint)
    UI_MESSAGE_HANDLER(WM_PRINTCLIENT, OnPaint)
    UI_MESSAGE_HANDLER(WM_NCCALCSIZE, OnNcCalcSize)
    UI_MESSAGE_HANDLER(WM_NCPAINT, OnNcPaint)
    UI_MESSAGE_HANDLER(WM_MOUSEMOVE, OnMouseMove)
    UI_MESSAGE_HANDLER(WM_LBUTTONDOWN, OnLButtonDown)
    UI_MESSAGE_HANDLER(WM_LBUTTONUP, OnLButtonUp)
    UI_MESSAGE_HANDLER(WM_CAPTURECHANGED, OnCaptureChanged)
    UI_MESSAGE_HANDLER(WM_MOUSEACTIVATE, OnMouseActivate)
    UI_MESSAGE_RANGE_HANDLER(LB_ADDSTRING, LB_SETITEMDATA, OnListMessage)
  UI_END_MSG_MAP()

 private:
  struct Item {
    std::wstring text;
    LPARAM data = 0;
    RECT itemRect{}, textRect{};
  };

  LRESULT OnCreate(UINT, WPARAM, LPARAM, bool&);
  LRESULT OnNothing(UINT, WPARAM, LPARAM, bool&) { return 1; }
  LRESULT OnPaint(UINT, WPARAM, LPARAM, bool&);
  LRESULT OnNcCalcSize(UINT, WPARAM, LPARAM, bool&);
  LRESULT OnNcPaint(UINT, WPARAM, LPARAM, bool&);
  LRESULT OnMouseMove(UINT, WPARAM, LPARAM, bool&);
  LRESULT OnLButtonDown(UINT, WPARAM, LPARAM, bool&);
  LRESULT OnLButtonUp(UINT, WPARAM, LPARAM, bool&);
  LRESULT OnCaptureChanged(UINT, WPARAM, LPARAM, bool&);
  LRESULT OnMouseActivate(UINT, WPARAM, LPARAM, bool&) { return MA_NOACTIVATE; }
  LRESULT OnListMessage(UINT, WPARAM, LPARAM, bool&);

  void Paint(HDC dc);
  int AddItem(const wchar_t* text);
  void FitHeight();
  int ItemFromPoint(POINT pt) const;
  bool Valid(WPARAM index) const { return index < items_.size(); }
  void Highlight(int index);
  void ToOwner(WORD code);
  bool InsideWindow(POINT client) const;
  void OnCaptureChangedNow();

  COLORREF text_ = 0x00000000, background_ = 0x00FFFFFF, selText_ = 0x00FFFFFF, selBackground_ = 0x00000000,
           border_ = 0x00000000;
  HWND owner_ = nullptr;
  ui::GdiObject<HBRUSH> backgroundBrush_, selectionBrush_;
  ui::GdiObject<HPEN> borderPen_;
  HFONT font_ = HFONT(GetStockObject(DEFAULT_GUI_FONT));
  int textHeight_ = 15;
  int current_ = -1, committed_ = -1;
  std::vector<std::unique_ptr<Item>> items_;
  bool pressedInside_ = false;
};
