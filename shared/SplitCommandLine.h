// Splits a command line (without the program's own name) into pieces: blanks separate,
// a double quote that is not the line's last character opens a piece that the next
// double quote closes; every piece is stripped of white space at both ends. Returns
// the number of pieces (0 for an empty or all-blank line: the programs treat that as a
// failure to parse their command line).
#pragma once

#include <string>
#include <vector>

int SplitCommandLine(std::vector<std::wstring>& pieces, const wchar_t* line);
int SplitCommandLine(std::vector<std::string>& pieces, const char* line);

// The same with the line first.
inline int SplitCommandLine(const wchar_t* line, std::vector<std::wstring>& pieces) {
  return SplitCommandLine(pieces, line);
}
inline int SplitCommandLine(const char* line, std::vector<std::string>& pieces) {
  return SplitCommandLine(pieces, line);
}
