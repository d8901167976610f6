/*
 * Runs the property grid on a superclassed list box. Creation sets the split, fonts and row
 * metrics; after that, reflected selection changes open or close the one in-place editor, and
 * editors report back with PLM_COMMITEDIT and PLM_CANCELEDIT. editor_ and editorRow_ change as a
 * pair, and the editor is closed before rows move or go, because editorRow_ is a plain index.
 * Items are freed in OnDeleteItem when their row is removed. The parent is told through Notify and
 * can veto clicks and value changes.
 */
#include "UIPropertyList.h"

#include <algorithm>

#include "UIPropertyCategory.h"

namespace {
// Read once in the constructor, so the colours stay fixed for the life of the list.
COLORREF Pick(const OptionalColor& c, int system) { return c.none ? GetSysColor(system) : c.color; }
}  // namespace

UIPropertyList::UIPropertyList(const ColorsInfo& colors, HFONT font)
    : text_(Pick(colors.text, COLOR_WINDOWTEXT)),
      background_Color_(Pick(colors.textBack, COLOR_WINDOW)),
      selText_(Pick(colors.selText, COLOR_HIGHLIGHTTEXT)),
      selBackground_(Pick(colors.selTextBack, COLOR_HIGHLIGHT)),
      grid_(Pick(colors.border, COLOR_3DFACE)),
      readOnlyText_(Pick(colors.readOnlyText, COLOR_GRAYTEXT)),
      background_(CreateSolidBrush(background_Color_)) {
  if (font) MakeFonts(font);
}

UIPropertyList::~UIPropertyList() {
  // The window goes while the fonts, pen and brush still exist, so OnDestroy and the item deletion
  // run on a whole object.
  if (hwnd_) DestroyWindow(hwnd_);
}

UIWindowClass& UIPropertyList::Class() {
  static UIWindowClass cls = UIWindowClass::Superclass(L"LISTBOX", L"UIPropertyList");
  return cls;
}

// Both fonts are new ones, so the caller keeps its own. Weight 400 gives 1100, cut to 1000; weight
// 0 gives 700. If the font cannot be read, the present fonts stay.
void UIPropertyList::MakeFonts(HFONT from) {
  LOGFONTW lf{};
  if (!GetObjectW(from, sizeof(lf), &lf)) return;
  normalFont_.Reset(CreateFontIndirectW(&lf));
  // Raised by 700, but never beyond the heaviest weight a font can have.
  lf.lfWeight = std::min<LONG>(std::max<LONG>(lf.lfWeight, 0) + 700, 1000);
  boldFont_.Reset(CreateFontIndirectW(&lf));
}

LRESULT UIPropertyList::OnCreate(UINT msg, WPARAM wParam, LPARAM lParam, bool&) {
  // The list box sets itself up first. The two messages then fill split_, the fonts and metrics_
  // before any row is measured; the parent already gets a PLN_SELCHANGED with a null item from
  // this.
  const LRESULT result = CallDefault(msg, wParam, lParam);
  SendMessageW(hwnd_, WM_SIZE, 0, 0);
  SendMessageW(hwnd_, WM_SETTINGCHANGE, 0, 0);
  return result;
}

LRESULT UIPropertyList::OnDestroy(UINT, WPARAM, LPARAM, bool&) {
  CloseEditor();
  // Emptying the list while the window exists reports each row with WM_DELETEITEM, which frees its
  // item. Children of a collapsed category go with the category.
  SendMessageW(hwnd_, LB_RESETCONTENT, 0, 0);
  return 0;
}

LRESULT UIPropertyList::OnEraseBackground(UINT, WPARAM wParam, LPARAM, bool&) {
  RECT r{};
  GetClientRect(hwnd_, &r);
  FillRect(HDC(wParam), &r, background_.Get());
  return 1;
}

