/*
 * Checks the byte layouts that go into and come out of menu packs: pack headers, the video PTS,
 * palette colours, the button-information record and subpicture packs. Expected bytes come from
 * the test stream helpers or are written out by hand, so that writer and parser are not merely
 * compared with each other. A menu record has to pass PrepareMenuRecord before
 * BuildButtonInfoRecord, which is what PreparedBuilderMenu sees to. Numbers of several bytes are
 * stored high byte first.
 */
#include <gtest/gtest.h>

#include <string.h>

#include "CcTestStream.h"
#include "MenuPacks.h"
#include "MenuPreparation.h"

using namespace lorimtest;

namespace {

unsigned U16(const uint8_t* p) { return (unsigned)(p[0] << 8) | p[1]; }
uint32_t U32(const uint8_t* p) { return (uint32_t)U16(p) << 16 | U16(p + 2); }

CcMenuRecordPtr PreparedBuilderMenu(const std::vector<TestButton>& buttons) {
  CcMenuRecordPtr rec = ReadMenu(BuilderStyleMenu(720, 576, buttons));
  // ASSERT macros cannot be used in a function that returns a value, so a failed preparation is
  // recorded here and the record is returned all the same.
  EXPECT_EQ(PrepareMenuRecord(*rec), StepResult::kOk);
  return rec;
}

}  // namespace

// A clock reference is base * 300 + extension. 2^32 * 300 - 1 gives base 2^32 - 1 with extension
// 299, and 0x3FFFFF and 7 fill the 22 bits of the mux rate and the 3 bits of the stuffing length.
TEST(MenuPacks, PackHeaderRoundTrip) {
  struct Case {
    int64_t scr;
    uint32_t mux;
    int stuffing;
  } cases[] = {
      {0, 25200, 0},
      {43886, 25200, 0},
      {(int64_t)3600 * 27000000 + 299, 1, 3},
      {((int64_t)1 << 32) * 300 - 1, 0x3FFFFF, 7},  // the largest base written
  };
  for (const Case& c : cases) {
    uint8_t out[kPackHeaderSize];
    WritePackHeader(out, c.scr, c.mux, c.stuffing);
    // The helper appends the stuffing bytes, while WritePackHeader's output here is the fixed part
    // alone, so the reference is cut to that.
    std::string reference = PackHeader(c.scr, c.mux, c.stuffing).substr(0, kPackHeaderSize);
    EXPECT_EQ(std::string((char*)out, kPackHeaderSize), reference) << c.scr;
    int64_t scr = -1;
    uint32_t mux = 0;
    int stuffing = -1;
    // The parser expects the bytes after the 4-byte start code.
    ASSERT_TRUE(ParsePackHeader(out + 4, scr, mux, stuffing)) << c.scr;
    EXPECT_EQ(scr, c.scr);
    EXPECT_EQ(mux, c.mux);
    EXPECT_EQ(stuffing, c.stuffing);
  }
}

TEST(MenuPacks, NotAnMpeg2PackHeader) {
  std::string good = PackHeader(123456789, 25200).substr(4, 10);
  struct Case {
    const char* what;
    int byte;
    uint8_t andMask, orMask;
  } cases[] = {
      {"MPEG-1 prefix", 0, 0x0F, 0x20},
      {"first marker", 0, 0xFB, 0},
      {"second marker", 2, 0xFB, 0},
      {"third marker", 4, 0xFB, 0},
      {"extension marker", 5, 0xFE, 0},
      {"mux rate markers", 8, 0xFD, 0},
  };
  for (const Case& c : cases) {
    std::string b = good;
    // Damages one field and keeps the rest: 0xFB clears bit 2 alone, while 0x0F with 0x20 turns
    // the top four bits into the MPEG-1 prefix 0010.
    b[(size_t)c.byte] = (char)(((uint8_t)b[(size_t)c.byte] & c.andMask) | c.orMask);
    int64_t scr;
    uint32_t mux;
    int stuffing;
    EXPECT_FALSE(ParsePackHeader((const uint8_t*)b.data(), scr, mux, stuffing)) << c.what;
  }
}

// Byte 1 of the payload holds the PTS and DTS flags, byte 2 the header data length, and bytes 3 to
// 7 the PTS. So 7 bytes are one too few, and a header data length of 3 cannot cover the five PTS
// bytes.
TEST(MenuPacks, VideoPts) {
  struct Case {
    const char* what;
    std::string payload;
    bool found;
    uint32_t pts;
  } cases[] = {
      {"PTS", VideoPayload(90000, 20), true, 90000},
      {"33-bit PTS keeps its low 32 bits", VideoPayload(0xFFFFFFFF, 20), true, 0xFFFFFFFF},
      {"no PTS", VideoPayloadWithoutPts(20), false, 0},
      {"too short to hold one", VideoPayload(90000, 8).substr(0, 7), false, 0},
      {"header data length 3", [] { std::string p = VideoPayload(9, 20); p[2] = 3; return p; }(), false, 0},
      {"marker missing", [] { std::string p = VideoPayload(9, 20); p[5] &= ~1; return p; }(), false, 0},
      {"PTS and DTS prefix", [] { std::string p = VideoPayload(9, 20); p[1] = (char)0xC0; p[3] |= 0x10; return p; }(),
       true, 9},
  };
  for (const Case& c : cases) {
    uint32_t pts = 0;
    EXPECT_EQ(ParseVideoPts((const uint8_t*)c.payload.data(), (int)c.payload.size(), pts), c.found) << c.what;
    if (c.found) EXPECT_EQ(pts, c.pts) << c.what;
  }
}

