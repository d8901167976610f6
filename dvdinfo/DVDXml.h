// The value forms of the DVD description, and its reading of a required attribute. The
// DOM calls themselves are the suite's one DOM layer (XmlDom.h); a failure throws
// com::Error, which only CDVDInfo::SaveToXML and CDVDInfo::LoadFromXML catch.
#pragma once

#include <stdint.h>

#include <string>

#include "XmlDom.h"

namespace dvdxml {

// A play start that was never set.
constexpr int64_t kUnsetTime = INT64_MIN;

// A 32-bit signed integer as the COM variant conversion writes it.
std::wstring IntText(int32_t value);
// "%08X".
std::wstring ColourText(uint32_t value);
// A play start in 100-ns units as "hh:mm:ss", hours not wrapped and at least two
// digits; a sub-second part follows as ".mmm" when it is whole milliseconds, else as
// ".fffffff" (100-ns digits). A negative or unset start means the clip's beginning.
std::wstring TimeText(int64_t start);
// The reverse: at least two hour digits, two minute and two second digits with any one
// separator between them, then optionally "." and fraction digits (those after the
// seventh are ignored). False, leaving start alone, for anything shorter than "hh:mm:ss",
// a non-digit where a digit belongs, minutes or seconds of 60 or more, or an overflow.
bool ParseTimeText(const std::wstring& text, int64_t& start);

// The runtime library's wide-string to integer conversion: leading blanks, a sign and
// digits; 0 when there are none.
int32_t ParseInt(const std::wstring& text);

// The attribute's value; throws E_POINTER, naming the attribute and the element, when
// it is missing.
std::wstring RequireAttribute(IXMLDOMElement* element, const wchar_t* name);

}  // namespace dvdxml
