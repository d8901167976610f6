// Skin strings that the program uses as printf-style formats, with the arguments each one
// is given. The skin is checked against this table when it loads: a string whose
// conversions do not fit its arguments would read the wrong arguments (or past them), so
// it is replaced by the built-in text.
#pragma once

#include <string>
#include <vector>

struct UIFormatString {
  int id;
  // One letter per argument, in order: 's' a wide string, 'd' a 32-bit integer,
  // 'f' a double.
  const char* arguments;
  const wchar_t* fallback;
};

const std::vector<UIFormatString>& UIFormatStrings();
// The entry of a string id, or none when the program does not format that string.
const UIFormatString* FindUIFormatString(int id);

// True when every conversion of the format (in the wide MSVCRT sense: %s is a wide string)
// takes the next argument of the list in its own type, none takes a width or precision
// argument ("*") or writes through a pointer ("%n"), and there are no more conversions
// than arguments. "%%" is no conversion. Fewer conversions than arguments is fine.
bool FormatFitsArguments(const std::wstring& format, const char* arguments);

// A skin string of the table above formatted with its arguments (MSVCRT wide printf);
// the string's fit was checked when the skin loaded, so it reads only what it is given.
std::wstring FormatUIString(int id, ...);