// The range is limited: black has Y 16 and white 235, and both keep Cr and Cb at the neutral 128.
// Cr stands before Cb, the order in which the palette of the button information stores them.
TEST(MenuPacks, YCrCb) {
  struct Case {
    CcColour rgb;
    int y, cr, cb;
  } cases[] = {
      {{0, 0, 0, 255}, 16, 128, 128},
      {{255, 255, 255, 255}, 235, 128, 128},
      {{255, 0, 0, 255}, 82, 240, 90},
      {{0, 0, 255, 255}, 41, 110, 240},
  };
  for (const Case& c : cases) {
    YCrCb v = ToYCrCb(c.rgb);
    EXPECT_EQ(v.y, c.y);
    EXPECT_EQ(v.cr, c.cr);
    EXPECT_EQ(v.cb, c.cb);
  }
}

TEST(MenuPacks, ButtonInfoRecord) {
  TestButton link;
  link.name = "12";
  link.autoFlag = true;
  CcMenuRecordPtr rec =
      PreparedBuilderMenu({RectButton("1", 100, 50, 200, 90), link, RectButton("2", 300, 50, 400, 90)});
  // Set after the preparation as the absolute start that the record must carry.
  rec->start = 117000;
  uint8_t p[kButtonInfoPayload];
  ASSERT_TRUE(BuildButtonInfoRecord(*rec, 0x21, p));
  EXPECT_EQ(memcmp(p, "orvelantrix\0", 12), 0);
  EXPECT_EQ(p[12], 1);
  EXPECT_EQ(p[13], 1);
  EXPECT_EQ(p[14], 0x21);
  EXPECT_EQ(U32(p + 15), 117000u);
  EXPECT_EQ(U32(p + 19), 0xFFFFFFFFu);
  const uint8_t* e = p + 23;
  // Palette: the activation red, then the highlight blue.
  const uint8_t palette[] = {1, 2, 82, 240, 90, 41, 110, 240};
  EXPECT_EQ(memcmp(e, palette, sizeof(palette)), 0);
  e += sizeof(palette);
  // One group: slot 0 transparent, slot 1 the outline (selected blue, activated red).
  const uint8_t groups[] = {2, 1, 0x00, 0x10, 0x00, 0xF0, 0x00, 0x00, 0x00, 0xF0};
  EXPECT_EQ(memcmp(e, groups, sizeof(groups)), 0);
  e += sizeof(groups);
  ASSERT_EQ(e[0], 3);
  ASSERT_EQ(e[1], 3);
  e += 2;
  // After the name and four bytes come the corners 100, 50, 200, 90 in two bytes each, then the
  // names of the up, down, left and right neighbours. The right one is "2": the button in between,
  // which has no rectangle, is passed over.
  const uint8_t first[] = {'1', 0, 0, 0, 0, 1, 0, 100, 0, 50, 0, 200, 0, 90, '1', 0, '1', 0, '1', 0, '2', 0};
  EXPECT_EQ(memcmp(e, first, sizeof(first)), 0);  // alone above and below: up, down, left stay on it
  e += sizeof(first);
  // With autoFlag set the third byte after the name's terminator is 1 and the entry ends there,
  // without rectangle or neighbours, so the next button follows at once.
  const uint8_t autoButton[] = {'1', '2', 0, 0, 0, 1};
  EXPECT_EQ(memcmp(e, autoButton, sizeof(autoButton)), 0);
  e += sizeof(autoButton);
  EXPECT_EQ(memcmp(e, "2\0\0\0\0\1", 6), 0);
  // Skips the 6 bytes just compared, four 2-byte coordinates and four neighbour names of one
  // character and a terminator. What is left of the payload must be 0xFF.
  e += 6 + 8 + 8;
  for (; e < p + kButtonInfoPayload; ++e) ASSERT_EQ(*e, 0xFF) << (e - p);
}

TEST(MenuPacks, ButtonInfoWithoutButtonsHasOnlyThePalette) {
  CcMenuRecordPtr rec = PreparedBuilderMenu({});
  uint8_t p[kButtonInfoPayload];
  ASSERT_TRUE(BuildButtonInfoRecord(*rec, 0x20, p));
  EXPECT_EQ(p[23], 1);
  EXPECT_EQ(p[24], 2);
  // Two colours of three bytes end at 25 + 6, so filler there shows that no group or button entry
  // follows.
  EXPECT_EQ(p[25 + 6], 0xFF);
}

