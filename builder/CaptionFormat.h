// The build record's caption formats come from Orvelantrix's skin: printf-style texts
// with at most one string argument. They are filled here without the runtime's printf,
// so that a format holding other conversions cannot read arguments that are not there.
#pragma once

#include <string>

// Replaces the first "%s" (also written "%ls" or "%S") with the argument and "%%" with
// "%"; any other "%" sequence stays as it is. A null format gives the empty text.
std::wstring FormatCaption(const wchar_t* format, const wchar_t* argument = nullptr);
