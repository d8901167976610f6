/*
 * Gives the system EDIT control the skin's colours, a frame of its own and a masked overwrite
 * mode. The colours are answers to the colour messages that the parent form reflects back, and the
 * frame replaces the non-client handling only while a frame pen exists. With a mask set, the key
 * and character handlers take over typing: OnChar rebuilds the whole text and writes it back with
 * the caret, while an empty mask leaves typing to EDIT.
 */
#include "UIEdit.h"

#include <cwctype>

namespace {
// Marks a colour as not set: the text colours are then left as the DC has them and no frame pen is
// made.
constexpr COLORREF kNone = 0xFFFFFFFF;
constexpr wchar_t kTypedPlace = L'#';
}  // namespace

namespace ui {

LRESULT OnePixelFrameCalcSize(WPARAM wParam, LPARAM lParam) {
  RECT* r = wParam ? &reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam)->rgrc[0] : reinterpret_cast<RECT*>(lParam);
  InflateRect(r, -1, -1);
  return WVR_REDRAW;
}

void OnePixelFramePaint(HWND window, HPEN pen) {
  HDC dc = GetWindowDC(window);
  if (!dc) return;
  RECT r;
  GetWindowRect(window, &r);
  // A window DC has its origin at the window's corner, so the screen rectangle is moved to zero.
  OffsetRect(&r, -r.left, -r.top);
  HGDIOBJ oldPen = SelectObject(dc, pen), oldBrush = SelectObject(dc, GetStockObject(HOLLOW_BRUSH));
  Rectangle(dc, r.left, r.top, r.right, r.bottom);
  SelectObject(dc, oldPen);
  SelectObject(dc, oldBrush);
  ReleaseDC(window, dc);
}

}  // namespace ui

UIEdit::UIEdit(COLORREF clrText, COLORREF clrTextBack, COLORREF clrDisableText, COLORREF clrDisableTextBack,
               COLORREF clrBox)
    : clrText_(clrText),
      clrTextBack_(clrTextBack),
      clrDisableText_(clrDisableText),
      clrDisableTextBack_(clrDisableTextBack),
      clrBox_(clrBox),
      backBrush_(CreateSolidBrush(clrTextBack)),
      disabledBrush_(CreateSolidBrush(clrDisableTextBack)) {
  if (clrBox != kNone) framePen_.Reset(CreatePen(PS_SOLID, 1, clrBox));
}

UIWindowClass& UIEdit::Class() {
  static UIWindowClass cls = UIWindowClass::Superclass(L"EDIT", L"UIEdit");
  return cls;
}

bool UIEdit::ReadOnly() const { return (GetWindowLongW(hwnd_, GWL_STYLE) & ES_READONLY) != 0; }

bool UIEdit::Allowed(uint32_t c) const {
  for (uint32_t a : allowed_)
    if (a == c) return true;
  return false;
}

LRESULT UIEdit::OnCtlColorEdit(UINT, WPARAM wParam, LPARAM, bool&) {
  HDC dc = HDC(wParam);
  if (clrText_ != kNone) SetTextColor(dc, clrText_);
  if (clrTextBack_ != kNone) SetBkColor(dc, clrTextBack_);
  return LRESULT(backBrush_.Get());
}

// Read-only and disabled EDIT controls ask for their colours with WM_CTLCOLORSTATIC, so this
// handler gives the disabled look.
LRESULT UIEdit::OnCtlColorStatic(UINT, WPARAM wParam, LPARAM, bool&) {
  HDC dc = HDC(wParam);
  SetTextColor(dc, clrDisableText_);
  SetBkColor(dc, clrDisableTextBack_);
  SetBkMode(dc, TRANSPARENT);
  return LRESULT(disabledBrush_.Get());
}

// Default processing needs the original message number, so the reflection offset is taken off
// again.
LRESULT UIEdit::OnOtherReflected(UINT msg, WPARAM wParam, LPARAM lParam, bool&) {
  return DefWindowProcW(hwnd_, msg - kReflectBase, wParam, lParam);
}

// Allowed codes accumulate over calls, with duplicates skipped; clearing the mask keeps them.
LRESULT UIEdit::OnSetMask(UINT, WPARAM wParam, LPARAM lParam, bool&) {
  const wchar_t* mask = reinterpret_cast<const wchar_t*>(lParam);
  mask_ = mask ? mask : L"";
  for (const uint32_t* c = reinterpret_cast<const uint32_t*>(wParam); c && *c; ++c)
    if (!Allowed(*c)) allowed_.push_back(*c);
  return 0;
}

