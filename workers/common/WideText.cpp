/*
 * Converts between UTF-16 and an 8-bit code page in two passes, the first measuring and the second
 * filling a string of that size; a failed measurement yields an empty string.
 */
#include "WideText.h"

#include <windows.h>

namespace {

std::wstring ToWide(UINT page, const std::string& text) {
  // The system call reports an error for a length of 0, so empty text is answered here.
  if (text.empty()) return std::wstring();
  // The explicit length means no terminating NUL is counted or written into the result.
  int n = MultiByteToWideChar(page, 0, text.data(), (int)text.size(), nullptr, 0);
  std::wstring out(n > 0 ? (size_t)n : 0, L'\0');
  if (n > 0) MultiByteToWideChar(page, 0, text.data(), (int)text.size(), &out[0], n);
  return out;
}

std::string ToNarrow(UINT page, const wchar_t* text, size_t length) {
  if (!text || length == 0) return std::string();
  int n = WideCharToMultiByte(page, 0, text, (int)length, nullptr, 0, nullptr, nullptr);
  std::string out(n > 0 ? (size_t)n : 0, '\0');
  if (n > 0) WideCharToMultiByte(page, 0, text, (int)length, &out[0], n, nullptr, nullptr);
  return out;
}

}  // namespace

std::wstring AnsiToWide(const std::string& text) { return ToWide(CP_THREAD_ACP, text); }
std::string WideToAnsi(const wchar_t* text) { return ToNarrow(CP_THREAD_ACP, text, text ? wcslen(text) : 0); }
std::wstring Utf8ToWide(const std::string& text) { return ToWide(CP_UTF8, text); }
std::string WideToUtf8(const wchar_t* text, size_t length) { return ToNarrow(CP_UTF8, text, length); }
std::string WideToUtf8(const std::wstring& text) { return WideToUtf8(text.data(), text.size()); }
