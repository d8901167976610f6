/*
 * Converts the script's text values into the numbers that Tessel works with. The functions are
 * independent of each other and keep no state. They differ on bad input: times and pauses end the
 * run through ReportFatal, while entry names and resolutions hand the failure back to the caller.
 */
#include "ScriptValues.h"

#include <stdlib.h>
#include <string.h>

#include "AuthorModel.h"
#include "TesselErrors.h"

namespace {
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
// Longest time a 33-bit stream clock can hold, in seconds (about 26.5 hours).
const double kMaxSeconds = 8589934592.0 / 90000.0;
}  // namespace

int64_t ParseTime(const std::string& text) {
  if (text.empty()) return 0;
  // Every part before a colon is a whole number: ((h x 60) + m) x 60 + s.
  double whole = 0;
  bool colons = false;
  size_t pos = 0;
  for (size_t colon; (colon = text.find(':', pos)) != std::string::npos; pos = colon + 1) {
    long long part = 0;
    for (size_t i = pos; i < colon; ++i) {
      // The bound is tested before the multiplication, so part cannot overflow. An empty part, as
      // in ":30", counts as 0.
      if (!IsDigit(text[i]) || part > 1000000000LL) ReportFatal(41, "%s", text.c_str());
      part = part * 10 + (text[i] - '0');
    }
    whole = whole * 60 + (double)part;
    if (whole > kMaxSeconds) ReportFatal(41, "%s", text.c_str());
    colons = true;
  }
  // The last part: digits with an optional fraction, read completely.
  std::string last = text.substr(pos);
  size_t i = 0, digits = 0;
  while (i < last.size() && IsDigit(last[i])) ++i, ++digits;
  if (i < last.size() && last[i] == '.') {
    ++i;
    while (i < last.size() && IsDigit(last[i])) ++i, ++digits;
  }
  // One digit is enough on either side of the point: "5." and ".5" pass, "." and the empty rest of
  // "1:" fail.
  if (digits == 0 || i != last.size()) ReportFatal(40, "%s", text.c_str());
  // "1:02:03.5" has whole = 1, then 62, so this gives 62 x 60 + 3.5 = 3723.5 s, or 335115000
  // ticks.
  double seconds = (colons ? whole * 60 : 0) + strtod(last.c_str(), nullptr);
  if (seconds > kMaxSeconds) ReportFatal(40, "%s", text.c_str());
  return (int64_t)(seconds * kTicksPerSecond + 0.5);
}

int ParsePause(const std::string& text) {
  if (text == "inf") return kStillInfinite;
  // strtol stops at its largest value on overflow, so a huge number still fails the range check.
  long value = strtol(text.c_str(), nullptr, 10);
  // Beyond a byte the still time would wrap into another one.
  if (value < 0 || value > 255) ReportFatal(kErrValueRange, "pause.%s", text.c_str());
  return (int)value;
}

std::vector<std::string> SplitList(const std::string& text) {
  std::vector<std::string> items;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t cut = text.find_first_of(", ", pos);
    if (cut == std::string::npos) cut = text.size();
    // "a, b" gives "a", "" and "b", but a separator at the very end adds no empty item.
    items.push_back(text.substr(pos, cut - pos));
    pos = cut + 1;
  }
  return items;
}

int EntryNumber(const std::string& name) {
  for (int n = kEntryFirst; n <= kEntryLast; ++n)
    if (_stricmp(name.c_str(), EntryName(n)) == 0) return n;
  return -1;
}

bool ParseResolution(const std::string& text, Resolution& out) {
  size_t x = text.find('x');
  if (x == std::string::npos) return false;
  out.width = atoi(text.substr(0, x).c_str());
  std::string h = text.substr(x + 1);
  // Any word other than "full" or "high" becomes 383, just below the limit for class 3: "352xhalf"
  // is class 4, "352xfull" class 3.
  if (!h.empty() && IsDigit(h[0]))
    out.height = atoi(h.c_str());
  else if (_stricmp(h.c_str(), "full") == 0 || _stricmp(h.c_str(), "high") == 0)
    out.height = 384;
  else
    out.height = 383;
  if (out.width > 704)
    out.resolutionClass = 1;
  else if (out.width > 352)
    out.resolutionClass = 2;
  else
    out.resolutionClass = out.height >= 384 ? 3 : 4;
  return true;
}
