/*
 * Ties a C++ object to a window and passes the window's messages to it. Create leaves the object
 * in t_creating, and WindowProc attaches it when the first message arrives, storing its pointer as
 * a window property. From then on FromHandle finds the object, its message map gets each message
 * first, and the base procedure gets the rest. WM_NCDESTROY or the destructor breaks the tie.
 */
#include "UIWindow.h"

namespace {

const wchar_t kObjectProp[] = L"OrvUIWindow";

// The object whose window CreateWindowExW is making on this thread: its first message
// (which may come before WM_NCCREATE) attaches it.
thread_local UIWindow* t_creating = nullptr;

}  // namespace

bool UIWindow::ProcessWindowMessage(HWND, UINT, WPARAM, LPARAM, LRESULT&, DWORD) { return false; }

UIWindow::~UIWindow() {
  if (hwnd_ && IsWindow(hwnd_)) {
    HWND window = hwnd_;
    // Detaching comes first because the derived part is already destroyed, so no message of
    // DestroyWindow may reach this object. Detach clears hwnd_, hence the copy.
    Detach();
    DestroyWindow(window);  // its last messages go to the class's base procedure
  }
}

HWND UIWindow::Create(UIWindowClass& cls, HWND parent, const RECT& rect, const wchar_t* text, DWORD style,
                      DWORD exStyle, UINT_PTR id, void* param) {
  if (hwnd_) return nullptr;  // one window per object
  ATOM atom = cls.Register();
  if (!atom) return nullptr;
  // Needed before CreateWindowExW, which sends messages while it runs.
  baseProc_ = cls.BaseProc();
  UIWindow* outer = t_creating;
  t_creating = this;
  HWND window = CreateWindowExW(exStyle, MAKEINTATOM(atom), text, style, rect.left, rect.top, rect.right - rect.left,
                                rect.bottom - rect.top, parent, reinterpret_cast<HMENU>(id), GetModuleHandleW(nullptr),
                                param);
  // Puts back the object of an outer Create that was still waiting for its first message.
  t_creating = outer;
  // Clearing the tie lets Create be tried again on this object.
  if (!window && hwnd_) Detach();  // creation failed after the first message
  return window;
}

bool UIWindow::Destroy() { return hwnd_ && DestroyWindow(hwnd_); }

LRESULT UIWindow::CallDefault(UINT msg, WPARAM wParam, LPARAM lParam) {
  return CallWindowProcW(baseProc_, hwnd_, msg, wParam, lParam);
}

UIWindow* UIWindow::FromHandle(HWND window) {
  return window ? static_cast<UIWindow*>(GetPropW(window, kObjectProp)) : nullptr;
}

void UIWindow::Attach(HWND window) {
  hwnd_ = window;
  SetPropW(window, kObjectProp, this);
}

void UIWindow::Detach() {
  RemovePropW(hwnd_, kObjectProp);
  hwnd_ = nullptr;
}

LRESULT CALLBACK UIWindow::WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  UIWindow* self = FromHandle(hwnd);
  if (!self && t_creating && !t_creating->hwnd_) {
    self = t_creating;
    // Cleared at once, so that windows created by this object's handlers do not attach to it as
    // well.
    t_creating = nullptr;
    self->Attach(hwnd);
  }
  // Windows whose object has gone still need their class's base procedure, found through the class
  // atom.
  if (!self) return CallWindowProcW(UIWindowClass::BaseProcOf(hwnd), hwnd, msg, wParam, lParam);
  LRESULT result = 0;
  if (!self->ProcessWindowMessage(hwnd, msg, wParam, lParam, result, 0))
    result = self->CallDefault(msg, wParam, lParam);
  if (msg == WM_NCDESTROY && self->hwnd_ == hwnd) {
    self->Detach();
    // The object is not touched after this call, so an override may delete it.
    self->OnFinalMessage(hwnd);
  }
  return result;
}
