/*
 * Draws a category row and moves the rows below it in and out of the list box. OnAction only sends
 * PLM_EXPAND or PLM_COLLAPSE; the list looks up the row and calls Expand or Collapse. An item
 * belongs either to its row, as item data, or to hidden_, and both moves hand it over so that it
 * is freed once.
 */
#include "UIPropertyCategory.h"

void UIPropertyCategory::DrawName(const UIPropertyDrawContext& ctx) {
  const bool selected = (ctx.state & ODS_SELECTED) != 0;
  HBRUSH fill = CreateSolidBrush(selected ? ctx.selBackground : ctx.grid);
  FillRect(ctx.dc, &ctx.rect, fill);
  DeleteObject(fill);
  HGDIOBJ old = SelectObject(ctx.dc, ctx.boldFont);
  const int mode = SetBkMode(ctx.dc, TRANSPARENT);
  const COLORREF color = SetTextColor(ctx.dc, selected ? ctx.selText : ctx.text);
  RECT r = ctx.rect;
  r.left += 2;
  std::wstring text = (expanded_ ? L"- " : L"+ ") + name_;
  DrawTextW(ctx.dc, text.c_str(), int(text.size()), &r, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
  SetTextColor(ctx.dc, color);
  SetBkMode(ctx.dc, mode);
  SelectObject(ctx.dc, old);
}

void UIPropertyCategory::DrawValue(const UIPropertyDrawContext& ctx) {
  HBRUSH fill = CreateSolidBrush(ctx.grid);
  FillRect(ctx.dc, &ctx.rect, fill);
  DeleteObject(fill);
}

void UIPropertyCategory::OnAction(int code, LPARAM) {
  if (code == kDoubleClick || code == kEditKey)
    SendMessageW(list_, expanded_ ? PLM_COLLAPSE : PLM_EXPAND, 0, LPARAM(this));
}

void UIPropertyCategory::Expand(int row) {
  SendMessageW(list_, WM_SETREDRAW, FALSE, 0);
  int at = row + 1;
  for (auto& child : hidden_) {
    // The row takes over the ownership. The position advances only on success, so the children
    // keep their order.
    UIPropertyItem* item = child.release();
    const LRESULT index = SendMessageW(list_, LB_INSERTSTRING, WPARAM(at), LPARAM(item->Name()));
    if (index >= 0) {
      // The insert stored the name pointer as item data; the list draws and deletes through that
      // data, so the item must replace it.
      SendMessageW(list_, LB_SETITEMDATA, WPARAM(index), LPARAM(item));
      ++at;
    } else {
      delete item;  // no row for it: nothing else would ever free it
    }
  }
  hidden_.clear();
  expanded_ = true;
  SendMessageW(list_, WM_SETREDRAW, TRUE, 0);
  InvalidateRect(list_, nullptr, TRUE);
}

void UIPropertyCategory::Collapse(int row) {
  SendMessageW(list_, WM_SETREDRAW, FALSE, 0);
  for (;;) {
    // Each deletion moves the following rows up, so the same index is read again until the next
    // category or the end.
    const int next = row + 1;
    const LRESULT data = SendMessageW(list_, LB_GETITEMDATA, WPARAM(next), 0);
    if (data == LB_ERR) break;
    auto* item = reinterpret_cast<UIPropertyItem*>(data);
    if (item && item->Kind() == kCategory) break;
    SendMessageW(list_, LB_SETITEMDATA, WPARAM(next), 0);  // the row's deletion keeps the item
    SendMessageW(list_, LB_DELETESTRING, WPARAM(next), 0);
    if (item) hidden_.emplace_back(item);
  }
  expanded_ = false;
  SendMessageW(list_, WM_SETREDRAW, TRUE, 0);
  InvalidateRect(list_, nullptr, TRUE);
}