void UIPropertyList::OnSettingChange() {
  gridPen_.Reset(CreatePen(PS_SOLID, 1, grid_));
  // The font is chosen once: the constructor's, else the parent's, else the default GUI font.
  // Later setting changes keep it.
  if (!normalFont_) {
    HFONT parentFont = HFONT(SendMessageW(GetParent(hwnd_), WM_GETFONT, 0, 0));
    MakeFonts(parentFont ? parentFont : HFONT(GetStockObject(DEFAULT_GUI_FONT)));
  }
  SendMessageW(hwnd_, WM_SETFONT, WPARAM(normalFont_.Get()), TRUE);
  if (HDC dc = GetDC(hwnd_)) {
    HGDIOBJ old = SelectObject(dc, normalFont_.Get());
    GetTextMetricsW(dc, &metrics_);
    SelectObject(dc, old);
    ReleaseDC(hwnd_, dc);
  }
  InvalidateRect(hwnd_, nullptr, TRUE);
}

void UIPropertyList::OnSize() {
  CloseEditor();
  RECT r{};
  GetClientRect(hwnd_, &r);
  // Each resize puts the split back in the middle, so a client width of 300 gives 150 whatever was
  // dragged before. OnSelChange then opens the editor again to fit.
  split_ = r.right / 2;
  dragStart_ = 0;
  OnSelChange();
}

LRESULT UIPropertyList::OnSizeMessage(UINT msg, WPARAM wParam, LPARAM lParam, bool&) {
  OnSize();
  return CallDefault(msg, wParam, lParam);
}

LRESULT UIPropertyList::OnScroll(UINT msg, WPARAM wParam, LPARAM lParam, bool&) {
  // The editor was placed for the row's old position, so it goes before the rows move.
  CloseEditor();
  return CallDefault(msg, wParam, lParam);
}

UIPropertyItem* UIPropertyList::ItemAt(int row) const {
  const LRESULT data = SendMessageW(hwnd_, LB_GETITEMDATA, WPARAM(row), 0);
  return data == LB_ERR ? nullptr : reinterpret_cast<UIPropertyItem*>(data);
}

UIPropertyItem* UIPropertyList::SelectedItem() const {
  const int sel = int(SendMessageW(hwnd_, LB_GETCURSEL, 0, 0));
  return sel == LB_ERR ? nullptr : ItemAt(sel);
}

// Searches the rows one by one; a child of a collapsed category has no row and gives -1.
int UIPropertyList::FindItem(UIPropertyItem* item) const {
  const int count = int(SendMessageW(hwnd_, LB_GETCOUNT, 0, 0));
  for (int i = 0; i < count; ++i)
    if (ItemAt(i) == item) return i;
  return -1;
}

LRESULT UIPropertyList::Notify(int code, UIPropertyItem* item) {
  NMPROPERTYITEM nm{};
  nm.hdr.hwndFrom = hwnd_;
  nm.hdr.idFrom = UINT_PTR(GetDlgCtrlID(hwnd_));
  nm.hdr.code = UINT(code);
  nm.item = item;
  // SendMessage returns after the parent has handled it, so nm can live on the stack and the
  // result can serve as a veto.
  return SendMessageW(GetParent(hwnd_), WM_NOTIFY, nm.hdr.idFrom, LPARAM(&nm));
}

void UIPropertyList::InvalidateRow(int row) {
  RECT r{};
  if (SendMessageW(hwnd_, LB_GETITEMRECT, WPARAM(row), LPARAM(&r)) != LB_ERR) InvalidateRect(hwnd_, &r, TRUE);
}

// Tab reaches read-only items too, while Space and F2 need an editable one. The list box still
// gets the key, so the arrows keep moving the selection.
LRESULT UIPropertyList::OnKeyDown(UINT msg, WPARAM wParam, LPARAM lParam, bool&) {
  if (UIPropertyItem* item = SelectedItem()) {
    if (wParam == VK_TAB)
      item->OnAction(UIPropertyItem::kTab, 0);
    else if ((wParam == VK_SPACE || wParam == VK_F2) && item->IsEditable())
      item->OnAction(UIPropertyItem::kEditKey, 0);
  }
  return CallDefault(msg, wParam, lParam);
}

