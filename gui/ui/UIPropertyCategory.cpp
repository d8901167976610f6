#include "UIPropertyCategory.h"

#include "GdiOwners.h"
#include "UIPropertyList.h"

UIPropertyCategory::UIPropertyCategory(HWND list, std::wstring name, bool expanded)
    : list_(list), name_(std::move(name)), expanded_(expanded) {}

void UIPropertyCategory::DrawName(const UIPropertyDrawContext& c) {
  HDC dc = c.dc;
  bool selected = c.state & ODS_SELECTED;
  ui::GdiObject<HBRUSH> back(CreateSolidBrush(selected ? c.selBack : c.grid));
  FillRect(dc, &c.rect, back.Get());
  // The open/closed box: a square with a minus, or a plus when closed.
  int size = 8, x = c.rect.left + 2, y = c.rect.top + (c.rect.bottom - c.rect.top - size) / 2;
  HGDIOBJ oldPen = SelectObject(dc, GetStockObject(BLACK_PEN));
  HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(WHITE_BRUSH));
  Rectangle(dc, x, y, x + size + 1, y + size + 1);
  MoveToEx(dc, x + 2, y + size / 2, nullptr);
  LineTo(dc, x + size - 1, y + size / 2);
  if (!expanded_) {
    MoveToEx(dc, x + size / 2, y + 2, nullptr);
    LineTo(dc, x + size / 2, y + size - 1);
  }
  SelectObject(dc, oldBrush);
  SelectObject(dc, oldPen);
  RECT text = c.rect;
  text.left = x + size + 4;
  HGDIOBJ oldFont = SelectObject(dc, c.boldFont);
  int oldMode = SetBkMode(dc, TRANSPARENT);
  COLORREF oldColor = SetTextColor(dc, selected ? c.selText : c.text);
  DrawTextW(dc, name_.c_str(), -1, &text, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS);
  SetTextColor(dc, oldColor);
  SetBkMode(dc, oldMode);
  SelectObject(dc, oldFont);
}

void UIPropertyCategory::DrawValue(const UIPropertyDrawContext& c) {
  ui::GdiObject<HBRUSH> back(CreateSolidBrush(c.grid));
  FillRect(c.dc, &c.rect, back.Get());
}

void UIPropertyCategory::OnAction(int code, LPARAM) {
  if (code != kClick && code != kDoubleClick && code != kEditKey) return;
  SendMessageW(list_, expanded_ ? PLM_COLLAPSE : PLM_EXPAND, 0, LPARAM(this));
}

void UIPropertyCategory::Expand(int row) {
  SendMessageW(list_, WM_SETREDRAW, FALSE, 0);
  int at = row + 1;
  for (auto& child : hidden_) {
    UIPropertyItem* item = child.release();
    int inserted = int(SendMessageW(list_, LB_INSERTSTRING, at, LPARAM(item->Name())));
    SendMessageW(list_, LB_SETITEMDATA, inserted, LPARAM(item));
    at = inserted + 1;
  }
  hidden_.clear();
  expanded_ = true;
  SendMessageW(list_, WM_SETREDRAW, TRUE, 0);
  InvalidateRect(list_, nullptr, TRUE);
}

void UIPropertyCategory::Collapse(int row) {
  SendMessageW(list_, WM_SETREDRAW, FALSE, 0);
  for (;;) {
    int next = row + 1;
    if (next >= int(SendMessageW(list_, LB_GETCOUNT, 0, 0))) break;
    auto* item = reinterpret_cast<UIPropertyItem*>(SendMessageW(list_, LB_GETITEMDATA, next, 0));
    if (item && item->Kind() == kCategory) break;
    SendMessageW(list_, LB_SETITEMDATA, next, 0);  // deleting the row keeps the item
    SendMessageW(list_, LB_DELETESTRING, next, 0);
    if (item) hidden_.emplace_back(item);
  }
  expanded_ = false;
  SendMessageW(list_, WM_SETREDRAW, TRUE, 0);
  InvalidateRect(list_, nullptr, TRUE);
}
