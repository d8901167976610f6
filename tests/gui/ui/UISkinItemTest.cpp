/*
 * Checks the pieces that skins are drawn from by probing single points. Small pictures are built
 * in memory from rows of characters or loaded from test bitmaps, then handed to a UISkinItem,
 * whose region is tested with PtInRegion or whose drawing is read back from a Canvas. The canvas
 * starts white, so a white pixel afterwards means nothing was drawn there. CRgnEx, which stretches
 * regions, and UILayeredItem, which draws one frame of a strip, are also tested directly.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DibBitmap.h"
#include "GdiOwners.h"
#include "UILayeredItem.h"
#include "RgnEx.h"
#include "UISkinItem.h"
#include "TestEnv.h"
#include "UIInitControls.h"
#include "UiTestData.h"

namespace {

const COLORREF kKey = RGB(255, 0, 255);
// Three different components, so a swap of red and blue would show; the key colour has both at 255
// and would hide it.
const COLORREF kInk = RGB(10, 20, 30);

// A 24-bit bitmap from rows of '#' (ink) and '.' (the transparent key colour).
std::unique_ptr<CDibBitmap> Picture(const std::vector<std::string>& rows) {
  auto dib = std::make_unique<CDibBitmap>();
  // The first row sets the width, so rows must not be empty and its strings should have equal
  // length.
  dib->Create(int(rows[0].size()), int(rows.size()), 24);
  for (size_t y = 0; y < rows.size(); ++y)
    for (size_t x = 0; x < rows[y].size(); ++x) dib->SetPixel(int(x), int(y), rows[y][x] == '#' ? kInk : kKey);
  return dib;
}

// A top-down 24-bit DIB section to draw into, with direct access to its bytes.
struct Canvas {
  Canvas(int w, int h) : width(w) {
    BITMAPINFO bi = {};
    // The negative height makes the section top-down: row 0 comes first in memory, which lets At
    // index by y directly.
    bi.bmiHeader = {sizeof(BITMAPINFOHEADER), w, -h, 1, 24, BI_RGB};
    bitmap.Reset(CreateDIBSection(screen.Get(), &bi, DIB_RGB_COLORS, &bits, nullptr, 0));
    mem.Select(bitmap.Get());
    RECT all = {0, 0, w, h};
    FillRect(mem.Get(), &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    GdiFlush();
  }
  COLORREF At(int x, int y) {
    // GDI may batch its drawing, so it is flushed before the bytes are read directly.
    GdiFlush();
    // Rows are padded to four bytes: 12 pixels take 36 bytes, while 5 would take 15, rounded up to
    // 16. There is no range check, so x and y must lie on the canvas.
    const uint8_t* p = static_cast<uint8_t*>(bits) + y * ((width * 3 + 3) & ~3) + x * 3;
    return RGB(p[2], p[1], p[0]);
  }
  int width;
  ui::ScreenDc screen;
  ui::GdiObject<HBITMAP> bitmap;
  // Declared after screen, which its initialiser uses, and after bitmap, so it is destroyed first:
  // GDI does not delete a bitmap that is still selected into a device context.
  ui::MemoryDc mem{screen.Get()};
  void* bits = nullptr;
};

struct Sample {
  int x, y;
  bool inside;
};

struct RegionCase {
  const char* what;
  std::vector<std::string> rows;
  int drawMode;
  // Counts pixels added to the base: 10 turns a one-pixel column into x 0 to 10. Lengths 0 and 1
  // both leave the base as it is.
  int length;
  int rects;  // rectangles of the stretched region; -1: no region
  std::vector<Sample> samples;
};

}  // namespace

TEST(SkinItem, RegionsOfStretchedPieces) {
  const RegionCase kCases[] = {
      {"strip with a hole", {"#.#"}, UISkinItem::kDrawOnce, 0, 2, {{0, 0, true}, {1, 0, false}, {2, 0, true}, {3, 0, false}}},
      {"all transparent", {"...", "..."}, UISkinItem::kDrawOnce, 0, -1, {}},
      {"no transparent pixel", {"###"}, UISkinItem::kDrawOnce, 0, -1, {}},
      {"across by 10", {"#", ".", "#"}, UISkinItem::kRepeatAcross, 10, 2,
       {{0, 0, true}, {10, 0, true}, {11, 0, false}, {5, 1, false}, {10, 2, true}, {0, 3, false}}},
      {"down by 5", {"#.#"}, UISkinItem::kRepeatDown, 5, 2,
       {{0, 0, true}, {0, 5, true}, {0, 6, false}, {1, 3, false}, {2, 5, true}}},
      {"both: not stretched", {"#.", ".#"}, UISkinItem::kRepeatBoth, 10, 2,
       {{0, 0, true}, {1, 0, false}, {1, 1, true}, {5, 0, false}, {1, 5, false}}},
      {"length 1 is the base", {"#", "."}, UISkinItem::kRepeatAcross, 1, 1, {{0, 0, true}, {1, 0, false}, {0, 1, false}}},
      {"runs end at row end", {"##..", ".###"}, UISkinItem::kDrawOnce, 0, 2,
       {{1, 0, true}, {2, 0, false}, {0, 1, false}, {3, 1, true}}},
  };
  for (const RegionCase& c : kCases) {
    SCOPED_TRACE(c.what);
    auto dib = Picture(c.rows);
    UISkinItem piece;
    RECT all = {0, 0, dib->Width(), dib->Height()};
    ASSERT_TRUE(piece.Load(*dib, kKey, all, c.drawMode));
    EXPECT_EQ(piece.Width(), dib->Width());
    EXPECT_EQ(piece.Height(), dib->Height());
    // With false the handle still belongs to the piece, so it is not deleted here.
    HRGN region = piece.GetRegion(c.length, false);
    // Both a fully transparent and a fully opaque picture give no region, so null alone does not
    // tell them apart.
    if (c.rects < 0) {
      EXPECT_FALSE(piece.HasRegion());
      EXPECT_EQ(region, nullptr);
      continue;
    }
    ASSERT_NE(region, nullptr);
    // The first call, without a buffer, returns the number of bytes to allocate.
    DWORD size = GetRegionData(region, 0, nullptr);
    std::vector<uint8_t> data(size);
    GetRegionData(region, size, reinterpret_cast<RGNDATA*>(data.data()));
    // Neighbouring pixels of a row count as one rectangle: "##.." over ".###" has five ink pixels
    // but two rectangles.
    EXPECT_EQ(int(reinterpret_cast<RGNDATA*>(data.data())->rdh.nCount), c.rects);
    for (const Sample& s : c.samples) EXPECT_EQ(PtInRegion(region, s.x, s.y) != 0, s.inside) << s.x << "," << s.y;
  }
}

TEST(RgnEx, StretchesAlongItsAxisAndHandsOutCopies) {
  CRgnEx rgn;
  ASSERT_TRUE(rgn.SetBaseRgn(CreateRectRgn(0, 2, 1, 3), CRgnEx::kAxisHorizontal));
  // The base covers x 0 and y 2; ten more pixels move the exclusive right edge from 1 to 11.
  // Passing true makes the caller the owner, hence the DeleteObject below.
  HRGN wide = rgn.GetRng(10, true);
  ASSERT_TRUE(wide);
  RECT box;
  GetRgnBox(wide, &box);
  EXPECT_EQ(box.left, 0);
  EXPECT_EQ(box.top, 2);
  EXPECT_EQ(box.right, 11);
  EXPECT_EQ(box.bottom, 3);
  DeleteObject(wide);

  HRGN base = rgn.GetRng(0, false);
  EXPECT_EQ(rgn.GetRng(1, false), base);  // the base region itself
  HRGN copy = rgn.GetRng(0, true);
  ASSERT_NE(copy, base);
  // From here on base must not be used, because its region belonged to rgn.
  rgn.Clear();
  EXPECT_TRUE(PtInRegion(copy, 0, 2));  // a detached copy outlives the object's regions
  DeleteObject(copy);
  EXPECT_EQ(rgn.GetRng(5, false), nullptr);

  CRgnEx down;
  ASSERT_TRUE(down.SetBaseRgn(CreateRectRgn(1, 0, 3, 2), CRgnEx::kAxisVertical));
  // Two base rows plus four give y 0 to 5, while x stays at 1 and 2.
  HRGN tall = down.GetRng(4, false);
  EXPECT_TRUE(PtInRegion(tall, 2, 5));
  EXPECT_FALSE(PtInRegion(tall, 2, 6));
  EXPECT_FALSE(PtInRegion(tall, 3, 5));
}

TEST(SkinItem, RefusesOtherDepthsAndRectanglesOutside) {
  struct {
    const char* what;
    int bits;
    // Right and bottom are exclusive: {0, 0, 4, 4} is the whole 4x4 bitmap, and a right edge of 5
    // is one column too far.
    RECT rect;
    int mode;
    bool ok;
  } const kCases[] = {
      {"24-bit inside", 24, {1, 1, 3, 3}, 3, true},
      {"whole", 24, {0, 0, 4, 4}, 3, true},
      {"empty rectangle", 24, {2, 2, 2, 2}, 3, true},
      {"past the right edge", 24, {2, 0, 5, 1}, 3, false},
      {"above the top", 24, {0, -1, 1, 1}, 3, false},
      {"4-bit", 4, {0, 0, 1, 1}, 3, false},
      {"32-bit", 32, {0, 0, 1, 1}, 3, false},
      {"unknown draw mode", 24, {0, 0, 1, 1}, 4, false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    CDibBitmap dib;
    // Creation has to succeed at every depth, so that a refusal can only come from Load.
    ASSERT_TRUE(dib.Create(4, 4, c.bits));
    UISkinItem piece;
    EXPECT_EQ(piece.Load(dib, kKey, c.rect, c.mode), c.ok);
  }
}

TEST(SkinItem, CutsTheSameRowsFromBothRowOrders) {
  const char* kFiles[] = {"fmt_b24_h40_bu.bmp", "fmt_b24_h40_td.bmp"};
  // Indexed by file, x and y. The third column lies just right of the two-pixel piece and shows
  // whether drawing spills over.
  COLORREF drawn[2][3][2];
  for (int f = 0; f < 2; ++f) {
    CDibBitmap dib;
    ASSERT_TRUE(dib.LoadFromFile((uitest::DataDir() + orvtest::FromUtf8(kFiles[f])).c_str()));
    UISkinItem piece;
    ASSERT_TRUE(piece.Load(dib, UISkinItem::kNoColor, RECT{1, 1, 3, 3}, UISkinItem::kDrawOnce));
    Canvas canvas(4, 4);
    piece.Draw(canvas.mem.Get(), 0, 0, -1, -1);
    for (int x = 0; x < 3; ++x)
      for (int y = 0; y < 2; ++y) drawn[f][x][y] = canvas.At(x, y);
  }
  for (int x = 0; x < 2; ++x)
    for (int y = 0; y < 2; ++y) {
      // The generator's pattern at (x + 1, y + 1): blue 40x + y, green 30y + x, red xy + 7.
      int sx = x + 1, sy = y + 1;
      // For x = y = 0 the source pixel is (1, 1), which gives RGB(8, 31, 41).
      EXPECT_EQ(drawn[0][x][y], RGB((sx * sy + 7) & 0xFF, (30 * sy + sx) & 0xFF, (40 * sx + sy) & 0xFF));
      EXPECT_EQ(drawn[1][x][y], drawn[0][x][y]);
    }
  EXPECT_EQ(drawn[0][2][0], RGB(255, 255, 255));  // drawn at its own size only
}

TEST(SkinItem, DrawModes) {
  // All three pieces share this canvas and keep to separate areas: one pixel at (4, 5), rows 8 and
  // 9, and column 10. A new check needs a free spot.
  Canvas canvas(12, 12);
  UISkinItem dot;
  dot.SetColor(RGB(1, 2, 3));
  dot.Draw(canvas.mem.Get(), 4, 5, -1, -1);  // a colour piece drawn once is one pixel
  EXPECT_EQ(canvas.At(4, 5), RGB(1, 2, 3));
  EXPECT_EQ(canvas.At(5, 5), RGB(255, 255, 255));
  EXPECT_EQ(canvas.At(4, 6), RGB(255, 255, 255));

  auto dib = Picture({"#.", "##"});
  UISkinItem across;
  // With kNoColor nothing is transparent, so the '.' pixel is painted in kKey like any other
  // colour.
  ASSERT_TRUE(across.Load(*dib, UISkinItem::kNoColor, RECT{0, 0, 2, 2}, UISkinItem::kRepeatAcross));
  across.Draw(canvas.mem.Get(), 0, 8, 7, -1);  // x 0..6, the piece's two rows high
  EXPECT_EQ(canvas.At(0, 8), kInk);
  EXPECT_EQ(canvas.At(1, 8), kKey);
  EXPECT_EQ(canvas.At(6, 8), kInk);  // the pattern repeats from the brush origin
  EXPECT_EQ(canvas.At(6, 9), kInk);
  EXPECT_EQ(canvas.At(7, 8), RGB(255, 255, 255));
  EXPECT_EQ(canvas.At(0, 10), RGB(255, 255, 255));

  UISkinItem bar;
  // The empty rectangle takes no pixels from the picture. This call sets the draw mode, and
  // SetColor supplies what is drawn.
  bar.Load(*dib, UISkinItem::kNoColor, RECT{0, 0, 0, 0}, UISkinItem::kRepeatDown);
  bar.SetColor(RGB(9, 9, 9));
  bar.Draw(canvas.mem.Get(), 10, 0, 4, -1);  // one pixel wide, 4 high
  EXPECT_EQ(canvas.At(10, 3), RGB(9, 9, 9));
  EXPECT_EQ(canvas.At(10, 4), RGB(255, 255, 255));
  EXPECT_EQ(canvas.At(11, 0), RGB(255, 255, 255));
}

TEST(LayeredItem, FramesOfAStrip) {
  ASSERT_TRUE(UIInitControls());
  UILayeredItem item;
  ASSERT_TRUE(item.Init((uitest::DataDir() + L"skin\\strip90.bmp").c_str(), 3));
  // The picture's 90 pixels are divided by the three states.
  EXPECT_EQ(item.frameWidth, 30);
  EXPECT_EQ(item.frameHeight, 10);
  EXPECT_EQ(item.states, 3);
  EXPECT_EQ(item.current, -1);
  item.x = 5;
  item.y = 2;
  // The item starts at (5, 2), so its far edges are 5 + 30 = 35 and 2 + 10 = 12. The hit area is
  // thus one pixel wider and higher than the frame drawn.
  EXPECT_TRUE(item.HitTest(POINT{35, 12}));  // both far edges are inside
  EXPECT_TRUE(item.HitTest(POINT{5, 2}));
  EXPECT_FALSE(item.HitTest(POINT{36, 2}));
  EXPECT_FALSE(item.HitTest(POINT{4, 2}));

  Canvas canvas(40, 14);
  // Valid frames are 0 to 2. This has to run before the valid draw, while the canvas is still
  // white at (5, 2).
  item.current = 3;  // beyond the strip
  item.Draw(canvas.mem.Get());
  EXPECT_EQ(canvas.At(5, 2), RGB(255, 255, 255));
  item.current = 1;
  item.Draw(canvas.mem.Get());
  // Pixel (30, 0) of the strip, the first of frame 1, lands at (5, 2).
  EXPECT_EQ(canvas.At(5, 2), RGB((30 * 0 + 7) & 0xFF, (0 + 30) & 0xFF, (40 * 30 + 0) & 0xFF));

  UILayeredItem missing;
  EXPECT_FALSE(missing.Init((uitest::DataDir() + L"no_such.bmp").c_str(), 3));
}
