#include "UIComboBox.h"

#include <commctrl.h>

#include "DibBitmap.h"
#include "Nollex.h"

UIComboBox::~UIComboBox() {
  if (images_) ImageList_Destroy(images_);
}

UIWindowClass& UIComboBox::WindowClass() {
  static UIWindowClass cls(L"UIComboBox");
  return cls;
}

bool UIComboBox::SetSkin(const std::wstring& path, COLORREF text, COLORREF textBack, COLORREF disabledText,
                         COLORREF disabledTextBack, COLORREF selText, COLORREF selBack, COLORREF box, COLORREF hover,
                         HFONT font, const std::wstring& tooltip) {
  CDibBitmap image;
  if (!image.LoadFromFile(path.c_str())) {
    LogMsgW(L"UIComboBox::SetSkin - failed to load '%s'\n", path.c_str());
    return false;
  }
  imageHeight_ = image.Height();
  frameWidth_ = image.Width() / 4;
  HIMAGELIST list = ImageList_LoadImageW(nullptr, path.c_str(), frameWidth_, 1, CLR_NONE, IMAGE_BITMAP,
                                         LR_LOADFROMFILE | LR_CREATEDIBSECTION);
  if (!list) {
    LogMsgW(L"UIComboBox::InitImageList - failed, %d\n", int(GetLastError()));
    return false;
  }
  if (images_) ImageList_Destroy(images_);
  images_ = list;
  text_ = text;
  textBack_ = textBack;
  disabledText_ = disabledText;
  disabledTextBack_ = disabledTextBack;
  box_ = box;
  hoverColor_ = hover;
  font_ = font;
  SetTooltipText(tooltip.c_str());
  backBrush_.Reset(CreateSolidBrush(textBack));
  disabledBrush_.Reset(CreateSolidBrush(disabledTextBack));
  list_.SetColors(text, textBack, selText, selBack, hover, font);
  list_.UpdateColors();
  return true;
}

bool UIComboBox::SetTooltipText(const wchar_t* text) {
  tooltipText_.clear();
  if (!text || !*text) {
    if (tooltip_) SendMessageW(tooltip_, TTM_ACTIVATE, FALSE, 0);
    return true;
  }
  tooltipText_ = text;
  if (tooltip_) {
    SendMessageW(tooltip_, TTM_ACTIVATE, TRUE, 0);
    TOOLINFOW ti = {TTTOOLINFOW_V2_SIZE};
    ti.uFlags = TTF_IDISHWND;
    ti.hwnd = GetParent(hwnd_);
    ti.uId = UINT_PTR(hwnd_);
    ti.lpszText = &tooltipText_[0];
    SendMessageW(tooltip_, TTM_ADDTOOLW, 0, LPARAM(&ti));
  }
  return true;
}

HWND UIComboBox::Create(HWND parent, const RECT& rect, DWORD style, DWORD exStyle, UINT id) {
  return UIWindow::Create(WindowClass(), parent, rect, nullptr, style ? style : kDefaultStyle, exStyle, id);
}

void UIComboBox::Repaint() {
  InvalidateRect(hwnd_, nullptr, TRUE);
  UpdateWindow(hwnd_);
}

void UIComboBox::Notify(WORD code) {
  SendMessageW(GetParent(hwnd_), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(hwnd_), code), LPARAM(hwnd_));
}

