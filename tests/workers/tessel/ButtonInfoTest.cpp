// The button-information record and subpicture colour rewriting: what a well-formed
// record gives, and every field that would lie outside its bounds refused.
#include <gtest/gtest.h>

#include <string.h>

#include "BackErrors.h"
#include "ButtonInfo.h"
#include "SubpictureUnit.h"
#include "TesselTestSupport.h"

namespace {

using Bytes = std::vector<uint8_t>;

// A button-information pack with `entries` after the fixed fields.
Bytes InfoPack(const Bytes& entries, uint8_t version = 1, uint8_t substream = 0x20) {
  // Everything behind the entries stays 0xFF, which the reader accepts as the end of the list; a
  // zero fill would be read as further entries.
  Bytes p(2048, 0xFF);
  // The record travels inside a padding packet: 14 bytes of pack header, 6 of packet header, and a
  // length of 0x07EC = 2028 that reaches the end of the pack.
  const uint8_t head[] = {0, 0, 1, 0xBA, 0x44, 0, 4, 0, 4, 1, 1, 0x89, 0xC3, 0xF8,
                          0, 0, 1, 0xBE, 0x07, 0xEC};
  memcpy(p.data(), head, sizeof head);
  // Eleven letters and the closing NUL fill bytes 20 to 31, so the version follows at 32.
  memcpy(&p[20], "orvelantrix", 12);
  p[32] = version;
  p[33] = 1;
  p[34] = substream;
  memset(&p[35], 0, 8);
  // Entries start at byte 43 and must not exceed 2005 bytes, the room left in the pack.
  memcpy(&p[43], entries.data(), entries.size());
  return p;
}

Bytes Button(const char* name, uint8_t group, int x0, int y0, int x1, int y1, const char* up = "",
             const char* down = "") {
  // Layout: the name with its NUL, three zero bytes, the colour group, four big-endian 16-bit
  // coordinates, then four neighbour names each with a NUL. An unused neighbour still costs its
  // NUL; leaving it out would shift whatever follows.
  Bytes b(name, name + strlen(name) + 1);
  b.insert(b.end(), {0, 0, 0, group, (uint8_t)(x0 >> 8), (uint8_t)x0, (uint8_t)(y0 >> 8), (uint8_t)y0,
                     (uint8_t)(x1 >> 8), (uint8_t)x1, (uint8_t)(y1 >> 8), (uint8_t)y1});
  for (const char* n : {up, down, "", ""}) b.insert(b.end(), n, n + strlen(n) + 1);
  return b;
}

// The least a record needs to be applied to: a chain with the named buttons, a video object that
// belongs to it, empty colour remaps and a palette with every entry free. The object points at the
// chain member beside it, so a copied MenuChain would still refer to the first one's chain.
struct MenuChain {
  ProgramChain chain;
  SourceVob vob;
  ColourRemap remaps[32];
  uint32_t palette[16];
  explicit MenuChain(std::initializer_list<const char*> names) {
    for (const char* n : names) {
      chain.buttons.emplace_back();
      chain.buttons.back().name = n;
    }
    vob.owner = &chain;
    for (ColourRemap& r : remaps) r.Reset();
    for (uint32_t& c : palette) c = kPaletteFreeEntry;
  }
};

}  // namespace

