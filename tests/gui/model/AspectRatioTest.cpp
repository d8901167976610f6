// Aspect texts, fitting a shape into a box and square-pixel sizes.
#include <gtest/gtest.h>

#include <climits>

#include "AspectRatio.h"

namespace {

struct ParseCase {
  const wchar_t* text;
  bool ok;
  AspectPair pair;  // the result, or the unchanged pair (7:5) when the text is refused
};

TEST(ParseAspectRatio, Table) {
  const ParseCase cases[] = {
      {L"16:9", true, {16, 9}},
      {L"4:3", true, {4, 3}},
      {L"720x576", true, {720, 576}},  // a frame size
      {L"16:9x2", true, {16, 9}},      // ':' is looked for first
      {L"0:9", true, {0, 9}},          // the first part may be 0
      {L":9", true, {0, 9}},
      {L"16:0", false, {7, 5}},
      {L"16:", false, {7, 5}},
      {L"x", false, {7, 5}},
      {L"", false, {7, 5}},
      {L"169", false, {7, 5}},
      {L"-4:3", false, {7, 5}},
      {L"4:-3", false, {7, 5}},
      {L"99999999999:1", true, {INT_MAX, 1}},
  };
  for (const ParseCase& c : cases) {
    AspectPair pair(7, 5);
    EXPECT_EQ(ParseAspectRatio(c.text, pair), c.ok) << c.text;
    EXPECT_EQ(pair, c.pair) << c.text;
  }
  AspectPair pair(7, 5);
  EXPECT_FALSE(ParseAspectRatio(nullptr, pair));
}

struct FitCase {
  AspectPair aspect;
  RECT box;
  RECT expected;
};

TEST(FitRectToAspect, Table) {
  const FitCase cases[] = {
      {{4, 3}, {0, 0, 720, 540}, {0, 0, 720, 540}},           // same shape
      {{720, 576}, {0, 0, 720, 540}, {22, 0, 697, 540}},      // narrower: bars left and right
      {{16, 9}, {0, 0, 400, 300}, {0, 37, 400, 262}},         // wider: bars above and below
      {{16, 9}, {10, 20, 410, 320}, {10, 57, 410, 282}},      // the box's offset is kept
      {{13, 10}, {0, 0, 100, 75}, {0, 0, 100, 75}},           // under 150 wide: 0.04 tolerance
      {{13, 10}, {0, 0, 200, 150}, {2, 0, 197, 150}},         // 0.01 tolerance
      {{0, 9}, {0, 0, 100, 75}, {0, 0, 100, 75}},             // an empty aspect fills the box
      {{16, 9}, {0, 0, 0, 75}, {0, 0, 0, 75}},                // so does an empty box
      {{INT_MAX, 1}, {0, 0, 720, 540}, {0, 270, 720, 270}},   // no 32-bit overflow
  };
  for (const FitCase& c : cases) {
    RECT out;
    FitRectToAspect(c.aspect, c.box, out);
    EXPECT_EQ(out.left, c.expected.left) << c.aspect.width << ":" << c.aspect.height;
    EXPECT_EQ(out.top, c.expected.top) << c.aspect.width << ":" << c.aspect.height;
    EXPECT_EQ(out.right, c.expected.right) << c.aspect.width << ":" << c.aspect.height;
    EXPECT_EQ(out.bottom, c.expected.bottom) << c.aspect.width << ":" << c.aspect.height;
  }
}

struct AdjustCase {
  AspectPair aspect;
  int width, height;
  int expectedWidth, expectedHeight;
};

TEST(AdjustSizeToAspect, Table) {
  const AdjustCase cases[] = {
      {{1, 1}, 720, 576, 720, 576},
      {{16, 9}, 720, 576, 1024, 576},
      {{4, 3}, 720, 576, 768, 576},
      {{4, 3}, 1920, 1080, 1920, 1440},
      {{0, 9}, 720, 576, 720, 576},
      {{16, 9}, 0, 0, 0, 0},
  };
  for (const AdjustCase& c : cases) {
    int w = c.width, h = c.height;
    AdjustSizeToAspect(c.aspect, w, h);
    EXPECT_EQ(w, c.expectedWidth) << c.aspect.width << ":" << c.aspect.height << " " << c.width << "x" << c.height;
    EXPECT_EQ(h, c.expectedHeight) << c.aspect.width << ":" << c.aspect.height << " " << c.width << "x" << c.height;
  }
}

}  // namespace
