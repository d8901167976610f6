// The burner's rules as tables: write-speed flags for granted speeds, which discs
// count as writable, how long an erase is estimated to take, and the TOC sum.
#include <gtest/gtest.h>

#include "BurnMedia.h"

#include <string.h>

#include <vector>

TEST(BurnRules, SpeedFlagOfAGrantedSpeed) {
  struct Case {
    int granted;  // KB/s
    uint32_t flag;
  };
  const Case cases[] = {
      {1385, 1},       {2770, 2},   {3324, 4},   {4155, 8},    {5540, 16},  {6925, 32},
      {8310, 64},      {11080, 128}, {16620, 256}, {22160, 512},
      {8312, 64},      // two KB/s above 6x: still 6x
      {9695, 128},     // exactly halfway between 6x and 8x: the faster one
      {9694, 64},      // just below halfway
      {2077, 1},       {2078, 2},    // halfway between 1x and 2x is 2077.5
      {1384, 0},       {22161, 0},   {0, 0},  {-1, 0},  // outside the table
  };
  for (const Case& c : cases) EXPECT_EQ(burn::SpeedFlagForGrant(c.granted), c.flag) << c.granted;
  EXPECT_EQ(burn::TableKBps(16), 5540);
  EXPECT_EQ(burn::TableKBps(3), 0);
}

TEST(BurnRules, WhichDiscsAreWritable) {
  struct Case {
    uint32_t type;
    uint32_t usedMB;
    bool tao;
    bool writable;
    const wchar_t* text;
  };
  const Case cases[] = {
      {5, 0, true, true, L"DVD-R"},        // blank DVD-R
      {5, 12, true, false, L"DVD-R"},      // DVD-R with data
      {5, 0, false, false, L"DVD-R"},      // no Track-At-Once
      {7, 0, true, true, L"DVD-RW"},       {7, 3000, true, true, L"DVD-RW"},
      {8, 500, true, true, L"DVD-RW"},     {9, 100, true, true, L"DVD+RW"},
      {7, 0, false, false, L"DVD-RW"},
      {13, 0, true, true, L"DVD+R"},       {13, 1, true, false, L"DVD+R"},
      {15, 0, true, true, L"DVD+R DL"},
      {16, 0, true, false, L"DVD-R DL"},   // not among the write-once kinds written
      {4, 0, true, false, L"DVD-ROM"},     {6, 0, true, false, L"DVD-RAM"},
      {2, 0, true, false, L"CD-R"},        {3, 0, true, false, L"CD-RW"},
      {18, 0, true, false, L"BD-R"},       {22, 0, true, false, L"HD-DVD RW"},
      {14, 0, true, false, nullptr},       // no disc
      {99, 0, true, false, nullptr},       // unknown code
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    EXPECT_EQ(burn::IsWritableMedium(c.type, c.usedMB, c.tao), c.writable) << c.usedMB << " " << c.tao;
    const wchar_t* text = burn::MediaTypeText(c.type);
    if (c.text)
      EXPECT_STREQ(text, c.text);
    else
      EXPECT_EQ(text, nullptr);
  }
}

TEST(BurnRules, EraseEstimate) {
  // c = megabytes x 1024 / rate, the estimate c + c / 7 seconds; a full erase
  // counts the used and the second size plus 700 MB, a quick one 700 MB.
  struct Case {
    uint32_t type;
    uint32_t usedMB, secondMB;
    bool full;
    int rate;  // KB/s granted for the speed flag; 0 when the drive granted none
    int seconds;
  };
  const Case cases[] = {
      {7, 0, 0, false, 5540, 147},        // quick erase of a DVD-RW at 4x: 129 + 18
      {7, 4000, 400, false, 5540, 147},   // a quick erase ignores the sizes
      {7, 0, 0, false, 0, 147},           // no grant for the flag: the 4x rate
      {7, 1000, 3000, true, 5540, 992},   // 4700 MB: 868 + 124
      {8, 0, 0, false, 1385, 590},        // 517 + 73
      {9, 0, 4482, true, 11080, 546},     // 5182 MB: 478 + 68
      {5, 0, 0, false, 5540, 147},        // the other DVD kinds of the list
      {6, 0, 0, false, 5540, 147},        {13, 0, 0, false, 5540, 147},
      {15, 0, 0, false, 5540, 147},       {16, 0, 0, false, 5540, 147},
      {3, 0, 0, false, 5540, -1},         // CD-RW: not erased with an estimate
      {4, 0, 0, false, 5540, -1},         {14, 0, 0, false, 5540, -1},
      {10, 0, 0, true, 5540, -1},         {19, 0, 0, true, 5540, -1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(burn::EraseEstimateSeconds(c.type, c.usedMB, c.secondMB, c.full, c.rate), c.seconds)
        << c.type << " full " << c.full << " rate " << c.rate;
}

TEST(BurnRules, TocSumIsCheckedAgainstItsRecord) {
  auto entry = [](std::vector<uint8_t>& rec, int i, uint32_t first, uint32_t end, uint32_t block) {
    uint8_t* e = rec.data() + 12 + i * 34;
    memcpy(e + 3, &first, 4);
    memcpy(e + 10, &end, 4);
    memcpy(e + 26, &block, 4);
  };
  struct Case {
    const char* what;
    size_t recordSize;
    uint8_t count;
    bool ok;
    uint64_t bytes;
  };
  const Case cases[] = {
      {"no tracks", 12 + 100 * 34, 0, true, 0},
      {"two tracks", 12 + 100 * 34, 2, true, (1000 + 500) * 2048ull},
      {"all the record holds", 12 + 3 * 34, 3, true, (1000 + 500 + 10) * 2048ull},
      {"one more than the record holds", 12 + 3 * 34, 4, false, 0},
      {"the largest count", 12 + 100 * 34, 255, false, 0},
      {"too short for the count", 8, 0, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<uint8_t> rec(c.recordSize + 64, 0xEE);  // bytes past the record must not count
    std::fill(rec.begin(), rec.begin() + c.recordSize, 0);
    if (c.recordSize > 10) rec[10] = c.count;
    if (c.recordSize >= 12 + 3 * 34) {
      entry(rec, 0, 0, 1000, 2048);
      entry(rec, 1, 2000, 2500, 2048);
      if (c.count >= 3) entry(rec, 2, 90, 100, 2048);
    }
    uint64_t bytes = 77;
    EXPECT_EQ(burn::SumTocTracks(rec.data(), c.recordSize, bytes), c.ok);
    if (c.ok) EXPECT_EQ(bytes, c.bytes);
  }
}
