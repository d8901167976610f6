// How the skin description writes numbers and colours.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

// A colour that may be absent: the flag stays set until an attribute gives the colour.
struct OptionalColor {
  COLORREF color = 0;
  bool none = true;

  void Set(COLORREF c) {
    color = c;
    none = false;
  }
  // The single number users pass on: 0xFFFFFFFF for none.
  COLORREF Value() const { return none ? 0xFFFFFFFF : color; }
};

// Leading blanks, an optional sign, then digits up to the first other character; 0 when
// no digit leads. Values beyond 32 bits stop at the limit.
int32_t ParseSkinDecimal(const std::wstring& text);

// "transparent" gives 0xFFFFFFFF; otherwise hexadecimal red-green-blue after a "#" or the
// first "x"/"X" (or the whole text), turned into a COLORREF (0x00BBGGRR).
COLORREF ParseSkinColor(const std::wstring& text);
