// Byte cursors, playback times and the information-file tables.
#include <gtest/gtest.h>

#include "ByteCursor.h"
#include "DvdTime.h"
#include "IfoTables.h"

TEST(ByteCursor, WritesBigEndianAndRefusesWhatDoesNotFit) {
  uint8_t area[6] = {};
  ByteWriter w(area, sizeof area);
  // Two plus four bytes fill the area exactly, so the next write of even one byte has to be
  // refused without touching the last byte.
  w.U16(0x1234).U32(0x89ABCDEF);
  EXPECT_TRUE(w.ok());
  EXPECT_EQ(area[0], 0x12);
  EXPECT_EQ(area[5], 0xEF);
  w.U8(1);  // no room left
  EXPECT_FALSE(w.ok());
  EXPECT_EQ(area[5], 0xEF);
}

TEST(ByteCursor, ReaderStopsAtTheEndAndAtAMissingTerminator) {
  const uint8_t data[] = {'a', 'b', 0, 'c', 'd'};
  ByteReader r(data, sizeof data);
  EXPECT_EQ(r.CString(10), "ab");
  EXPECT_TRUE(r.ok());
  EXPECT_EQ(r.CString(10), "");  // "cd" has no NUL inside the data
  EXPECT_FALSE(r.ok());
  // Once a read has failed, later reads give 0 instead of picking up at "cd".
  EXPECT_EQ(r.U8(), 0u);
}

TEST(ByteCursor, TableRefusesToOutgrowItsCapacity) {
  TableWriter t(8);
  t.U32(1).U32(2);
  EXPECT_TRUE(t.ok());
  t.U8(3);
  EXPECT_FALSE(t.ok());
  EXPECT_EQ(t.size(), 8u);
}

// The result reads as BCD hours, minutes, seconds and frames, with the top two bits of the frame
// byte giving the rate: 0x40 for 25 frames a second, 0xC0 for 30. Three PAL frames are therefore
// 0x43. A PAL frame lasts 3600 ticks, so a remainder of 1798 is just under half a frame and rounds
// down to none.
TEST(PlaybackTime, TicksBecomeBcdWithTheFrameRateFlag) {
  struct Case {
    int64_t ticks;
    int tps;
    uint32_t bcd;
  } cases[] = {
      {90090, 90090, 0x000001C0},                       // one NTSC second
      {0, 90000, 0x00000040},                           // PAL zero keeps its flag
      {90000 * 61 + 3600 * 3, 90000, 0x00010143},       // 1 min 1 s 3 frames
      {(int64_t)90000 * 3600 * 2 + 1798, 90000, 0x02000040},  // rounds to the nearest frame
      {(int64_t)90000 * 3600 * 150, 90000, 0x99000040}, // hours beyond two digits are capped
  };
  for (const Case& c : cases) EXPECT_EQ(TicksToPlaybackTime(c.ticks, c.tps), c.bcd) << c.ticks;
}

TEST(Pgc, ChainWithoutCellsHasNoCellTableOffsets) {
  PgcImage pgc;
  pgc.pre.push_back(CommandBytes{0x30, 0x02, 0, 0, 0, 1, 0, 0});
  TableWriter t(4096);
  ASSERT_TRUE(WritePgc(t, pgc));
  const std::vector<uint8_t>& b = t.bytes();
  ASSERT_EQ(b.size(), 236u + 16u);
  // The header takes 236 bytes, so the command table starts right behind it. The three offsets
  // after this one belong to the program map and the two cell tables, and 0 marks each as absent.
  EXPECT_EQ(LoadBe16(&b[228]), 236u);
  EXPECT_EQ(LoadBe16(&b[230]), 0u);
  EXPECT_EQ(LoadBe16(&b[232]), 0u);
  EXPECT_EQ(LoadBe16(&b[234]), 0u);
  EXPECT_EQ(LoadBe16(&b[236]), 1u);       // one pre command
  // The table is 8 bytes of header and one 8-byte command; end addresses name the last byte, hence
  // 16 - 1.
  EXPECT_EQ(LoadBe16(&b[236 + 6]), 15u);  // end address of the command table
}