LRESULT UIEdit::OnNcCalcSize(UINT msg, WPARAM wParam, LPARAM lParam, bool& handled) {
  if (!framePen_) {
    handled = false;
    return 0;
  }
  (void)msg;
  return ui::OnePixelFrameCalcSize(wParam, lParam);
}

LRESULT UIEdit::OnNcPaint(UINT, WPARAM, LPARAM, bool& handled) {
  if (!framePen_) {
    handled = false;
    return 0;
  }
  ui::OnePixelFramePaint(hwnd_, framePen_.Get());
  return 0;
}

LRESULT UIEdit::OnKeyDown(UINT, WPARAM wParam, LPARAM, bool& handled) {
  handled = false;
  if (mask_.empty() || ReadOnly()) return 0;
  switch (wParam) {
    case VK_INSERT:
      handled = true;
      break;
    case VK_CONTROL:
      controlDown_ = true;
      break;
    case VK_DELETE:
      SendMessageW(hwnd_, WM_CUT, 0, 0);
      handled = true;
      break;
    case 'X':
    case 'C':
    case 'V':
      if (controlDown_) {
        // OnChar swallows control characters while a mask is set, so the clipboard keys are sent
        // as messages here.
        SendMessageW(hwnd_, wParam == 'X' ? WM_CUT : wParam == 'C' ? WM_COPY : WM_PASTE, 0, 0);
        handled = true;
      }
      break;
  }
  return 0;
}

LRESULT UIEdit::OnKeyUp(UINT, WPARAM wParam, LPARAM, bool& handled) {
  handled = false;
  if (!mask_.empty() && wParam == VK_CONTROL && !ReadOnly()) controlDown_ = false;
  return 0;
}

LRESULT UIEdit::OnChar(UINT, WPARAM wParam, LPARAM, bool& handled) {
  if (mask_.empty()) {
    handled = false;
    return 0;
  }
  if (ReadOnly()) return 0;
  int len = GetWindowTextLengthW(hwnd_);
  std::wstring text(size_t(len) + 1, L'\0');
  GetWindowTextW(hwnd_, &text[0], len + 1);
  text.resize(size_t(len));
  DWORD selStart = 0, selEnd = 0;
  SendMessageW(hwnd_, EM_GETSEL, WPARAM(&selStart), LPARAM(&selEnd));
  size_t start = selStart, end = selEnd;
  // Allowed letters must be listed as capitals, since the typed one is upper-cased before the
  // comparison.
  const wchar_t c = wchar_t(towupper(wchar_t(wParam)));
  auto put = [&](size_t at, wchar_t ch) {
    if (at < text.size())
      text[at] = ch;
    else
      text.push_back(ch);
  };
  auto apply = [&] {
    SetWindowTextW(hwnd_, text.c_str());
    SendMessageW(hwnd_, EM_SETSEL, start, start);
    SendMessageW(hwnd_, EM_SCROLLCARET, 0, 0);
  };
  if (c != L'\b') {
    if (start >= mask_.size()) return 0;
    if (Allowed(c)) {
      // With mask ##:## and text 12, typing an allowed 3 at caret 2 first puts the colon, then the
      // digit: 12:3, caret 4.
      if (mask_[start] != kTypedPlace) {
        put(start, mask_[start]);
        ++start;
      }
      if (start < mask_.size() && mask_[start] == kTypedPlace) {
        put(start, c);
        ++start;
      }
      apply();
    } else if (mask_[start] == c) {
      put(start, c);
      ++start;
      apply();
    }
    return 0;
  }
  if (start == end && start > 0) --start;
  // At the end of the text characters are removed: 12:34 becomes 12:3. Elsewhere the length must
  // stay, so typed places turn to 0 and separators remain: with the caret at 2, 12:34 becomes
  // 10:34.
  if (selEnd == DWORD(text.size())) {
    if (start < text.size()) text.erase(start, std::min(end, text.size()) - start);
  } else {
    for (size_t p = start; p < end && p < text.size(); ++p)
      if (p < mask_.size() && mask_[p] == kTypedPlace) text[p] = L'0';
  }
  apply();
  return 0;
}
