#include "UIPropertyList.h"

#include <windowsx.h>

#include <algorithm>

#include "UIPropertyCategory.h"

namespace {

COLORREF Or(const OptionalColor& color, int systemColor) { return color.none ? GetSysColor(systemColor) : color.color; }

}  // namespace

UIPropertyList::UIPropertyList(const ColorsInfo& colors, HFONT font)
    : text_(Or(colors.text, COLOR_WINDOWTEXT)),
      back_(Or(colors.textBack, COLOR_WINDOW)),
      selText_(Or(colors.selText, COLOR_HIGHLIGHTTEXT)),
      selBack_(Or(colors.selTextBack, COLOR_HIGHLIGHT)),
      grid_(Or(colors.border, COLOR_3DFACE)),
      readOnlyText_(Or(colors.readOnlyText, COLOR_GRAYTEXT)),
      backBrush_(CreateSolidBrush(back_)) {
  if (font) MakeFonts(font);
}

UIWindowClass& UIPropertyList::WindowClass() {
  static UIWindowClass cls = UIWindowClass::Superclass(L"LISTBOX", L"UIPropertyList");
  return cls;
}

HWND UIPropertyList::Create(HWND parent, const RECT& rect, DWORD style, DWORD exStyle, UINT id) {
  return UIWindow::Create(WindowClass(), parent, rect, nullptr, style ? style : kDefaultStyle, exStyle, id);
}

void UIPropertyList::MakeFonts(HFONT from) {
  LOGFONTW lf;
  if (!GetObjectW(from, sizeof(lf), &lf)) return;
  font_.Reset(CreateFontIndirectW(&lf));
  // Bold is 700 heavier, but no heavier than a font can be.
  lf.lfWeight = std::min<LONG>(lf.lfWeight + 700, 1000);
  boldFont_.Reset(CreateFontIndirectW(&lf));
}

UIPropertyItem* UIPropertyList::ItemAt(int row) const {
  if (row < 0) return nullptr;
  LRESULT data = SendMessageW(hwnd_, LB_GETITEMDATA, row, 0);
  return data == LB_ERR ? nullptr : reinterpret_cast<UIPropertyItem*>(data);
}

int UIPropertyList::FindItem(const UIPropertyItem* item) const {
  int count = int(SendMessageW(hwnd_, LB_GETCOUNT, 0, 0));
  for (int row = 0; row < count; ++row)
    if (ItemAt(row) == item) return row;
  return -1;
}

int UIPropertyList::Selected() const { return int(SendMessageW(hwnd_, LB_GETCURSEL, 0, 0)); }

LRESULT UIPropertyList::NotifyParent(UINT code, UIPropertyItem* item) {
  NMPROPERTYITEM nm = {{hwnd_, UINT_PTR(GetDlgCtrlID(hwnd_)), code}, item};
  return SendMessageW(GetParent(hwnd_), WM_NOTIFY, WPARAM(GetDlgCtrlID(hwnd_)), LPARAM(&nm));
}

void UIPropertyList::OnSettingChange() {
  gridPen_.Reset(CreatePen(PS_SOLID, 1, grid_));
  if (!font_) {
    HFONT parentFont = HFONT(SendMessageW(GetParent(hwnd_), WM_GETFONT, 0, 0));
    MakeFonts(parentFont ? parentFont : HFONT(GetStockObject(DEFAULT_GUI_FONT)));
  }
  SendMessageW(hwnd_, WM_SETFONT, WPARAM(font_.Get()), TRUE);
  HDC dc = GetDC(hwnd_);
  HGDIOBJ old = SelectObject(dc, font_.Get());
  GetTextMetricsW(dc, &metrics_);
  SelectObject(dc, old);
  ReleaseDC(hwnd_, dc);
  InvalidateRect(hwnd_, nullptr, TRUE);
}

void UIPropertyList::OnSize() {
  CloseEditor();
  RECT c;
  GetClientRect(hwnd_, &c);
  split_ = c.right / 2;
  dragStart_ = 0;
  OnSelChange();
}

void UIPropertyList::CloseEditor() {
  if (!editor_) return;
  UIPropertyItem* item = ItemAt(editorRow_);
  HWND focus = GetFocus();
  if (focus && IsChild(hwnd_, focus)) SetFocus(hwnd_);
  if (item && item->Kind() == UIPropertyItem::kDestroysEditor) DestroyWindow(editor_);
  else PostMessageW(editor_, WM_CLOSE, 0, 0);
  editor_ = nullptr;
  editorRow_ = -1;
}

