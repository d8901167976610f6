/*
 * Draws the closed box and steers its drop-down list, which holds the items and the selection. A
 * left click opens the list; from then on the arrow, Enter and Escape keys are passed to it, and
 * its codes come back through OnListCode, which repaints and tells the parent with CBN_ codes.
 * open_ is set in OpenList and falls when the list reports kClosed or the box is destroyed.
 * SetSkin has to run before creation, because OnCreate takes the height from the image.
 */
#include "UIComboBox.h"

#include "DibBitmap.h"
#include "Nollex.h"

// The window is destroyed while this object is still a whole UIComboBox, so WM_DESTROY can still
// reach OnDestroy, which takes down the tooltip and the list.
UIComboBox::~UIComboBox() {
  if (hwnd_) DestroyWindow(hwnd_);
  if (images_) ImageList_Destroy(images_);
}

UIWindowClass& UIComboBox::Class() {
  static UIWindowClass cls(L"UIComboBox");
  return cls;
}

bool UIComboBox::SetSkin(const std::wstring& imageFile, COLORREF text, COLORREF textBack, COLORREF disabledText,
                         COLORREF disabledTextBack, COLORREF selText, COLORREF selTextBack, COLORREF box,
                         COLORREF boxHover, HFONT font, const wchar_t* tooltip) {
  CDibBitmap image;
  if (!image.LoadFromFile(imageFile.c_str())) {
    LogMsgW(L"UIComboBox::SetSkin - failed to load '%s'\n", imageFile.c_str());
    return false;
  }
  imageHeight_ = image.Height();
  // The image holds four frames side by side: 72 pixels give frames of 18. An image narrower than
  // 4 pixels gives 0, which makes InitImageList fail.
  frameWidth_ = image.Width() / 4;
  if (!InitImageList(imageFile)) return false;
  textColor_ = text;
  textBack_ = textBack;
  disabledText_ = disabledText;
  disabledBack_ = disabledTextBack;
  boxColor_ = box;
  hoverColor_ = boxHover;
  font_ = font;
  SetTooltipText(tooltip);
  textBackBrush_.Reset(CreateSolidBrush(textBack_));
  disabledBackBrush_.Reset(CreateSolidBrush(disabledBack_));
  list_.SetColors(text, textBack, selText, selTextBack, boxHover);
  // The font goes in before UpdateColors, which measures the row height with it.
  if (font_) list_.SetFont(font_);
  list_.UpdateColors();
  return true;
}

bool UIComboBox::InitImageList(const std::wstring& imageFile) {
  if (images_) ImageList_Destroy(images_);
  images_ = frameWidth_ > 0 ? ImageList_LoadImageW(nullptr, imageFile.c_str(), frameWidth_, 0, CLR_NONE, IMAGE_BITMAP,
                                                   LR_LOADFROMFILE | LR_CREATEDIBSECTION)
                            : nullptr;
  if (!images_) {
    LogMsgW(L"UIComboBox::InitImageList - failed, %d\n", int(GetLastError()));
    return false;
  }
  frames_[0] = 0;
  frames_[1] = 1;
  frames_[2] = 2;
  frames_[3] = 3;
  return true;
}

// Works before and after creation: without a tooltip window the text is only stored, and OnCreate
// applies it later. Null or empty text switches the tooltip off and counts as success; false means
// that memory ran out.
bool UIComboBox::SetTooltipText(const wchar_t* text) {
  tooltipText_.clear();
  hasTooltipText_ = false;
  if (!text || !*text) {
    if (tooltip_) SendMessageW(tooltip_, TTM_ACTIVATE, FALSE, 0);
    return true;
  }
  try {
    tooltipText_ = text;
  } catch (const std::bad_alloc&) {
    return false;
  }
  hasTooltipText_ = true;
  if (tooltip_) {
    SendMessageW(tooltip_, TTM_ACTIVATE, TRUE, 0);
    TTTOOLINFOW ti{};
    ti.cbSize = sizeof(ti);
    ti.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    ti.hwnd = GetParent(hwnd_);
    ti.uId = UINT_PTR(hwnd_);
    ti.lpszText = &tooltipText_[0];
    SendMessageW(tooltip_, TTM_ADDTOOLW, 0, LPARAM(&ti));
  }
  return true;
}

