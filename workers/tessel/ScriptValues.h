// Value forms of the authoring script: times, pauses, lists, entry names, resolutions.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// [[h:]m:]s[.fraction] to 90 kHz ticks (seconds x 90000 + 1/2, cut); an empty time is 0.
// A part before a colon that is not a whole number: error 41; a last part that is not a
// complete decimal number (or too large for a stream time): error 40. Both end the run.
int64_t ParseTime(const std::string& text);

// "inf" is 255; anything else is read as a decimal number (leading digits, else 0) and
// must lie within 0..255 (error 162 otherwise, ending the run).
int ParsePause(const std::string& text);

// Items of an entry or chapter list: cut at every comma and every blank; an empty text
// has no items, two separators in a row give an empty item.
std::vector<std::string> SplitList(const std::string& text);

// Entry number (title 2 .. ptt 7) of a name in any case; -1 when unknown.
int EntryNumber(const std::string& name);

struct Resolution {
  int width = 0, height = 0;
  int resolutionClass = 0;  // 1 720xfull, 2 704xfull, 3 352xfull, 4 352xhalf
};
// Width "x" height, height "full"/"high" meaning 384; false without an "x".
bool ParseResolution(const std::string& text, Resolution& out);
