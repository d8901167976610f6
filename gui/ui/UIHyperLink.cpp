/*
 * Paints an underlined label and passes its target to the shell. The setters work before or after
 * the window exists: they store the value, and touch the window or tooltip only once it is there.
 * The tooltip lives from WM_CREATE to WM_DESTROY and learns of the pointer through relayed mouse
 * messages. Mouse and keyboard both end in Open.
 */
#include "UIHyperLink.h"

#include <commctrl.h>

#include <algorithm>

#include "Nollex.h"
#include "UIControlRedraw.h"
#include "UIResManualCtrl.h"
#include "UIShell.h"

UIHyperLink::~UIHyperLink() {
  // Its window goes while the object can still answer, so the tooltip goes with it.
  if (hwnd_ && IsWindow(hwnd_)) DestroyWindow(hwnd_);
}

UIWindowClass& UIHyperLink::WindowClass() {
  static UIWindowClass cls(L"UIHyperLink", UIWindowClass::kDefaultStyle, IDC_HAND);
  return cls;
}

void UIHyperLink::SetLabel(const std::wstring& label) {
  label_ = label;
  if (!hwnd_) return;
  SetWindowTextW(hwnd_, label_.c_str());
  UIControlRedraw(hwnd_);
}

void UIHyperLink::SetTarget(const std::wstring& target) {
  target_ = target;
  UpdateTip();
}

void UIHyperLink::SetColor(COLORREF color) {
  color_ = color;
  if (hwnd_) UIControlRedraw(hwnd_);
}

void UIHyperLink::SetFont(HFONT base) {
  LOGFONTW lf = {};
  if (!base || GetObjectW(base, sizeof(lf), &lf) != int(sizeof(lf)))
    GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof(lf), &lf);
  lf.lfUnderline = TRUE;
  font_.Reset(CreateFontIndirectW(&lf));
  if (hwnd_) UIControlRedraw(hwnd_);
}

HWND UIHyperLink::Create(HWND parent, const UIResManualCtrl& record) {
  // Replaces a font set earlier with the record's.
  SetFont(record.font);
  return Create(parent, record.rect, UINT(record.id));
}

HWND UIHyperLink::Create(HWND parent, const RECT& rect, UINT id) {
  // A font set before creation is kept.
  if (!font_) SetFont(nullptr);
  return UIWindow::Create(WindowClass(), parent, rect, label_.c_str(), kStyle, 0, id);
}

bool UIHyperLink::Open() {
  INT_PTR result = UIShell::Open(target_);
  // Follows the ShellExecute convention, where values up to 32 are error codes.
  if (result > 32) return true;
  LogMsgW(L"UIHyperLink::Open - failed to open '%s', code: %d\n", target_.c_str(), int(result));
  MessageBeep(0);
  return false;
}

// Registers the link as a tool at the first non-empty target; after that, only the tool's text
// changes.
void UIHyperLink::UpdateTip() {
  if (!tooltip_) return;
  // The V2 size is accepted by common controls older than version 6 as well.
  TOOLINFOW ti = {TTTOOLINFOW_V2_SIZE};
  // uId is a window handle, so the tool covers the whole link without a rectangle. The tooltip
  // finds a tool by hwnd and uId, so an update must pass the same pair as the add.
  ti.uFlags = TTF_IDISHWND;
  ti.hwnd = GetParent(hwnd_);
  ti.uId = UINT_PTR(hwnd_);
  ti.lpszText = const_cast<wchar_t*>(target_.c_str());
  if (tipAdded_) {
    SendMessageW(tooltip_, TTM_UPDATETIPTEXTW, 0, LPARAM(&ti));
  } else if (!target_.empty()) {
    tipAdded_ = SendMessageW(tooltip_, TTM_ADDTOOLW, 0, LPARAM(&ti)) != FALSE;
  }
}

LRESULT UIHyperLink::OnCreate(UINT, WPARAM, LPARAM, bool&) {
  tooltip_ = CreateWindowExW(0, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP, CW_USEDEFAULT, CW_USEDEFAULT,
                             CW_USEDEFAULT, CW_USEDEFAULT, hwnd_, nullptr, GetModuleHandleW(nullptr), nullptr);
  // Picks up a target set before the window existed.
  UpdateTip();
  return 0;
}

LRESULT UIHyperLink::OnDestroy(UINT, WPARAM, LPARAM, bool& handled) {
  if (tooltip_) DestroyWindow(tooltip_);
  tooltip_ = nullptr;
  tipAdded_ = false;
  // Unhandled, so that default processing of WM_DESTROY still follows.
  handled = false;
  return 0;
}

