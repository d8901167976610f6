/*
 * Converts numbers, colours and play times to the description's text and back. TimeText and
 * ParseTimeText are a pair working in 100-ns units, with Digits doing the bounds and digit checks
 * for the parser.
 */
#include "DVDXml.h"

#include <stdio.h>
#include <stdlib.h>

namespace dvdxml {

namespace {

constexpr int64_t kUnitsPerSecond = 10000000;

bool Digits(const std::wstring& text, size_t pos, size_t count, int64_t& value) {
  // Lets the parser ask for fields beyond the end of a short text and get false.
  if (pos + count > text.size()) return false;
  value = 0;
  for (size_t i = pos; i < pos + count; ++i) {
    wchar_t c = text[i];
    if (c < L'0' || c > L'9') return false;
    value = value * 10 + (c - L'0');
  }
  return true;
}

}  // namespace

std::wstring IntText(int32_t value) {
  com::Variant v((long)value);
  return v.Str();
}

std::wstring ColourText(uint32_t value) {
  wchar_t buf[16];
  _snwprintf(buf, 15, L"%08X", value);
  buf[15] = 0;
  return buf;
}

std::wstring TimeText(int64_t start) {
  // Covers kUnsetTime too, which is the lowest negative value.
  if (start < 0) start = 0;
  int64_t seconds = start / kUnitsPerSecond;
  int64_t fraction = start % kUnitsPerSecond;
  wchar_t buf[64];
  _snwprintf(buf, 63, L"%02I64d:%02d:%02d", seconds / 3600, (int)((seconds / 60) % 60), (int)(seconds % 60));
  buf[63] = 0;
  std::wstring text = buf;
  if (fraction != 0) {
    // With 10000 units to the millisecond, a fraction of 5000000 gives ".500", while 5000001 needs
    // all seven digits: ".5000001".
    if (fraction % 10000 == 0)
      _snwprintf(buf, 63, L".%03d", (int)(fraction / 10000));
    else
      _snwprintf(buf, 63, L".%07d", (int)fraction);
    buf[63] = 0;
    text += buf;
  }
  return text;
}

bool ParseTimeText(const std::wstring& text, int64_t& start) {
  size_t hourDigits = 0;
  while (hourDigits < text.size() && text[hourDigits] >= L'0' && text[hourDigits] <= L'9') ++hourDigits;
  // Eighteen digits still fit in 64 bits, so Digits cannot overflow before the hours are checked
  // against their limit.
  if (hourDigits < 2 || hourDigits > 18) return false;
  int64_t hours, minutes, seconds;
  size_t m = hourDigits + 1, s = hourDigits + 4;
  if (!Digits(text, 0, hourDigits, hours) || !Digits(text, m, 2, minutes) || !Digits(text, s, 2, seconds))
    return false;
  if (minutes >= 60 || seconds >= 60) return false;
  // Reserves room for 59:59 and a fraction, so the sum below cannot overflow; the limit comes to
  // 256204777 hours.
  constexpr int64_t kMaxHours = (INT64_MAX / kUnitsPerSecond - 3599) / 3600;
  if (hours > kMaxHours) return false;
  int64_t fraction = 0;
  size_t f = s + 2;
  if (f < text.size() && text[f] == L'.') {
    size_t n = 0;
    int64_t scale = kUnitsPerSecond;
    while (f + 1 + n < text.size() && text[f + 1 + n] >= L'0' && text[f + 1 + n] <= L'9') {
      // Each digit weighs a tenth of the one before: in ".5" the first adds 5 * 1000000, half a
      // second.
      if (n < 7) {
        scale /= 10;
        fraction += (text[f + 1 + n] - L'0') * scale;
      }
      ++n;
    }
  }
  // "01:02:03.5" gives 3723 seconds, so 37230000000 + 5000000 = 37235000000. Text after the
  // fraction is ignored.
  start = ((hours * 60 + minutes) * 60 + seconds) * kUnitsPerSecond + fraction;
  return true;
}

int32_t ParseInt(const std::wstring& text) { return (int32_t)_wtoi(text.c_str()); }

std::wstring RequireAttribute(IXMLDOMElement* element, const wchar_t* name) {
  std::wstring value;
  if (dom::Attribute(element, name, value)) return value;
  throw com::Error(E_POINTER, L"attribute '" + std::wstring(name) + L"' missing in '" + dom::Name(element) + L"'");
}

}  // namespace dvdxml
