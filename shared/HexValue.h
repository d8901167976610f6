// The value of the last eight (or fewer) characters of a text read as hexadecimal
// digits; 0 when one of them is not a hexadecimal digit, and 0 for an empty or
// absent text. Characters before the last eight are never looked at.
#pragma once

#include <stdint.h>

uint32_t ParseHexValue(const wchar_t* text);
