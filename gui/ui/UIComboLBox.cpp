#include "UIComboLBox.h"

#include <windowsx.h>

UIWindowClass& UIComboLBox::WindowClass() {
  static UIWindowClass cls(L"UIComboLBox");
  return cls;
}

void UIComboLBox::SetColors(COLORREF text, COLORREF back, COLORREF selText, COLORREF selBack, COLORREF border,
                            HFONT font) {
  text_ = text;
  back_ = back;
  selText_ = selText;
  selBack_ = selBack;
  border_ = border;
  if (font) font_ = font;
}

void UIComboLBox::UpdateColors() {
  backBrush_.Reset(CreateSolidBrush(back_));
  selBrush_.Reset(CreateSolidBrush(selBack_));
  borderPen_.Reset(CreatePen(PS_SOLID, 1, border_));
  ui::ScreenDc screen;
  HGDIOBJ old = SelectObject(screen.Get(), font_);
  TEXTMETRICW tm;
  textHeight_ = GetTextMetricsW(screen.Get(), &tm) ? int(tm.tmHeight) : 15;
  SelectObject(screen.Get(), old);
}

HWND UIComboLBox::Create(HWND box, int width) {
  owner_ = box;
  // A popup owned by the box's window, not a child, so that it can reach beyond the form
  // and still goes with its owner; it never takes the activation from the form.
  return UIWindow::Create(WindowClass(), box, RECT{0, 0, width, 30}, nullptr, WS_POPUP,
                          WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE);
}

int UIComboLBox::AddItem(const std::wstring& text) {
  int i = int(items_.size());
  int h = textHeight_ + 2;
  RECT c = {};
  if (hwnd_) GetClientRect(hwnd_, &c);
  Item item;
  item.text = text;
  item.itemRect = RECT{0, i * h, c.right, (i + 1) * h};
  item.textRect = item.itemRect;
  InflateRect(&item.textRect, -1, -1);
  items_.push_back(item);
  FitHeight();
  return i;
}

