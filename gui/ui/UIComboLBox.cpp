/*
 * Keeps the items of the combo box and shows them in a popup that holds the mouse capture while
 * open. current_ is the highlighted row and committed_ the accepted one: accepting copies the
 * first to the second, cancelling copies it back. Closing runs through the loss of the capture,
 * which hides the window and sends kClosed, so a capture taken by another window closes the list
 * as well. The codes are sent synchronously, and the box may query the list while handling them.
 */
#include "UIComboLBox.h"

namespace {
// The owner handed to the list's creation (a popup's system owner is the box's top-level
// form, but the codes go to the box itself).
thread_local HWND creatingOwner = nullptr;
}  // namespace

UIComboLBox::~UIComboLBox() {
  if (hwnd_) DestroyWindow(hwnd_);
}

UIWindowClass& UIComboLBox::Class() {
  static UIWindowClass cls(L"UIComboLBox", CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS, IDC_ARROW,
                           HBRUSH(COLOR_WINDOW + 1));
  return cls;
}

bool UIComboLBox::CreateFor(HWND box, int width) {
  // A top-level window from the start (rather than a child detached afterwards): it keeps
  // the box's form as its system owner, so it is hidden, kept above and destroyed with it.
  creatingOwner = box;
  // WM_CREATE is handled inside this call, so OnCreate finds the box in creatingOwner, which is
  // set just before and cleared right after.
  Create(Class(), box, RECT{0, 0, width, 30}, L"", WS_POPUP, WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE);
  creatingOwner = nullptr;
  return hwnd_ != nullptr;
}

LRESULT UIComboLBox::OnCreate(UINT, WPARAM, LPARAM, bool& handled) {
  owner_ = creatingOwner ? creatingOwner : GetParent(hwnd_);
  handled = false;  // creation continues
  return 0;
}

void UIComboLBox::SetColors(COLORREF text, COLORREF background, COLORREF selText, COLORREF selBackground,
                            COLORREF border) {
  text_ = text;
  background_ = background;
  selText_ = selText;
  selBackground_ = selBackground;
  border_ = border;
}

// Also measures the row height, with 15 as the fallback. Rectangles of items already added are not
// recomputed, so the font and this call belong before the first AddItem.
void UIComboLBox::UpdateColors() {
  backgroundBrush_.Reset(CreateSolidBrush(background_));
  selectionBrush_.Reset(CreateSolidBrush(selBackground_));
  borderPen_.Reset(CreatePen(PS_SOLID, 1, border_));
  textHeight_ = 15;
  if (HDC dc = GetDC(nullptr)) {
    HGDIOBJ old = SelectObject(dc, font_);
    TEXTMETRICW tm;
    if (GetTextMetricsW(dc, &tm)) textHeight_ = tm.tmHeight;
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
  }
}

void UIComboLBox::ToOwner(WORD code) {
  if (owner_) SendMessageW(owner_, WM_COMMAND, MAKEWPARAM(kControlId, code), LPARAM(hwnd_));
}

int UIComboLBox::AddItem(const wchar_t* text) {
  auto item = std::make_unique<Item>();
  item->text = text ? text : L"";
  const int i = int(items_.size());
  // A row is the text height plus one pixel above and below. With a height of 16 rows are 18 high,
  // so item 2 spans 36 to 54 and its text 37 to 53.
  const int h = textHeight_ + 2;
  RECT client{};
  GetClientRect(hwnd_, &client);
  item->itemRect = RECT{0, i * h, client.right, (i + 1) * h};
  item->textRect = item->itemRect;
  InflateRect(&item->textRect, -1, -1);
  items_.push_back(std::move(item));
  FitHeight();
  return i;
}

