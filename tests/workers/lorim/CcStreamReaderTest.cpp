/*
 * Checks the CC stream reader against streams made by the test-side writer. The tests start from a
 * small valid menu, change it before it is written or change its bytes afterwards, and read the
 * result from memory. A good stream must return 0 and one record; a damaged, cut or failing one
 * must return -1. Since the menu is built anew for each use, an edit doesn't carry over to another
 * case.
 */
#include <gtest/gtest.h>

#include <functional>

#include "ByteStreams.h"
#include "CcStreamReader.h"
#include "CcTestStream.h"

using namespace lorimtest;

namespace {

// A small well-formed menu: 4x2 frames, two buttons (one automatic).
TestMenu SmallMenu() {
  // The baseline of most tests here. Its times give a duration of 91000 - 1000 = 90000.
  TestMenu m;
  m.start = 1000;
  m.end = 91000;
  TestImage* images[3] = {&m.plain, &m.activated, &m.selected};
  const char* names[3] = {"img", "sel", "hlt"};
  for (int k = 0; k < 3; ++k) {
    images[k]->name = names[k];
    // The red value of entry 1 is 0, 10 or 20 by image, which lets a test see which image landed
    // in which slot.
    images[k]->palette = {CcColour(), CcColour{(uint8_t)(10 * k), 20, 30, 255}};
    // Indexes 0 and 1 are both inside the two-entry palette; 2 is the first value outside it.
    images[k]->Resize(4, 2, (uint8_t)(k == 0 ? 0 : 1));
  }
  TestButton a = RectButton("1", 0, 0, 2, 2);
  a.up = "1";
  a.down = "1";
  a.left = "2";
  a.right = "2";
  // An automatic button is written as a name and a flag only, so its neighbours and rectangle keep
  // their defaults.
  TestButton b;
  b.name = "12";
  b.autoFlag = true;
  m.buttons = {a, b};
  return m;
}

// A failAt of -1 means that no read error is raised.
int Read(const std::string& bytes, std::vector<CcMenuRecordPtr>& records, int64_t failAt = -1) {
  CMemorySource src(bytes, 7, failAt);  // small pieces, as a pipe delivers them
  return ReadCcStream(src, records);
}

}  // namespace

TEST(CcStreamReader, ReadsAWellFormedStream) {
  std::vector<CcMenuRecordPtr> records;
  ASSERT_EQ(Read(CcStream(SmallMenu()), records), 0);
  ASSERT_EQ(records.size(), 1u);
  const CcMenuRecord& r = *records[0];
  EXPECT_EQ(r.start, 1000);
  EXPECT_EQ(r.duration, 90000u);
  EXPECT_TRUE(r.forcedDisplay);
  // Stream order plain, activated, selected: the second image fills the activated slot.
  EXPECT_EQ(r.images[kPlainImage].name, "img");
  EXPECT_EQ(r.images[kActivatedImage].name, "sel");
  EXPECT_EQ(r.images[kSelectedImage].name, "hlt");
  EXPECT_EQ(r.images[kActivatedImage].palette[1].r, 10);
  EXPECT_EQ(r.images[kSelectedImage].palette[1].r, 20);
  ASSERT_EQ(r.buttons.size(), 2u);
  EXPECT_EQ(r.buttons[0].left, "2");
  EXPECT_EQ(r.buttons[0].x1, 2);
  EXPECT_TRUE(r.buttons[1].autoFlag);
  EXPECT_EQ(r.buttons[1].name, "12");
  // The stream holds no rectangle for an automatic button, so the record must show -1 and not
  // values left from the button before.
  EXPECT_EQ(r.buttons[1].x0, -1);
  EXPECT_EQ(r.buttons[1].y1, -1);
}

// An open end gives the duration 0xFFFFFFFF itself and not end minus start. As signed bytes 128 is
// -128 and 255 is -1, both taken as no buttons. In those rows and in the row with count 0 the two
// buttons still follow in the stream, so bytes left over after the record aren't an error.
TEST(CcStreamReader, EndAndButtonCountForms) {
  struct Case {
    uint32_t start, end;
    int countByte;
    uint32_t duration;
    size_t buttons;
  } cases[] = {
      {500, 0xFFFFFFFF, 2, 0xFFFFFFFF, 2},  // open end
      {500, 1500, 2, 1000, 2},
      {0, 0, 0, 0, 0},
      {0, 0, 128, 0, 0},  // read as a signed byte: no buttons, nothing more is read
      {0, 0, 255, 0, 0},
  };
  for (const Case& c : cases) {
    TestMenu m = SmallMenu();
    m.start = c.start;
    m.end = c.end;
    m.buttonCountOverride = c.countByte;
    std::vector<CcMenuRecordPtr> records;
    ASSERT_EQ(Read(CcStream(m), records), 0) << c.countByte;
    EXPECT_EQ(records[0]->duration, c.duration);
    EXPECT_EQ(records[0]->buttons.size(), c.buttons);
  }
}

TEST(CcStreamReader, AutoButtonTakesItsNameAndOneByte) {
  TestMenu m = SmallMenu();
  TestButton a;
  a.name = "7";
  a.autoFlag = true;
  // An ordinary button comes last on purpose: if the reader took a byte too many or too few for
  // either automatic one, its name and neighbours would come out wrong.
  m.buttons = {a, a, SmallMenu().buttons[0]};
  std::vector<CcMenuRecordPtr> records;
  ASSERT_EQ(Read(CcStream(m), records), 0);
  ASSERT_EQ(records[0]->buttons.size(), 3u);
  EXPECT_EQ(records[0]->buttons[2].name, "1");
  EXPECT_EQ(records[0]->buttons[2].right, "2");
}

