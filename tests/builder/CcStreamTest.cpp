// The CC-stream writer: the fields it puts into the stream, the outlines it draws (and
// keeps inside the frame), the neighbours it names, and the stream's journey through
// the pipe to its reader.
#include <gtest/gtest.h>

#include <io.h>

#include <string>
#include <vector>

#include "CcStreamDump.h"
#include "DVDInfo.h"
#include "LorimArgCC.h"

namespace {

CDVDButtonInfo Button(int32_t bid, int x0, int y0, int x1, int y1) {
  CDVDButtonInfo b(bid);
  b.x0 = x0;
  b.y0 = y0;
  b.x1 = x1;
  b.y1 = y1;
  for (CDVDActionList* list : {&b.navigation.up, &b.navigation.down, &b.navigation.left, &b.navigation.right})
    list->AddMoveCursor(bid);
  b.navigation.enter.AddShowMenu(5, -1);
  return b;
}

CDVDMenuInfo Menu(std::vector<CDVDButtonInfo> buttons) {
  CDVDMenuInfo menu(1);
  menu.hltColor = 0x00112233;
  menu.actColor = 0x00445566;
  menu.groups.push_back(CDVDButtonGroup(0));
  for (auto& b : buttons) menu.groups[0].buttons.push_back(b);
  return menu;
}

ccdump::Stream Parse(const LorimArgCC& arg) {
  ccdump::Stream s;
  std::string error;
  const CMemStream* m = arg.GetMemStream();
  EXPECT_TRUE(m && ccdump::Parse(m->Data(), m->Size(), s, error)) << error;
  return s;
}

// The pixels of index v in one image, as a set of (x, y) the test can compare.
std::vector<std::pair<int, int>> PixelsOf(const ccdump::Image& image, uint8_t v) {
  std::vector<std::pair<int, int>> out;
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x)
      if (image.At(x, y) == v) out.emplace_back(x, y);
  return out;
}

std::vector<std::pair<int, int>> Outline(int x0, int y0, int x1, int y1) {
  std::vector<std::pair<int, int>> out;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      bool edge = x < x0 + 2 || x >= x1 - 2 || y < y0 + 2 || y >= y1 - 2;
      if (edge) out.emplace_back(x, y);
    }
  return out;
}

}  // namespace

TEST(CcStream, HeadImagesAndButtonsOfAPalMenu) {
  LorimArgCC arg;
  arg.SetMenuInfo(2, Menu({Button(1, 100, 50, 200, 90), Button(2, 300, 50, 400, 90)}), 0);
  ASSERT_TRUE(arg.IsReady());
  // Head 18 bytes, three images of 2+4+1+16+2+2+720*576 bytes, the count byte, and two
  // buttons of name (2+2), flag, four neighbour names (4 each) and a rectangle (8).
  const size_t image = 2 + 4 + 1 + 16 + 2 + 2 + 720 * 576;
  const size_t button = 4 + 1 + 4 * 4 + 8;
  EXPECT_EQ(arg.GetMemStream()->Size(), 18 + 3 * image + 1 + 2 * button);

  ccdump::Stream s = Parse(arg);
  EXPECT_EQ(s.start, 0u);
  EXPECT_EQ(s.end, 0xFFFFFFFFu);
  EXPECT_EQ(s.forced, 1);
  EXPECT_EQ(s.autoDetect, 0);
  const char* names[3] = {"img", "sel", "hlt"};
  for (int k = 0; k < 3; ++k) {
    SCOPED_TRACE(names[k]);
    const ccdump::Image& img = s.images[k];
    EXPECT_EQ(img.name, names[k]);
    EXPECT_EQ(img.width, 720);
    EXPECT_EQ(img.height, 576);
    // Transparent black twice, then the activation and the highlight colour, opaque,
    // as bytes red, green, blue, alpha.
    EXPECT_EQ(img.palette, (std::vector<uint32_t>{0, 0, 0xFF445566, 0xFF112233}));
    std::vector<std::pair<int, int>> expected = Outline(100, 50, 200, 90);
    std::vector<std::pair<int, int>> second = Outline(300, 50, 400, 90);
    expected.insert(expected.end(), second.begin(), second.end());
    std::sort(expected.begin(), expected.end(), [](auto a, auto b) { return a.second != b.second ? a.second < b.second : a.first < b.first; });
    EXPECT_EQ(PixelsOf(img, (uint8_t)(k + 1)), expected);
  }
  ASSERT_EQ(s.buttons.size(), 2u);
  EXPECT_EQ(s.buttons[0].name, "1");
  EXPECT_EQ(s.buttons[0].up, "1");
  EXPECT_EQ(s.buttons[1].x0, 300);
  EXPECT_EQ(s.buttons[1].y1, 90);
}