void UIComboLBox::FitHeight() {
  // The extra 4 pixels are the border that OnNcCalcSize takes off, 2 at each end: three rows of 18
  // need 58, leaving a client area of 54.
  const int height = items_.empty() ? 30 : int(items_.size()) * (textHeight_ + 2) + 4;
  RECT w{};
  GetWindowRect(hwnd_, &w);
  SetWindowPos(hwnd_, nullptr, 0, 0, w.right - w.left, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

int UIComboLBox::ItemFromPoint(POINT pt) const {
  for (size_t i = 0; i < items_.size(); ++i)
    if (PtInRect(&items_[i]->itemRect, pt)) return int(i);
  return -1;
}

bool UIComboLBox::InsideWindow(POINT pt) const {
  ClientToScreen(hwnd_, &pt);
  RECT w{};
  GetWindowRect(hwnd_, &w);
  return PtInRect(&w, pt) != FALSE;
}

LRESULT UIComboLBox::OnListMessage(UINT msg, WPARAM wParam, LPARAM lParam, bool& handled) {
  switch (msg) {
    case LB_ADDSTRING:
    case LB_INSERTSTRING:  // no sorting and no places: new items always go to the end
      return AddItem(reinterpret_cast<const wchar_t*>(lParam));
    case LB_RESETCONTENT:
      items_.clear();
      current_ = committed_ = -1;
      FitHeight();
      return 0;
    case LB_SETCURSEL:
      // Both indices are set, so a later Cancel returns to this row. An invalid index such as -1
      // clears the selection and returns LB_ERR, and no code is sent to the owner.
      if (Valid(wParam)) {
        current_ = committed_ = int(wParam);
        return current_;
      }
      current_ = committed_ = -1;
      return LB_ERR;
    case LB_GETSEL:
      if (!Valid(wParam)) return LB_ERR;
      if (current_ == -1) return 0;
      return int(wParam) == current_ ? 1 : 0;
    case LB_GETCURSEL:
      return current_;
    case LB_GETTEXT:
      if (!Valid(wParam) || !lParam) return LB_ERR;
      {
        const std::wstring& t = items_[wParam]->text;
        wmemcpy(reinterpret_cast<wchar_t*>(lParam), t.c_str(), t.size() + 1);
        return LRESULT(t.size());
      }
    case LB_GETTEXTLEN:
      return Valid(wParam) ? LRESULT(items_[wParam]->text.size()) : LB_ERR;
    case LB_GETCOUNT:
      return LRESULT(items_.size());
    case LB_GETITEMDATA:
      return Valid(wParam) ? items_[wParam]->data : LB_ERR;
    case LB_SETITEMDATA:
      if (!Valid(wParam)) return LB_ERR;
      items_[wParam]->data = lParam;
      return 0;
    default:
      handled = false;
      return 0;
  }
}

void UIComboLBox::Open(POINT screen) {
  SetWindowPos(hwnd_, HWND_TOPMOST, screen.x, screen.y, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
  ShowWindow(hwnd_, SW_SHOWNA);
  // The button is still down from the click that opened the list, and with the capture its release
  // arrives here; OnLButtonUp ignores it until a press inside has been seen.
  pressedInside_ = false;
  SetCapture(hwnd_);
}

void UIComboLBox::Highlight(int index) {
  // -1 keeps the last highlight when the pointer is over no row.
  if (index == -1 || index == current_) return;
  if (Valid(WPARAM(current_))) InvalidateRect(hwnd_, &items_[current_]->itemRect, TRUE);
  current_ = index;
  ToOwner(kHighlightMoved);
  InvalidateRect(hwnd_, &items_[current_]->itemRect, TRUE);
  UpdateWindow(hwnd_);
}

void UIComboLBox::MoveHighlight(int step) {
  if (items_.empty()) return;
  // With five items and no highlight, a step of 1 starts at row 0 and -1 at row 4. The ends do not
  // wrap: from row 4 a step of 1 gives 5, is cut back to 4 and sends nothing.
  int next = current_ == -1 ? (step > 0 ? 0 : int(items_.size()) - 1) : current_ + step;
  if (next < 0) next = 0;
  if (next >= int(items_.size())) next = int(items_.size()) - 1;
  Highlight(next);
}

void UIComboLBox::Accept() {
  if (!IsWindowVisible(hwnd_)) return;
  committed_ = current_;
  ToOwner(kAccepted);
  if (GetCapture() == hwnd_) ReleaseCapture(); else OnCaptureChangedNow();
}

void UIComboLBox::Cancel() {
  if (!IsWindowVisible(hwnd_)) return;
  // Restored before the code is sent, because the box repaints on kCancelled and reads the row
  // back with LB_GETCURSEL.
  current_ = committed_;
  ToOwner(kCancelled);
  if (GetCapture() == hwnd_) ReleaseCapture(); else OnCaptureChangedNow();
}

LRESULT UIComboLBox::OnMouseMove(UINT, WPARAM, LPARAM lParam, bool&) {
  if (GetCapture() != hwnd_) return 0;
  // The casts to short keep the sign: with the capture held, a pointer left of or above the list
  // gives negative coordinates.
  Highlight(ItemFromPoint(POINT{short(LOWORD(lParam)), short(HIWORD(lParam))}));
  return 0;
}

LRESULT UIComboLBox::OnLButtonDown(UINT, WPARAM, LPARAM lParam, bool&) {
  if (GetCapture() != hwnd_) return 0;
  if (!InsideWindow(POINT{short(LOWORD(lParam)), short(HIWORD(lParam))})) {
    // A press outside drops the highlight and closes the list; the owner hears kClosed alone.
    current_ = committed_;
    ReleaseCapture();
  } else {
    pressedInside_ = true;
  }
  return 0;
}

LRESULT UIComboLBox::OnLButtonUp(UINT, WPARAM, LPARAM lParam, bool&) {
  if (GetCapture() != hwnd_ || !pressedInside_) return 0;
  pressedInside_ = false;
  if (InsideWindow(POINT{short(LOWORD(lParam)), short(HIWORD(lParam))})) {
    committed_ = current_;
    ToOwner(kAccepted);
  } else {
    current_ = committed_;
    ToOwner(kCancelled);
  }
  ReleaseCapture();
  return 0;
}

void UIComboLBox::OnCaptureChangedNow() {
  // The window is hidden before kClosed is sent, so a second call during closing ends here and the
  // code goes out once.
  if (!IsWindowVisible(hwnd_)) return;
  ShowWindow(hwnd_, SW_HIDE);
  pressedInside_ = false;
  ToOwner(kClosed);
}

LRESULT UIComboLBox::OnCaptureChanged(UINT, WPARAM, LPARAM, bool&) {
  OnCaptureChangedNow();
  return 0;
}

LRESULT UIComboLBox::OnNcCalcSize(UINT, WPARAM, LPARAM lParam, bool&) {
  auto* r = reinterpret_cast<RECT*>(lParam);
  // lParam is a RECT or an NCCALCSIZE_PARAMS, whose first member is the window rectangle, so one
  // cast serves both. A 200 by 58 window gets a 196 by 54 client area.
  if (r) InflateRect(r, -2, -2);
  return 0x300;
}

LRESULT UIComboLBox::OnNcPaint(UINT, WPARAM wParam, LPARAM, bool&) {
  HDC dc = wParam == 1 ? GetWindowDC(hwnd_) : GetDCEx(hwnd_, HRGN(wParam), DCX_WINDOW | DCX_INTERSECTRGN);
  if (!dc) dc = GetWindowDC(hwnd_);
  if (!dc) return 0;
  RECT w{};
  GetWindowRect(hwnd_, &w);
  HGDIOBJ oldPen = SelectObject(dc, borderPen_ ? HGDIOBJ(borderPen_.Get()) : GetStockObject(BLACK_PEN));
  HGDIOBJ oldBrush = SelectObject(dc, backgroundBrush_ ? HGDIOBJ(backgroundBrush_.Get()) : GetStockObject(WHITE_BRUSH));
  Rectangle(dc, 0, 0, w.right - w.left, w.bottom - w.top);
  SelectObject(dc, oldBrush);
  SelectObject(dc, oldPen);
  ReleaseDC(hwnd_, dc);
  return 0;
}

LRESULT UIComboLBox::OnPaint(UINT msg, WPARAM wParam, LPARAM, bool&) {
  if (msg == WM_PRINTCLIENT) {
    Paint(HDC(wParam));
    return 0;
  }
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd_, &ps);
  Paint(dc);
  EndPaint(hwnd_, &ps);
  return 0;
}

void UIComboLBox::Paint(HDC dc) {
  RECT client{};
  GetClientRect(hwnd_, &client);
  if (Valid(WPARAM(current_))) {
    const RECT& r = items_[current_]->itemRect;
    // The highlighted row is left out of the background fill, so it is not painted over and then
    // drawn again, which would flicker.
    ExcludeClipRect(dc, r.left, r.top, r.right, r.bottom);
  }
  HGDIOBJ oldPen = SelectObject(dc, GetStockObject(NULL_PEN));
  HGDIOBJ oldBrush = SelectObject(dc, backgroundBrush_ ? HGDIOBJ(backgroundBrush_.Get()) : GetStockObject(WHITE_BRUSH));
  // With the null pen Rectangle stops one pixel short at the right and bottom, hence the + 1 here
  // and for the highlighted row.
  Rectangle(dc, client.left, client.top, client.right + 1, client.bottom + 1);
  SelectClipRgn(dc, nullptr);
  const COLORREF oldColor = SetTextColor(dc, text_);
  const int oldMode = SetBkMode(dc, TRANSPARENT);
  HGDIOBJ oldFont = SelectObject(dc, font_);
  for (size_t i = 0; i < items_.size(); ++i) {
    Item& item = *items_[i];
    if (int(i) == current_) {
      if (selectionBrush_) SelectObject(dc, selectionBrush_.Get());
      Rectangle(dc, item.itemRect.left, item.itemRect.top, item.itemRect.right + 1, item.itemRect.bottom + 1);
      SetTextColor(dc, selText_);
    }
    DrawTextW(dc, item.text.c_str(), int(item.text.size()), &item.textRect, 0);
    SetTextColor(dc, text_);
  }
  SelectObject(dc, oldFont);
  SelectObject(dc, oldBrush);
  SelectObject(dc, oldPen);
  SetBkMode(dc, oldMode);
  SetTextColor(dc, oldColor);
}
