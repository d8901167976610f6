// Import of program streams made in memory: VOBU records and their times, the clock moved
// to 0, irregular packs, file splitting, and a menu's button pack and subpicture colours.
#include <gtest/gtest.h>

#include <stdio.h>
#include <string.h>

#include "BackErrors.h"
#include "BackTestPacks.h"
#include "PsImport.h"
#include "StreamName.h"
#include "TestEnv.h"
#include "TesselTestSupport.h"

using namespace backtest;

namespace {

// Keeps what the importer reports as plain numbers that the tests read directly, with 0 standing
// for not set. The getters hand the same fields back, so a test can also declare a value before
// the import starts.
class RecordingSink : public ImportAttributeSink {
 public:
  void SetMpegFormat(int f) override { format = f; }
  void SetTvSystem(int s) override { tv = s; }
  // The first shape wins: a value declared before the import, such as the 1 in the shape test,
  // survives a later report of 2. The other setters overwrite.
  void SetAspect(int a) override {
    if (!aspect) aspect = a;
  }
  void SetFrameRate(int c) override { rate = c; }
  void SetResolution(int w, int h) override { width = w, height = h; }
  int Aspect() const override { return aspect; }
  int TvSystem() const override { return tv; }
  int FrameRate() const override { return rate; }
  int format = 0, tv = 0, aspect = 0, rate = 0, width = 0, height = 0;
};

struct Imported {
  int result = -1;
  std::string base;
  // Number and mode must match the import, since the name is built again from them: the tests read
  // titles from file 1 on and a menu from file 0.
  std::vector<uint8_t> File(int number, int mode = kImportTitles) const {
    std::string bytes;
    orvtest::ReadWholeFile(Utf8ToWide(VobFileName(base, mode, number)), bytes);
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
  }
};

Imported Import(const char* name, const Bytes& stream, SourceVob& vob, RecordingSink& sink,
                int mode = kImportTitles, uint32_t maxPacks = kMaxPacksPerVob) {
  Imported out;
  std::wstring dir = orvtest::MakeScratchDir(Utf8ToWide(name));
  out.base = WideToUtf8(dir) + "VTS_01";
  std::wstring input = dir + L"input.mpg";
  orvtest::WriteWholeFile(input, std::string(stream.begin(), stream.end()));
  FILE* in = _wfopen(input.c_str(), L"rb");
  VobWriter writer(out.base, mode, maxPacks);
  PsImporter importer(writer, sink);
  vob.vobId = 1;
  vob.fileName = "input.mpg";
  out.result = importer.ImportVob(vob, in);
  fclose(in);
  // Finish runs after a failed import too, but its code is taken over only when ImportVob gave 0,
  // so the first error is the one the test sees.
  int finish = writer.Finish();
  if (out.result == 0) out.result = finish;
  return out;
}

// Two VOBUs of two pictures each, PAL 16:9, clock starting at 1000.
Bytes TwoVobus() {
  // The packs lie at clock 1000 to 1500 in steps of 100, and the pictures are 3600 ticks apart,
  // one PAL frame at 90 kHz. Less the starting 1000, the picture times are 3600, 7200, 10800 and
  // 14400. Packs 0 to 2 form the first VOBU and packs 3 to 5 the second; other tests patch the
  // stream by these indices.
  Bytes s;
  Add(s, NavPack(1000));
  Add(s, PesPack(1100, 0xE0, 1000 + 3600, Concat({SequenceStart(720, 576, 3, 3), Picture(0, 1)})));
  Add(s, PesPack(1200, 0xE0, 1000 + 7200, Picture(1, 2)));
  Add(s, NavPack(1300));
  Add(s, PesPack(1400, 0xE0, 1000 + 10800, Concat({SequenceStart(720, 576, 3, 3), Picture(0, 1)})));
  Add(s, PesPack(1500, 0xE0, 1000 + 14400, Picture(1, 2)));
  return s;
}

}  // namespace