TEST(Pgc, CommandTableAbove1024BytesIsRefused) {
  PgcImage pgc;
  pgc.post.assign(128, CommandBytes{});  // 8 + 1024 bytes
  TableWriter t(1 << 20);
  EXPECT_FALSE(WritePgc(t, pgc));
  // 8 + 127 * 8 is exactly 1024, the largest table accepted. The same writer is used again, so the
  // refusal must not have spoiled it.
  pgc.post.resize(127);
  EXPECT_TRUE(WritePgc(t, pgc));
}

TEST(Tables, SearchTablesStayInsideTheirArea) {
  // Each cell address takes 12 bytes behind an 8-byte header: 8 + 2730 * 12 is exactly 32768, and
  // one more cell overflows.
  std::vector<CellAddress> cells(2730);
  TableWriter fits(32768);
  EXPECT_TRUE(WriteCAdt(fits, 1, cells));
  cells.push_back(CellAddress());
  TableWriter full(32768);
  EXPECT_FALSE(WriteCAdt(full, 1, cells));

  std::vector<std::vector<PttEntry>> titles(99, std::vector<PttEntry>(99));
  TableWriter ptt(32768);
  EXPECT_FALSE(WritePttSrpt(ptt, titles));  // 99 x 99 chapters do not fit 32 KiB
}

TEST(Tables, AddressMapAndAttributeTableEndAddresses) {
  TableWriter map(1024);
  ASSERT_TRUE(WriteVobuAdmap(map, {0, 10, 25}));
  // A 4-byte header and three 4-byte sectors make 16 bytes, so the end address is 15.
  EXPECT_EQ(LoadBe32(map.bytes().data()), 4u * 3 + 3);
  std::vector<VtsAttributes> sets(2);
  TableWriter atrt(1 << 16);
  ASSERT_TRUE(WriteVtsAtrt(atrt, sets));
  // 8 bytes of header, two 4-byte offsets and two sets of 776 bytes make 1568, so the last byte is
  // 1567.
  EXPECT_EQ(LoadBe32(&atrt.bytes()[4]), 780u * 2 + 7);
  EXPECT_EQ(LoadBe32(&atrt.bytes()[12]), 8u + 8 + 776);  // offset of the second set
  EXPECT_EQ(atrt.size(), 8u + 8 + 2 * 776);
}

TEST(Tables, AttributeBlockOfA16x9PalMpeg2TitleWithAc3) {
  AttributeInfo info;
  info.mpegFormat = 2;
  info.tvSystem = 2;
  info.aspect = 2;
  info.widescreen = 2;
  info.resolution = 1;
  AttributeInfo::Audio a;
  a.format = 1;
  a.quant = 4;
  a.channels = 2;
  a.sampleRate = 1;
  a.langKind = 2;
  a.lang[0] = 'e';
  a.lang[1] = 'n';
  info.audio.push_back(a);
  uint8_t block[0x200];
  WriteAttributeBlock(block, sizeof block, info);
  EXPECT_EQ(LoadBe16(block), 0x4000u | 0x1000 | 0x0C00 | 0x0200);
  EXPECT_EQ(LoadBe16(block + 2), 1u);
  EXPECT_EQ(block[4], 0x04);  // ac3 with a language
  // The quantisation, sample rate and channel fields are stored one lower than given: 4 becomes 3
  // in the top two bits, 1 becomes 0, and 2 becomes 1 in the low bits, giving 0xC1.
  EXPECT_EQ(block[5], (3 * 4 + 0) * 16 + 1);
  EXPECT_EQ(block[6], 'e');
  EXPECT_EQ(LoadBe16(block + 0x54), 0u);
}
