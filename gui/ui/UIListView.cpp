/*
 * Gives the system list view its own colours, frame and row drawing. The constructor makes the pen
 * and brushes once for all later painting, and OnCreate passes the colours to the control. The two
 * non-client handlers share the pen, and OnNotify paints a row in full from the control's current
 * text and selection state.
 */
#include "UIListView.h"

#include <commctrl.h>

#include "UIEdit.h"

UIListView::UIListView(COLORREF clrText, COLORREF clrTextBack, COLORREF clrSelText, COLORREF clrSelTextBack,
                       COLORREF clrBox)
    : clrText_(clrText),
      clrTextBack_(clrTextBack),
      clrSelText_(clrSelText),
      clrSelTextBack_(clrSelTextBack),
      clrBox_(clrBox),
      backBrush_(CreateSolidBrush(clrTextBack)),
      selBrush_(CreateSolidBrush(clrSelTextBack)) {
  // 0xFFFFFFFF stands for no frame: without a pen both non-client handlers leave the message to
  // the default.
  if (clrBox != 0xFFFFFFFF) framePen_.Reset(CreatePen(PS_SOLID, 1, clrBox));
}

UIWindowClass& UIListView::Class() {
  static UIWindowClass cls = UIWindowClass::Superclass(WC_LISTVIEWW, L"UIListView");
  return cls;
}

LRESULT UIListView::OnCreate(UINT msg, WPARAM wParam, LPARAM lParam, bool&) {
  // The control has to set itself up first, or the colour messages below would find nothing to act
  // on.
  LRESULT result = CallDefault(msg, wParam, lParam);
  SendMessageW(hwnd_, LVM_SETBKCOLOR, 0, LPARAM(clrTextBack_));
  SendMessageW(hwnd_, LVM_SETTEXTCOLOR, 0, LPARAM(clrText_));
  SendMessageW(hwnd_, LVM_SETTEXTBKCOLOR, 0, LPARAM(clrTextBack_));
  return result;
}

LRESULT UIListView::OnNcCalcSize(UINT, WPARAM wParam, LPARAM lParam, bool& handled) {
  if (!framePen_) {
    handled = false;
    return 0;
  }
  return ui::OnePixelFrameCalcSize(wParam, lParam);
}

LRESULT UIListView::OnNcPaint(UINT, WPARAM, LPARAM, bool& handled) {
  if (!framePen_) {
    handled = false;
    return 0;
  }
  ui::OnePixelFramePaint(hwnd_, framePen_.Get());
  return 0;
}

LRESULT UIListView::OnNotify(UINT, WPARAM, LPARAM lParam, bool& handled) {
  NMHDR* header = reinterpret_cast<NMHDR*>(lParam);
  if (!header || header->code != UINT(NM_CUSTOMDRAW)) {
    handled = false;
    return 0;
  }
  NMLVCUSTOMDRAW* cd = reinterpret_cast<NMLVCUSTOMDRAW*>(lParam);
  // Without this reply the control would send no notifications for single items, and nothing below
  // would run.
  if (cd->nmcd.dwDrawStage == CDDS_PREPAINT) return CDRF_NOTIFYITEMDRAW;
  if (cd->nmcd.dwDrawStage != CDDS_ITEMPREPAINT) return CDRF_DODEFAULT;
  HDC dc = cd->nmcd.hdc;
  const int item = int(cd->nmcd.dwItemSpec);
  RECT bounds{};
  // LVM_GETITEMRECT reads from left which part of the item is wanted, then overwrites the
  // rectangle.
  bounds.left = LVIR_BOUNDS;
  SendMessageW(hwnd_, LVM_GETITEMRECT, item, LPARAM(&bounds));
  int oldMode = SetBkMode(dc, TRANSPARENT);
  wchar_t text[256] = L"";
  LVITEMW lv{};
  lv.mask = LVIF_TEXT | LVIF_STATE;
  lv.iItem = item;
  lv.stateMask = LVIS_SELECTED;
  lv.pszText = text;
  lv.cchTextMax = 256;
  SendMessageW(hwnd_, LVM_GETITEMW, 0, LPARAM(&lv));
  const bool selected = (lv.state & LVIS_SELECTED) != 0;
  FillRect(dc, &bounds, selected ? selBrush_.Get() : backBrush_.Get());
  RECT textRect = bounds;
  textRect.left += 2;
  textRect.right -= 2;
  COLORREF oldColor = SetTextColor(dc, selected ? clrSelText_ : clrText_);
  DrawTextW(dc, text, -1, &textRect, DT_VCENTER | DT_WORD_ELLIPSIS);
  SetBkMode(dc, oldMode);
  SetTextColor(dc, oldColor);
  // Keeps the control from drawing its own text and selection over the row.
  return CDRF_SKIPDEFAULT;
}