LRESULT UIPropertyList::OnChar(UINT msg, WPARAM wParam, LPARAM lParam, bool&) {
  if (wParam == L' ') return 0;  // Space belongs to the item (see WM_KEYDOWN), not to the list box's search
  if (wParam < L' ') return CallDefault(msg, wParam, lParam);
  UIPropertyItem* item = SelectedItem();
  const int sel = int(SendMessageW(hwnd_, LB_GETCURSEL, 0, 0));
  // Typing on a row starts editing, and the character is passed on so that the first keystroke is
  // not lost. editor_ is tested again because the item's action may have closed it. A category
  // makes no editor, so its characters are dropped.
  if (item && item->IsEditable() && OpenEditor(item, sel)) {
    item->OnAction(UIPropertyItem::kEditKey, 0);
    if (editor_) SendMessageW(editor_, WM_CHAR, wParam, 1);
  }
  return 0;
}

LRESULT UIPropertyList::OnSetCursor(UINT msg, WPARAM wParam, LPARAM lParam, bool&) {
  POINT pt{};
  GetCursorPos(&pt);
  ScreenToClient(hwnd_, &pt);
  if (pt.x == split_) {
    SetCursor(LoadCursorW(nullptr, IDC_SIZEWE));
    return 0;
  }
  return CallDefault(msg, wParam, lParam);
}

LRESULT UIPropertyList::OnLButtonDown(UINT msg, WPARAM wParam, LPARAM lParam, bool&) {
  if (GetFocus() != hwnd_) SetFocus(hwnd_);
  // The list box handles the click first, so SelectedItem below returns the row just clicked.
  const LRESULT result = CallDefault(msg, wParam, lParam);
  // The cast through short keeps negative positions: 0xFFFB is -5, not 65531.
  const int x = short(LOWORD(lParam));
  dragStart_ = x == split_ ? x : 0;
  if (UIPropertyItem* item = SelectedItem()) {
    if (!Notify(PLN_CLICK, item) && item->IsEditable()) item->OnAction(UIPropertyItem::kClick, lParam);
  }
  return result;
}

LRESULT UIPropertyList::OnLButtonDblClk(UINT msg, WPARAM wParam, LPARAM lParam, bool&) {
  const LRESULT result = CallDefault(msg, wParam, lParam);
  if (UIPropertyItem* item = SelectedItem()) {
    if (!Notify(PLN_DBLCLK, item) && item->IsEditable()) item->OnAction(UIPropertyItem::kDoubleClick, lParam);
  }
  return result;
}

int UIPropertyList::ClampSplitX(int x) const {
  RECT r{};
  GetClientRect(hwnd_, &r);
  // Leaves 10 pixels at each side: a width of 200 allows 10 to 190. Below 20 the outer max wins
  // and gives 10.
  return std::max(int(r.left) + 10, std::min(x, int(r.right) - 10));
}

LRESULT UIPropertyList::OnMouseMove(UINT msg, WPARAM wParam, LPARAM lParam, bool&) {
  if (!dragStart_) return CallDefault(msg, wParam, lParam);
  const int x = ClampSplitX(short(LOWORD(lParam)));
  if (x != dragLine_) {
    // The line is drawn by inversion, so drawing it again at the old x erases it.
    if (dragLine_) DrawSplitLine(dragLine_);
    DrawSplitLine(x);
    dragLine_ = x;
  }
  return 0;
}