TEST(CcStreamReader, MalformedStreamsAreRefused) {
  // Each case changes the menu before it is written, then the bytes after.
  using MenuEdit = std::function<void(TestMenu&)>;
  using ByteEdit = std::function<void(std::string&)>;
  MenuEdit none = [](TestMenu&) {};
  ByteEdit same = [](std::string&) {};
  // Offsets used by the byte edits: the record count is at 1 to 4, low byte first, so setting byte
  // 4 to 1 gives 1 + 2^24. The plain image's name length is at 18 and 19, where FB FF reads as -5.
  // The letters "img" follow at 20 to 22 and their terminator is at 23, which is 18 + 2 + 3. The
  // neighbour "U" is a letter found nowhere else in the stream, so the search hits its terminator.
  struct Case {
    const char* what;
    MenuEdit menu;
    ByteEdit bytes;
  } cases[] = {
      {"marker", none, [](std::string& s) { s[0] = 'M'; }},
      {"record count 0", none, [](std::string& s) { s[1] = 0; }},
      {"record count 2", none, [](std::string& s) { s[1] = 2; }},
      {"record count 2^24+1", none, [](std::string& s) { s[4] = 1; }},
      // The head is 18 bytes; the plain image's name follows it.
      {"name length 0", none, [](std::string& s) { s[18] = 0; }},
      {"name length negative", none, [](std::string& s) { s[18] = (char)0xFB; s[19] = (char)0xFF; }},
      {"name not terminated", none, [](std::string& s) { s[18 + 2 + 3] = 'x'; }},
      {"palette 128", [](TestMenu& m) { m.plain.palette.resize(128); }, same},
      {"palette 255", [](TestMenu& m) { m.selected.palette.resize(255); }, same},
      {"empty palette", [](TestMenu& m) { m.plain.palette.clear(); }, same},
      {"odd width", [](TestMenu& m) { m.plain.Resize(3, 2); }, same},
      {"odd height", [](TestMenu& m) { m.activated.Resize(4, 3); }, same},
      {"zero width", [](TestMenu& m) { m.plain.Resize(0, 2); }, same},
      {"negative height", [](TestMenu& m) { m.plain.height = -2; m.plain.pixels.clear(); }, same},
      {"width 722", [](TestMenu& m) { m.plain.Resize(722, 2); }, same},
      {"height 578", [](TestMenu& m) { m.selected.Resize(4, 578); }, same},
      {"pixel outside palette", [](TestMenu& m) { m.activated.Set(3, 1, 2); }, same},
      {"37 buttons", [](TestMenu& m) { m.buttons.assign(37, SmallMenu().buttons[1]); }, same},
      {"button count beyond the data", [](TestMenu& m) { m.buttonCountOverride = 3; }, same},
      {"neighbour not terminated", [](TestMenu& m) { m.buttons[0].up = "U"; },
       [](std::string& s) { s[s.find(std::string("U\0", 2)) + 1] = 'x'; }},
      {"trailing cut", none, [](std::string& s) { s.resize(s.size() - 1); }},
  };
  for (const Case& c : cases) {
    TestMenu m = SmallMenu();
    // Edited before writing, the menu yields a stream laid out as usual around a bad value. The
    // byte edit comes afterwards and can break what the writer always gets right, such as
    // terminators.
    c.menu(m);
    std::string bytes = CcStream(m);
    c.bytes(bytes);
    std::vector<CcMenuRecordPtr> records;
    EXPECT_EQ(Read(bytes, records), -1) << c.what;
    EXPECT_TRUE(records.empty()) << c.what;
  }
}

TEST(CcStreamReader, EveryTruncationIsRefused) {
  std::string full = CcStream(SmallMenu());
  // Covers the empty stream and every proper prefix; the full length is left out because it is
  // valid.
  for (size_t n = 0; n < full.size(); ++n) {
    std::vector<CcMenuRecordPtr> records;
    EXPECT_EQ(Read(full.substr(0, n), records), -1) << n;
  }
}

TEST(CcStreamReader, ReadErrorIsRefused) {
  std::string full = CcStream(SmallMenu());
  // All the bytes are present, so only the read error can cause the refusal. It strikes at the
  // marker, at the start time, among the plain image's pixels (37 to 44) and at the last byte, the
  // second button's flag.
  for (int64_t at : {(int64_t)0, (int64_t)5, (int64_t)40, (int64_t)full.size() - 1}) {
    std::vector<CcMenuRecordPtr> records;
    EXPECT_EQ(Read(full, records, at), -1) << at;
  }
}

TEST(CcStreamReader, FullPalFrameIsAccepted) {
  // 720x576 is the largest frame taken; 722 and 578 are refused above. The outline is two pixels
  // thick, so (100,50) and (101,51) lie on it and (102,52) is already background.
  TestMenu m = BuilderStyleMenu(720, 576, {RectButton("1", 100, 50, 200, 90)});
  std::vector<CcMenuRecordPtr> records;
  ASSERT_EQ(Read(CcStream(m), records), 0);
  EXPECT_EQ(records[0]->images[kSelectedImage].IndexAt(100, 50), 3);
  EXPECT_EQ(records[0]->images[kActivatedImage].IndexAt(101, 51), 2);
  EXPECT_EQ(records[0]->images[kPlainImage].IndexAt(102, 52), 0);
}
