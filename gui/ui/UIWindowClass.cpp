#include "UIWindowClass.h"

#include <map>

#include "Nollex.h"
#include "UIWindow.h"

namespace {

// Base procedures by class atom, for windows whose object has already gone.
std::map<ATOM, WNDPROC>& BaseProcs() {
  static std::map<ATOM, WNDPROC> procs;
  return procs;
}

}  // namespace

UIWindowClass::UIWindowClass(std::wstring name, UINT style, LPCWSTR cursor, HBRUSH background)
    : name_(std::move(name)), style_(style), cursor_(cursor), background_(background) {
  if (name_.empty()) {
    wchar_t generated[40];
    _snwprintf(generated, 40, L"Orv:%p", static_cast<void*>(this));
    generated[39] = 0;
    name_ = generated;
  }
}

UIWindowClass UIWindowClass::Superclass(const wchar_t* systemClass, std::wstring name) {
  UIWindowClass cls(std::move(name));
  cls.systemClass_ = systemClass;
  return cls;
}

ATOM UIWindowClass::Register() {
  if (atom_) return atom_;
  HINSTANCE module = GetModuleHandleW(nullptr);
  WNDCLASSEXW wc = {sizeof(wc)};
  if (systemClass_.empty()) {
    wc.style = style_;
    wc.hCursor = LoadCursorW(nullptr, cursor_);
    wc.hbrBackground = background_;
  } else {
    if (!GetClassInfoExW(nullptr, systemClass_.c_str(), &wc)) {
      LogMsgW(L"UIWindowClass::Register - no system class '%s', err: %d\n", systemClass_.c_str(), int(GetLastError()));
      return 0;
    }
    baseProc_ = wc.lpfnWndProc;
  }
  wc.cbSize = sizeof(wc);
  wc.lpfnWndProc = UIWindow::WindowProc;
  wc.hInstance = module;
  wc.lpszClassName = name_.c_str();
  atom_ = RegisterClassExW(&wc);
  if (!atom_) {
    LogMsgW(L"UIWindowClass::Register - failed to register '%s', err: %d\n", name_.c_str(), int(GetLastError()));
    return 0;
  }
  BaseProcs()[atom_] = baseProc_;
  return atom_;
}

WNDPROC UIWindowClass::BaseProcOf(HWND window) {
  auto it = BaseProcs().find(ATOM(GetClassLongW(window, GCW_ATOM)));
  return it == BaseProcs().end() ? DefWindowProcW : it->second;
}
