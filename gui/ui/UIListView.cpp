#include "UIListView.h"

#include <commctrl.h>

#include "UIFramedControl.h"

UIListView::UIListView(COLORREF text, COLORREF textBack, COLORREF selText, COLORREF selTextBack, COLORREF box)
    : text_(text),
      textBack_(textBack),
      selText_(selText),
      selTextBack_(selTextBack),
      box_(box),
      framePen_(box == kNone ? nullptr : CreatePen(PS_SOLID, 1, box)),
      backBrush_(CreateSolidBrush(textBack)),
      selBrush_(CreateSolidBrush(selTextBack)) {}

UIWindowClass& UIListView::WindowClass() {
  static UIWindowClass cls = UIWindowClass::Superclass(WC_LISTVIEWW, L"UIListView");
  return cls;
}

HWND UIListView::Create(HWND parent, const RECT& rect, DWORD style, DWORD exStyle, UINT id) {
  return UIWindow::Create(WindowClass(), parent, rect, nullptr, style, exStyle, id);
}

LRESULT UIListView::OnCustomDraw(NMLVCUSTOMDRAW* draw) {
  switch (draw->nmcd.dwDrawStage) {
    case CDDS_PREPAINT:
      return CDRF_NOTIFYITEMDRAW;
    case CDDS_ITEMPREPAINT: {
      HDC dc = draw->nmcd.hdc;
      int item = int(draw->nmcd.dwItemSpec);
      RECT bounds = {LVIR_BOUNDS, 0, 0, 0};
      SendMessageW(hwnd_, LVM_GETITEMRECT, item, LPARAM(&bounds));
      int oldMode = SetBkMode(dc, TRANSPARENT);
      wchar_t text[256] = {};
      LVITEMW lv = {};
      lv.mask = LVIF_TEXT | LVIF_STATE;
      lv.iItem = item;
      lv.stateMask = LVIS_SELECTED;
      lv.pszText = text;
      lv.cchTextMax = 256;
      SendMessageW(hwnd_, LVM_GETITEMW, 0, LPARAM(&lv));
      bool selected = lv.state & LVIS_SELECTED;
      FillRect(dc, &bounds, selected ? selBrush_.Get() : backBrush_.Get());
      RECT textRect = bounds;
      InflateRect(&textRect, -2, 0);
      COLORREF oldColor = SetTextColor(dc, selected ? selText_ : text_);
      DrawTextW(dc, text, -1, &textRect, DT_VCENTER | DT_WORD_ELLIPSIS);
      SetTextColor(dc, oldColor);
      SetBkMode(dc, oldMode);
      return CDRF_SKIPDEFAULT;
    }
    default:
      return CDRF_DODEFAULT;
  }
}

bool UIListView::ProcessWindowMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result,
                                      DWORD mapId) {
  if (mapId != 0) return false;
  switch (msg) {
    case WM_CREATE:
      result = CallDefault(msg, wParam, lParam);
      SendMessageW(hwnd, LVM_SETBKCOLOR, 0, LPARAM(textBack_));
      SendMessageW(hwnd, LVM_SETTEXTCOLOR, 0, LPARAM(text_));
      SendMessageW(hwnd, LVM_SETTEXTBKCOLOR, 0, LPARAM(textBack_));
      return true;
    case WM_NCCALCSIZE:
      if (!framePen_) return false;
      result = UIFrameCalcSize(lParam);
      return true;
    case WM_NCPAINT:
      if (!framePen_) return false;
      UIFramePaint(hwnd, framePen_.Get());
      result = 0;
      return true;
    case Reflected(WM_NOTIFY): {
      NMHDR* hdr = reinterpret_cast<NMHDR*>(lParam);
      if (!hdr || hdr->code != UINT(NM_CUSTOMDRAW)) return false;
      result = OnCustomDraw(reinterpret_cast<NMLVCUSTOMDRAW*>(lParam));
      return true;
    }
    default:
      return false;
  }
}