LRESULT UIPropertyList::OnLButtonUp(UINT msg, WPARAM wParam, LPARAM lParam, bool&) {
  if (dragStart_) {
    const int x = ClampSplitX(short(LOWORD(lParam)));
    if (dragLine_) DrawSplitLine(dragLine_);
    // dragStart_ equals split_ at the press, so the split lands on x: 150 + (180 - 150) = 180. The
    // drag state is cleared before the list box gets the button-up, whose selection change could
    // draw the line again.
    split_ += x - dragStart_;
    InvalidateRect(hwnd_, nullptr, TRUE);
    dragStart_ = dragLine_ = 0;
  }
  return CallDefault(msg, wParam, lParam);
}

void UIPropertyList::DrawSplitLine(int x) {
  HWND parent = GetParent(hwnd_);
  const LONG style = GetWindowLongW(parent, GWL_STYLE);
  // The line is drawn in the parent's DC across the list, its child, which WS_CLIPCHILDREN would
  // cut out. The style is put back at the end.
  SetWindowLongW(parent, GWL_STYLE, style & ~WS_CLIPCHILDREN);
  RECT r{};
  GetClientRect(hwnd_, &r);
  POINT top{x, 0};
  MapWindowPoints(hwnd_, parent, &top, 1);
  if (HDC dc = GetDC(parent)) {
    static const WORD kPattern[8] = {0x5555, 0xAAAA, 0x5555, 0xAAAA, 0x5555, 0xAAAA, 0x5555, 0xAAAA};
    HBITMAP bits = CreateBitmap(8, 8, 1, 1, kPattern);
    HBRUSH halftone = CreatePatternBrush(bits);
    HGDIOBJ old = SelectObject(dc, halftone);
    PatBlt(dc, top.x, top.y, 2, r.bottom, PATINVERT);
    SelectObject(dc, old);
    DeleteObject(halftone);
    DeleteObject(bits);
    ReleaseDC(parent, dc);
  }
  SetWindowLongW(parent, GWL_STYLE, style);
}

LRESULT UIPropertyList::OnReflectedCommand(UINT, WPARAM wParam, LPARAM, bool& handled) {
  if (HIWORD(wParam) == LBN_SELCHANGE) {
    OnSelChange();
    return 0;
  }
  handled = false;
  return 0;
}

void UIPropertyList::OnSelChange() {
  // The drag line comes off before the rows change beneath it and goes back after, as inverting
  // changed pixels would leave marks.
  const int line = dragLine_;
  if (line) DrawSplitLine(line);
  const int sel = int(SendMessageW(hwnd_, LB_GETCURSEL, 0, 0));
  UIPropertyItem* item = sel == LB_ERR ? nullptr : ItemAt(sel);
  if (sel != LB_ERR) {
    if (item && item->Kind() != UIPropertyItem::kCategory && item->IsEditable()) {
      if (OpenEditor(item, sel)) item->OnAction(UIPropertyItem::kEditorOpened, 0);
    } else {
      CloseEditor();
    }
  }
  Notify(PLN_SELCHANGED, item);
  if (line) DrawSplitLine(line);
}

