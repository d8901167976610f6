/*
 * Builds a 32-bit number from the tail of a text, one hexadecimal digit per pass.
 */
#include "HexValue.h"

#include <wchar.h>

uint32_t ParseHexValue(const wchar_t* text) {
  if (!text) return 0;
  size_t length = wcslen(text);
  // Eight digits fill 32 bits exactly, so the shift below loses none; "123456789" is read as
  // 0x23456789.
  const wchar_t* p = text + (length > 8 ? length - 8 : 0);
  uint32_t value = 0;
  for (; *p; ++p) {
    wchar_t c = *p;
    uint32_t digit;
    if (c >= L'0' && c <= L'9')
      digit = c - L'0';
    else if (c >= L'a' && c <= L'f')
      digit = c - L'a' + 10;
    else if (c >= L'A' && c <= L'F')
      digit = c - L'A' + 10;
    else
      return 0;
    value = (value << 4) | digit;
  }
  return value;
}
