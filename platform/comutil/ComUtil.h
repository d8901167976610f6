// The project's one small COM layer: an owning interface pointer, an owning BSTR, a
// VARIANT owner, COM initialisation per thread, and the exception that carries a failed
// call's HRESULT with the text of its IErrorInfo. MinGW has no ATL and no COM support
// library; this is all the rest of the code uses.
#pragma once

#include <objbase.h>
#include <oleauto.h>

#include <string>
#include <utility>

namespace com {

template <class T>
class Ptr {
 public:
  Ptr() = default;
  explicit Ptr(T* p, bool addRef = false) : p_(p) {
    if (p_ && addRef) p_->AddRef();
  }
  Ptr(const Ptr& other) : p_(other.p_) {
    if (p_) p_->AddRef();
  }
  Ptr(Ptr&& other) noexcept : p_(other.p_) { other.p_ = nullptr; }
  ~Ptr() { Release(); }
  Ptr& operator=(Ptr other) noexcept {
    std::swap(p_, other.p_);
    return *this;
  }

  void Release() {
    if (p_) {
      T* p = p_;
      p_ = nullptr;
      p->Release();
    }
  }
  // For out-parameters of COM calls: releases what is held and hands out the slot.
  T** Put() {
    Release();
    return &p_;
  }
  void** PutVoid() { return reinterpret_cast<void**>(Put()); }
  T* Get() const { return p_; }
  T* Detach() {
    T* p = p_;
    p_ = nullptr;
    return p;
  }
  T* operator->() const { return p_; }
  explicit operator bool() const { return p_ != nullptr; }

  // QueryInterface of another pointer into this one; the result of the call.
  template <class U>
  HRESULT QueryFrom(U* from, REFIID iid) {
    Release();
    if (!from) return E_POINTER;
    return from->QueryInterface(iid, PutVoid());
  }

 private:
  T* p_ = nullptr;
};

class Bstr {
 public:
  Bstr() = default;
  explicit Bstr(const wchar_t* text) : b_(text ? SysAllocString(text) : nullptr) {}
  explicit Bstr(const std::wstring& text) : b_(SysAllocStringLen(text.data(), (UINT)text.size())) {}
  Bstr(const Bstr& other) : b_(other.b_ ? SysAllocStringLen(other.b_, SysStringLen(other.b_)) : nullptr) {}
  Bstr(Bstr&& other) noexcept : b_(other.b_) { other.b_ = nullptr; }
  ~Bstr() { SysFreeString(b_); }
  Bstr& operator=(Bstr other) noexcept {
    std::swap(b_, other.b_);
    return *this;
  }

  BSTR Get() const { return b_; }
  BSTR* Put() {
    SysFreeString(b_);
    b_ = nullptr;
    return &b_;
  }
  BSTR Detach() {
    BSTR b = b_;
    b_ = nullptr;
    return b;
  }
  // A null BSTR is the empty text.
  std::wstring Str() const { return b_ ? std::wstring(b_, SysStringLen(b_)) : std::wstring(); }
  const wchar_t* CStr() const { return b_ ? b_ : L""; }
  bool Empty() const { return !b_ || SysStringLen(b_) == 0; }

 private:
  BSTR b_ = nullptr;
};

class Variant {
 public:
  Variant() { VariantInit(&v_); }
  explicit Variant(const wchar_t* text) {
    VariantInit(&v_);
    v_.vt = VT_BSTR;
    v_.bstrVal = SysAllocString(text ? text : L"");
  }
  explicit Variant(bool value) {
    VariantInit(&v_);
    v_.vt = VT_BOOL;
    v_.boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
  }
  explicit Variant(long value) {
    VariantInit(&v_);
    v_.vt = VT_I4;
    v_.lVal = value;
  }
  explicit Variant(IUnknown* unknown) {
    VariantInit(&v_);
    v_.vt = VT_UNKNOWN;
    v_.punkVal = unknown;
    if (unknown) unknown->AddRef();
  }
  Variant(const Variant&) = delete;
  Variant& operator=(const Variant&) = delete;
  ~Variant() { VariantClear(&v_); }

  VARIANT& Get() { return v_; }
  const VARIANT& Get() const { return v_; }
  VARIANT* Put() {
    VariantClear(&v_);
    return &v_;
  }
  // The value as text (VariantChangeType); empty when it has none.
  std::wstring Str() const;

 private:
  VARIANT v_;
};

// A failed COM call. what() gives an 8-bit summary; Text() the error information's
// description, when the object provided one.
class Error {
 public:
  Error(HRESULT hr, std::wstring text) : hr_(hr), text_(std::move(text)) {}
  HRESULT Code() const { return hr_; }
  const std::wstring& Text() const { return text_; }

 private:
  HRESULT hr_;
  std::wstring text_;
};

// Throws Error for a failed HRESULT, with the thread's IErrorInfo description when set.
void Check(HRESULT hr);
// Throws Error(hr) when a call that succeeded still left a required pointer empty.
template <class T>
T* CheckPtr(HRESULT hr, const Ptr<T>& p, HRESULT whenEmpty = E_POINTER) {
  Check(hr);
  if (!p) throw Error(whenEmpty, std::wstring());
  return p.Get();
}

// The description of the thread's current IErrorInfo, consumed; empty when none.
std::wstring TakeErrorText();

// COM for the lifetime of the object on the calling thread (apartment-threaded).
class Initializer {
 public:
  Initializer() : hr_(CoInitialize(nullptr)) {}
  ~Initializer() {
    if (SUCCEEDED(hr_)) CoUninitialize();
  }
  Initializer(const Initializer&) = delete;
  Initializer& operator=(const Initializer&) = delete;
  HRESULT Result() const { return hr_; }
  bool Ok() const { return SUCCEEDED(hr_); }

 private:
  HRESULT hr_;
};

}  // namespace com
