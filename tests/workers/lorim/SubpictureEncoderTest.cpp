/*
 * Checks byte by byte how a prepared record becomes a subpicture unit, first for single rows, then
 * for whole units. Rows are built from run lists and compared as hex text, while units come from
 * SmallRecord, whose few pixels let the expected bytes be worked out by hand. Sequences reads the
 * control part back by following its offsets, so delays and commands can be compared without fixed
 * positions.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CcTestStream.h"
#include "MenuPreparation.h"
#include "SubpictureEncoder.h"

using namespace lorimtest;

namespace {

struct PixelRun {
  int length, value;
};

std::vector<uint8_t> RowOf(const std::vector<PixelRun>& runs) {
  std::vector<uint8_t> row;
  for (const PixelRun& r : runs) row.insert(row.end(), (size_t)r.length, (uint8_t)r.value);
  return row;
}

std::string Hex(const uint8_t* p, int n) {
  static const char* d = "0123456789ABCDEF";
  std::string s;
  for (int i = 0; i < n; ++i) {
    s += d[p[i] >> 4];
    s += d[p[i] & 15];
  }
  return s;
}

std::vector<uint8_t> Alternating(int width) {
  std::vector<uint8_t> row((size_t)width);
  // No pixel equals its neighbour, so each run is one pixel long and costs 4 bits, the worst case.
  for (int i = 0; i < width; ++i) row[(size_t)i] = (uint8_t)(i & 1);
  return row;
}

// A prepared 8x4 record at (10, 20): rows of value 1, 2, 1, 2.
CcMenuRecord SmallRecord(uint32_t duration, bool forced) {
  CcMenuRecord r;
  r.cropX = 10;
  r.cropY = 20;
  r.cropWidth = 8;
  r.cropHeight = 4;
  // Even rows hold 1 and odd rows 2, so the two fields get different bytes and a mix-up shows.
  for (int y = 0; y < 4; ++y) r.merged.insert(r.merged.end(), 8, (uint8_t)(y % 2 ? 2 : 1));
  r.baseColours[0] = CcColour{0, 0, 0, 0};
  r.baseColours[1] = CcColour{255, 0, 0, 255};
  r.baseColours[2] = CcColour{0, 255, 0, 0x80};
  r.baseColours[3] = CcColour{255, 255, 255, 0};
  // The order of these calls puts red at 0 and green at 1, which the colour bytes 0100 in the
  // expected units rely on. The transparent colours give 0.
  PaletteIndex(r, r.baseColours[1]);
  PaletteIndex(r, r.baseColours[2]);
  r.duration = duration;
  r.forcedDisplay = forced;
  return r;
}

struct Sequence {
  int delay;
  bool pointsToItself;
  std::string commands;  // hex of the command bytes up to and including 0xFF
  bool operator==(const Sequence& o) const {
    return delay == o.delay && pointsToItself == o.pointsToItself && commands == o.commands;
  }
};

std::ostream& operator<<(std::ostream& os, const Sequence& s) {
  return os << "{" << s.delay << "," << s.pointsToItself << "," << s.commands << "}";
}

// Walks the display control sequences of a unit as a decoder does.
std::vector<Sequence> Sequences(const uint8_t* unit, int size) {
  // Argument bytes of commands 0 to 6. Without them the walk could take an argument for a command
  // or for the end byte.
  static const int kArgs[7] = {0, 0, 0, 2, 2, 6, 4};
  std::vector<Sequence> out;
  int at = (unit[2] << 8) | unit[3];
  // The count ends the walk if offsets form a loop; the longest chain tested has 66 sequences.
  for (int guard = 0; guard < 100 && at + 4 <= size; ++guard) {
    Sequence s;
    s.delay = (unit[at] << 8) | unit[at + 1];
    int next = (unit[at + 2] << 8) | unit[at + 3];
    s.pointsToItself = next == at;
    int p = at + 4;
    while (p < size && unit[p] != 0xFF && unit[p] < 7) p += 1 + kArgs[unit[p]];
    s.commands = Hex(unit + at + 4, p + 1 - (at + 4));
    out.push_back(s);
    if (next == at) break;
    if (next != p + 1) ADD_FAILURE() << "next offset " << next << " after " << p;
    at = next;
  }
  return out;
}

}  // namespace

TEST(SubpictureEncoder, RowCodes) {
  struct Case {
    // A code is the run length times 4 plus the value, in 4 bits for runs up to 3, 8 up to 15, 12
    // up to 63 and 16 up to 255: sixteen pixels of 3 give 67, written 043. The end-of-row code has
    // length 0. Rows are filled up to a whole byte, so 5, 0003 and a zero make 500030.
    const char* what;
    std::vector<PixelRun> runs;
    const char* hex;
  } cases[] = {
      {"720 pixels of 0: one end-of-row code", {{720, 0}}, "0000"},
      {"last run of 63: its 12-bit code", {{2, 1}, {63, 0}}, "90FC"},
      {"last run of 64: the end-of-row code", {{2, 1}, {64, 0}}, "900000"},
      {"300 in the middle: 255 then 45", {{300, 2}, {2, 1}}, "03FE0B69"},
      {"every code width", {{1, 3}, {3, 2}, {4, 1}, {15, 0}, {16, 3}, {1, 0}}, "7E113C0434"},
      {"last run of 255 or more", {{1, 1}, {600, 3}}, "500030"},
  };
  for (const Case& c : cases) {
    // The filler 0xEE reveals bits the writer fails to set, such as the zero half byte that ends a
    // row.
    std::vector<uint8_t> unit(kUnitBufferSize, 0xEE);
    CBitWriter bits(unit.data());
    std::vector<uint8_t> row = RowOf(c.runs);
    ASSERT_EQ(EncodeRow(bits, row.data(), (int)row.size()), StepResult::kOk) << c.what;
    EXPECT_EQ(Hex(unit.data(), bits.Position()), c.hex) << c.what;
  }
}

TEST(SubpictureEncoder, RowThatDoesNotCompressIsFatal) {
  struct Case {
    // At 4 bits a pixel, 358 pixels take 179 bytes and pass, while 360 take 180 and fail.
    int width;
    StepResult result;
  } cases[] = {{358, StepResult::kOk}, {360, StepResult::kFatal}, {720, StepResult::kFatal}};
  for (const Case& c : cases) {
    std::vector<uint8_t> unit(kUnitBufferSize);
    CBitWriter bits(unit.data());
    std::vector<uint8_t> row = Alternating(c.width);
    size_t mark = LogMark();
    EXPECT_EQ(EncodeRow(bits, row.data(), c.width), c.result) << c.width;
    EXPECT_EQ(LoggedSince(mark, "Lorim - failed to compress"), c.result == StepResult::kFatal);
  }
}

TEST(SubpictureEncoder, UnitLayout) {
  CcMenuRecord rec = SmallRecord(kOpenDuration, true);
  std::vector<uint8_t> unit(kUnitBufferSize);
  int size = 0;
  ASSERT_EQ(EncodeSubpicture(rec, unit.data(), size), StepResult::kOk);
  EXPECT_EQ(size, 32);
  EXPECT_EQ(Hex(unit.data(), 4), "00200008");  // size, table offset
  // Eight equal pixels are one run in 8 bits: 8 * 4 + 1 = 33 = 0x21, and 0x22 for value 2.
  EXPECT_EQ(Hex(unit.data() + 4, 4), "21212222");  // top field rows 0, 2; bottom rows 1, 3
  // Forced start; colours and contrasts of base colours 3, 2, 1, 0; the area; the fields.
  EXPECT_EQ(Hex(unit.data() + 8, 24),
            "00000008"
            "00"
            "030100"
            "0408F0"
            "0500A011014017"
            "0600040006"
            "FF");
}

TEST(SubpictureEncoder, DisplayControlSequences) {
  const std::string first = "030100" "0408F0" "0500A011014017" "0600040006" "FF";
  struct Case {
    const char* what;
    // Delays count units of 1024 ticks, with 90000 ticks to the second: 90000 / 1024 = 87.9
    // becomes 88. The field has 16 bits, so a longer delay is split over links that hold nothing
    // but the end byte.
    uint32_t duration;
    bool forced;
    std::vector<Sequence> expected;
  } cases[] = {
      {"open end: one sequence pointing to itself", kOpenDuration, true, {{0, true, "00" + first}}},
      {"not forced", kOpenDuration, false, {{0, true, "01" + first}}},
      {"one second gives 88", 90000, false, {{0, false, "01" + first}, {88, true, "02FF"}}},
      {"delay count 65535 needs no chain", 65535u * 1024, true,
       {{0, false, "00" + first}, {65535, true, "02FF"}}},
      {"delay count 65536: one link", 65536u * 1024, true,
       {{0, false, "00" + first}, {0xFFFF, false, "FF"}, {1, true, "02FF"}}},
      {"delay count 70000: one link, then 4465", 70000u * 1024, true,
       {{0, false, "00" + first}, {0xFFFF, false, "FF"}, {4465, true, "02FF"}}},
      {"zero duration", 0, true, {{0, false, "00" + first}, {0, true, "02FF"}}},
  };
  for (const Case& c : cases) {
    CcMenuRecord rec = SmallRecord(c.duration, c.forced);
    std::vector<uint8_t> unit(kUnitBufferSize);
    int size = 0;
    ASSERT_EQ(EncodeSubpicture(rec, unit.data(), size), StepResult::kOk) << c.what;
    // With one link the sequences end at 8 + 24 + 5 + 6 = 43 bytes, so an even size needs a
    // padding byte.
    EXPECT_EQ(size % 2, 0) << c.what;
    EXPECT_EQ((unit[0] << 8) | unit[1], size) << c.what;
    EXPECT_EQ(Sequences(unit.data(), size), c.expected) << c.what;
  }
}

TEST(SubpictureEncoder, LargeSequenceChainStaysInsideTheUnit) {
  CcMenuRecord rec = SmallRecord(0xFFFFFFFE, true);
  std::vector<uint8_t> unit(kUnitBufferSize);
  int size = 0;
  ASSERT_EQ(EncodeSubpicture(rec, unit.data(), size), StepResult::kOk);
  std::vector<Sequence> seq = Sequences(unit.data(), size);
  ASSERT_EQ(seq.size(), 1u + 64u + 1u);  // c = 4194304: 64 links of 65535, then 64
  EXPECT_EQ(seq.back().delay, 64);
}

TEST(SubpictureEncoder, UnitTooLargeIsDropped) {
  CcMenuRecord rec = SmallRecord(kOpenDuration, true);
  rec.cropX = rec.cropY = 0;
  rec.cropWidth = 720;
  rec.cropHeight = 576;
  // Rows of 320 two-pixel runs and one long run: 162 bytes each, 93 KB in all.
  std::vector<uint8_t> row;
  // A row of 162 bytes stays below the 180 at which a row fails, so the refusal comes from the
  // unit as a whole, whose size field has 16 bits.
  for (int i = 0; i < 320; ++i) row.insert(row.end(), 2, (uint8_t)(i & 1));
  row.insert(row.end(), 80, 3);
  rec.merged.clear();
  for (int y = 0; y < 576; ++y) rec.merged.insert(rec.merged.end(), row.begin(), row.end());
  std::vector<uint8_t> unit(kUnitBufferSize, 0);
  int size = 0;
  EXPECT_EQ(EncodeSubpicture(rec, unit.data(), size), StepResult::kDropped);
  EXPECT_EQ(size, -1);
}
