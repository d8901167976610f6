/*
 * Shows one colour as a filled swatch and lets a click replace it through the system colour
 * dialog. A new colour reaches color_ by two ways: a kSetColor message, which only repaints, and
 * the dialog, which repaints and then sends WM_NOTIFY to the parent. Painting depends on color_
 * and box_, and kNone in either one takes its own path.
 */
#include "UIColorPicker.h"

#include <commdlg.h>

#include "GdiOwners.h"

namespace {

// The custom colours of the colour dialog, shared by every picker for the program's life.
COLORREF* CustomColors() {
  static COLORREF colors[16] = {0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF,
                                0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF};
  return colors;
}

// No colour (kNone, e.g. a caption without background): white crossed by a red line.
void PaintNoColor(HDC dc, const RECT& area) {
  FillRect(dc, &area, HBRUSH(GetStockObject(WHITE_BRUSH)));
  ui::GdiObject<HPEN> pen(CreatePen(PS_SOLID, 2, RGB(220, 0, 0)));
  HGDIOBJ old = SelectObject(dc, pen.Get());
  MoveToEx(dc, area.left, area.bottom - 1, nullptr);
  LineTo(dc, area.right - 1, area.top);
  // The pen has to leave the DC before its owner goes out of scope, since GDI does not delete a
  // pen that is still selected.
  SelectObject(dc, old);
}

}  // namespace

UIWindowClass& UIColorPicker::WindowClass() {
  static UIWindowClass cls(L"UIColorPicker", UIWindowClass::kDefaultStyle, IDC_HAND);
  return cls;
}

HWND UIColorPicker::Create(HWND parent, const RECT& rect, DWORD style, DWORD exStyle, UINT id) {
  return UIWindow::Create(WindowClass(), parent, rect, nullptr, style ? style : kDefaultStyle, exStyle, id);
}

LRESULT UIColorPicker::OnSetColor(UINT, WPARAM, LPARAM lParam, bool&) {
  COLORREF color = COLORREF(lParam);
  if (color != color_) {
    color_ = color;
    InvalidateRect(hwnd_, nullptr, FALSE);
  }
  return 0;
}

LRESULT UIColorPicker::OnCreate(UINT, WPARAM, LPARAM lParam, bool&) {
  // For a child window hMenu carries the control id, kept here for the WM_NOTIFY sent after a
  // pick.
  id_ = UINT(reinterpret_cast<UINT_PTR>(reinterpret_cast<const CREATESTRUCTW*>(lParam)->hMenu));
  return 0;
}

void UIColorPicker::Paint(HDC dc, const RECT& paintRect) {
  RECT c;
  GetClientRect(hwnd_, &c);
  if (color_ == kNone) PaintNoColor(dc, c);
  ui::GdiObject<HBRUSH> brush(color_ == kNone ? nullptr : CreateSolidBrush(color_));
  if (box_ == kNone) {
    if (brush) FillRect(dc, &paintRect, brush.Get());
    return;
  }
  ui::GdiObject<HPEN> pen(CreatePen(PS_SOLID, 1, box_));
  HGDIOBJ oldPen = SelectObject(dc, pen.Get());
  // Rectangle also fills its inside, so without a colour the null brush leaves the crossed-out
  // swatch visible within the frame.
  HGDIOBJ oldBrush = SelectObject(dc, brush ? HGDIOBJ(brush.Get()) : GetStockObject(NULL_BRUSH));
  Rectangle(dc, c.left, c.top, c.right, c.bottom);
  SelectObject(dc, oldBrush);
  SelectObject(dc, oldPen);
}

LRESULT UIColorPicker::OnPaint(UINT, WPARAM, LPARAM, bool&) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd_, &ps);
  Paint(dc, ps.rcPaint);
  EndPaint(hwnd_, &ps);
  return 0;
}

LRESULT UIColorPicker::OnLButtonDown(UINT, WPARAM, LPARAM, bool&) {
  CHOOSECOLORW cc = {sizeof(cc)};
  cc.hwndOwner = hwnd_;
  cc.lpCustColors = CustomColors();
  if (!ChooseColorW(&cc)) return 0;  // cancelled: nothing changes
  // Stored before the parent is told, so a kGetColor sent from its WM_NOTIFY handler already
  // returns the picked colour.
  color_ = cc.rgbResult;
  InvalidateRect(hwnd_, nullptr, FALSE);
  NMHDR hdr = {hwnd_, id_, kColorChanged};
  SendMessageW(GetParent(hwnd_), WM_NOTIFY, WPARAM(id_), LPARAM(&hdr));
  return 0;
}
