// One menu button: fractions of the page, layout metrics, highlight rectangles and their
// even form, the thumbnail's fitted size and the highlight frame.
#include <gtest/gtest.h>

#include "ModelTestSupport.h"

namespace {

using modeltest::ProjectTest;
using modeltest::SolidPicture;

// Checks the geometry of a single button and, by reading pixels back, what it draws. A button
// stores its place as fractions of a frame: SetPixelRect turns pixels into fractions and
// GetPixelRect turns them back for whatever frame it is given. The layout metrics, the highlight
// rectangle and the thumbnail area are then derived from that pixel rectangle, so the drawing
// tests must set it before they draw.
TEST_F(ProjectTest, FractionsOfTheFrame) {
  CMenuButton b(1, 1, 0);
  b.x0 = 0.25f;
  b.x1 = 0.75f;
  b.y0 = 0.5f;
  b.y1 = 1.0f;
  RECT r;
  b.GetPixelRect({0, 0, 720, 576}, r);
  EXPECT_EQ(180, r.left);
  EXPECT_EQ(540, r.right);
  EXPECT_EQ(288, r.top);
  EXPECT_EQ(576, r.bottom);
  b.GetPixelRect({10, 20, 730, 596}, r);  // the frame's origin moves the rectangle
  EXPECT_EQ(190, r.left);
  EXPECT_EQ(308, r.top);
}

// Going through float fractions must not lose a pixel, whatever the frame's origin. The 1 x 1
// rectangle is the strictest case, as an error of one pixel would empty or double it.
TEST_F(ProjectTest, SetThenGetGivesTheSameRectangle) {
  const RECT frames[] = {{0, 0, 854, 480}, {0, 0, 720, 576}, {5, 7, 1029, 583}};
  const RECT rects[] = {{51, 195, 211, 285}, {20, 20, 213, 120}, {0, 0, 1, 1}};
  for (const RECT& f : frames) {
    for (const RECT& r0 : rects) {
      RECT want = {r0.left + f.left, r0.top + f.top, r0.right + f.left, r0.bottom + f.top};
      CMenuButton b(1, 1, 0);
      ASSERT_TRUE(b.SetPixelRect(f, want));
      RECT got;
      b.GetPixelRect(f, got);
      EXPECT_TRUE(EqualRect(&want, &got));
      EXPECT_GT(b.FontHeightRatio(), 0.0f);  // from the caption font's cell height
    }
  }
}

TEST_F(ProjectTest, AFrameWithoutSizeChangesNothing) {
  CMenuButton b(1, 1, 0);
  b.x0 = 0.1f;
  EXPECT_FALSE(b.SetPixelRect({0, 0, 0, 480}, {1, 2, 3, 4}));
  EXPECT_FALSE(b.SetPixelRect({0, 0, 854, 0}, {1, 2, 3, 4}));
  EXPECT_EQ(0.1f, b.x0);
  EXPECT_EQ(0.0f, b.FontHeightRatio());
}

// Inset, gap and margins follow the button's width but never fall below 2: the inset is 3 at width
// 160, 10 at 500, and 2 at 40. The caption height follows the frame instead: 0.05 * 480 = 24.
// Without a caption both its height and its gap are 0.
TEST_F(ProjectTest, LayoutMetricsTable) {
  struct Case {
    int width;
    bool caption;
    int inset, gap, margin;
  } cases[] = {{160, true, 3, 2, 2}, {160, false, 3, 0, 2}, {40, true, 2, 2, 2}, {500, true, 10, 5, 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width);
    CMenuButton b(1, 1, 0);
    b.showCaption = c.caption;
    b.SetFontHeightRatio(-0.05f);  // stored as its absolute value
    ButtonLayoutMetrics m = b.GetLayoutMetrics({0, 0, 720, 480}, {0, 0, c.width, 90});
    EXPECT_EQ(c.inset, m.inset);
    EXPECT_EQ(2, m.spacing);
    EXPECT_EQ(c.gap, m.captionGap);
    EXPECT_EQ(c.caption ? 24 : 0, m.captionHeight);
    EXPECT_EQ(c.margin, m.sideMargin);
    EXPECT_EQ(c.margin, m.topMargin);
  }
}

TEST_F(ProjectTest, HighlightRectangleRoundedToEvenCoordinates) {
  struct Case {
    RECT in, out;
  } cases[] = {
      {{101, 75, 260, 167}, {100, 74, 260, 166}},
      {{0, 1, 2, 3}, {0, 0, 2, 2}},
  };
  for (const Case& c : cases) {
    // Each coordinate goes down to the even number at or below it, so 101 becomes 100 and 167
    // becomes 166, while 260 stays.
    RECT r = EvenRect(c.in);
    EXPECT_TRUE(EqualRect(&r, &c.out));
  }
  // A button whose highlight rectangle in a 720 x 576 frame is {101, 75, 260, 167}.
  CMenuButton b(1, 1, 0);
  // The button is 165 wide, which gives an inset of 3 on each side: 98 + 3 = 101 and 263 - 3 =
  // 260.
  ASSERT_TRUE(b.SetPixelRect({0, 0, 720, 576}, {98, 72, 263, 170}));
  RECT highlight;
  b.GetHighlightRect({0, 0, 720, 576}, highlight);
  RECT want = {101, 75, 260, 167};
  EXPECT_TRUE(EqualRect(&highlight, &want));
  RECT even = EvenRect(highlight);
  RECT snapped = {100, 74, 260, 166};
  EXPECT_TRUE(EqualRect(&even, &snapped));
}

TEST_F(ProjectTest, WideThumbnailInASquareArea) {
  // A 160 x 120 picture shown as 16:9 is 213 x 120; in a 100 x 100 area the single-
  // precision scale 0.46948355 draws it 99 x 56, no pixel to its left and 22 above.
  // Button 112 wide: inset 2, margins 2, spacing 2, no caption: area = 112 - 2*(2+2+2).
  CDibBitmap target;
  ASSERT_TRUE(target.Create(300, 300, 24));
  CMenuButton b(1, 1, 0);
  b.showCaption = false;
  ASSERT_TRUE(b.SetPixelRect({0, 0, 300, 300}, {10, 10, 122, 122}));
  auto picture = SolidPicture(160, 120, 0x0000FF);
  picture->SetDisplayAspect(16, 9);
  b.SetThumbnail(std::move(picture));
  b.Draw(target);
  const int areaLeft = 10 + 2 + 2 + 2, areaTop = 10 + 2 + 2 + 2;
  // The scaled width comes out just under 100 and is cut to 99, and (100 - 56) / 2 = 22 rows stay
  // free above. The first two spots are opposite corners of the picture; the other three lie one
  // pixel outside it.
  struct Spot {
    int x, y;
    COLORREF color;
  } spots[] = {
      {areaLeft, areaTop + 22, 0x0000FF},       {areaLeft + 98, areaTop + 22 + 55, 0x0000FF},
      {areaLeft + 99, areaTop + 22, 0},         {areaLeft, areaTop + 21, 0},
      {areaLeft, areaTop + 22 + 56, 0},
  };
  for (const Spot& s : spots) {
    SCOPED_TRACE(std::to_string(s.x) + "," + std::to_string(s.y));
    EXPECT_EQ(int32_t(s.color), target.GetPixel(s.x, s.y));
  }
}

TEST_F(ProjectTest, HighlightFrameIsTwoPixelsInTheStateColour) {
  struct Case {
    int state;
    COLORREF color;  // 0: none drawn
  } cases[] = {{0, 0}, {1, 0xFF0000}, {2, 0x00FF00}};
  // The lines are drawn inside the rectangle: the left one covers x = 52 and 53, and the bottom
  // one ends at y = 147 because 148 is exclusive. In state 0 these pixels keep the bitmap's
  // initial 0.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.state);
    CDibBitmap target;
    ASSERT_TRUE(target.Create(200, 200, 24));
    CMenuButton b(1, 1, 0);
    ASSERT_TRUE(b.SetPixelRect({0, 0, 200, 200}, {50, 50, 150, 150}));  // inset 2: {52, 52, 148, 148}
    b.state = c.state;
    b.DrawHighlight(target);
    EXPECT_EQ(int32_t(c.color), target.GetPixel(52, 100));
    EXPECT_EQ(int32_t(c.color), target.GetPixel(53, 100));
    EXPECT_EQ(0, target.GetPixel(54, 100));
    EXPECT_EQ(int32_t(c.color), target.GetPixel(100, 147));
    EXPECT_EQ(int32_t(c.color), target.GetPixel(147, 146));
    EXPECT_EQ(0, target.GetPixel(51, 100));
  }
}

// One side grows and neither shrinks. 720 x 576 at 16:9 widens to 576 * 16 / 9 = 1024, but 720 x
// 480 at 4:3 would need a width of only 640, so the height grows to 720 * 3 / 4 = 540. The pairs
// 1:1 and 0:9 leave the size alone.
TEST(Aspect, DisplaySizesOfStoredPictures) {
  struct Case {
    AspectPair aspect;
    int w, h, outW, outH;
  } cases[] = {
      {{16, 9}, 720, 576, 1024, 576}, {{4, 3}, 720, 576, 768, 576}, {{4, 3}, 720, 480, 720, 540},
      {{1, 1}, 720, 480, 720, 480},   {{0, 9}, 720, 576, 720, 576},
  };
  for (const Case& c : cases) {
    int w = c.w, h = c.h;
    AdjustSizeToAspect(c.aspect, w, h);
    EXPECT_EQ(c.outW, w);
    EXPECT_EQ(c.outH, h);
  }
}

}  // namespace