LRESULT UIComboBox::OnCreate(UINT msg, WPARAM wParam, LPARAM lParam, bool&) {
  RECT r{};
  GetClientRect(hwnd_, &r);
  // Two pixels more than the image, for the frame line above and below it: a 20 pixel image gives
  // a box 22 high.
  if (images_)
    SetWindowPos(hwnd_, nullptr, 0, 0, r.right, imageHeight_ + 2, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  tooltip_ = CreateWindowExW(0, TOOLTIPS_CLASSW, nullptr, WS_POPUP, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                             CW_USEDEFAULT, hwnd_, nullptr, GetModuleHandleW(nullptr), nullptr);
  if (hasTooltipText_) {
    // SetTooltipText clears tooltipText_ before reading its argument, so it has to be given a
    // copy.
    std::wstring text = tooltipText_;
    SetTooltipText(text.c_str());
  }
  GetWindowRect(hwnd_, &r);
  list_.CreateFor(hwnd_, r.right - r.left);
  return CallDefault(msg, wParam, lParam);
}

LRESULT UIComboBox::OnDestroy(UINT msg, WPARAM wParam, LPARAM lParam, bool&) {
  if (tooltip_) DestroyWindow(tooltip_);
  tooltip_ = nullptr;
  list_.Destroy();
  open_ = false;
  return CallDefault(msg, wParam, lParam);
}

LRESULT UIComboBox::OnMouse(UINT msg, WPARAM wParam, LPARAM lParam, bool& handled) {
  if (tooltip_) {
    MSG m{hwnd_, msg, wParam, lParam, 0, {0, 0}};
    SendMessageW(tooltip_, TTM_RELAYEVENT, 0, LPARAM(&m));
  }
  if (msg == WM_MOUSEMOVE) {
    if (!hover_) {
      hover_ = true;
      Repaint();
      // Leave tracking ends once WM_MOUSELEAVE is delivered, so it is requested again each time
      // the pointer enters.
      TRACKMOUSEEVENT tme{sizeof(tme), TME_LEAVE, hwnd_, 0};
      TrackMouseEvent(&tme);
    }
    return CallDefault(msg, wParam, lParam);
  }
  if (msg == WM_LBUTTONDOWN) {
    OpenList();
    return 0;
  }
  handled = false;
  return 0;
}

void UIComboBox::OpenList() {
  if (!list_.Handle()) return;
  // Sent before the position is read and the list is shown, so the parent can still fill the list
  // in its handler.
  Notify(CBN_DROPDOWN);
  RECT r{};
  GetWindowRect(hwnd_, &r);
  // The keyboard follows the open list (arrows, Enter, Escape), and losing the focus
  // closes it.
  if (GetFocus() != hwnd_) SetFocus(hwnd_);
  open_ = true;
  list_.Open(POINT{r.left, r.bottom});
}

LRESULT UIComboBox::OnMouseLeave(UINT, WPARAM, LPARAM, bool&) {
  if (hover_) {
    hover_ = false;
    Repaint();
  }
  return 0;
}

LRESULT UIComboBox::OnEnable(UINT msg, WPARAM wParam, LPARAM lParam, bool&) {
  Repaint();
  return CallDefault(msg, wParam, lParam);
}

LRESULT UIComboBox::OnKeyDown(UINT msg, WPARAM wParam, LPARAM lParam, bool&) {
  if (open_) {
    switch (wParam) {
      case VK_ESCAPE:
        list_.Cancel();
        return 0;
      case VK_RETURN:
        list_.Accept();
        return 0;
      case VK_UP:
        list_.MoveHighlight(-1);
        return 0;
      case VK_DOWN:
        list_.MoveHighlight(1);
        return 0;
      default:
        break;
    }
  }
  return CallDefault(msg, wParam, lParam);
}

LRESULT UIComboBox::OnGetDlgCode(UINT, WPARAM, LPARAM, bool&) {
  // While open the dialog keys belong to the list, so that Escape does not close the form.
  return open_ ? DLGC_WANTALLKEYS : 0;
}

LRESULT UIComboBox::OnKillFocus(UINT msg, WPARAM wParam, LPARAM lParam, bool&) {
  // Cancel makes the list report kCancelled and then kClosed, and the latter clears open_.
  // WM_CANCELMODE arrives here too.
  if (open_) list_.Cancel();
  return CallDefault(msg, wParam, lParam);
}

LRESULT UIComboBox::OnPaint(UINT msg, WPARAM wParam, LPARAM, bool&) {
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

int UIComboBox::ButtonFrame() const {
  if (hover_ || open_) return frames_[1];
  if (!IsWindowEnabled(hwnd_)) return frames_[3];
  return frames_[0];
}

void UIComboBox::Paint(HDC dc) {
  RECT client{};
  GetClientRect(hwnd_, &client);
  const int W = client.right, H = client.bottom, b = W - frameWidth_ - 1;
  const bool enabled = IsWindowEnabled(hwnd_) != FALSE;
  HPEN pen = CreatePen(PS_SOLID, 1, hover_ || open_ ? hoverColor_ : boxColor_);
  HGDIOBJ oldPen = SelectObject(dc, pen);
  HBRUSH brush = enabled ? textBackBrush_.Get() : disabledBackBrush_.Get();
  HGDIOBJ oldBrush = SelectObject(dc, brush ? HGDIOBJ(brush) : GetStockObject(WHITE_BRUSH));
  Rectangle(dc, 0, 0, b, H);
  SelectObject(dc, oldBrush);
  // The list's current row is the highlight, so a repaint while the list is open shows the
  // highlighted item, not the last accepted one.
  const int sel = int(list_.Handle() ? SendMessageW(list_.Handle(), LB_GETCURSEL, 0, 0) : -1);
  if (sel != -1) {
    const int length = int(SendMessageW(list_.Handle(), LB_GETTEXTLEN, WPARAM(sel), 0));
    if (length >= 0) {
      // One character more than the text, because LB_GETTEXT also writes the terminating null; the
      // resize drops it again.
      std::wstring text(size_t(length) + 1, L'\0');
      SendMessageW(list_.Handle(), LB_GETTEXT, WPARAM(sel), LPARAM(&text[0]));
      text.resize(size_t(length));
      HGDIOBJ oldFont = SelectObject(dc, font_ ? font_ : HFONT(GetStockObject(DEFAULT_GUI_FONT)));
      const COLORREF oldColor = SetTextColor(dc, enabled ? textColor_ : disabledText_);
      const int oldMode = SetBkMode(dc, TRANSPARENT);
      RECT r{3, 1, b - 1, H - 1};
      DrawTextW(dc, text.c_str(), length, &r, 0);
      SetBkMode(dc, oldMode);
      SetTextColor(dc, oldColor);
      SelectObject(dc, oldFont);
    }
  }
  const POINT frame[] = {{b - 1, H - 1}, {W - 1, H - 1}, {W - 1, 0}, {b - 1, 0}};
  Polyline(dc, frame, 4);
  SelectObject(dc, oldPen);
  DeleteObject(pen);
  if (images_) ImageList_Draw(images_, ButtonFrame(), dc, b, 1, ILD_NORMAL);
}

void UIComboBox::Repaint() {
  InvalidateRect(hwnd_, nullptr, TRUE);
  UpdateWindow(hwnd_);
}

void UIComboBox::Notify(WORD code) {
  SendMessageW(GetParent(hwnd_), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(hwnd_), code), LPARAM(hwnd_));
}

LRESULT UIComboBox::OnComboMessage(UINT msg, WPARAM wParam, LPARAM lParam, bool& handled) {
  HWND list = list_.Handle();
  UINT to = 0;
  switch (msg) {
    case CB_ADDSTRING: to = LB_ADDSTRING; break;
    case CB_GETCOUNT: to = LB_GETCOUNT; break;
    case CB_GETCURSEL: to = LB_GETCURSEL; break;
    case CB_RESETCONTENT: to = LB_RESETCONTENT; break;
    case CB_SETCURSEL: to = LB_SETCURSEL; break;
    case CB_GETITEMDATA: to = LB_GETITEMDATA; break;
    case CB_SETITEMDATA: to = LB_SETITEMDATA; break;
    case CB_GETLBTEXT: to = LB_GETTEXT; break;
    case CB_GETLBTEXTLEN: to = LB_GETTEXTLEN; break;
    default:
      handled = false;
      return 0;
  }
  if (!list) return CB_ERR;
  const LRESULT result = SendMessageW(list, to, wParam, lParam);
  // These two can change the shown text. The list's result is passed on unchanged, as LB_ERR and
  // CB_ERR are both -1.
  if (msg == CB_RESETCONTENT || msg == CB_SETCURSEL) Repaint();
  return result;
}

LRESULT UIComboBox::OnListCode(WORD code, WORD, HWND, bool& handled) {
  switch (code) {
    case UIComboLBox::kHighlightMoved:
      Notify(CBN_SELCHANGE);
      break;
    case UIComboLBox::kAccepted:
      Repaint();
      Notify(CBN_SELENDOK);
      break;
    case UIComboLBox::kCancelled:
      Repaint();
      Notify(CBN_SELENDCANCEL);
      break;
    case UIComboLBox::kClosed:
      // Cleared before the repaint so that the button loses its open frame. The code ends every
      // way of closing the list, so after an accepted choice the parent hears CBN_SELENDOK first
      // and CBN_CLOSEUP second.
      open_ = false;
      Repaint();
      Notify(CBN_CLOSEUP);
      break;
    default:
      handled = false;
  }
  return 0;
}