TEST(CcStream, OutlinesAndRectanglesStayInsideTheFrame) {
  const struct {
    const char* name;
    uint32_t system;
    int x0, y0, x1, y1;
    int cx0, cy0, cx1, cy1;  // the rectangle written, and outlined, after clipping
  } cases[] = {
      {"inside", 2, 100, 50, 200, 90, 100, 50, 200, 90},
      {"over the top left corner", 2, -40, -20, 60, 30, 0, 0, 60, 30},
      {"over the bottom right corner (PAL)", 2, 680, 540, 760, 600, 680, 540, 720, 576},
      {"over the bottom edge (NTSC)", 1, 10, 450, 50, 500, 10, 450, 50, 480},
      {"wholly outside", 2, 800, 700, 900, 800, 720, 576, 720, 576},
      {"inverted", 2, 200, 90, 100, 50, 200, 90, 200, 90},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    LorimArgCC arg;
    arg.SetMenuInfo(c.system, Menu({Button(3, c.x0, c.y0, c.x1, c.y1)}), 0);
    ASSERT_TRUE(arg.IsReady());
    ccdump::Stream s = Parse(arg);
    ASSERT_EQ(s.buttons.size(), 1u);
    const ccdump::Button& b = s.buttons[0];
    EXPECT_EQ((std::vector<int>{b.x0, b.y0, b.x1, b.y1}), (std::vector<int>{c.cx0, c.cy0, c.cx1, c.cy1}));
    std::vector<std::pair<int, int>> expected = Outline(c.cx0, c.cy0, c.cx1, c.cy1);
    std::sort(expected.begin(), expected.end(), [](auto a, auto b) { return a.second != b.second ? a.second < b.second : a.first < b.first; });
    EXPECT_EQ(PixelsOf(s.images[2], 3), expected);
  }
}

TEST(CcStream, DrawFrameNeverWritesOutsideItsImage) {
  // A 16 x 8 image inside a guard band: no rectangle may touch the guard.
  const struct {
    int x0, y0, x1, y1;
    int pixels;  // set inside the image
  } cases[] = {
      {2, 2, 6, 5, 10},      // 4 + 4 across, 1 + 1 between
      {-5, -5, 100, 100, 0}, // every edge outside
      {-5, 1, 3, 4, 7},      // left column outside: rows 1 and 3 (3 each) and the right column between
      {14, 6, 20, 9, 3},     // the top row's two pixels and the left column's next one
      {5, 5, 5, 9, 6},       // no width: no rows, the two columns 4 and 5 down to the last row
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.x0) + "," + std::to_string(c.y0) + "," + std::to_string(c.x1) + "," +
                 std::to_string(c.y1));
    std::vector<uint8_t> guarded(16 * 8 + 2 * 64, 0xEE);
    uint8_t* image = guarded.data() + 64;
    std::fill(image, image + 16 * 8, 0);
    LorimArgCC::DrawFrame(image, 16, 8, c.x0, c.y0, c.x1, c.y1, 7);
    for (int i = 0; i < 64; ++i) {
      EXPECT_EQ(guarded[i], 0xEE);
      EXPECT_EQ(guarded[64 + 16 * 8 + i], 0xEE);
    }
    int set = 0;
    for (int i = 0; i < 16 * 8; ++i) set += image[i] == 7;
    EXPECT_EQ(set, c.pixels);
  }
}

