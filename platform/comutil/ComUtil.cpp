/*
 * Turns failed COM calls into exceptions and variants into text; Check must run before another COM
 * call can replace the thread's error information.
 */
#include "ComUtil.h"

namespace com {

std::wstring TakeErrorText() {
  IErrorInfo* info = nullptr;
  if (GetErrorInfo(0, &info) != S_OK || !info) return std::wstring();
  Bstr text;
  info->GetDescription(text.Put());
  info->Release();
  std::wstring out = text.Str();
  while (!out.empty() && (out.back() == L'\n' || out.back() == L'\r')) out.pop_back();
  return out;
}

void Check(HRESULT hr) {
  if (FAILED(hr)) throw Error(hr, TakeErrorText());
}

std::wstring Variant::Str() const {
  // A BSTR is read by its stored length, so embedded NULs survive; other types are converted in a
  // copy, leaving v_ unchanged.
  if (v_.vt == VT_BSTR) return v_.bstrVal ? std::wstring(v_.bstrVal, SysStringLen(v_.bstrVal)) : std::wstring();
  VARIANT copy;
  VariantInit(&copy);
  std::wstring out;
  if (SUCCEEDED(VariantChangeType(&copy, const_cast<VARIANT*>(&v_), 0, VT_BSTR)) && copy.bstrVal)
    out.assign(copy.bstrVal, SysStringLen(copy.bstrVal));
  VariantClear(&copy);
  return out;
}

}  // namespace com
