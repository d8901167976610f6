/*
 * Table-driven checks of the parsers for skin colours, hex and decimal numbers, and of the test
 * that a printf-style format suits its arguments. Each table row pairs an input with its expected
 * result, and a loop feeds the rows to one function. The tests share no state, so they can run in
 * any order.
 */
#include <gtest/gtest.h>

#include "HexValue.h"
#include "SkinValues.h"
#include "UIStringFormats.h"

TEST(SkinValues, Colours) {
  struct {
    const wchar_t* text;
    // COLORREF holds 0x00BBGGRR, so the bytes swap: #FFF reads as 000FFF, red 00, green 0F, blue
    // FF, giving 0x00FF0F00. Bad text gives 0, the same value as black.
    COLORREF color;
  } const kCases[] = {
      {L"#FF0000", 0x000000FF},   {L"0x00FF00", 0x0000FF00}, {L"#0000FF", 0x00FF0000},
      {L"#FFF", 0x00FF0F00},      // three digits are no short form
      {L"#AABBCCDD", 0x00DDCCBB},  // eight digits lose their first two
      {L"transparent", 0xFFFFFFFF}, {L"Transparent", 0},  {L"", 0},
      {L"123456", 0x00563412},    {L"ab X0A0B0C", 0x000C0B0A}, {L"#12G456", 0},
  };
  // The message narrows each wchar_t to char, which suits only ASCII rows.
  for (const auto& c : kCases) EXPECT_EQ(ParseSkinColor(c.text), c.color) << std::string(c.text, c.text + wcslen(c.text));
}

TEST(SkinValues, HexValues) {
  struct {
    const wchar_t* text;
    // The rows fit a parser that keeps the last eight characters: 0x0000001F loses its prefix,
    // while 0x1F keeps the x and gives 0.
    uint32_t value;
  } const kCases[] = {
      {L"1F", 0x1F},          {L"aBc", 0xABC},        {L"80000080", 0x80000080}, {L"0x0000001F", 0x1F},
      {L"0x1F", 0},           {L"1234567890", 0x34567890}, {L"", 0},             {L"zz", 0},
      {L"FFFFFFFF", 0xFFFFFFFF}, {L" 1", 0},
  };
  for (const auto& c : kCases) EXPECT_EQ(ParseHexValue(c.text), c.value) << std::string(c.text, c.text + wcslen(c.text));
  // Null can't be a table row, because the failure message runs wcslen on the text.
  EXPECT_EQ(ParseHexValue(nullptr), 0u);
}

TEST(SkinValues, Decimals) {
  struct {
    const wchar_t* text;
    // Out-of-range numbers clamp to the int32_t limits instead of wrapping.
    int32_t value;
  } const kCases[] = {
      {L"12", 12},  {L" 12abc", 12}, {L"abc", 0}, {L"-5", -5}, {L"+7", 7}, {L"", 0}, {L"- 5", 0},
      {L"99999999999", INT32_MAX}, {L"-99999999999", INT32_MIN}, {L"\t3", 3},
  };
  for (const auto& c : kCases) EXPECT_EQ(ParseSkinDecimal(c.text), c.value) << std::string(c.text, c.text + wcslen(c.text));
}

TEST(SkinValues, FormatsAgainstArguments) {
  struct {
    const wchar_t* format;
    // One letter per argument, in order: s for a wide string, d for an integer, f for a double.
    const char* arguments;
    bool fits;
  } const kCases[] = {
      {L"plain", "", true},
      {L"plain", "ss", true},  // unused arguments are harmless
      {L"%s", "s", true},
      {L"%ls and %ws", "ss", true},
      {L"%-20.5s", "s", true},
      {L"%S", "s", false},  // a narrow string in a wide format
      {L"%hs", "s", false},
      {L"%d", "s", false},
      {L"%s", "", false},
      {L"%s %s", "s", false},
      {L"%d %i %u %x %X %o", "dddddd", true},
      {L"0x%08X", "d", true},
      {L"%ld %hd", "dd", true},
      {L"%I64d", "d", false},
      {L"%lld", "d", false},
      {L"%c", "d", false},
      {L"%p", "d", false},
      {L"%n", "d", false},
      {L"%*d", "d", false},
      {L"%.*f", "f", false},
      {L"%1$s", "s", false},
      {L"%.2f %g %e %E %G %lf", "ffffff", true},
      {L"%f", "d", false},
      {L"%Lf", "f", false},
      {L"100%%", "", true},
      {L"50%% of %s", "s", true},
      {L"trailing %", "", false},
      {L"%", "s", false},
  };
  for (const auto& c : kCases)
    EXPECT_EQ(FormatFitsArguments(c.format, c.arguments), c.fits)
        << std::string(c.format, c.format + wcslen(c.format)) << " / " << c.arguments;
}

TEST(SkinValues, BuiltInFormatsFitTheirOwnArguments) {
  for (const UIFormatString& f : UIFormatStrings())
    EXPECT_TRUE(FormatFitsArguments(f.fallback, f.arguments)) << f.id;
  // Ids may have gaps: 46 is found, 45 is not.
  EXPECT_TRUE(FindUIFormatString(46));
  EXPECT_FALSE(FindUIFormatString(45));
}