bool UIPropertyList::OpenEditor(UIPropertyItem* item, int row) {
  CloseEditor();
  if (!item || row != Selected() || !item->Editable()) return false;
  RECT r;
  if (SendMessageW(hwnd_, LB_GETITEMRECT, row, LPARAM(&r)) == LB_ERR) return false;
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

void UIPropertyList::OnSelChange() {
  if (dragLine_) DrawSplitLine(dragLine_);
  int row = Selected();
  UIPropertyItem* item = ItemAt(row);
  if (row != LB_ERR) {
    if (item && item->Kind() != UIPropertyItem::kCategory && item->Editable()) {
      if (OpenEditor(item, row)) item->OnAction(UIPropertyItem::kEditorOpened, 0);
    } else {
      CloseEditor();
    }
  }
  NotifyParent(PLN_SELCHANGED, row == LB_ERR ? nullptr : item);
  if (dragLine_) DrawSplitLine(dragLine_);
}

void UIPropertyList::ReopenEditorAt(int row) {
  RECT r;
  if (SendMessageW(hwnd_, LB_GETITEMRECT, row, LPARAM(&r)) != LB_ERR) InvalidateRect(hwnd_, &r, TRUE);
  if (row == editorRow_) {
    UIPropertyItem* item = ItemAt(row);
    if (item && FindItem(item) == row) OpenEditor(item, row);
  }
}

void UIPropertyList::DrawItem(const DRAWITEMSTRUCT& draw) {
  if (int(draw.itemID) == -1) return;
  auto* item = reinterpret_cast<UIPropertyItem*>(draw.itemData);
  if (!item) return;
  const RECT& r = draw.rcItem;
  UIPropertyDrawContext c = {};
  c.dc = draw.hDC;
  c.state = draw.itemState & ~UINT(ODS_DISABLED);
  if (int(draw.itemID) == editorRow_) c.state |= UIPropertyDrawContext::kEditing;
  if (GetFocus() != hwnd_) c.state &= ~UINT(ODS_SELECTED);
  c.font = font_.Get();
  c.boldFont = boldFont_.Get();
  c.gridPen = gridPen_.Get();
  c.text = text_;
  c.back = back_;
  c.selText = selText_;
  c.selBack = selBack_;
  c.grid = grid_;
  c.readOnlyText = readOnlyText_;
  c.metrics = metrics_;
  HGDIOBJ oldFont = SelectObject(c.dc, font_.Get());
  c.rect = RECT{r.left, r.top, r.left + split_, r.bottom};
  item->DrawName(c);
  if (int(draw.itemID) != editorRow_) {
    c.rect = RECT{r.left + split_ + 1, r.top, r.right, r.bottom};
    FillRect(c.dc, &c.rect, backBrush_.Get());
    if (!item->Editable()) c.state |= ODS_DISABLED;
    item->DrawValue(c);
  }
  HGDIOBJ oldPen = SelectObject(c.dc, gridPen_.Get());
  MoveToEx(c.dc, r.left, r.bottom - 1, nullptr);
  LineTo(c.dc, r.right, r.bottom - 1);
  MoveToEx(c.dc, r.left + split_, r.top, nullptr);
  LineTo(c.dc, r.left + split_, r.bottom - 1);
  SelectObject(c.dc, oldPen);
  SelectObject(c.dc, oldFont);
}

void UIPropertyList::DrawSplitLine(int x) {
  HWND parent = GetParent(hwnd_);
  LONG style = GetWindowLongW(parent, GWL_STYLE);
  SetWindowLongW(parent, GWL_STYLE, style & ~WS_CLIPCHILDREN);
  HDC dc = GetDC(parent);
  RECT c;
  GetClientRect(hwnd_, &c);
  POINT top = {x, c.top};
  MapWindowPoints(hwnd_, parent, &top, 1);
  const WORD rows[8] = {0x5555, 0xAAAA, 0x5555, 0xAAAA, 0x5555, 0xAAAA, 0x5555, 0xAAAA};
  ui::GdiObject<HBITMAP> pattern(CreateBitmap(8, 8, 1, 1, rows));
  ui::GdiObject<HBRUSH> halftone(CreatePatternBrush(pattern.Get()));
  HGDIOBJ old = SelectObject(dc, halftone.Get());
  PatBlt(dc, top.x, top.y, 2, c.bottom - c.top, PATINVERT);
  SelectObject(dc, old);
  ReleaseDC(parent, dc);
  SetWindowLongW(parent, GWL_STYLE, style);
}

void UIPropertyList::DeleteRowItem(int row) {
  UIPropertyItem* item = ItemAt(row);
  if (!item) return;
  if (row == editorRow_) CloseEditor();
  SendMessageW(hwnd_, LB_SETITEMDATA, row, 0);
  delete item;
}

bool UIPropertyList::ProcessWindowMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result,
                                          DWORD mapId) {
  if (mapId != 0) return false;
  switch (msg) {
    case WM_CREATE:
      result = CallDefault(msg, wParam, lParam);
      SendMessageW(hwnd, WM_SIZE, 0, 0);
      SendMessageW(hwnd, WM_SETTINGCHANGE, 0, 0);
      return true;
    case WM_DESTROY:
      CloseEditor();
      SendMessageW(hwnd, LB_RESETCONTENT, 0, 0);
      result = 0;
      return true;
    case LB_DELETESTRING:
      // The rows' items go here, before the system list forgets them, also where no
      // parent reflects WM_DELETEITEM.
      if (int(wParam) == editorRow_) CloseEditor();
      DeleteRowItem(int(wParam));
      return false;
    case LB_RESETCONTENT: {
      CloseEditor();
      int count = int(CallDefault(LB_GETCOUNT, 0, 0));
      for (int row = 0; row < count; ++row) DeleteRowItem(row);
      return false;
    }
    case WM_ERASEBKGND: {
      RECT c;
      GetClientRect(hwnd, &c);
      FillRect(HDC(wParam), &c, backBrush_.Get());
      result = 1;
      return true;
    }
    case WM_SIZE:
      OnSize();
      return false;
    case WM_VSCROLL:
    case WM_HSCROLL:
    case WM_MOUSEWHEEL:
      CloseEditor();
      return false;
    case WM_SETTINGCHANGE:
      OnSettingChange();
      result = 0;
      return true;
    case WM_KEYDOWN: {
      UIPropertyItem* item = ItemAt(Selected());
      if (item && wParam == VK_TAB) item->OnAction(UIPropertyItem::kTab, 0);
      if (item && (wParam == VK_SPACE || wParam == VK_F2) && item->Editable())
        item->OnAction(UIPropertyItem::kEditKey, 0);
      return false;
    }
    case WM_CHAR: {
      if (wParam < L' ') return false;
      if (wParam > L' ') {
        int row = Selected();
        UIPropertyItem* item = ItemAt(row);
        if (item && item->Editable() && OpenEditor(item, row)) {
          item->OnAction(UIPropertyItem::kEditKey, 0);
          SendMessageW(editor_, WM_CHAR, wParam, 1);
        }
      }
      result = 0;
      return true;
    }
    case WM_SETCURSOR: {
      POINT p;
      GetCursorPos(&p);
      ScreenToClient(hwnd, &p);
      if (p.x != split_) return false;
      SetCursor(LoadCursorW(nullptr, IDC_SIZEWE));
      result = TRUE;
      return true;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      if (msg == WM_LBUTTONDOWN && GetFocus() != hwnd) SetFocus(hwnd);
      int before = Selected();
      selChangeSeen_ = skipSelChange_ = false;
      result = CallDefault(msg, wParam, lParam);
      if (Selected() != before && !selChangeSeen_) {
        OnSelChange();
        skipSelChange_ = true;
      }
      int x = GET_X_LPARAM(lParam);
      if (msg == WM_LBUTTONDOWN) dragStart_ = x == split_ ? x : 0;
      int row = Selected();
      if (row == LB_ERR) return true;
      UIPropertyItem* item = ItemAt(row);
      if (!NotifyParent(msg == WM_LBUTTONDOWN ? PLN_CLICK : PLN_DBLCLK, item) && item && item->Editable())
        item->OnAction(msg == WM_LBUTTONDOWN ? UIPropertyItem::kClick : UIPropertyItem::kDoubleClick, lParam);
      return true;
    }
    case WM_MOUSEMOVE: {
      if (!dragStart_) return false;
      RECT c;
      GetClientRect(hwnd, &c);
      int x = std::clamp(int(GET_X_LPARAM(lParam)), int(c.left + 10), int(c.right - 10));
      if (x != dragLine_) {
        if (dragLine_) DrawSplitLine(dragLine_);
        DrawSplitLine(x);
        dragLine_ = x;
      }
      result = 0;
      return true;
    }
    case WM_LBUTTONUP:
      if (dragStart_) {
        RECT c;
        GetClientRect(hwnd, &c);
        int x = std::clamp(int(GET_X_LPARAM(lParam)), int(c.left + 10), int(c.right - 10));
        if (dragLine_) DrawSplitLine(dragLine_);
        split_ += x - dragStart_;
        InvalidateRect(hwnd, nullptr, TRUE);
        dragStart_ = dragLine_ = 0;
      }
      return false;
    case Reflected(WM_CTLCOLORLISTBOX):
      result = LRESULT(backBrush_.Get());
      return true;
    case Reflected(WM_COMMAND):
      if (HIWORD(wParam) != LBN_SELCHANGE) break;
      selChangeSeen_ = true;
      if (skipSelChange_) skipSelChange_ = false;
      else OnSelChange();
      result = 0;
      return true;
    case Reflected(WM_DRAWITEM):
      DrawItem(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
      result = 1;
      return true;
    case Reflected(WM_MEASUREITEM):
      reinterpret_cast<MEASUREITEMSTRUCT*>(lParam)->itemHeight = UINT(metrics_.tmHeight + 3);
      result = 1;
      return true;
    case Reflected(WM_COMPAREITEM):
      result = 0;
      return true;
    case Reflected(WM_DELETEITEM): {
      CloseEditor();
      auto* deleted = reinterpret_cast<const DELETEITEMSTRUCT*>(lParam);
      delete reinterpret_cast<UIPropertyItem*>(deleted->itemData);  // none when already taken
      result = 1;
      return true;
    }
    case PLM_COMMITEDIT:
    case PLM_CANCELEDIT: {
      UIPropertyItem* item = ItemAt(editorRow_);
      if (!IsWindow(HWND(lParam)) || editorRow_ == -1 || !item) break;
      int row = editorRow_;
      if (msg == PLM_COMMITEDIT) {
        if (NotifyParent(PLN_VALUECHANGING, item)) break;  // vetoed: the editor stays
        if (!item->TakeValueFromEditor(HWND(lParam))) MessageBeep(UINT(-1));
        NotifyParent(PLN_VALUECHANGED, item);
      }
      ReopenEditorAt(row);
      break;
    }
    case PLM_SETVALUE: {
      auto* item = reinterpret_cast<UIPropertyItem*>(lParam);
      if (!wParam || !item) break;
      if (!NotifyParent(PLN_VALUECHANGING, item)) {
        if (!item->SetValue(LPARAM(wParam))) MessageBeep(UINT(-1));
        NotifyParent(PLN_VALUECHANGED, item);
      }
      int row = FindItem(item);
      if (row != -1) ReopenEditorAt(row);
      break;
    }
    case PLM_EXPAND:
    case PLM_COLLAPSE: {
      auto* item = reinterpret_cast<UIPropertyItem*>(lParam);
      if (!item || item->Kind() != UIPropertyItem::kCategory) break;
      CloseEditor();
      auto* category = static_cast<UIPropertyCategory*>(item);
      int row = FindItem(category);
      if (msg == PLM_EXPAND) category->Expand(row);
      else category->Collapse(row);
      NotifyParent(msg == PLM_EXPAND ? PLN_EXPANDED : PLN_COLLAPSED, category);
      break;
    }
    case PLM_MOVESEL:
      if (wParam != VK_UP && wParam != VK_DOWN) break;
      CloseEditor();
      SendMessageW(hwnd, LB_SETCURSEL, Selected() + (wParam == VK_UP ? -1 : 1), 0);
      OnSelChange();
      break;
    default:
      if (IsReflectedNotification(msg)) {
        result = DefWindowProcW(hwnd, msg - kReflectBase, wParam, lParam);
        return true;
      }
      return false;
  }
  if (msg >= PLM_COMMITEDIT && msg <= PLM_MOVESEL) {
    result = 0;
    return true;
  }
  if (IsReflectedNotification(msg)) {  // a reflected command other than a selection change
    result = DefWindowProcW(hwnd, msg - kReflectBase, wParam, lParam);
    return true;
  }
  return false;
}
