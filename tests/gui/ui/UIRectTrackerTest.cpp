// The rectangle tracker: which grips it shows and how big, what lies under a point, and
// drags made of synthetic messages (resize, move, inversion, the minimum size, Escape,
// swallowed keys, a quit message and a failing message source).
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "FormTestSupport.h"
#include "UIRectTracker.h"
#include "UiTestData.h"
#include "SkinTestSupport.h"

namespace {

const uint32_t kDottedInside = UIRectTracker::kDottedLine | UIRectTracker::kGripsInside;

// A window that counts the key messages that reach it.
class KeyWindow : public UIWindow {
 public:
  KeyWindow() {
    static UIWindowClass cls;
    Create(cls, nullptr, RECT{50, 50, 250, 200}, L"tracker", WS_POPUP | WS_VISIBLE);
  }
  ~KeyWindow() override { Destroy(); }
  UI_BEGIN_MSG_MAP(KeyWindow)
    UI_MESSAGE_HANDLER(WM_KEYDOWN, OnKey)
  UI_END_MSG_MAP()
  LRESULT OnKey(UINT, WPARAM, LPARAM, bool&) {
    ++keys;
    return 0;
  }
  int keys = 0;
};

MSG Mouse(HWND w, UINT msg, int x, int y) { return MSG{w, msg, 0, MAKELPARAM(x, y), 0, {0, 0}}; }
MSG Key(HWND w, WPARAM vk) { return MSG{w, WM_KEYDOWN, vk, 0, 0, {0, 0}}; }

}  // namespace

TEST(UIRectTracker, GripsAndParts) {
  struct {
    RECT rect;
    UINT mask;
    int size;
  } const kSizes[] = {
      {{0, 0, 30, 6}, 0x5F, 3},  // corners and the top and bottom grips; small grips
      {{0, 0, 6, 6}, 0x0F, 3},
      {{0, 0, 40, 40}, 0xFF, 4},
      {{40, 40, 0, 0}, 0xFF, 4},  // inverted
  };
  UIRectTracker t;
  ASSERT_EQ(t.gripSize, 4);  // the system's in-place border width
  t.style = kDottedInside;
  for (const auto& c : kSizes) {
    t.rect = c.rect;
    EXPECT_EQ(t.GetGripMask(), c.mask) << c.rect.right;
    EXPECT_EQ(t.GetGripSize(), c.size) << c.rect.right;
  }
  t.rect = RECT{10, 10, 50, 40};
  struct {
    int x, y, part;
  } const kParts[] = {{10, 10, 0}, {50, 10, 1}, {50, 40, 2}, {10, 40, 3}, {30, 10, 4}, {50, 25, 5},
                      {30, 39, 6}, {10, 25, 7}, {30, 25, 8}, {5, 5, -1},  {60, 25, -1}, {9, 9, 0}};
  for (const auto& p : kParts) EXPECT_EQ(t.PartAt(p.x, p.y), p.part) << p.x << "," << p.y;
  RECT grip;
  t.GetGripRect(4, grip);
  const RECT top = {28, 9, 32, 13};  // centred on the top edge of the frame
  EXPECT_TRUE(EqualRect(&grip, &top));
  // Without grips every point of the outer rectangle means a move.
  t.style = UIRectTracker::kSolidLine;
  EXPECT_EQ(t.PartAt(10, 10), 8);
  // The cursor is set only for the client area.
  KeyWindow w;
  EXPECT_FALSE(t.SetCursor(w.Handle(), HTCAPTION));
}