TEST(CcStream, NeighboursAndAutomaticButtons) {
  CDVDButtonInfo mixed = Button(1, 10, 10, 50, 50);
  mixed.navigation.right.RemoveAll();
  mixed.navigation.right.AddShowMenu(9, -1);  // logged, not written
  mixed.navigation.right.AddMoveCursor(2);
  mixed.navigation.down.RemoveAll();          // no name at all: the button itself
  CDVDButtonInfo two = Button(2, 60, 10, 100, 50);
  two.navigation.left.RemoveAll();
  two.navigation.left.AddMoveCursor(1);
  two.navigation.left.AddMoveCursor(7);       // one name per direction: the first
  CDVDButtonInfo link(12);
  InitPageLinkButton(4, link);

  LorimArgCC arg;
  arg.SetMenuInfo(1, Menu({mixed, two, link}), 0);
  ASSERT_TRUE(arg.IsReady());
  ccdump::Stream s = Parse(arg);
  ASSERT_EQ(s.buttons.size(), 3u);
  const struct {
    const char* name;
    bool autoFlag;
    const char *up, *down, *left, *right;
  } expected[] = {{"1", false, "1", "1", "1", "2"}, {"2", false, "2", "2", "1", "2"}, {"12", true, "", "", "", ""}};
  for (size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(expected[i].name);
    EXPECT_EQ(s.buttons[i].name, expected[i].name);
    EXPECT_EQ(s.buttons[i].autoFlag, expected[i].autoFlag);
    EXPECT_EQ(s.buttons[i].up, expected[i].up);
    EXPECT_EQ(s.buttons[i].down, expected[i].down);
    EXPECT_EQ(s.buttons[i].left, expected[i].left);
    EXPECT_EQ(s.buttons[i].right, expected[i].right);
  }
  // The link has no rectangle: nothing of it is drawn (only the two real outlines).
  EXPECT_EQ(PixelsOf(s.images[0], 1).size(), Outline(10, 10, 50, 50).size() + Outline(60, 10, 100, 50).size());
}

TEST(CcStream, PageLinkButtonNavigation) {
  CDVDButtonInfo link(11);
  link.navigation.up.AddMoveCursor(3);  // replaced, not added to
  InitPageLinkButton(42, link);
  EXPECT_TRUE(link.navigation.autoAction);
  EXPECT_EQ(link.x0, -1);
  ASSERT_EQ(link.navigation.enter.GetCount(), 1u);
  auto* show = dynamic_cast<CDVDActionShowMenu*>(link.navigation.enter.GetAt(0));
  ASSERT_TRUE(show);
  EXPECT_EQ(show->menuId, 42);
  EXPECT_EQ(show->hltBtnId, -1);
  for (CDVDActionList* list : {&link.navigation.up, &link.navigation.down, &link.navigation.left,
                               &link.navigation.right}) {
    ASSERT_EQ(list->GetCount(), 1u);
    auto* move = dynamic_cast<CDVDActionMoveCursor*>(list->GetAt(0));
    ASSERT_TRUE(move);
    EXPECT_EQ(move->buttonId, 11);
  }
}

TEST(CcStream, ArgumentsThatAreNotReady) {
  const struct {
    const char* name;
    uint32_t system;
    size_t group;
  } cases[] = {{"unknown video system", 3, 0}, {"no such group", 2, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    LorimArgCC arg;
    arg.SetMenuInfo(c.system, Menu({Button(1, 0, 0, 10, 10)}), c.group);
    EXPECT_FALSE(arg.IsReady());
    EXPECT_EQ(arg.GetStream(), -1);
  }
  LorimArgCC never;
  EXPECT_EQ(never.GetStream(), -1);
}

TEST(CcStream, TheWriterThreadSendsTheWholeStreamAndClosesThePipe) {
  LorimArgCC arg;
  arg.SetMenuInfo(2, Menu({Button(1, 100, 50, 200, 90)}), 0);
  ASSERT_TRUE(arg.IsReady());
  std::string built((const char*)arg.GetMemStream()->Data(), arg.GetMemStream()->Size());
  int fd = arg.GetStream();
  ASSERT_GE(fd, 0);
  EXPECT_EQ(arg.GetMemStream(), nullptr);  // handed to the thread
  std::string received;
  char buf[7000];
  int n;
  while ((n = _read(fd, buf, sizeof buf)) > 0) received.append(buf, n);
  EXPECT_EQ(n, 0);  // the end of the stream, not an error
  _close(fd);
  EXPECT_EQ(received.size(), built.size());
  EXPECT_TRUE(received == built);
}
