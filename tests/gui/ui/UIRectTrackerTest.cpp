// The rectangle tracker: grip sizes and masks, hit tests, minimum sizes and drags fed by
// posted mouse messages, including the ends of a drag (Escape, WM_QUIT).
#include <gtest/gtest.h>

#include <vector>

#include "UIRectTracker.h"
#include "UIWindow.h"

namespace {

// Handles no messages itself; it supplies the window that the drags are tracked in and the mouse
// messages are posted to.
class Host : public UIWindow {
  UI_BEGIN_MSG_MAP(Host)
  UI_END_MSG_MAP()
 public:
  static UIWindowClass& Class() {
    static UIWindowClass cls;
    return cls;
  }
};

class RecordingTracker : public UIRectTracker {
 public:
  void RectMoved(const RECT& r) override { moves.push_back(r); }
  std::vector<RECT> moves;
};

RECT R(int l, int t, int r, int b) { return RECT{l, t, r, b}; }
// Compares edge by edge, so an inverted rectangle does not equal its upright form.
bool Same(const RECT& a, const RECT& b) { return EqualRect(&a, &b) != 0; }
std::string Str(const RECT& r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
         std::to_string(r.bottom);
}

// The tests start from a rectangle 100 wide and 60 high with its top-left corner at (100, 100);
// the expected coordinates below are worked out from that.
class TrackerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(host.Create(Host::Class(), nullptr, RECT{0, 0, 400, 300}, L"", WS_POPUP));
    t.style = UIRectTracker::kDottedLine | UIRectTracker::kGripsInside;  // the menu screen's style
    t.gripSize = 5;
    t.minWidth = t.minHeight = 20;
    t.rect = R(100, 100, 200, 160);
  }
  void TearDown() override {
    host.Destroy();
    MSG m;
    // The tests share one thread queue. Posted messages left over here would be read by the next
    // test's drag.
    while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE | PM_QS_POSTMESSAGE)) {
    }
  }
  void Post(UINT msg, int x, int y, WPARAM w = 0) { PostMessageW(host.Handle(), msg, w, MAKELPARAM(x, y)); }
  Host host;
  RecordingTracker t;
};

}  // namespace

TEST(UIRectTrackerSizes, GripSizeAndMask) {
  UIRectTracker t;
  t.gripSize = 5;
  // Bit n of the mask stands for grip n: 0x0F is the four corners, 0xA0 the right and left edges
  // (5 and 7). An edge grip appears when its side, less three grip sizes, exceeds 4: 20 - 15 = 5
  // passes. A width of 8 drops the top and bottom grips, while the height of 60 keeps the side
  // ones.
  struct {
    RECT rect;
    UINT style;
    int size;
    UINT mask;
  } const kCases[] = {
      {R(0, 0, 100, 60), 0, 5, 0xFF},
      {R(0, 0, 8, 60), 0, 4, 0x0F | 0xA0},       // narrow: half the smaller side, no top/bottom grips
      {R(0, 0, 8, 60), UIRectTracker::kGripsOutside, 5, 0x0F | 0xA0},
      {R(100, 60, 0, 0), 0, 5, 0xFF},             // inverted: the absolute sizes count
      {R(0, 0, 19, 19), 0, 5, 0x0F},              // 19 - 15 = 4 is not more than 4
      {R(0, 0, 20, 20), 0, 5, 0xFF},
  };
  for (const auto& c : kCases) {
    t.rect = c.rect;
    t.style = c.style;
    EXPECT_EQ(t.GetGripSize(), c.size) << Str(c.rect);
    EXPECT_EQ(t.GetGripMask(), c.mask) << Str(c.rect);
  }
}

TEST_F(TrackerTest, GripsAndOuterRect) {
  // The dotted line widens the rectangle by 1 to (99, 99, 201, 161) before the grips are placed,
  // so the corner grip 2 spans 196 to 201. The top grip is centred: 99 + (102 - 5) / 2 = 147.
  // Outside grips reach gripSize - 1 = 4 beyond the edge, so they overlap the rectangle by one
  // pixel: 96 to 101.
  struct {
    UINT style;
    int code;
    RECT grip;
  } const kCases[] = {
      {UIRectTracker::kDottedLine | UIRectTracker::kGripsInside, 0, R(99, 99, 104, 104)},
      {UIRectTracker::kDottedLine | UIRectTracker::kGripsInside, 2, R(196, 156, 201, 161)},
      {UIRectTracker::kDottedLine | UIRectTracker::kGripsInside, 4, R(147, 99, 152, 104)},
      {UIRectTracker::kDottedLine | UIRectTracker::kGripsInside, 5, R(196, 127, 201, 132)},
      {UIRectTracker::kGripsInside, 0, R(100, 100, 105, 105)},
      {UIRectTracker::kGripsOutside, 0, R(96, 96, 101, 101)},
      {UIRectTracker::kGripsOutside, 2, R(199, 159, 204, 164)},
  };
  for (const auto& c : kCases) {
    t.style = c.style;
    RECT g;
    t.GetGripRect(c.code, &g);
    EXPECT_TRUE(Same(g, c.grip)) << c.code << " " << Str(g);
  }
  // The margins add up: 1 for a line, 4 for the hatched border with this grip size, and 5 for
  // both.
  struct {
    UINT style;
    RECT outer;
  } const kOuter[] = {
      {0, R(100, 100, 200, 160)},
      {UIRectTracker::kDottedLine, R(99, 99, 201, 161)},
      {UIRectTracker::kHatchedBorder, R(96, 96, 204, 164)},
      {UIRectTracker::kHatchedBorder | UIRectTracker::kSolidLine, R(95, 95, 205, 165)},
  };
  for (const auto& c : kOuter) {
    t.style = c.style;
    RECT o;
    t.GetOuterRect(&o);
    EXPECT_TRUE(Same(o, c.outer)) << c.style << " " << Str(o);
  }
}