void UIComboBox::Open() {
  if (open_) return;
  Notify(CBN_DROPDOWN);
  RECT r;
  GetWindowRect(hwnd_, &r);
  SetWindowPos(list_.Handle(), HWND_TOPMOST, r.left, r.bottom, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
  ShowWindow(list_.Handle(), SW_SHOWNOACTIVATE);
  SetCapture(list_.Handle());
  open_ = true;
}

void UIComboBox::OnListCode(WORD code) {
  switch (code) {
    case UIComboLBox::kHighlight:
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
      open_ = false;
      Repaint();
      Notify(CBN_CLOSEUP);
      break;
    default:
      break;
  }
}

bool UIComboBox::OnKey(WPARAM key, bool alt) {
  if (open_) {
    switch (key) {
      case VK_UP: list_.MoveHighlight(-1); return true;
      case VK_DOWN: list_.MoveHighlight(1); return true;
      case VK_RETURN: list_.Accept(); return true;
      case VK_ESCAPE: list_.Cancel(); return true;
      default: return false;
    }
  }
  if (key == VK_F4 || (alt && key == VK_DOWN)) {
    Open();
    return true;
  }
  if (key != VK_UP && key != VK_DOWN) return false;
  int current = int(SendMessageW(list_.Handle(), LB_GETCURSEL, 0, 0));
  int count = list_.Count();
  int next = current == -1 ? (key == VK_DOWN ? 0 : count - 1) : current + (key == VK_DOWN ? 1 : -1);
  if (next < 0 || next >= count || next == current) return true;
  SendMessageW(list_.Handle(), LB_SETCURSEL, next, 0);
  Repaint();
  Notify(CBN_SELCHANGE);
  return true;
}

int UIComboBox::CurrentFrame() const {
  if (hover_ || open_) return frames_[1];
  if (hwnd_ && !IsWindowEnabled(hwnd_)) return frames_[3];
  return frames_[0];
}

void UIComboBox::Paint(HDC dc) {
  RECT c;
  GetClientRect(hwnd_, &c);
  int w = c.right, h = c.bottom, b = w - frameWidth_ - 1;
  bool enabled = IsWindowEnabled(hwnd_);
  ui::GdiObject<HPEN> pen(CreatePen(PS_SOLID, 1, hover_ || open_ ? hoverColor_ : box_));
  HGDIOBJ oldPen = SelectObject(dc, pen.Get());
  HGDIOBJ oldBrush = SelectObject(dc, enabled ? backBrush_.Get() : disabledBrush_.Get());
  Rectangle(dc, 0, 0, b, h);
  SelectObject(dc, oldBrush);
  int current = int(SendMessageW(list_.Handle(), LB_GETCURSEL, 0, 0));
  if (current != -1) {
    int length = int(SendMessageW(list_.Handle(), LB_GETTEXTLEN, current, 0));
    if (length >= 0) {
      std::wstring text(size_t(length) + 1, L'\0');
      SendMessageW(list_.Handle(), LB_GETTEXT, current, LPARAM(&text[0]));
      text.resize(size_t(length));
      HGDIOBJ oldFont = font_ ? SelectObject(dc, font_) : nullptr;
      COLORREF oldColor = SetTextColor(dc, enabled ? text_ : disabledText_);
      int oldMode = SetBkMode(dc, TRANSPARENT);
      RECT box = {3, 1, b - 1, h - 1};
      DrawTextW(dc, text.c_str(), int(text.size()), &box, 0);
      SetBkMode(dc, oldMode);
      SetTextColor(dc, oldColor);
      if (oldFont) SelectObject(dc, oldFont);
    }
  }
  const POINT frame[] = {{b - 1, h - 1}, {w - 1, h - 1}, {w - 1, 0}, {b - 1, 0}};
  Polyline(dc, frame, 4);
  SelectObject(dc, oldPen);
  if (images_) ImageList_Draw(images_, CurrentFrame(), dc, b, 1, ILD_NORMAL);
}

bool UIComboBox::ProcessWindowMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result,
                                      DWORD mapId) {
  if (mapId != 0) return false;
  if (msg >= WM_MOUSEFIRST && msg <= 0x20D && tooltip_) {
    MSG relay = {hwnd, msg, wParam, lParam, 0, {0, 0}};
    SendMessageW(tooltip_, TTM_RELAYEVENT, 0, LPARAM(&relay));
  }
  switch (msg) {
    case WM_CREATE: {
      RECT r;
      GetWindowRect(hwnd, &r);
      if (images_)
        SetWindowPos(hwnd, nullptr, 0, 0, r.right - r.left, imageHeight_ + 2, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
      tooltip_ = CreateWindowExW(0, TOOLTIPS_CLASSW, nullptr, 0, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                                 CW_USEDEFAULT, hwnd, nullptr, GetModuleHandleW(nullptr), nullptr);
      if (!tooltipText_.empty()) {
        std::wstring text = tooltipText_;
        SetTooltipText(text.c_str());
      }
      list_.Create(hwnd, r.right - r.left);
      return false;
    }
    case WM_DESTROY:
      if (tooltip_) DestroyWindow(tooltip_);
      tooltip_ = nullptr;
      list_.Destroy();
      return false;
    case WM_MOUSEMOVE:
      if (!hover_) {
        hover_ = true;
        Repaint();
        TRACKMOUSEEVENT tme = {sizeof(tme), TME_LEAVE, hwnd, 0};
        TrackMouseEvent(&tme);
      }
      return false;
    case WM_MOUSELEAVE:
      if (hover_) {
        hover_ = false;
        Repaint();
      }
      result = 0;
      return true;
    case WM_LBUTTONDOWN:
      if (GetFocus() != hwnd) SetFocus(hwnd);
      Open();
      result = 0;
      return true;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      if (!OnKey(wParam, msg == WM_SYSKEYDOWN)) return false;
      result = 0;
      return true;
    case WM_GETDLGCODE:
      result = DLGC_WANTARROWS | (open_ ? DLGC_WANTALLKEYS : 0);
      return true;
    case WM_KILLFOCUS:
      if (open_) list_.Cancel();  // a list left open by a box without the focus would hang there
      return false;
    case WM_ENABLE:
      Repaint();
      return false;
    case WM_ERASEBKGND:
      result = 1;
      return true;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      Paint(dc);
      EndPaint(hwnd, &ps);
      result = 0;
      return true;
    }
    case WM_PRINTCLIENT:
      Paint(HDC(wParam));
      result = 0;
      return true;
    case CB_ADDSTRING:
      result = SendMessageW(list_.Handle(), LB_ADDSTRING, wParam, lParam);
      return true;
    case CB_GETCOUNT:
      result = SendMessageW(list_.Handle(), LB_GETCOUNT, wParam, lParam);
      return true;
    case CB_GETCURSEL:
      result = SendMessageW(list_.Handle(), LB_GETCURSEL, wParam, lParam);
      return true;
    case CB_RESETCONTENT:
    case CB_SETCURSEL:
      result = SendMessageW(list_.Handle(), msg == CB_RESETCONTENT ? LB_RESETCONTENT : LB_SETCURSEL, wParam, lParam);
      Repaint();
      return true;
    case CB_GETITEMDATA:
      result = SendMessageW(list_.Handle(), LB_GETITEMDATA, wParam, lParam);
      return true;
    case CB_SETITEMDATA:
      result = SendMessageW(list_.Handle(), LB_SETITEMDATA, wParam, lParam);
      return true;
    case WM_COMMAND:
      if (LOWORD(wParam) != UIComboLBox::kListId) return false;
      OnListCode(HIWORD(wParam));
      result = 0;
      return true;
    default:
      return false;
  }
}
