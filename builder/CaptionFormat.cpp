/*
 * Walks the format once and appends the argument as plain text, so a percent sign inside the
 * argument, such as one in a clip path, is copied and not interpreted.
 */
#include "CaptionFormat.h"

std::wstring FormatCaption(const wchar_t* format, const wchar_t* argument) {
  std::wstring out;
  if (!format) return out;
  bool used = false;
  for (const wchar_t* p = format; *p; ++p) {
    if (*p != L'%') {
      out += *p;
      continue;
    }
    if (p[1] == L'%') {
      out += L'%';
      ++p;
    } else if (!used && (p[1] == L's' || p[1] == L'S')) {
      out += argument ? argument : L"";
      used = true;
      ++p;
    } else if (!used && p[1] == L'l' && p[2] == L's') {
      out += argument ? argument : L"";
      used = true;
      p += 2;
    } else {
      out += *p;
    }
  }
  return out;
}