bool UIPropertyList::OpenEditor(UIPropertyItem* item, int row) {
  CloseEditor();
  // Only the selected row can have an editor, so a reopen after the selection has moved does
  // nothing.
  if (!item || row != int(SendMessageW(hwnd_, LB_GETCURSEL, 0, 0)) || !item->IsEditable()) return false;
  RECT r{};
  if (SendMessageW(hwnd_, LB_GETITEMRECT, WPARAM(row), LPARAM(&r)) == LB_ERR) return false;
  // Keeps the grid lines free: with split_ 150 and a row from 0 to 20, the editor starts at x 151
  // and spans 1 to 19 down.
  r.left += split_ + 1;
  r.top += 1;
  r.bottom -= 1;
  HWND editor = item->CreateEditor(hwnd_, r);
  if (!editor) return false;
  SetWindowPos(editor, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
  editor_ = editor;
  editorRow_ = row;
  return true;
}

void UIPropertyList::CloseEditor() {
  if (!editor_) return;
  HWND editor = editor_;
  UIPropertyItem* item = ItemAt(editorRow_);
  // Cleared before the focus moves or the window goes, as both can call back into the list. A
  // commit or cancel sent at that moment finds row -1 and is ignored.
  editor_ = nullptr;
  editorRow_ = -1;
  HWND focus = GetFocus();
  if (focus && IsChild(hwnd_, focus)) SetFocus(hwnd_);
  // Kind kDestroyEditor loses its window at once. For other kinds WM_CLOSE is posted, so an editor
  // whose own message led here can finish first.
  if (item && item->Kind() == UIPropertyItem::kDestroyEditor)
    DestroyWindow(editor);
  else
    PostMessageW(editor, WM_CLOSE, 0, 0);
}

LRESULT UIPropertyList::OnDrawItem(UINT, WPARAM, LPARAM lParam, bool&) {
  auto* dis = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
  // An empty list box asks with itemID -1 when only the focus is to be drawn.
  if (!dis || int(dis->itemID) == -1) return 1;
  auto* item = reinterpret_cast<UIPropertyItem*>(dis->itemData);
  if (!item) return 1;
  const int row = int(dis->itemID);
  UIPropertyDrawContext ctx{};
  ctx.dc = dis->hDC;
  // ODS_DISABLED is dropped here and set again only for the value cell of a read-only item. The
  // selection shows only while the list itself has the focus.
  ctx.state = dis->itemState & ~UINT(ODS_DISABLED);
  if (editor_ && row == editorRow_) ctx.state |= kPropertyStateEditing;
  if (GetFocus() != hwnd_) ctx.state &= ~UINT(ODS_SELECTED);
  ctx.normalFont = normalFont_.Get();
  ctx.boldFont = boldFont_.Get();
  ctx.gridPen = gridPen_.Get();
  ctx.text = text_;
  ctx.background = background_Color_;
  ctx.selText = selText_;
  ctx.selBackground = selBackground_;
  ctx.grid = grid_;
  ctx.readOnlyText = readOnlyText_;
  ctx.metrics = metrics_;
  const RECT& r = dis->rcItem;
  HGDIOBJ oldFont = SelectObject(dis->hDC, normalFont_.Get());
  ctx.rect = RECT{r.left, r.top, r.left + split_, r.bottom};
  item->DrawName(ctx);
  if (!(editor_ && row == editorRow_)) {
    ctx.rect = RECT{r.left + split_ + 1, r.top, r.right, r.bottom};
    FillRect(dis->hDC, &ctx.rect, background_.Get());
    UIPropertyDrawContext value = ctx;
    if (!item->IsEditable()) value.state |= ODS_DISABLED;
    item->DrawValue(value);
  }
  HGDIOBJ oldPen = SelectObject(dis->hDC, gridPen_.Get());
  MoveToEx(dis->hDC, r.left, r.bottom - 1, nullptr);
  LineTo(dis->hDC, r.right, r.bottom - 1);
  MoveToEx(dis->hDC, r.left + split_, r.top, nullptr);
  LineTo(dis->hDC, r.left + split_, r.bottom - 1);
  SelectObject(dis->hDC, oldPen);
  SelectObject(dis->hDC, oldFont);
  return 1;
}

LRESULT UIPropertyList::OnMeasureItem(UINT, WPARAM, LPARAM lParam, bool&) {
  // One text line plus 3 pixels: a tmHeight of 16 gives 19.
  if (auto* mis = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam)) mis->itemHeight = UINT(metrics_.tmHeight + 3);
  return 1;
}

LRESULT UIPropertyList::OnDeleteItem(UINT, WPARAM, LPARAM lParam, bool&) {
  // Must come before the delete, since CloseEditor may still ask the item for its Kind. Rows
  // removed by Collapse carry null, and deleting null does nothing.
  CloseEditor();
  if (auto* dis = reinterpret_cast<DELETEITEMSTRUCT*>(lParam))
    delete reinterpret_cast<UIPropertyItem*>(dis->itemData);
  return 1;
}