void UIComboLBox::FitHeight() {
  if (!hwnd_) return;
  RECT r;
  GetWindowRect(hwnd_, &r);
  int height = items_.empty() ? 30 : int(items_.size()) * (textHeight_ + 2) + 4;
  SetWindowPos(hwnd_, nullptr, 0, 0, r.right - r.left, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

int UIComboLBox::ItemFromPoint(POINT p) const {
  for (size_t i = 0; i < items_.size(); ++i)
    if (PtInRect(&items_[i].itemRect, p)) return int(i);
  return -1;
}

void UIComboLBox::Tell(WORD code) {
  if (owner_) SendMessageW(owner_, WM_COMMAND, MAKEWPARAM(kListId, code), LPARAM(hwnd_));
}

void UIComboLBox::Highlight(int index) {
  if (index == -1 || index == current_) return;
  if (Valid(WPARAM(current_))) InvalidateRect(hwnd_, &items_[size_t(current_)].itemRect, TRUE);
  current_ = index;
  Tell(kHighlight);
  InvalidateRect(hwnd_, &items_[size_t(current_)].itemRect, TRUE);
  UpdateWindow(hwnd_);
}

void UIComboLBox::MoveHighlight(int step) {
  if (items_.empty()) return;
  int next = current_ == -1 ? (step > 0 ? 0 : Count() - 1) : current_ + step;
  if (next < 0 || next >= Count()) return;
  Highlight(next);
}

void UIComboLBox::Accept() {
  committed_ = current_;
  Tell(kAccepted);
  if (GetCapture() == hwnd_) ReleaseCapture();
}

void UIComboLBox::Cancel() {
  current_ = committed_;
  Tell(kCancelled);
  if (GetCapture() == hwnd_) ReleaseCapture();
}

bool UIComboLBox::OnMouse(UINT msg, LPARAM lParam) {
  POINT p = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  POINT screen = p;
  ClientToScreen(hwnd_, &screen);
  RECT window;
  GetWindowRect(hwnd_, &window);
  bool inside = PtInRect(&window, screen);
  switch (msg) {
    case WM_MOUSEMOVE:
      if (GetCapture() == hwnd_) Highlight(ItemFromPoint(p));
      return true;
    case WM_LBUTTONDOWN:
      if (inside) {
        pressedInside_ = true;
      } else {
        current_ = committed_;
        ReleaseCapture();
      }
      return true;
    case WM_LBUTTONUP:
      if (!pressedInside_) return true;  // the release of the press that opened the list
      pressedInside_ = false;
      if (inside) {
        committed_ = current_;
        Tell(kAccepted);
      } else {
        current_ = committed_;
        Tell(kCancelled);
      }
      ReleaseCapture();
      return true;
    case WM_CAPTURECHANGED:
      ShowWindow(hwnd_, SW_HIDE);
      pressedInside_ = false;
      Tell(kClosed);
      return true;
    default:
      return false;
  }
}

void UIComboLBox::Paint(HDC dc) {
  RECT c;
  GetClientRect(hwnd_, &c);
  if (Valid(WPARAM(current_))) {
    const RECT& r = items_[size_t(current_)].itemRect;
    ExcludeClipRect(dc, r.left, r.top, r.right, r.bottom);
  }
  HGDIOBJ oldPen = SelectObject(dc, GetStockObject(NULL_PEN));
  HGDIOBJ oldBrush = SelectObject(dc, backBrush_.Get());
  Rectangle(dc, c.left, c.top, c.right + 1, c.bottom + 1);
  SelectClipRgn(dc, nullptr);
  COLORREF oldColor = SetTextColor(dc, text_);
  int oldMode = SetBkMode(dc, TRANSPARENT);
  HGDIOBJ oldFont = SelectObject(dc, font_);
  for (size_t i = 0; i < items_.size(); ++i) {
    Item& item = items_[i];
    if (int(i) == current_) {
      SelectObject(dc, selBrush_.Get());
      Rectangle(dc, item.itemRect.left, item.itemRect.top, item.itemRect.right + 1, item.itemRect.bottom + 1);
      SetTextColor(dc, selText_);
    }
    DrawTextW(dc, item.text.c_str(), int(item.text.size()), &item.textRect, 0);
    SetTextColor(dc, text_);
  }
  SelectObject(dc, oldFont);
  SetBkMode(dc, oldMode);
  SetTextColor(dc, oldColor);
  SelectObject(dc, oldBrush);
  SelectObject(dc, oldPen);
}

bool UIComboLBox::ProcessWindowMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result,
                                       DWORD mapId) {
  if (mapId != 0) return false;
  result = 0;
  switch (msg) {
    case WM_DESTROY:
    case WM_ERASEBKGND:
      result = 1;
      return true;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      Paint(dc);
      EndPaint(hwnd, &ps);
      return true;
    }
    case WM_PRINTCLIENT:
      Paint(HDC(wParam));
      return true;
    case WM_NCCALCSIZE:
      InflateRect(reinterpret_cast<RECT*>(lParam), -2, -2);
      result = WVR_REDRAW;
      return true;
    case WM_NCPAINT: {
      HDC dc = wParam == 1 ? GetWindowDC(hwnd) : GetDCEx(hwnd, HRGN(wParam), DCX_WINDOW | DCX_INTERSECTRGN);
      if (!dc) dc = GetWindowDC(hwnd);
      RECT r;
      GetWindowRect(hwnd, &r);
      HGDIOBJ oldPen = SelectObject(dc, borderPen_.Get());
      HGDIOBJ oldBrush = SelectObject(dc, backBrush_.Get());
      Rectangle(dc, 0, 0, r.right - r.left, r.bottom - r.top);
      SelectObject(dc, oldBrush);
      SelectObject(dc, oldPen);
      ReleaseDC(hwnd, dc);
      return true;
    }
    case WM_MOUSEACTIVATE:
      result = MA_NOACTIVATE;
      return true;
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_CAPTURECHANGED:
      return OnMouse(msg, lParam);
    case LB_ADDSTRING:
    case LB_INSERTSTRING:  // no sorting and no places: always at the end
      result = AddItem(lParam ? reinterpret_cast<const wchar_t*>(lParam) : L"");
      return true;
    case LB_RESETCONTENT:
      items_.clear();
      current_ = committed_ = -1;
      FitHeight();
      return true;
    case LB_SETCURSEL:
      if (Valid(wParam)) {
        current_ = committed_ = int(wParam);
        result = LRESULT(wParam);
      } else {
        current_ = committed_ = -1;
        result = LB_ERR;
      }
      return true;
    case LB_GETSEL:
      result = !Valid(wParam) ? LB_ERR : current_ == -1 ? 0 : int(wParam) == current_;
      return true;
    case LB_GETCURSEL:
      result = current_;
      return true;
    case LB_GETTEXT:
      if (!Valid(wParam) || !lParam) {
        result = LB_ERR;
      } else {
        const std::wstring& t = items_[wParam].text;
        std::copy(t.c_str(), t.c_str() + t.size() + 1, reinterpret_cast<wchar_t*>(lParam));
        result = LRESULT(t.size());
      }
      return true;
    case LB_GETTEXTLEN:
      result = Valid(wParam) ? LRESULT(items_[wParam].text.size()) : LB_ERR;
      return true;
    case LB_GETCOUNT:
      result = LRESULT(items_.size());
      return true;
    case LB_GETITEMDATA:
      result = Valid(wParam) ? items_[wParam].data : LB_ERR;
      return true;
    case LB_SETITEMDATA:
      if (Valid(wParam)) items_[wParam].data = lParam;
      result = Valid(wParam) ? 0 : LB_ERR;
      return true;
    default:
      return false;
  }
}
