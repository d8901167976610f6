#include "UIEdit.h"

#include <algorithm>
#include <cwctype>

#include "UIFramedControl.h"

UIEdit::UIEdit(COLORREF text, COLORREF textBack, COLORREF disabledText, COLORREF disabledTextBack, COLORREF box)
    : text_(text),
      textBack_(textBack),
      disabledText_(disabledText),
      disabledTextBack_(disabledTextBack),
      box_(box),
      backBrush_(CreateSolidBrush(textBack)),
      disabledBrush_(CreateSolidBrush(disabledTextBack)),
      framePen_(box == kNone ? nullptr : CreatePen(PS_SOLID, 1, box)) {}

UIWindowClass& UIEdit::WindowClass() {
  static UIWindowClass cls = UIWindowClass::Superclass(L"EDIT", L"UIEdit");
  return cls;
}

HWND UIEdit::Create(HWND parent, const RECT& rect, DWORD style, DWORD exStyle, UINT id) {
  return UIWindow::Create(WindowClass(), parent, rect, nullptr, style ? style : kDefaultStyle, exStyle, id);
}

bool UIEdit::Allowed(wchar_t c) const {
  return std::find(allowed_.begin(), allowed_.end(), uint32_t(c)) != allowed_.end();
}

bool UIEdit::OnMaskedKey(UINT msg, WPARAM key, LRESULT& result) {
  if (ReadOnly()) return false;
  if (msg == WM_KEYUP) {
    if (key == VK_CONTROL) control_ = false;
    return false;
  }
  UINT clipboard = 0;
  switch (key) {
    case VK_INSERT:  // no insert mode in a mask
      result = 0;
      return true;
    case VK_CONTROL:
      control_ = true;
      return false;
    case VK_DELETE:
      clipboard = WM_CUT;
      break;
    case 'X':
      if (control_) clipboard = WM_CUT;
      break;
    case 'C':
      if (control_) clipboard = WM_COPY;
      break;
    case 'V':
      if (control_) clipboard = WM_PASTE;
      break;
    default:
      break;
  }
  if (!clipboard) return false;
  SendMessageW(hwnd_, clipboard, 0, 0);
  result = 0;
  return true;
}

void UIEdit::OnMaskedChar(wchar_t typed) {
  if (ReadOnly()) return;
  int length = GetWindowTextLengthW(hwnd_);
  std::wstring text(size_t(length) + 1, L'\0');
  text.resize(size_t(GetWindowTextW(hwnd_, &text[0], length + 1)));
  DWORD selStart = 0, selEnd = 0;
  SendMessageW(hwnd_, EM_GETSEL, WPARAM(&selStart), LPARAM(&selEnd));
  size_t start = std::min<size_t>(selStart, text.size()), end = std::min<size_t>(selEnd, text.size());
  wchar_t c = wchar_t(towupper(typed));
  auto write = [&text](size_t at, wchar_t ch) {
    if (at < text.size()) text[at] = ch;
    else text.push_back(ch);
  };
  if (c != 8) {
    if (start >= mask_.size()) return;
    if (Allowed(c)) {
      if (mask_[start] != L'#') {
        write(start, mask_[start]);
        ++start;
      }
      if (start < mask_.size() && mask_[start] == L'#') write(start++, c);
    } else if (mask_[start] == c) {
      write(start++, c);
    } else {
      return;
    }
  } else if (end == text.size()) {
    if (start == end && start > 0) --start;
    text.erase(start, end - start);
  } else {
    // Inside the text a backspace clears the typed places back to 0 and keeps the
    // fixed characters.
    if (start == end && start > 0) --start;
    for (size_t p = start; p < end; ++p)
      if (p < mask_.size() && mask_[p] == L'#') text[p] = L'0';
  }
  SetWindowTextW(hwnd_, text.c_str());
  SendMessageW(hwnd_, EM_SETSEL, start, start);
  SendMessageW(hwnd_, EM_SCROLLCARET, 0, 0);
}

bool UIEdit::ProcessWindowMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result,
                                  DWORD mapId) {
  if (mapId != 0) return false;
  switch (msg) {
    case Reflected(WM_CTLCOLOREDIT): {
      HDC dc = HDC(wParam);
      if (text_ != kNone) SetTextColor(dc, text_);
      if (textBack_ != kNone) SetBkColor(dc, textBack_);
      result = LRESULT(backBrush_.Get());
      return true;
    }
    case Reflected(WM_CTLCOLORSTATIC): {  // a disabled or read-only edit
      HDC dc = HDC(wParam);
      SetTextColor(dc, disabledText_);
      SetBkColor(dc, disabledTextBack_);
      SetBkMode(dc, TRANSPARENT);
      result = LRESULT(disabledBrush_.Get());
      return true;
    }
    case kSetMask: {
      for (const uint32_t* c = reinterpret_cast<const uint32_t*>(wParam); c && *c; ++c)
        if (!Allowed(wchar_t(*c))) allowed_.push_back(*c);
      mask_ = lParam ? reinterpret_cast<const wchar_t*>(lParam) : L"";
      result = 0;
      return true;
    }
    case WM_NCCALCSIZE:
      if (!framePen_) return false;
      result = UIFrameCalcSize(lParam);
      return true;
    case WM_NCPAINT:
      if (!framePen_) return false;
      UIFramePaint(hwnd, framePen_.Get());
      result = 0;
      return true;
    case WM_KEYDOWN:
    case WM_KEYUP:
      return !mask_.empty() && OnMaskedKey(msg, wParam, result);
    case WM_CHAR:
      if (mask_.empty()) return false;
      OnMaskedChar(wchar_t(wParam));
      result = 0;
      return true;
    default:
      // Other reflected notifications: what the window would do with the message itself.
      if (IsReflectedNotification(msg)) {
        result = DefWindowProcW(hwnd, msg - kReflectBase, wParam, lParam);
        return true;
      }
      return false;
  }
}