TEST(ButtonInfo, RecordGivesPaletteGroupsAndButtons) {
  tesseltest::ErrorCapture errors;
  MenuChain m({"1", "2"});
  m.palette[0] = 0x00108080;  // black is already in the chain's palette
  // Each entry opens with its type and a count. Type 1 holds colours of three bytes, type 2 colour
  // groups of eight, and type 3, added below, the buttons.
  Bytes entries = {1, 2, 0xEB, 0x80, 0x80, 0x10, 0x80, 0x80,  // palette: white, black
                   2, 1, 0x01, 0x10, 0xFF, 0x00, 0x10, 0x01, 0xFF, 0x00};  // one group
  Bytes b1 = Button("1", 1, 100, 50, 200, 90, "", "2"), b2 = Button("2", 1, 100, 100, 200, 140, "1");
  entries.push_back(3);
  entries.push_back(2);
  entries.insert(entries.end(), b1.begin(), b1.end());
  entries.insert(entries.end(), b2.begin(), b2.end());
  Bytes pack = InfoPack(entries);
  ASSERT_TRUE(IsButtonInfoPack(pack.data()));
  // One call has to apply the entries in order, since the group's colours can only be rewritten
  // once the palette entry has fixed where each colour goes.
  ASSERT_EQ(TakeButtonInfo(pack.data(), m.vob, m.remaps, m.palette), 0) << errors.Joined();
  // Colour 0 (white) takes the first free entry, colour 1 (black) reuses entry 0: the
  // selected state's 0,1,1,0 becomes 1,0,0,1.
  EXPECT_EQ(m.palette[1], 0x00EB8080u);
  // A colour group holds four bytes for the selected state and four for the activated one. Only
  // the first two of each four carry colour numbers, one per half byte, so 01 10 turns into 10 01
  // while the contrast bytes behind them need no remapping.
  EXPECT_EQ(m.vob.colourGroups[0], 0x10);
  EXPECT_EQ(m.vob.colourGroups[1], 0x01);
  EXPECT_EQ(m.vob.colourGroups[4], 0x01);  // activated: 1,0,0,1 becomes 0,1,1,0
  EXPECT_EQ(m.vob.colourGroups[5], 0x10);
  ASSERT_EQ(m.chain.buttons[0].nav.size(), 1u);
  const ButtonNav& n = m.chain.buttons[0].nav[0];
  // The record named substream 0x20, which is kept as index 0.
  EXPECT_EQ(n.substream, 0);
  EXPECT_EQ(n.x0, 100);
  EXPECT_EQ(n.y1, 90);
  EXPECT_EQ(n.down, "2");
  EXPECT_EQ(m.chain.buttons[1].nav[0].up, "1");
}

// Each case breaks one rule. The version case carries only the end mark, so nothing but the
// version can be refused, and the empty rectangle has equal left and right edges.
TEST(ButtonInfo, MalformedRecordsAreRefused) {
  struct Case {
    const char* what;
    Bytes entries;
    uint8_t version;
    int code;
  } cases[] = {
      {"palette of 17 colours", {1, 17}, 1, kErrPaletteFull},
      {"palette cut by the end", {1, 16}, 1, kErrButtonRecord},
      {"four colour groups", {2, 4}, 1, kErrButtonRecord},
      {"unknown entry type", {9, 0}, 1, kErrButtonEntryType},
      {"version 2", {0xFF}, 2, kErrButtonInfoVersion},
      {"button not in the chain", Button("7", 1, 0, 0, 10, 10), 1, kErrUnknownButton},
      {"empty rectangle", Button("1", 1, 10, 10, 10, 20), 1, kErrButtonRecord},
  };
  for (Case& c : cases) {
    tesseltest::ErrorCapture errors;
    // A fresh chain for every case, as taking a record writes into the palette and the remaps.
    MenuChain m({"1"});
    Bytes entries = c.entries;
    // Button gives only the body of a button, so these two cases still need the entry type 3 and
    // the count 1 in front.
    if (c.code == kErrUnknownButton || std::string(c.what) == "empty rectangle") entries.insert(entries.begin(), {3, 1});
    Bytes pack = InfoPack(entries, c.version);
    // The sixteen colours run from byte 45 to 93, inside the pack but past a packet of 40 bytes
    // ending at 60. The packet's own length must be the bound, not the 2048 bytes of the pack.
    if (std::string(c.what) == "palette cut by the end") pack[18] = 0, pack[19] = 40;  // ends at 60
    EXPECT_EQ(TakeButtonInfo(pack.data(), m.vob, m.remaps, m.palette), c.code) << c.what;
  }
}