TEST_F(TrackerTest, HitTests) {
  // Parts 0 to 3 are the corners clockwise from the top left, 4 to 7 the edges clockwise from the
  // top, 8 the inside and -1 a miss.
  struct {
    UINT style;
    RECT rect;
    int x, y;
    int part;
  } const kCases[] = {
      {0x0A, R(100, 100, 200, 160), 100, 100, 0},
      {0x0A, R(100, 100, 200, 160), 199, 101, 1},
      {0x0A, R(100, 100, 200, 160), 199, 159, 2},
      {0x0A, R(100, 100, 200, 160), 101, 159, 3},
      {0x0A, R(100, 100, 200, 160), 150, 101, 4},
      {0x0A, R(100, 100, 200, 160), 198, 130, 5},
      {0x0A, R(100, 100, 200, 160), 150, 158, 6},
      {0x0A, R(100, 100, 200, 160), 101, 130, 7},
      {0x0A, R(100, 100, 200, 160), 150, 130, 8},
      {0x0A, R(100, 100, 200, 160), 99, 115, 8},   // on the frame line, between grips
      {0x0A, R(100, 100, 200, 160), 98, 115, -1},  // outside
      {0x0A, R(200, 160, 100, 100), 100, 100, 2},  // inverted: the top-left square is the bottom-right grip
      {0x02, R(100, 100, 200, 160), 100, 100, 8},  // no grips shown: the whole rectangle moves
      {0x04, R(100, 100, 200, 160), 97, 130, 8},   // hatched border counts as inside
  };
  for (const auto& c : kCases) {
    t.style = c.style;
    t.rect = c.rect;
    EXPECT_EQ(t.PartAt(c.x, c.y), c.part) << c.x << "," << c.y << " style " << c.style;
  }
  t.style = 0x0A;
  // Inverted on both axes, so a corner turns into the opposite one and top into bottom. The inside
  // has no counterpart and stays 8.
  t.rect = R(200, 160, 100, 100);
  EXPECT_EQ(t.MirrorGrip(2), 0);
  EXPECT_EQ(t.MirrorGrip(4), 6);
  EXPECT_EQ(t.MirrorGrip(8), 8);
}

TEST_F(TrackerTest, AdjustRectKeepsTheMinimumSize) {
  // Only the edges held by the grip move; the opposite ones stay fixed. With grip 0 and a width of
  // 5, the left edge goes to 200 - 20 = 180. In the third case the width of -20 already meets the
  // minimum, while the height of -10 becomes -20, giving a bottom of 80.
  struct {
    int code;
    bool invert;
    RECT in, out;
  } const kCases[] = {
      {2, false, R(100, 100, 110, 105), R(100, 100, 120, 120)},  // too small: grows to the minimum
      {2, false, R(100, 100, 80, 90), R(100, 100, 120, 120)},    // inverted without inversion: normal again
      {2, true, R(100, 100, 80, 90), R(100, 100, 80, 80)},       // with inversion: keeps its orientation
      {2, true, R(100, 100, 50, 40), R(100, 100, 50, 40)},       // big enough inverted
      {0, false, R(195, 150, 200, 160), R(180, 140, 200, 160)},  // top-left moves back
      {4, false, R(100, 150, 200, 160), R(100, 140, 200, 160)},  // top edge: only y
      {5, false, R(100, 100, 105, 101), R(100, 100, 120, 101)},  // right edge: only x
      {8, false, R(100, 100, 105, 101), R(100, 100, 105, 101)},  // a move never resizes
  };
  for (const auto& c : kCases) {
    t.allowInvert = c.invert;
    RECT r = c.in;
    t.AdjustRect(c.code, &r);
    EXPECT_TRUE(Same(r, c.out)) << c.code << " " << Str(c.in) << " -> " << Str(r);
  }
}