TEST(PsImport, VobusTimesAndAttributesOfAStream) {
  tesseltest::ErrorCapture errors;
  SourceVob vob;
  RecordingSink sink;
  Imported out = Import("vobus", TwoVobus(), vob, sink);
  ASSERT_EQ(out.result, 0) << errors.Joined();
  ASSERT_EQ(vob.vobus.size(), 2u);
  const VobuEntry& a = vob.vobus[0];
  const VobuEntry& b = vob.vobus[1];
  EXPECT_EQ(a.sector, 0u);
  EXPECT_EQ(a.lastSector, 2u);
  EXPECT_EQ(b.sector, 3u);
  EXPECT_EQ(b.fileSector, 3u);
  EXPECT_TRUE(a.hasVideo);
  EXPECT_EQ(a.fields, 4);
  EXPECT_EQ(a.start, 3600);  // the clock starts at 0 with the first navigation pack
  EXPECT_EQ(a.end, 10800);
  EXPECT_EQ(b.start, 10800);
  // No picture follows the last one, so its end is its own time plus one frame: 14400 + 3600.
  EXPECT_EQ(b.end, 18000);
  EXPECT_EQ(a.referenceEndCount, 2);
  EXPECT_EQ(a.referenceEnds[0], 2);  // the I picture ends where the P picture starts
  EXPECT_EQ(sink.format, 2);
  EXPECT_EQ(sink.tv, 2);
  EXPECT_EQ(sink.aspect, 2);
  EXPECT_EQ(sink.rate, 3);
  EXPECT_EQ(sink.width, 720);

  std::vector<uint8_t> file = out.File(1);
  ASSERT_EQ(file.size(), 6u * 2048);
  EXPECT_EQ(PackScr(&file[0]), 0u);
  EXPECT_EQ(PackScr(&file[2048]), 100u);
  // The PTS comes after 14 bytes of pack header and 9 of packet header, hence 23. The source has
  // 4600 here, less the starting clock of 1000.
  EXPECT_EQ(PesPts(&file[2048 + 23]), 3600u);
  // The head kept in the record has to equal the pack as written, with its clock already moved,
  // not the pack as read.
  EXPECT_EQ(memcmp(vob.vobus[1].packHead, &file[3 * 2048], 38), 0);
}

TEST(PsImport, ShapeInTheSequenceHeaderFollowsTheDomain) {
  tesseltest::ErrorCapture errors;
  SourceVob vob;
  RecordingSink sink;
  sink.aspect = 1;  // declared 4:3 while the stream says 16:9
  Imported out = Import("shape", TwoVobus(), vob, sink);
  ASSERT_EQ(out.result, 0) << errors.Joined();
  std::vector<uint8_t> file = out.File(1);
  // Sequence header at the start of the first video packet's payload: shape nibble byte 7.
  EXPECT_EQ(file[2048 + 28 + 7] >> 4, 2);
}

TEST(PsImport, IrregularStreams) {
  struct Case {
    const char* name;
    int result;
    size_t packsWritten;
  } cases[] = {
      {"video before the first navigation pack", 0, 6},
      {"clock going backwards", kErrScrBackwards, 0},
      {"packet longer than its pack", kErrPacketOverrun, 0},
      {"pack without a pack header", kErrPacketOverrun, 0},
  };
  for (const Case& c : cases) {
    tesseltest::ErrorCapture errors;
    std::string what = c.name;
    Bytes s;
    // The extra pack in front makes seven, yet six are expected in the file: a picture ahead of
    // the first navigation pack is dropped with message 132 and the import goes on.
    if (what == "video before the first navigation pack") Add(s, PesPack(900, 0xE0, 4000, Picture(0, 1)));
    Bytes rest = TwoVobus();
    if (what == "clock going backwards") {
      // Pack 4 gets clock 900 although pack 3 stands at 1300.
      Bytes late = PesPack(900, 0xE0, -1, Picture(1, 2));
      memcpy(&rest[4 * 2048], late.data(), 2048);
    }
    // Byte 18 is the high byte of the packet length, so the length becomes at least 0x0900 = 2304,
    // more than the 2028 bytes that follow it in the pack.
    if (what == "packet longer than its pack") rest[2 * 2048 + 18] = 0x09;
    if (what == "pack without a pack header") rest[2 * 2048 + 3] = 0xB9;
    s.insert(s.end(), rest.begin(), rest.end());
    SourceVob vob;
    RecordingSink sink;
    Imported out = Import("irregular", s, vob, sink);
    EXPECT_EQ(out.result, c.result) << c.name << ": " << errors.Joined();
    if (c.result == 0) {
      EXPECT_EQ(out.File(1).size(), c.packsWritten * 2048) << c.name;
      EXPECT_NE(errors.Joined().find("detected 132"), std::string::npos) << c.name;
    }
  }
}

TEST(PsImport, ProgramEndAfterPaddingBecomesPadding) {
  tesseltest::ErrorCapture errors;
  Bytes s = TwoVobus();
  // Shorten the padding of the last pack by four bytes and end the stream there.
  uint8_t* last = &s[5 * 2048];
  // The video packet starts at 14 and has 6 bytes before the part its length counts, so the
  // padding packet begins at 20 plus that length.
  size_t pad = 20 + (last[18] << 8 | last[19]);
  uint32_t length = last[pad + 4] << 8 | last[pad + 5];
  last[pad + 4] = (uint8_t)((length - 4) >> 8);
  last[pad + 5] = (uint8_t)(length - 4);
  const uint8_t end[4] = {0, 0, 1, 0xB9};
  // The end code takes the pack's last four bytes, 2044 to 2047, which the shortened padding no
  // longer covers. The import has to give them back to the padding.
  memcpy(last + 2044, end, 4);
  SourceVob vob;
  RecordingSink sink;
  Imported out = Import("programend", s, vob, sink);
  ASSERT_EQ(out.result, 0) << errors.Joined();
  std::vector<uint8_t> file = out.File(1);
  EXPECT_EQ(file[5 * 2048 + 2047], 0xFF);
  EXPECT_EQ((uint32_t)(file[5 * 2048 + pad + 4] << 8 | file[5 * 2048 + pad + 5]), length);
}

