// Where the UI tests find their generated bitmaps and fixtures, and what this program
// has logged since a mark.
#pragma once

#include <string>
#include <vector>

namespace uitest {

// Folder of the generated test bitmaps (with a trailing backslash).
std::wstring DataDir();
// Folder of the committed fixtures of these tests (with a trailing backslash).
std::wstring FixtureDir();

// Log lines of this program (text after the time and ids) written after Mark().
size_t LogMark();
std::vector<std::string> LogLinesSince(size_t mark);

}  // namespace uitest