TEST(UIRectTracker, DragsMadeOfMessages) {
  uitest::LoadFormSkin();
  KeyWindow w;
  HWND h = w.Handle();
  const RECT start = {10, 10, 50, 40};
  struct Case {
    const char* what;
    POINT press;
    bool invert;
    std::vector<MSG> messages;  // the last one ends the drag
    bool changed;
    RECT rect;
    int quitCode;  // -1: none left behind
  };
  const Case kCases[] = {
      {"right grip", {50, 25}, false, {Mouse(h, WM_MOUSEMOVE, 60, 25), Mouse(h, WM_LBUTTONUP, 70, 25)}, true,
       {10, 10, 70, 40}, -1},
      {"move keeps the size", {30, 25}, false, {Mouse(h, WM_MOUSEMOVE, 33, 29), Mouse(h, WM_LBUTTONUP, 35, 32)}, true,
       {15, 17, 55, 47}, -1},
      {"past the left edge, inverted", {50, 25}, true,
       {Mouse(h, WM_MOUSEMOVE, 20, 25), Mouse(h, WM_LBUTTONUP, 0, 25)}, true, {10, 10, 0, 40}, -1},
      {"past the left edge, at the minimum", {50, 25}, false,
       {Mouse(h, WM_MOUSEMOVE, 20, 25), Mouse(h, WM_LBUTTONUP, 0, 25)}, true, {10, 10, 18, 40}, -1},
      {"corner grip", {10, 10}, false, {Mouse(h, WM_MOUSEMOVE, 0, 5), Mouse(h, WM_LBUTTONUP, 0, 5)}, true,
       {0, 5, 50, 40}, -1},
      {"a click without a move", {30, 25}, false, {Mouse(h, WM_LBUTTONUP, 30, 25)}, false, start, -1},
      {"escape restores", {50, 25}, false, {Mouse(h, WM_MOUSEMOVE, 80, 25), Key(h, VK_ESCAPE)}, false, start, -1},
      {"right button cancels", {50, 25}, false, {Mouse(h, WM_MOUSEMOVE, 80, 25), Mouse(h, WM_RBUTTONDOWN, 80, 25)},
       false, start, -1},
      {"other keys are swallowed", {50, 25}, false,
       {Key(h, 'A'), Mouse(h, WM_MOUSEMOVE, 60, 25), Key(h, VK_RETURN), Mouse(h, WM_LBUTTONUP, 60, 25)}, true,
       {10, 10, 60, 40}, -1},
      {"a quit message ends the drag", {50, 25}, false,
       {Mouse(h, WM_MOUSEMOVE, 80, 25), MSG{nullptr, WM_QUIT, 3, 0, 0, {0, 0}}}, false, start, 3},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    UIRectTracker t;
    t.style = kDottedInside;
    t.rect = start;
    std::deque<MSG> queue(c.messages.begin(), c.messages.end());
    t.SetMessageSource([&queue](MSG& m) {
      if (queue.empty()) return BOOL(-1);
      m = queue.front();
      queue.pop_front();
      return BOOL(m.message != WM_QUIT);
    });
    w.keys = 0;
    EXPECT_EQ(t.Track(h, c.press.x, c.press.y, c.invert), c.changed);
    EXPECT_TRUE(EqualRect(&t.rect, &c.rect)) << t.rect.left << "," << t.rect.top << "," << t.rect.right << ","
                                              << t.rect.bottom;
    EXPECT_TRUE(queue.empty());
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(w.keys, 0);
    MSG quit;
    bool left = PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
    EXPECT_EQ(left ? int(quit.wParam) : -1, c.quitCode);
    if (c.invert) {
      EXPECT_EQ(t.MirrorGrip(5), 7);  // the right grip of an inverted rectangle stands at its left
      EXPECT_EQ(t.PartAt(0, 25), 5);
    }
  }

  // A failing message source ends the drag and lets the capture go.
  UIRectTracker t;
  t.style = kDottedInside;
  t.rect = start;
  t.SetMessageSource([](MSG&) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return BOOL(-1);
  });
  size_t mark = uitest::LogMark();
  EXPECT_FALSE(t.Track(h, 50, 25, false));
  EXPECT_EQ(GetCapture(), nullptr);
  uitest::ExpectLog(uitest::LogLinesSince(mark), {"UIRectTracker::DragGrip - failed to get a message, err: 87"});
  // Nothing starts while another window holds the capture, or over nothing.
  SetCapture(h);
  EXPECT_FALSE(t.Track(h, 50, 25, false));
  ReleaseCapture();
  EXPECT_FALSE(t.Track(h, 150, 150, false));
}