TEST(PsImport, FullFilesMoveOnOrAreRefused) {
  tesseltest::ErrorCapture errors;
  SourceVob vob;
  RecordingSink sink;
  // With four packs to a file the limit falls inside the second VOBU: pack 3 is in file 1, packs 4
  // and 5 in file 2. The record names the file where the VOBU starts.
  Imported out = Import("split", TwoVobus(), vob, sink, kImportTitles, 4);
  ASSERT_EQ(out.result, 0) << errors.Joined();
  EXPECT_EQ(out.File(1).size(), 4u * 2048);
  EXPECT_EQ(out.File(2).size(), 2u * 2048);
  EXPECT_EQ(vob.vobus[1].fileNumber, 1);
  EXPECT_EQ(vob.vobus[1].sector, 3u);  // domain sectors run on across files

  // The same stream and limit have to fail for a menu, whose VOB cannot run on into a second file.
  SourceVob menu;
  Imported refused = Import("splitmenu", TwoVobus(), menu, sink, kImportTitleMenus, 4);
  EXPECT_EQ(refused.result, kErrMenuVobTooLarge);
}

TEST(PsImport, MenuButtonPackIsTakenInAndHeldSubpictureColoursRewritten) {
  tesseltest::ErrorCapture errors;
  ProgramChain chain;
  chain.buttons.emplace_back();
  chain.buttons.back().name = "1";
  chain.palette = std::make_shared<SharedPalette>();
  // Entry 0 is taken by another colour, so the white of the button pack has to land in entry 1.
  // That is why each nibble of the rewritten colour is 1.
  chain.palette->colours[0] = 0x00108080;
  SourceVob vob;
  vob.owner = &chain;

  // Button pack: palette {white}, one button.
  Bytes info(2048, 0xFF);
  Bytes head = PackHeader(1050);
  memcpy(info.data(), head.data(), 14);
  const uint8_t pad[] = {0, 0, 1, 0xBE, 0x07, 0xEC};
  memcpy(&info[14], pad, 6);
  // The count of 12 takes in the closing zero byte, so the fields start at 20 + 12 = 32.
  memcpy(&info[20], "orvelantrix", 12);
  const uint8_t fields[] = {1, 1, 0x20, 0, 0, 0, 0, 0, 0, 0, 0,
                            1, 1, 0xEB, 0x80, 0x80,
                            3, 1, '1', 0, 0, 0, 0, 1, 0, 10, 0, 10, 0, 50, 0, 30, 0, 0, 0, 0};
  memcpy(&info[32], fields, sizeof fields);

  // A unit of 2100 bytes whose control sequence (SET_COLOR 0000) comes first, so the
  // colour lies in the first packet while the unit completes twenty packs later.
  Bytes unit(2100, 0);
  unit[0] = 2100 >> 8;
  unit[1] = 2100 & 0xFF;
  unit[3] = 4;
  const uint8_t seq[] = {0, 0, 0, 4, 0x03, 0x00, 0x00, 0x01, 0xFF};
  memcpy(&unit[4], seq, sizeof seq);
  // Each packet of this stream opens with the substream number 0x20, the extra 1 in the offset
  // used below. The first carries 2000 bytes of the unit, the second the last 100.
  Bytes first = {0x20}, second = {0x20};
  first.insert(first.end(), unit.begin(), unit.begin() + 2000);
  second.insert(second.end(), unit.begin() + 2000, unit.end());

  Bytes s;
  Add(s, NavPack(1000));
  Add(s, info);
  Add(s, PesPack(1100, 0xE0, 4600, Concat({SequenceStart(720, 576, 3, 3), Picture(0, 1)})));
  Add(s, PesPack(1150, 0xBD, 4600, first));
  for (int i = 0; i < 20; ++i) Add(s, PesPack(1200 + i, 0xE0, -1, Bytes(100, 0x11)));
  Add(s, PesPack(1300, 0xBD, -1, second));
  RecordingSink sink;
  Imported out = Import("menu", s, vob, sink, kImportTitleMenus);
  ASSERT_EQ(out.result, 0) << errors.Joined();
  std::vector<uint8_t> file = out.File(0, kImportTitleMenus);
  ASSERT_EQ(file.size(), 24u * 2048);  // the button pack is not written
  ASSERT_EQ(chain.buttons[0].nav.size(), 1u);
  EXPECT_EQ(chain.buttons[0].nav[0].x1, 50);
  EXPECT_EQ(chain.palette->colours[1], 0x00EB8080u);
  // The subpicture packet is the third pack; its payload starts after 9 + 5 + 1 bytes.
  const uint8_t* colour = &file[2 * 2048 + 14 + 9 + 5 + 1 + 4 + 5];
  // The final 4 + 5 in the offset skip the unit's two leading words and then the delay, the link
  // and the command byte of the control sequence.
  EXPECT_EQ(colour[0], 0x11);
  EXPECT_EQ(colour[1], 0x11);
}