LRESULT UIHyperLink::OnMouse(UINT msg, WPARAM wParam, LPARAM lParam, bool& handled) {
  // The tool is added without TTF_SUBCLASS, so the tooltip sees just the mouse messages passed on
  // here.
  if (tooltip_) {
    MSG relay = {hwnd_, msg, wParam, lParam, DWORD(GetMessageTime()), {0, 0}};
    SendMessageW(tooltip_, TTM_RELAYEVENT, 0, LPARAM(&relay));
  }
  switch (msg) {
    case WM_LBUTTONDOWN:
      SetFocus(hwnd_);
      // Capture brings the button's release here even when the pointer has left the link.
      SetCapture(hwnd_);
      pressed_ = true;
      return 0;
    case WM_LBUTTONUP: {
      // A click counts when the button is released over the link, as for a button.
      bool click = pressed_ && GetCapture() == hwnd_;
      pressed_ = false;
      // Comes after click is worked out, since that test needs the capture still held.
      if (GetCapture() == hwnd_) ReleaseCapture();
      RECT client;
      GetClientRect(hwnd_, &client);
      // Under capture the pointer can be left of or above the link, so the coordinates are signed:
      // 0xFFFB must read as -5, not 65531.
      POINT at = {short(LOWORD(lParam)), short(HIWORD(lParam))};
      if (click && PtInRect(&client, at)) Open();
      return 0;
    }
    default:
      handled = false;
      return 0;
  }
}

LRESULT UIHyperLink::OnGetDlgCode(UINT msg, WPARAM wParam, LPARAM lParam, bool&) {
  // Enter on the focused link opens it instead of becoming the dialog's default command.
  LRESULT code = CallDefault(msg, wParam, lParam);
  // lParam is null when the dialog manager asks in general and not about one message.
  const MSG* m = reinterpret_cast<const MSG*>(lParam);
  if (m && (m->message == WM_KEYDOWN || m->message == WM_CHAR) && m->wParam == VK_RETURN) code |= DLGC_WANTMESSAGE;
  return code;
}

LRESULT UIHyperLink::OnKey(UINT msg, WPARAM wParam, LPARAM, bool& handled) {
  if (wParam == VK_RETURN && msg == WM_KEYDOWN) {
    Open();
    return 0;
  }
  if (wParam == VK_SPACE) {
    // Space opens when it is released, as it clicks a button.
    if (msg == WM_KEYDOWN) {
      spaceDown_ = true;
    } else if (spaceDown_) {
      // Cleared before Open, so this press cannot open the target twice.
      spaceDown_ = false;
      Open();
    }
    return 0;
  }
  handled = false;
  return 0;
}

LRESULT UIHyperLink::OnChar(UINT, WPARAM wParam, LPARAM, bool& handled) {
  handled = wParam == L'\r' || wParam == L' ';  // taken as keys already
  return 0;
}

LRESULT UIHyperLink::OnFocus(UINT msg, WPARAM, LPARAM, bool& handled) {
  focused_ = msg == WM_SETFOCUS;
  // If the focus leaves while Space is down, its release must not open the link later.
  if (!focused_) spaceDown_ = false;
  UIControlRedraw(hwnd_);
  handled = false;
  return 0;
}

void UIHyperLink::Paint(HDC dc) {
  RECT client;
  GetClientRect(hwnd_, &client);
  HGDIOBJ oldFont = SelectObject(dc, font_ ? font_.Get() : GetStockObject(DEFAULT_GUI_FONT));
  COLORREF oldColor = SetTextColor(dc, color_);
  int oldMode = SetBkMode(dc, TRANSPARENT);
  RECT text = client;
  // DT_CALCRECT draws nothing; it sets text to the label's size for the focus box.
  DrawTextW(dc, label_.c_str(), int(label_.size()), &text, DT_SINGLELINE | DT_NOPREFIX | DT_CALCRECT);
  DrawTextW(dc, label_.c_str(), int(label_.size()), &client, DT_SINGLELINE | DT_NOPREFIX | DT_VCENTER);
  if (focused_) {
    // Around the text, kept inside the window.
    int top = client.top + (client.bottom - client.top - (text.bottom - text.top)) / 2;
    // In a client area 20 high, a label 14 high gives a box from 3 to 17, matching the vertically
    // centred text.
    RECT box = {client.left, top, std::min(text.right + 1, client.right), top + (text.bottom - text.top)};
    // A label 14 high in a client area of 10 would give -2 to 12; this cuts it to 0 to 10.
    IntersectRect(&box, &box, &client);
    DrawFocusRect(dc, &box);
  }
  SetBkMode(dc, oldMode);
  SetTextColor(dc, oldColor);
  SelectObject(dc, oldFont);
}

LRESULT UIHyperLink::OnPaint(UINT, WPARAM, LPARAM, bool&) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd_, &ps);
  Paint(dc);
  EndPaint(hwnd_, &ps);
  return 0;
}
