/*
 * Scans the line once, with one template for both character types. Split tracks whether it is
 * between pieces or inside a plain or quoted one; Append strips and stores each piece.
 */
#include "SplitCommandLine.h"

namespace {

template <class C>
bool IsWhite(C c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

template <class C>
void Append(std::vector<std::basic_string<C>>& pieces, const C* begin, const C* end) {
  while (begin < end && IsWhite(*begin)) ++begin;
  while (end > begin && IsWhite(end[-1])) --end;
  pieces.emplace_back(begin, end);
}

template <class C>
int Split(std::vector<std::basic_string<C>>& pieces, const C* line) {
  pieces.clear();
  if (!line) return 0;
  enum { Between, Plain, Quoted } state = Between;
  const C* start = line;
  const C* p = line;
  for (; *p; ++p) {
    C c = *p;
    switch (state) {
      case Between:
        if (c == ' ') break;
        // A quote at the very end has nothing to open and becomes a plain piece of its own.
        if (c == '"' && p[1]) {
          state = Quoted;
          start = p + 1;
        } else {
          state = Plain;
          start = p;
        }
        break;
      case Plain:
        if (c == ' ') {
          Append(pieces, start, p);
          state = Between;
        }
        break;
      case Quoted:
        // No space is needed after the closing quote: "a b"c gives the two pieces a b and c.
        if (c == '"') {
          Append(pieces, start, p);
          state = Between;
        }
        break;
    }
  }
  // Stores the piece that the line's end cut off, even when its quote was never closed.
  if (state != Between) Append(pieces, start, p);
  return (int)pieces.size();
}

}  // namespace

int SplitCommandLine(std::vector<std::wstring>& pieces, const wchar_t* line) { return Split(pieces, line); }

int SplitCommandLine(std::vector<std::string>& pieces, const char* line) { return Split(pieces, line); }
