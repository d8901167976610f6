/*
 * Checks the conversion between 64-bit start times and the text that stands for them in the XML,
 * in both directions, plus the integer and colour helpers. Tables pair a value with its expected
 * text for writing, and a text with its outcome for reading. A further test joins the two, so that
 * writing and then reading must give the same number.
 */
#include <gtest/gtest.h>

#include "DVDXml.h"

namespace {

// Times count in 100-ns units, ten million to the second. One millisecond is therefore 10000, and
// 15000 is 1.5 ms, which needs the seven-digit fraction.
constexpr int64_t kSecond = 10000000;
constexpr int64_t kHour = 3600 * kSecond;

struct TimeWriteCase {
  int64_t start;
  const wchar_t* text;
};

struct TimeReadCase {
  const wchar_t* text;
  bool ok;
  int64_t start;
};

}  // namespace

TEST(DVDTimeText, Writes) {
  const TimeWriteCase cases[] = {
      {0, L"00:00:00"},
      {59 * kSecond, L"00:00:59"},
      {kHour + 61 * kSecond, L"01:01:01"},
      {3600 * kSecond + 9 * kSecond / 10, L"01:00:00.900"},  // sub-second chapter starts are kept
      {59 * kSecond + 2 * kSecond / 10, L"00:00:59.200"},
      {15000, L"00:00:00.0015000"},                            // not whole milliseconds
      {1, L"00:00:00.0000001"},
      {25 * kHour, L"25:00:00"},                               // not wrapped at a day
      {100 * kHour, L"100:00:00"},
      {12345 * kHour + 7 * kSecond, L"12345:00:07"},
      {-5, L"00:00:00"},                                       // before the start: the start
      {INT64_MIN, L"00:00:00"},                                // not set: the clip's start
  };
  for (const auto& c : cases) EXPECT_EQ(dvdxml::TimeText(c.start), c.text) << c.start;
}

TEST(DVDTimeText, Reads) {
  const TimeReadCase cases[] = {
      {L"00:00:00", true, 0},
      {L"01:00:00", true, kHour},
      {L"01:02:03.456", true, kHour + 123 * kSecond + 4560000},
      {L"00:00:01.5", true, 15 * kSecond / 10},
      {L"00:00:00.0015000", true, 15000},
      {L"00:00:00.00000019", true, 1},           // digits after the seventh are dropped
      {L"00:00:05.", true, 5 * kSecond},
      {L"00:00:05xyz", true, 5 * kSecond},       // only "." starts a fraction
      {L"00-00-05", true, 5 * kSecond},          // separators are not checked
      {L"100:00:00", true, 100 * kHour},
      {L"12345:00:07", true, 12345 * kHour + 7 * kSecond},
      {L"00:61:00", false, 0},
      {L"00:00:60", false, 0},
      {L"1:00:00", false, 0},                    // fewer than two hour digits
      {L"01:00:0", false, 0},
      {L"", false, 0},
      {L"aa:00:00", false, 0},
      {L"00:0a:00", false, 0},
      {L"999999999999:00:00", false, 0},         // beyond 64 bits of 100-ns units
  };
  for (const auto& c : cases) {
    // 777 is a marker: a failed parse must leave the caller's value as it was, which lets a caller
    // keep a preset such as the unset start.
    int64_t start = 777;
    EXPECT_EQ(dvdxml::ParseTimeText(c.text, start), c.ok) << c.text;
    EXPECT_EQ(start, c.ok ? c.start : 777) << c.text;
  }
}

TEST(DVDTimeText, EveryWrittenStartReadsBack) {
  // Negative starts are left out because they are written as 00:00:00. The last entry, 250000000
  // hours, is 9.0e18 units, just under the signed 64-bit limit of about 9.22e18.
  const int64_t starts[] = {0, 1, 9999, 10000, kSecond - 1, 3599 * kSecond + 999 * 10000,
                            99 * kHour + 59 * 60 * kSecond, 100 * kHour + 1, 250000000LL * kHour};
  for (int64_t start : starts) {
    int64_t back = -1;
    ASSERT_TRUE(dvdxml::ParseTimeText(dvdxml::TimeText(start), back)) << start;
    EXPECT_EQ(back, start);
  }
}

TEST(DVDTimeText, IntegersAndColours) {
  EXPECT_EQ(dvdxml::IntText(-1), L"-1");
  EXPECT_EQ(dvdxml::IntText(2147483647), L"2147483647");
  EXPECT_EQ(dvdxml::IntText(INT32_MIN), L"-2147483648");
  EXPECT_EQ(dvdxml::ColourText(0x0000FF00), L"0000FF00");
  EXPECT_EQ(dvdxml::ColourText(0x00ABCDEF), L"00ABCDEF");
  // Leading blanks and a sign are accepted, reading stops at the first non-digit, and text without
  // leading digits gives 0 rather than an error.
  const std::pair<const wchar_t*, int32_t> ints[] = {
      {L"12", 12}, {L" 12abc", 12}, {L"-7", -7}, {L"+3", 3}, {L"x", 0}, {L"", 0}};
  for (const auto& c : ints) EXPECT_EQ(dvdxml::ParseInt(c.first), c.second) << c.first;
}