TEST(ButtonInfo, NameRunningPastTheRecordIsRefused) {
  tesseltest::ErrorCapture errors;
  MenuChain m({"1"});
  Bytes pack = InfoPack({3, 1});
  // The type and count sit at 43 and 44, so the name starts at 45.
  memset(&pack[45], 'a', 2048 - 45);  // a name without its NUL up to the last byte
  EXPECT_EQ(TakeButtonInfo(pack.data(), m.vob, m.remaps, m.palette), kErrButtonRecord);
}

namespace {

// A subpicture unit: 4 bytes of header, `pixels` bytes, then the control sequences.
Bytes Unit(const std::vector<Bytes>& sequences, size_t pixels, const std::vector<uint16_t>& links) {
  // The result opens with two big-endian words: the unit's size, filled in last when it is known,
  // and the offset of the first control sequence. Each sequence is a date, an absolute link to the
  // next one, and its commands. Dates run 0, 10, 20 and so on. At least one sequence is needed,
  // and one link for each.
  Bytes u(4 + pixels, 0);
  std::vector<size_t> at;
  size_t pos = u.size();
  for (const Bytes& s : sequences) {
    at.push_back(pos);
    pos += 4 + s.size();
  }
  u[2] = (uint8_t)(at[0] >> 8);
  u[3] = (uint8_t)at[0];
  for (size_t i = 0; i < sequences.size(); ++i) {
    uint16_t next = links[i];
    u.insert(u.end(), {0, (uint8_t)(i * 10), (uint8_t)(next >> 8), (uint8_t)next});
    u.insert(u.end(), sequences[i].begin(), sequences[i].end());
  }
  u[0] = (uint8_t)(u.size() >> 8);
  u[1] = (uint8_t)u.size();
  return u;
}

// Feeds the whole unit in one piece and then rewrites it. A failed Append returns at once and
// leaves both outputs untouched.
int Rewrite(Bytes unit, ColourRemap& remap, uint32_t* palette, Bytes* out = nullptr, uint32_t* date = nullptr) {
  SubpictureUnit su;
  su.Begin();
  if (int err = su.Append(unit.data(), (uint32_t)unit.size(), 0, 0, 0)) return err;
  uint32_t last = 0;
  int err = su.RewriteColours(0, remap, palette, &last);
  if (out) *out = su.bytes();
  if (date) *date = last;
  return err;
}

}  // namespace

TEST(SubpictureUnit, ColourCommandsFollowTheRemap) {
  tesseltest::ErrorCapture errors;
  ColourRemap remap;
  remap.Reset();
  // A pending slot knows its colour but has no palette entry yet; the entry is picked when a
  // command first uses the slot. Entries 0 and 1 are taken below, so the choice must be 2.
  remap.slot[1] = ColourRemap::kPending + 0x00EB8080;
  uint32_t palette[16];
  for (uint32_t& c : palette) c = kPaletteFreeEntry;
  palette[0] = 0x00108080;
  palette[1] = 0x00515A5A;
  // SET_COLOR 0x1010, then a colour change list with one point of colours 0x0101.
  Bytes first = {0x03, 0x10, 0x10, 0x01, 0xFF};
  // The list's length, 0x0010, covers itself, 4 bytes for the line range, 6 for the one change
  // point and the 4-byte end mark: 2 + 4 + 6 + 4 = 16. Command 0x02 and the end of commands
  // follow.
  Bytes second = {0x07, 0x00, 0x10, 0x00, 0x00, 0x10, 0x10, 0x00, 0x00, 0x01, 0x01, 0xFF, 0xFF,
                  0x0F, 0xFF, 0xFF, 0xFF, 0x02, 0xFF};
  Bytes unit = Unit({first, second}, 8, {0, 0});
  // 4 header bytes, 8 of pixels, 4 of date and link and 5 of commands put the second sequence at
  // 21. The links are patched in afterwards because they depend on these sizes.
  size_t secondAt = 4 + 8 + 4 + first.size();
  unit[4 + 8 + 2] = (uint8_t)(secondAt >> 8);
  unit[4 + 8 + 3] = (uint8_t)secondAt;
  unit[secondAt + 2] = (uint8_t)(secondAt >> 8);  // the last sequence links to itself
  unit[secondAt + 3] = (uint8_t)secondAt;
  Bytes out;
  uint32_t date = 0;
  ASSERT_EQ(Rewrite(unit, remap, palette, &out, &date), 0) << errors.Joined();
  EXPECT_EQ(palette[2], 0x00EB8080u);  // the pending colour took the first free entry
  // Each half byte is a colour number: 1 becomes 2 and 0 stays 0, so 10 turns into 20.
  EXPECT_EQ(out[4 + 8 + 4 + 1], 0x20);
  EXPECT_EQ(out[4 + 8 + 4 + 2], 0x20);
  // Skips date and link (4), command and list length (3), the line range (4) and the column (2) to
  // reach the point's colours.
  EXPECT_EQ(out[secondAt + 4 + 3 + 4 + 2], 0x02);
  EXPECT_EQ(out[secondAt + 4 + 3 + 4 + 2 + 1], 0x02);
  // The date reported is that of the last sequence, the second one at 10.
  EXPECT_EQ(date, 10u);
}

