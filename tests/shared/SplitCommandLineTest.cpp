/*
 * Checks how a command line is cut into pieces and how a hexadecimal text becomes a number. One
 * table of lines and expected pieces drives both the 8-bit and the UTF-16 splitter, so the two
 * cannot drift apart.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HexValue.h"
#include "SplitCommandLine.h"

namespace {

struct Case {
  const char* line;
  std::vector<std::string> pieces;
};

// Only the blank separates pieces, and other white space is stripped from a piece's ends
// afterwards: "a\t\r\n b" is cut at the blank and its first piece shrinks to "a". A quote has
// meaning only at the start of a piece.
const Case kCases[] = {
    {"", {}},
    {"   ", {}},
    {"\" a b \"", {"a b"}},  // inner blanks kept, the ones next to the quotes stripped
    {"\"\"", {""}},
    {"\"", {"\""}},           // a lone quote is a plain piece
    {"ab\"cd ef", {"ab\"cd", "ef"}},
    {"\"ab\"cd", {"ab", "cd"}},
    {"x \"open to the end", {"x", "open to the end"}},
    {"\"C:\\Program Files\\Orvelantrix\\builder.exe\" 0F3C2B1A-1111-4222-8333-944455556666",
     {"C:\\Program Files\\Orvelantrix\\builder.exe", "0F3C2B1A-1111-4222-8333-944455556666"}},
    {"  a   b  ", {"a", "b"}},
    {"a\tb c", {"a\tb", "c"}},  // tabs do not separate
    {"a\t\r\n b", {"a", "b"}},
    {"\t", {""}},               // stripped to nothing, still a piece
    {"guid op0 ambrel_1_2", {"guid", "op0", "ambrel_1_2"}},
    {"a \"\" b", {"a", "", "b"}},
    {"a\"", {"a\""}},
};

}  // namespace

TEST(SplitCommandLine, EightBit) {
  for (const Case& c : kCases) {
    // The old entry must be gone afterwards, which shows that the splitter replaces the vector's
    // contents.
    std::vector<std::string> pieces = {"left over"};
    int n = SplitCommandLine(pieces, c.line);
    EXPECT_EQ(n, (int)c.pieces.size()) << "[" << c.line << "]";
    EXPECT_EQ(pieces, c.pieces) << "[" << c.line << "]";
  }
}

TEST(SplitCommandLine, Utf16GivesTheSamePieces) {
  for (const Case& c : kCases) {
    // Widening unit by unit is enough because the table holds plain ASCII.
    std::wstring line(c.line, c.line + strlen(c.line));
    std::vector<std::wstring> pieces = {L"left over"};
    int n = SplitCommandLine(pieces, line.c_str());
    std::vector<std::wstring> expected;
    for (const std::string& p : c.pieces) expected.emplace_back(p.begin(), p.end());
    EXPECT_EQ(n, (int)expected.size()) << "[" << c.line << "]";
    EXPECT_EQ(pieces, expected) << "[" << c.line << "]";
  }
  std::vector<std::wstring> pieces;
  EXPECT_EQ(SplitCommandLine(L"\"D:\\Vid\u00e9os\\\u30d3\u30c7\u30aa\" x", pieces), 2);
  EXPECT_EQ(pieces[0], L"D:\\Vid\u00e9os\\\u30d3\u30c7\u30aa");
  EXPECT_EQ(SplitCommandLine(pieces, (const wchar_t*)nullptr), 0);
}

TEST(ParseHexValue, LastEightCharacters) {
  // Only the last eight characters count: "123456789" loses its 1, and the zz of "zz00000001" is
  // not looked at. A bad character among them, such as the x in "0x10", gives 0, the same as a
  // true zero.
  struct {
    const wchar_t* text;
    uint32_t value;
  } cases[] = {
      {L"00FF0000", 0x00FF0000}, {L"ff", 0xFF},          {L"aBcD", 0xABCD},     {L"", 0},
      {nullptr, 0},              {L"123456789", 0x23456789}, {L"zz00000001", 1}, {L"0000000g", 0},
      {L"0x10", 0},              {L" 10", 0},            {L"FFFFFFFF", 0xFFFFFFFF},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseHexValue(c.text), c.value) << (c.text ? "text" : "none");
}
