// The drop-down list of a skinned combo box: a topmost popup owned by the box that keeps
// the items and answers the list-box messages itself. While open it holds the mouse
// capture: the highlight follows the cursor, a press and release inside accepts, a
// release outside cancels, a press outside closes. It tells the box with WM_COMMAND
// (control id kListId): kHighlight, kCancelled, kAccepted, kClosed.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "GdiOwners.h"
#include "UIWindow.h"

class UIComboLBox : public UIWindow {
 public:
  static constexpr UINT kListId = 1001;
  enum Code : WORD { kHighlight = 1, kCancelled = 3, kClosed = 8, kAccepted = 9 };

  void SetColors(COLORREF text, COLORREF back, COLORREF selText, COLORREF selBack, COLORREF border, HFONT font);
  // Remakes the brushes and the pen and measures the text height.
  void UpdateColors();
  // Creates the hidden list for a box, as wide as the box.
  HWND Create(HWND box, int width);

  int AddItem(const std::wstring& text);
  void FitHeight();
  int ItemFromPoint(POINT p) const;
  int Count() const { return int(items_.size()); }
  int Current() const { return current_; }
  int Committed() const { return committed_; }
  int TextHeight() const { return textHeight_; }
  const RECT& ItemRect(int i) const { return items_[size_t(i)].itemRect; }
  void Paint(HDC dc);

  // Keyboard of the box while the list is open: move the highlight, accept, cancel.
  void MoveHighlight(int step);
  void Accept();
  void Cancel();

  bool ProcessWindowMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result,
                            DWORD mapId = 0) override;

  static UIWindowClass& WindowClass();

 private:
  struct Item {
    std::wstring text;
    LPARAM data = 0;
    RECT itemRect;
    RECT textRect;
  };
  bool Valid(WPARAM index) const { return index < items_.size(); }
  void Tell(WORD code);
  void Highlight(int index);
  bool OnMouse(UINT msg, LPARAM lParam);

  COLORREF text_ = 0, back_ = 0x00FFFFFF, selText_ = 0x00FFFFFF, selBack_ = 0, border_ = 0;
  HWND owner_ = nullptr;
  ui::GdiObject<HBRUSH> backBrush_, selBrush_;
  ui::GdiObject<HPEN> borderPen_;
  HFONT font_ = HFONT(GetStockObject(DEFAULT_GUI_FONT));
  int textHeight_ = 15;
  int current_ = -1;
  int committed_ = -1;
  std::vector<Item> items_;
  bool pressedInside_ = false;
};