TEST_F(TrackerTest, DragsBySyntheticMouseMessages) {
  // The rectangle follows the distance from the press to the last move. Pressing at (150, 130) and
  // ending at (170, 150) shifts it by 20 each way. Dragging grip 2 from (199, 159) to (105, 105)
  // would leave 6 by 6, so the minimum of 20 applies. The left edge takes the 50 in x and ignores
  // y.
  struct {
    const char* what;
    int x, y;  // press
    std::vector<POINT> moves;
    bool escape;
    bool changed;
    RECT result;
  } const kCases[] = {
      {"move", 150, 130, {{160, 140}, {170, 150}}, false, true, R(120, 120, 220, 180)},
      {"bottom-right grip", 199, 159, {{249, 199}}, false, true, R(100, 100, 250, 200)},
      {"below the minimum", 199, 159, {{105, 105}}, false, true, R(100, 100, 120, 120)},
      {"left edge", 101, 130, {{51, 10}}, false, true, R(50, 100, 200, 160)},
      {"click without a move", 150, 130, {}, false, false, R(100, 100, 200, 160)},
      {"escape restores", 150, 130, {{180, 180}}, true, false, R(100, 100, 200, 160)},
  };
  for (const auto& c : kCases) {
    t.rect = R(100, 100, 200, 160);
    t.moves.clear();
    // Track runs its own message loop and returns only when the drag is over, so the whole drag
    // has to be queued before the call.
    for (POINT p : c.moves) Post(WM_MOUSEMOVE, p.x, p.y);
    if (c.escape)
      PostMessageW(host.Handle(), WM_KEYDOWN, VK_ESCAPE, 0);
    else
      Post(WM_LBUTTONUP, c.moves.empty() ? c.x : c.moves.back().x, c.moves.empty() ? c.y : c.moves.back().y);
    EXPECT_EQ(t.Track(host.Handle(), c.x, c.y, false), c.changed) << c.what;
    EXPECT_TRUE(Same(t.rect, c.result)) << c.what << " " << Str(t.rect);
    EXPECT_EQ(GetCapture(), nullptr) << c.what;
    // Both must be back at zero once the drag ends, in the cancelled and unchanged cases too.
    EXPECT_EQ(t.erase | t.finalErase, 0) << c.what;
  }
}

TEST_F(TrackerTest, ADragEndsOnQuitAndHandsItOn) {
  Post(WM_MOUSEMOVE, 160, 140);
  // WM_QUIT is delivered after the posted move, so the drag has already shifted the rectangle by
  // (10, 10) when it ends.
  PostQuitMessage(42);
  EXPECT_TRUE(t.Track(host.Handle(), 150, 130, false));  // the move before the quit stays
  EXPECT_TRUE(Same(t.rect, R(110, 110, 210, 170))) << Str(t.rect);
  EXPECT_EQ(GetCapture(), nullptr);
  MSG m;
  bool quit = false;
  // Track has to put the quit message back with its code, or the application's main loop would not
  // learn of it.
  while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE | PM_QS_POSTMESSAGE))
    if (m.message == WM_QUIT) quit = m.wParam == 42;
  EXPECT_TRUE(quit);
}

TEST_F(TrackerTest, NoDragWhileAnotherWindowHoldsTheCapture) {
  // The holder is the very window passed to Track, and the drag is still refused.
  SetCapture(host.Handle());
  EXPECT_FALSE(t.Track(host.Handle(), 150, 130, false));
  ReleaseCapture();
  // No button release is queued for either call, so both must return before the drag loop starts.
  EXPECT_EQ(t.Track(host.Handle(), 10, 10, false), false);  // nothing under the point
}

TEST_F(TrackerTest, PaintInvertsTheGrips) {
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  // Made from the screen's DC because a new memory DC holds a monochrome bitmap, and one
  // compatible with it would be monochrome as well.
  HBITMAP bmp = CreateCompatibleBitmap(screen, 300, 200);
  ReleaseDC(nullptr, screen);
  HGDIOBJ old = SelectObject(dc, bmp);
  RECT all = R(0, 0, 300, 200);
  // On white, inverted pixels come out black, which makes the checks below exact.
  FillRect(dc, &all, HBRUSH(GetStockObject(WHITE_BRUSH)));
  t.Paint(dc);
  EXPECT_EQ(GetPixel(dc, 101, 101) & 0xFFFFFF, 0u);          // inside the top-left grip
  EXPECT_EQ(GetPixel(dc, 150, 130) & 0xFFFFFF, 0xFFFFFFu);   // the inside stays
  EXPECT_EQ(GetPixel(dc, 99, 130) & 0xFFFFFF, 0u);           // dotted frame line (first dot)
  // The bitmap has to be out of the DC before it can be deleted.
  SelectObject(dc, old);
  DeleteObject(bmp);
  DeleteDC(dc);
}
