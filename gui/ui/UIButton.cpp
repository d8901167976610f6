/*
 * Draws a button from a strip of state images and handles its mouse, keyboard and check state in
 * place of the standard procedure. SetSkin loads the strip and the window shape, and OnCreate
 * applies what was stored before the window existed. Messages arrive in ProcessWindowMessage,
 * which updates pressed_, hover_, focus_ and checked_; CurrentImage derives the frame from these.
 * A press that ends over the button goes through Click, which changes the check state before the
 * parent is told. Group buttons leave most of the work to the standard procedure.
 */
#include "UIButton.h"

#include <windowsx.h>

#include "DibBitmap.h"
#include "Nollex.h"
#include "UIControlRedraw.h"
#include "UISkinItem.h"

namespace {

constexpr COLORREF kNoColor = 0xFFFFFFFF;

}  // namespace

UIButton::~UIButton() {
  // Still set here when no window has taken the region over; OnCreate clears the field when it
  // hands the region on.
  if (region_) DeleteObject(region_);
}

UIWindowClass& UIButton::WindowClass() {
  static UIWindowClass cls = UIWindowClass::Superclass(L"BUTTON", L"UIButton");
  return cls;
}

// Colours, font and shaped_ change even when loading fails; the frame size is stored at the end,
// so it keeps its old value then.
bool UIButton::SetSkin(const std::wstring& path, COLORREF mask, COLORREF textColor, COLORREF disabledTextColor,
                       HFONT font, const std::wstring& tooltip) {
  textColor_ = textColor;
  disabledTextColor_ = disabledTextColor;
  font_ = font;
  shaped_ = mask != kNoColor;
  CDibBitmap bitmap;
  if (!bitmap.LoadFromFile(path.c_str())) {
    LogMsgW(L"UIButton::SetSkin - failed to load '%s'\n", path.c_str());
    return false;
  }
  int height = bitmap.Height();
  // A hover strip holds four frames side by side, one that keeps its check state eight: a bitmap
  // 96 pixels wide gives frames of 24 or 12. The hover flag is tested first.
  int width = (flags_ & kHover) ? bitmap.Width() / 4 : KeepsChecked() ? bitmap.Width() / 8 : 0;
  if (!IsGroup()) {
    if (shaped_) {
      CDibBitmap again;
      if (!again.LoadFromFile(path.c_str())) {
        LogMsgW(L"UIButton::SetSkin - failed to load skin - '%s'", path.c_str());
        return false;
      }
      UISkinItem first;
      // A window has one shape for all its states, so the first frame alone supplies the region.
      if (!first.Load(again, mask, RECT{0, 0, width, height}, UISkinItem::kDrawOnce)) {
        LogMsgW(L"UIButton::SetSkin - failed to parse skin - '%s'", path.c_str());
        return false;
      }
      if (region_) DeleteObject(region_);
      region_ = first.GetRegion(0, true);  // none when the frame has no masked pixel
    }
    if (!InitImageList(mask, path, width)) return false;
  }
  if (!tooltip.empty()) SetTooltip(tooltip.c_str());
  frameWidth_ = width;
  frameHeight_ = height;
  return true;
}

// The text is kept even without a tooltip window; OnCreate calls this again once there is one. An
// empty text switches the tooltip off but does not remove the tool.
bool UIButton::SetTooltip(const wchar_t* text) {
  tooltipText_.clear();
  if (!text || !*text) {
    if (tooltip_) SendMessageW(tooltip_, TTM_ACTIVATE, FALSE, 0);
    return true;
  }
  tooltipText_ = text;
  if (tooltip_) {
    SendMessageW(tooltip_, TTM_ACTIVATE, TRUE, 0);
    // This size leaves out the last member of the structure, which older common controls libraries
    // do not know and reject.
    TOOLINFOW ti = {TTTOOLINFOW_V2_SIZE};
    ti.uFlags = TTF_IDISHWND;
    ti.hwnd = GetParent(hwnd_);
    // With TTF_IDISHWND the id is the window handle, which makes the whole button the tool.
    ti.uId = UINT_PTR(hwnd_);
    ti.lpszText = &tooltipText_[0];
    SendMessageW(tooltip_, TTM_ADDTOOLW, 0, LPARAM(&ti));
  }
  return true;
}

HWND UIButton::Create(HWND parent, const RECT& rect, const wchar_t* text, DWORD style, DWORD exStyle, UINT id) {
  return UIWindow::Create(WindowClass(), parent, rect, text, style, exStyle, id);
}

