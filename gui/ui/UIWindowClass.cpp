/*
 * Registers window classes on first use, with UIWindow::WindowProc as their procedure, and
 * remembers the base procedure behind each. Register returns the atom it already has, else adopts
 * a class that another object registered under the same name, else registers a new one. The maps
 * shared by all objects hold the base procedures by atom, the atoms by name, and the classes
 * handed out by Shared.
 */
#include "UIWindowClass.h"

#include <map>
#include <memory>

#include "Nollex.h"
#include "UIWindow.h"

namespace {

// Base procedures by class atom, for windows whose object has already gone.
std::map<ATOM, WNDPROC>& BaseProcs() {
  // A function-local static is built on first use, so even class objects that are themselves
  // static can rely on it.
  static std::map<ATOM, WNDPROC> procs;
  return procs;
}

// The names this process has registered, by their lower-case form (class names are
// compared without regard to case), with the atom each got.
std::map<std::wstring, ATOM>& RegisteredNames() {
  static std::map<std::wstring, ATOM> names;
  return names;
}

// Entries are not removed, so the references that Shared returns hold until exit.
std::map<std::wstring, std::unique_ptr<UIWindowClass>>& SharedClasses() {
  static std::map<std::wstring, std::unique_ptr<UIWindowClass>> classes;
  return classes;
}

std::wstring NameKey(const std::wstring& name) {
  std::wstring key = name;
  // Lowers the copy in place, so "UIStatic" and "uistatic" give one key. An empty name has no
  // character to point at.
  if (!key.empty()) CharLowerBuffW(&key[0], DWORD(key.size()));
  return key;
}

}  // namespace

UIWindowClass::UIWindowClass(std::wstring name, UINT style, LPCWSTR cursor, HBRUSH background)
    : name_(std::move(name)), style_(style), cursor_(cursor), background_(background) {
  if (name_.empty()) {
    wchar_t generated[40];
    // The object's address makes the generated name distinct from those of other living objects.
    _snwprintf(generated, 40, L"Orv:%p", static_cast<void*>(this));
    // _snwprintf writes no terminator when the text fills the buffer.
    generated[39] = 0;
    name_ = generated;
  }
}

// Stores just the system class's name; its procedure and traits are looked up in Register.
UIWindowClass UIWindowClass::Superclass(const wchar_t* systemClass, std::wstring name) {
  UIWindowClass cls(std::move(name));
  cls.systemClass_ = systemClass;
  return cls;
}

UIWindowClass& UIWindowClass::Shared(const std::wstring& name, UINT style, LPCWSTR cursor, HBRUSH background) {
  // Indexing creates an empty slot for a new name, which the next test takes as the first request.
  std::unique_ptr<UIWindowClass>& slot = SharedClasses()[NameKey(name)];
  if (!slot) {
    slot.reset(new UIWindowClass(name, style, cursor, background));
  } else if (!slot->SameTraits(style, cursor, background)) {
    LogMsgW(L"UIWindowClass::Shared - '%s' asked for with other traits; the first ones hold\n", name.c_str());
  }
  return *slot;
}

bool UIWindowClass::SameTraits(UINT style, LPCWSTR cursor, HBRUSH background) const {
  // A superclass matches no request. Cursors are compared as pointers, which suits resource ids
  // such as IDC_ARROW.
  return systemClass_.empty() && style == style_ && cursor == cursor_ && background == background_;
}

ATOM UIWindowClass::AdoptRegistered(HINSTANCE module) {
  auto it = RegisteredNames().find(NameKey(name_));
  if (it == RegisteredNames().end()) return 0;
  // Registered by another object of ours: its procedure is ours, its base procedure
  // the one it was registered with.
  WNDCLASSEXW wc = {sizeof(wc)};
  // The name alone is not enough: the class must still exist in this module and use our procedure,
  // otherwise Register goes on to register it.
  if (!GetClassInfoExW(module, name_.c_str(), &wc) || wc.lpfnWndProc != UIWindow::WindowProc) return 0;
  atom_ = it->second;
  baseProc_ = BaseProcs()[atom_];
  return atom_;
}

ATOM UIWindowClass::Register() {
  if (atom_) return atom_;
  HINSTANCE module = GetModuleHandleW(nullptr);
  if (AdoptRegistered(module)) return atom_;
  WNDCLASSEXW wc = {sizeof(wc)};
  if (systemClass_.empty()) {
    wc.style = style_;
    wc.hCursor = LoadCursorW(nullptr, cursor_);
    wc.hbrBackground = background_;
  } else {
    // Fills wc with the system class's style, cursor and extra window bytes, which its own
    // procedure relies on. The null module selects system classes.
    if (!GetClassInfoExW(nullptr, systemClass_.c_str(), &wc)) {
      LogMsgW(L"UIWindowClass::Register - no system class '%s', err: %d\n", systemClass_.c_str(), int(GetLastError()));
      return 0;
    }
    // Must be saved before lpfnWndProc is replaced below, or unhandled messages could not reach
    // the system control.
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
  // Recorded by atom as well as in the object, so the procedure can be found from a window handle
  // alone.
  BaseProcs()[atom_] = baseProc_;
  RegisteredNames()[NameKey(name_)] = atom_;
  return atom_;
}

WNDPROC UIWindowClass::BaseProcOf(HWND window) {
  auto it = BaseProcs().find(ATOM(GetClassLongW(window, GCW_ATOM)));
  // Classes not registered here fall back to DefWindowProcW.
  return it == BaseProcs().end() ? DefWindowProcW : it->second;
}