TEST(SubpictureUnit, BrokenUnitsAreRefused) {
  struct Case {
    const char* what;
    int code;
  } cases[] = {
      {"link backwards", kErrSubpictureUnit},
      {"link past the unit", kErrSubpictureUnit},
      {"control table outside", kErrSubpictureUnit},
      {"colour list past the unit", kErrSubpictureUnit},
      {"unknown command", kErrSubpictureCommand},
      {"no end of commands", kErrSubpictureUnit},
  };
  for (const Case& c : cases) {
    tesseltest::ErrorCapture errors;
    ColourRemap remap;
    remap.Reset();
    uint32_t palette[16];
    for (uint32_t& p : palette) p = kPaletteFreeEntry;
    std::string w = c.what;
    Bytes seq = {0x01, 0xFF};
    // The list claims 0x4000 bytes, far more than the unit holds.
    if (w == "colour list past the unit") seq = {0x07, 0x40, 0x00, 0xFF};
    if (w == "unknown command") seq = {0x09, 0xFF};
    if (w == "no end of commands") seq = {0x01, 0x01};
    Bytes unit = Unit({seq, {0x02, 0xFF}}, 4, {0, 0});
    // The first sequence starts behind 4 header and 4 pixel bytes, the second right behind the
    // first one's commands.
    size_t a = 8, b = 8 + 4 + seq.size();
    auto link = [&](size_t at, size_t to) {
      unit[at + 2] = (uint8_t)(to >> 8);
      unit[at + 3] = (uint8_t)to;
    };
    // The chain is made valid first, with the last sequence linking to itself, so each change
    // below is the only thing wrong.
    link(a, b);
    link(b, b);
    if (w == "link backwards") link(b, a);
    if (w == "link past the unit") link(b, unit.size() + 4);
    if (w == "control table outside") unit[3] = (uint8_t)(unit.size() + 1);
    // Cuts the unit right behind the first sequence and corrects its size, so the commands run out
    // at the very end without 0xFF. The self-link keeps the chain valid, leaving the missing end
    // as the only error.
    if (w == "no end of commands") unit.resize(b), unit[0] = 0, unit[1] = (uint8_t)b, link(a, a);
    EXPECT_EQ(Rewrite(unit, remap, palette), c.code) << c.what;
  }
}

TEST(SubpictureUnit, MoreDataThanItsSizeIsRefused) {
  tesseltest::ErrorCapture errors;
  SubpictureUnit su;
  su.Begin();
  // The size word says 8 but 9 bytes arrive, one too many.
  const uint8_t head[] = {0x00, 0x08, 0x00, 0x04, 1, 2, 3, 4, 5};
  EXPECT_EQ(su.Append(head, sizeof head, 0, 0, 0), kErrSubpictureUnit);
}