bool UIButton::ResizeToImage() {
  if (!hwnd_ || !images_ || !(flags_ & (kHover | kSticky))) return false;
  int cx = 0, cy = 0;
  ImageList_GetIconSize(images_, &cx, &cy);
  RECT r = {0, 0, cx, cy};
  // The image size is the client area wanted; the call adds the borders that the styles bring.
  AdjustWindowRectEx(&r, DWORD(GetWindowLongW(hwnd_, GWL_STYLE)), FALSE, DWORD(GetWindowLongW(hwnd_, GWL_EXSTYLE)));
  return SetWindowPos(hwnd_, nullptr, 0, 0, r.right - r.left, r.bottom - r.top, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void UIButton::Redraw() {
  if (hwnd_) UIControlRedraw(hwnd_);
}

void UIButton::Notify(WORD code) {
  // Sent, not posted: the parent's handler has finished when this returns.
  SendMessageW(GetParent(hwnd_), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(hwnd_), code), LPARAM(hwnd_));
}

// Does not redraw the button itself. The key handler calls Redraw afterwards, and the mouse path
// gets it from the capture change.
void UIButton::Click() {
  if (flags_ & kRadio) {
    // A radio button is chosen, never unchosen, by a click: the others of its group go
    // off, and the parent hears of the click with the group already in its new state.
    if (!checked_) {
      checked_ = true;
      UncheckGroupSiblings();
    }
  } else if (KeepsChecked()) {
    checked_ = !checked_;
  }
  Notify(BN_CLICKED);
}

void UIButton::UncheckGroupSiblings() {
  // The group as the dialog manager sees it: from the nearest window at or before this
  // one (in the parent's order) that starts a group, up to the next that starts one.
  HWND first = hwnd_;
  while (!(GetWindowLongW(first, GWL_STYLE) & WS_GROUP)) {
    HWND previous = GetWindow(first, GW_HWNDPREV);
    if (!previous) break;
    first = previous;
  }
  for (HWND w = first; w; w = GetWindow(w, GW_HWNDNEXT)) {
    // The starting window carries the group style itself and has to be exempt, or the walk would
    // end at once.
    if (w != first && (GetWindowLongW(w, GWL_STYLE) & WS_GROUP)) break;
    if (w == hwnd_) continue;
    auto* other = dynamic_cast<UIButton*>(UIWindow::FromHandle(w));
    // The cast gives null for other kinds of control, which are passed over. The message lets the
    // other button update and redraw itself without notifying the parent.
    if (other && (other->flags_ & kRadio) && other->checked_) SendMessageW(w, BM_SETCHECK, BST_UNCHECKED, 0);
  }
}

// Disabled wins over pressed, and pressed over hover; a group button shows focus where others show
// hover. A checked button uses the same states, shifted by kCheckedBase.
int UIButton::CurrentImage() const {
  int base = KeepsChecked() && checked_ ? kCheckedBase : 0;
  int state = kNormal;
  if (hwnd_ && !IsWindowEnabled(hwnd_)) state = kDisabled;
  else if (pressed_) state = kPressed;
  else if (IsGroup() ? focus_ : hover_) state = kHoverState;
  int image = index_[base + state];
  // A state without an image falls back to the normal one of the same half. That may be -1 too,
  // and Paint then draws no image.
  return image == -1 ? index_[base + kNormal] : image;
}

void UIButton::Paint(HDC dc) {
  int image = CurrentImage();
  if (images_ && image >= 0) ImageList_Draw(images_, image, dc, 0, 0, ILD_NORMAL);
  if (!(flags_ & (kRadio | kCheck))) return;
  RECT r;
  GetClientRect(hwnd_, &r);
  // Leaves a gap of 5 pixels beside the image: a 16-pixel frame puts the text at x = 21.
  r.left += frameWidth_ + 5;
  int length = GetWindowTextLengthW(hwnd_);
  // One character more than the text, for the zero GetWindowTextW writes; the resize to the
  // returned count cuts it off again.
  std::wstring text(size_t(length) + 1, L'\0');
  text.resize(size_t(GetWindowTextW(hwnd_, &text[0], length + 1)));
  // The old mode, colour and font are put back below, because the context may belong to the sender
  // of WM_PRINTCLIENT.
  int oldMode = SetBkMode(dc, TRANSPARENT);
  COLORREF oldColor = SetTextColor(dc, IsWindowEnabled(hwnd_) ? textColor_ : disabledTextColor_);
  HGDIOBJ oldFont = SelectObject(dc, font_ ? font_ : HFONT(GetStockObject(DEFAULT_GUI_FONT)));
  DrawTextW(dc, text.c_str(), int(text.size()), &r, DT_BOTTOM);
  SelectObject(dc, oldFont);
  SetTextColor(dc, oldColor);
  SetBkMode(dc, oldMode);
}

void UIButton::OnCreate() {
  // The button draws itself: owner-drawn stops the system painting a push button face
  // over the images. A group button keeps its group-box type (the owner-draw value
  // would make it another kind of button).
  if (!IsGroup()) {
    LONG style = GetWindowLongW(hwnd_, GWL_STYLE);
    SetWindowLongW(hwnd_, GWL_STYLE, (style & ~LONG(BS_TYPEMASK)) | BS_OWNERDRAW);
  }
  // Created even without a text, so that a later SetTooltip has a window to work with.
  tooltip_ = CreateWindowExW(0, TOOLTIPS_CLASSW, nullptr, WS_POPUP, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                             CW_USEDEFAULT, hwnd_, nullptr, GetModuleHandleW(nullptr), nullptr);
  if (!tooltipText_.empty()) {
    // A copy is needed: SetTooltip clears tooltipText_ before it reads its argument.
    std::wstring text = tooltipText_;
    SetTooltip(text.c_str());
  }
  ResizeToImage();
  if (region_) {
    SetWindowRgn(hwnd_, region_, FALSE);  // the window owns it from here on
    region_ = nullptr;
  }
}

// Holding the mouse capture means that a press is in progress; pressed_ says whether the cursor is
// over the button during it. True means the message is finished here.
bool UIButton::OnMouse(UINT msg, WPARAM, LPARAM lParam, LRESULT& result) {
  bool captured = GetCapture() == hwnd_;
  switch (msg) {
    case WM_LBUTTONDOWN:
      SetCapture(hwnd_);
      // The press counts only with the capture, since the button-up case ignores a release without
      // it.
      if (GetCapture() == hwnd_) {
        pressed_ = true;
        // Marks the press as the mouse's, so that losing the capture cancels it.
        keyPressed_ = false;
        Redraw();
      }
      result = 0;
      return true;
    case WM_LBUTTONDBLCLK:
      // The second press of a double click is an ordinary press as well, so the parent gets
      // BN_CLICKED, BN_DOUBLECLICKED and BN_CLICKED again.
      Notify(BN_DOUBLECLICKED);
      if (!captured) SetCapture(hwnd_);
      if (!pressed_) {
        pressed_ = true;
        Redraw();
      }
      result = 0;
      return true;
    case WM_MOUSEMOVE:
      if (captured) {
        // Where this move happened, not where the cursor is by now: a press released
        // over the button clicks it even when a later move is still queued.
        RECT r;
        GetClientRect(hwnd_, &r);
        POINT at = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        bool inside = PtInRect(&r, at);
        // Dragging off the button raises it and dragging back presses it again; a release outside
        // therefore does not click.
        if (inside != pressed_) {
          pressed_ = inside;
          Redraw();
        }
      } else if (!hover_) {
        hover_ = true;
        Redraw();
        // One request yields one WM_MOUSELEAVE, so it is made anew each time hover_ turns on.
        TRACKMOUSEEVENT tme = {sizeof(tme), TME_LEAVE, hwnd_, 0};
        TrackMouseEvent(&tme);
      }
      return false;
    case WM_MOUSELEAVE:
      if (hover_) {
        hover_ = false;
        Redraw();
      }
      result = 0;
      return true;
    case WM_LBUTTONUP:
      if (!captured) return false;
      // Click runs while pressed_ is still set. Releasing the capture then sends
      // WM_CAPTURECHANGED, whose case clears pressed_ and redraws.
      if (pressed_) Click();
      ReleaseCapture();
      result = 0;
      return true;
    default:
      return false;
  }
}

bool UIButton::OnGroupMouse(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  if (msg != WM_LBUTTONDOWN && msg != WM_LBUTTONDBLCLK && msg != WM_LBUTTONUP) return false;
  // The standard procedure goes first, and the capture it holds afterwards shows whether it
  // regards the button as pressed.
  result = CallDefault(msg, wParam, lParam);
  bool captured = GetCapture() == hwnd_;
  if (captured != pressed_) {
    pressed_ = captured;
    Redraw();
  }
  return true;
}

bool UIButton::OnKey(UINT msg, WPARAM wParam, LPARAM, LRESULT& result) {
  if (IsGroup()) {
    if (wParam != VK_SPACE) return false;
    bool down = msg == WM_KEYDOWN;
    if (down != pressed_) {
      pressed_ = down;
      Redraw();
    }
    return false;  // the standard procedure sees the key as well
  }
  if (wParam == VK_SPACE) {
    // Space presses while held and clicks when released, as a system button does.
    if (msg == WM_KEYDOWN && !pressed_) {
      // Repeated key-down messages while Space is held find pressed_ set and change nothing.
      // keyPressed_ keeps this press apart from one by the mouse, so each is ended by its own kind
      // of release.
      pressed_ = keyPressed_ = true;
      Redraw();
    } else if (msg == WM_KEYUP && pressed_ && keyPressed_) {
      // Cleared before Click, so the parent's handler already finds the button raised.
      pressed_ = keyPressed_ = false;
      Click();
      Redraw();
    }
    result = 0;
    return true;
  }
  if (wParam == VK_RETURN && msg == WM_KEYDOWN) {
    // Enter clicks as the key goes down and has no pressed state.
    Click();
    Redraw();
    result = 0;
    return true;
  }
  return false;
}

bool UIButton::ProcessWindowMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result,
                                    DWORD mapId) {
  // Messages of other maps are left unhandled.
  if (mapId != 0) return false;
  if (msg >= WM_MOUSEFIRST && msg <= 0x20D && tooltip_) {
    // The tool was added without TTF_SUBCLASS, so the tooltip sees the mouse only through these
    // relayed messages.
    MSG relay = {hwnd, msg, wParam, lParam, DWORD(GetMessageTime()), {0, 0}};
    SendMessageW(tooltip_, TTM_RELAYEVENT, 0, LPARAM(&relay));
  }
  switch (msg) {
    case WM_CREATE:
      OnCreate();
      // False lets the standard procedure do its own part of the creation as well.
      return false;
    case WM_DESTROY:
      if (tooltip_) DestroyWindow(tooltip_);
      // Messages can still arrive during destruction; the null keeps them from reaching the
      // destroyed tooltip.
      tooltip_ = nullptr;
      return false;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_LBUTTONUP:
    case WM_MOUSEMOVE:
    case WM_MOUSELEAVE:
      return IsGroup() ? OnGroupMouse(msg, wParam, lParam, result) : OnMouse(msg, wParam, lParam, result);
    case WM_CAPTURECHANGED:
      // A lost capture ends a mouse press without a click. A press by Space holds no capture and
      // goes on.
      if (pressed_ && !keyPressed_) {
        pressed_ = false;
        Redraw();
      }
      return false;
    case WM_KEYDOWN:
    case WM_KEYUP:
      return OnKey(msg, wParam, lParam, result);
    case WM_GETDLGCODE:
      // Enter on a focused button clicks it: ask the dialog navigation to leave the key
      // to the button instead of turning it into the default command.
      if (!IsGroup() && lParam) {
        // The message in question comes in lParam; it is null when the dialog asks about the
        // button in general.
        const MSG* m = reinterpret_cast<const MSG*>(lParam);
        if ((m->message == WM_KEYDOWN || m->message == WM_CHAR) && m->wParam == VK_RETURN) {
          result = CallDefault(msg, wParam, lParam) | DLGC_WANTMESSAGE;
          return true;
        }
      }
      return false;
    case WM_CHAR:
      // OnKey has already acted on these keys, so the characters made from them stop here.
      if (!IsGroup() && (wParam == L'\r' || wParam == L' ')) {
        result = 0;
        return true;
      }
      return false;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      focus_ = msg == WM_SETFOCUS;
      if (!focus_ && keyPressed_) pressed_ = keyPressed_ = false;  // focus lost with Space held: no click
      Redraw();
      return false;
    case WM_ENABLE:
      Redraw();
      result = 0;
      return true;
    case WM_ERASEBKGND:
      // Reports the background as erased, so nothing is filled in before the image is drawn.
      result = 1;
      return true;
    case WM_PAINT:
    case WM_PRINTCLIENT: {
      // A context given by the sender is drawn on directly; BeginPaint and EndPaint belong to the
      // window's own painting.
      if (wParam) {
        Paint(HDC(wParam));
      } else {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        Paint(dc);
        EndPaint(hwnd, &ps);
      }
      result = 0;
      return true;
    }
    case WM_UPDATEUISTATE:
      // Kept from the standard procedure, which can repaint a button when the keyboard cues
      // change.
      result = 0;
      return true;
    case BM_GETCHECK:
      // OnCreate makes the button owner-drawn, a type for which the system keeps no check state,
      // so checked_ answers instead.
      result = checked_ ? 1 : 0;
      return true;
    case BM_SETCHECK:
      // Changes this button alone: no notification goes out and the rest of a radio group stays as
      // it is. UncheckGroupSiblings relies on that.
      checked_ = wParam != 0;
      Redraw();
      result = 0;
      return true;
    default:
      return false;
  }
}
