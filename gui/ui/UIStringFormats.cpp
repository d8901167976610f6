/*
 * Lists the printf-style strings with their argument types and built-in texts, tests a format
 * against such a list of types, and formats a string by id. FindUIFormatString gives the entry
 * whose argument letters FormatFitsArguments compares with a candidate text. FormatUIString makes
 * no such test itself, so the text it takes from UIResManager must have passed already.
 */
#include "UIStringFormats.h"

#include <cstdarg>
#include <cstring>

#include "UIResManager.h"

const std::vector<UIFormatString>& UIFormatStrings() {
  // A new entry's built-in text must fit its own letters, in the order callers pass the arguments:
  // id 69 has "ff" and two %.2f.
  static const std::vector<UIFormatString> kStrings = {
      {38, "d", L"The output folder holds %d DVD-Video files and folders that will be removed:\n"},
      {40, "ss", L"The file '%s' cannot be removed: %s"},
      {41, "ss", L"The folder '%s' cannot be removed: %s"},
      {43, "s", L"The folder '%s' does not exist. Create it?"},
      {44, "ss", L"The folder '%s' cannot be created: %s"},
      {46, "d", L"The build failed, error code 0x%08X."},
      {50, "s", L"Menu of '%s'"},
      {51, "", L"Main menu"},
      {52, "s", L"Title '%s'"},
      {53, "s", L"Burning to %s"},
      {55, "s", L"The disc in drive %s is not blank. Erase it?"},
      {57, "s", L"Erasing the disc in %s"},
      {68, "s", L"Save the changes to '%s'?"},
      {69, "ff", L"There are %.2f GB free, but the output needs %.2f GB. Go on?"},
      {72, "s", L"The build could not be prepared: %s"},
      {73, "ss", L"Builder '%s' could not be started: %s"},
  };
  return kStrings;
}

// The table is constant and lives until exit, so the returned pointer stays valid.
const UIFormatString* FindUIFormatString(int id) {
  for (const UIFormatString& s : UIFormatStrings())
    if (s.id == id) return &s;
  return nullptr;
}

namespace {

// The test of c matters: wcschr also finds the terminating null, so a null character would
// otherwise belong to every set.
bool OneOf(wchar_t c, const wchar_t* set) { return c && std::wcschr(set, c) != nullptr; }

}  // namespace

bool FormatFitsArguments(const std::wstring& format, const char* arguments) {
  // next counts the arguments used so far. For "%s: %.2f" with "sf", %s takes the 's', %.2f takes
  // the 'f', and the format fits.
  size_t next = 0, count = std::strlen(arguments);
  for (size_t i = 0; i < format.size(); ++i) {
    if (format[i] != L'%') continue;
    if (++i >= format.size()) return false;  // a lone "%" at the end
    if (format[i] == L'%') continue;
    while (i < format.size() && OneOf(format[i], L"-+ #0")) ++i;
    while (i < format.size() && format[i] >= L'0' && format[i] <= L'9') ++i;
    if (i < format.size() && format[i] == L'.') {
      ++i;
      while (i < format.size() && format[i] >= L'0' && format[i] <= L'9') ++i;
    }
    // Two characters are enough for "ll" or "hh". In "%I64d" the 'I' is taken and '6' is then read
    // as the conversion, so the format is refused.
    std::wstring length;
    while (i < format.size() && OneOf(format[i], L"hlLwIjzt") && length.size() < 2) length += format[i++];
    if (i >= format.size()) return false;
    // A "*" is neither flag nor digit, so it ends up here as the conversion and fits no argument
    // type.
    wchar_t conversion = format[i];
    if (next >= count) return false;  // more conversions than arguments
    char expected = arguments[next++];
    bool fits = false;
    switch (expected) {
      case 's':  // a wide string: %s, %ls, %ws (never %S or %hs, which read a narrow one)
        fits = conversion == L's' && (length.empty() || length == L"l" || length == L"w");
        break;
      case 'd':  // a 32-bit integer in any integer notation
        // On Windows a long has 32 bits, so "l" reads the same size as none, while "ll" would read
        // 64 bits and is refused.
        fits = OneOf(conversion, L"diuoxX") && (length.empty() || length == L"h" || length == L"l");
        break;
      case 'f':
        fits = OneOf(conversion, L"feEgG") && (length.empty() || length == L"l");
        break;
      // An unknown argument letter fits nothing, so the format is refused.
      default:
        break;
    }
    if (!fits) return false;
  }
  return true;
}

std::wstring FormatUIString(int id, ...) {
  const std::wstring& format = UIResManager::Instance().GetString(id);
  std::vector<wchar_t> buffer(1024);
  for (;;) {
    va_list args;
    // Formatting uses up the argument list, so each round has to start it afresh.
    va_start(args, id);
    int n = _vsnwprintf(buffer.data(), buffer.size() - 1, format.c_str(), args);
    va_end(args);
    // A negative result means the text did not fit, and a full buffer may lack its terminator, so
    // both lead to another round. The first round accepts up to 1022 characters.
    if (n >= 0 && size_t(n) < buffer.size() - 1) return std::wstring(buffer.data(), size_t(n));
    // The buffer doubles from 1024 up to 1048576 elements; at that size the text is cut off. The
    // limit also ends the loop if formatting fails for a reason other than length.
    if (buffer.size() >= 1u << 20) {
      buffer.back() = 0;
      return std::wstring(buffer.data());
    }
    buffer.resize(buffer.size() * 2);
  }
}
