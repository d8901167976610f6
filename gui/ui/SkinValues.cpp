/*
 * Reads decimal numbers digit by digit within the 32-bit limits and turns colours from
 * red-green-blue order into a COLORREF.
 */
#include "SkinValues.h"

#include <cwctype>

#include "HexValue.h"

int32_t ParseSkinDecimal(const std::wstring& text) {
  size_t i = 0;
  while (i < text.size() && std::iswspace(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == L'+' || text[i] == L'-')) negative = text[i++] == L'-';
  int64_t value = 0;
  for (; i < text.size() && text[i] >= L'0' && text[i] <= L'9'; ++i) {
    value = value * 10 + (text[i] - L'0');
    // Stops at 2147483648, one above INT32_MAX, so that -2147483648 can still be reached and a
    // long row of digits cannot overflow value.
    if (value > int64_t(INT32_MAX) + 1) value = int64_t(INT32_MAX) + 1;
  }
  if (negative) value = -value;
  if (value > INT32_MAX) value = INT32_MAX;
  return int32_t(value);
}

COLORREF ParseSkinColor(const std::wstring& text) {
  if (text == L"transparent") return 0xFFFFFFFF;
  size_t start = 0;
  if (!text.empty() && text[0] == L'#') {
    start = 1;
  } else {
    size_t x = text.find_first_of(L"xX");
    if (x != std::wstring::npos) start = x + 1;
  }
  uint32_t v = ParseHexValue(text.c_str() + start);
  uint32_t red = (v >> 16) & 0xFF, green = (v >> 8) & 0xFF, blue = v & 0xFF;
  // "#FF8000" gives red 0xFF, green 0x80 and blue 0, and the result is 0x000080FF.
  return red | green << 8 | blue << 16;
}