LRESULT UIPropertyList::OnOtherReflected(UINT msg, WPARAM wParam, LPARAM lParam, bool&) {
  // Subtracting the base gives back the original message number for the default handling.
  return DefWindowProcW(hwnd_, msg - kReflectBase, wParam, lParam);
}

void UIPropertyList::ReopenAfterEdit(UIPropertyItem* item) {
  const int row = FindItem(item);
  if (row != -1) OpenEditor(item, row);
}

LRESULT UIPropertyList::OnCommitEdit(UINT, WPARAM, LPARAM lParam, bool&) {
  HWND editor = HWND(lParam);
  UIPropertyItem* item = editorRow_ != -1 ? ItemAt(editorRow_) : nullptr;
  if (!editor || !IsWindow(editor) || !item) return 0;
  // A veto leaves the editor open and the item unchanged.
  if (Notify(PLN_VALUECHANGING, item)) return 0;
  if (!item->TakeValueFromEditor(editor)) MessageBeep(UINT(-1));
  Notify(PLN_VALUECHANGED, item);
  InvalidateRow(editorRow_);
  // The parent may have changed the rows while notified, so the item is looked up again and gets a
  // fresh editor only if it kept its row.
  if (FindItem(item) == editorRow_) ReopenAfterEdit(item);
  return 0;
}

LRESULT UIPropertyList::OnCancelEdit(UINT, WPARAM, LPARAM lParam, bool&) {
  HWND editor = HWND(lParam);
  UIPropertyItem* item = editorRow_ != -1 ? ItemAt(editorRow_) : nullptr;
  if (!editor || !IsWindow(editor) || !item) return 0;
  InvalidateRow(editorRow_);
  if (FindItem(item) == editorRow_) ReopenAfterEdit(item);
  return 0;
}

LRESULT UIPropertyList::OnSetValue(UINT, WPARAM wParam, LPARAM lParam, bool&) {
  auto* item = reinterpret_cast<UIPropertyItem*>(lParam);
  // A wParam of 0 counts as no value and is ignored. An item inside a collapsed category still
  // takes its value; only the repaint needs a row.
  if (!wParam || !item) return 0;
  if (!Notify(PLN_VALUECHANGING, item)) {
    if (!item->SetValue(LPARAM(wParam))) MessageBeep(UINT(-1));
    Notify(PLN_VALUECHANGED, item);
  }
  const int row = FindItem(item);
  if (row != -1) {
    InvalidateRow(row);
    if (row == editorRow_) OpenEditor(item, row);
  }
  return 0;
}

LRESULT UIPropertyList::OnExpandCollapse(UINT msg, WPARAM, LPARAM lParam, bool&) {
  auto* item = reinterpret_cast<UIPropertyItem*>(lParam);
  if (!item || item->Kind() != UIPropertyItem::kCategory) return 0;
  auto* category = static_cast<UIPropertyCategory*>(item);
  const int row = FindItem(item);
  if (row == -1) return 0;
  // Rows below the category are about to change their index, which would leave editorRow_ pointing
  // at another item.
  CloseEditor();
  category->SetList(hwnd_);
  if (msg == PLM_EXPAND) {
    category->Expand(row);
    Notify(PLN_EXPANDED, item);
  } else {
    category->Collapse(row);
    Notify(PLN_COLLAPSED, item);
  }
  return 0;
}

LRESULT UIPropertyList::OnMoveSel(UINT, WPARAM wParam, LPARAM, bool&) {
  if (wParam != VK_UP && wParam != VK_DOWN) return 0;
  CloseEditor();
  const int sel = int(SendMessageW(hwnd_, LB_GETCURSEL, 0, 0));
  SendMessageW(hwnd_, LB_SETCURSEL, WPARAM(wParam == VK_UP ? sel - 1 : sel + 1), 0);
  // LB_SETCURSEL sends no LBN_SELCHANGE, so the editor and the parent are updated by hand.
  OnSelChange();
  return 0;
}