TEST(MenuPacks, ButtonInfoThatDoesNotFitIsRefused) {
  // A name is stored for its own button and again for the four neighbours of a button, so six
  // buttons hold 30 names: 30 * 11 = 330 bytes in the first case, 30 * 301 = 9030 in the second,
  // far more than a pack.
  struct Case {
    size_t nameLength;
    bool fits;
  } cases[] = {{10, true}, {300, false}};
  for (const Case& c : cases) {
    std::vector<TestButton> buttons;
    for (int b = 0; b < 6; ++b) {
      TestButton t = RectButton(std::string(c.nameLength, (char)('a' + b)), 20 + 100 * b, 20, 100 + 100 * b, 60);
      buttons.push_back(t);
    }
    CcMenuRecordPtr rec = PreparedBuilderMenu(buttons);
    uint8_t p[kButtonInfoPayload];
    size_t mark = LogMark();
    EXPECT_EQ(BuildButtonInfoRecord(*rec, 0x20, p), c.fits) << c.nameLength;
    EXPECT_EQ(LoggedPrefixSince(mark, "Lorim - button information takes"), !c.fits);
  }
}

TEST(MenuPacks, SubpicturePackLayouts) {
  // A first pack has room for 2016 bytes and a later one for 2024, as it lacks the 8 bytes of
  // header data. A gap of 1 to 7 bytes becomes stuffing (2016 - 2009 = 7); from 8 on a padding
  // packet with its own 6-byte header fills it (2016 - 2008 - 6 = 2). A padding of -1 means no
  // such packet, which differs from an empty one.
  struct Case {
    bool first;
    int remaining;
    int payload, stuffing, padding;
  } cases[] = {
      {true, 3000, 2016, 0, -1}, {true, 2016, 2016, 0, -1}, {true, 2009, 2009, 7, -1},
      {true, 2008, 2008, 0, 2},  {true, 100, 100, 0, 1910}, {false, 5000, 2024, 0, -1},
      {false, 2017, 2017, 7, -1}, {false, 2016, 2016, 0, 2}, {false, 1, 1, 0, 2017},
  };
  for (const Case& c : cases) {
    SubpicturePackLayout l = LayoutSubpicturePack(c.first, c.remaining);
    EXPECT_EQ(l.payload, c.payload) << c.first << " " << c.remaining;
    EXPECT_EQ(l.stuffing, c.stuffing) << c.first << " " << c.remaining;
    EXPECT_EQ(l.padding, c.padding) << c.first << " " << c.remaining;
  }
}

TEST(MenuPacks, SubpicturePacksAreConsistent) {
  std::vector<uint8_t> unit(6000);
  for (size_t i = 0; i < unit.size(); ++i) unit[i] = (uint8_t)i;
  struct Case {
    bool first;
    int remaining;
  } cases[] = {{true, 6000}, {true, 2012}, {true, 100}, {false, 2040}, {false, 30}};
  for (const Case& c : cases) {
    uint8_t pack[kPackSize];
    // Filled with a value other than zero, so that a zero the builder fails to write does not pass
    // unnoticed.
    memset(pack, 0xAA, sizeof(pack));
    int took = BuildSubpicturePack(pack, 1234567, 25200, c.first, 117000, 0x20, unit.data(), c.remaining);
    ASSERT_EQ(memcmp(pack + 14, "\0\0\1\xBD", 4), 0);
    int length = (int)U16(pack + 18);
    int headerLength = pack[22];
    EXPECT_EQ(pack[20], 0x81);
    EXPECT_EQ(pack[21], c.first ? 0x81 : 0x00);
    if (c.first) {
      EXPECT_EQ(pack[23] >> 4, 2);  // PTS prefix
      // The PTS is split into 3, 15 and 15 bits, with a marker bit after each part that the shifts
      // remove; its 33rd bit falls out of the 32-bit result.
      uint32_t pts = ((uint32_t)(pack[23] & 0x0E) << 29) | (U16(pack + 24) >> 1 << 15) | (U16(pack + 26) >> 1);
      EXPECT_EQ(pts, 117000u);
      EXPECT_EQ(pack[28], 0x1E);
      EXPECT_EQ(pack[29], 0x60);
      EXPECT_EQ(pack[30], 0x3A);
    }
    // The header length includes stuffing. For a first pack with 2012 bytes left it is 8 + 4 = 12,
    // which puts the substream at 35; the packet length 2028 less the 16 bytes up to and including
    // it gives the 2012 taken.
    int substreamAt = 23 + headerLength;
    EXPECT_EQ(pack[substreamAt], 0x20);
    EXPECT_EQ(length - (substreamAt + 1 - 20), took);
    EXPECT_EQ(memcmp(pack + substreamAt + 1, unit.data(), (size_t)took), 0);
    // Where the packet ends early, the padding packet must reach the pack's end exactly. For a
    // first pack with 100 bytes the end is 132, and 132 + 6 + 1910 = 2048.
    int end = 20 + length;
    if (end < kPackSize) {
      ASSERT_EQ(memcmp(pack + end, "\0\0\1\xBE", 4), 0);
      EXPECT_EQ(end + 6 + (int)U16(pack + end + 4), kPackSize);
    } else {
      EXPECT_EQ(end, kPackSize);
    }
  }
}
