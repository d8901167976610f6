// The skinned slider with the test skin's images: trackbar messages, positions from the
// cursor and the WM_HSCROLL notifications of a press, a drag and a release.
#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

#include <vector>

#include "UISlider.h"
#include "UiTestData.h"

namespace {

struct Note {
  int code, pos;
  bool operator==(const Note& o) const { return code == o.code && pos == o.pos; }
};
std::ostream& operator<<(std::ostream& os, const Note& n) { return os << "{" << n.code << "," << n.pos << "}"; }

class Parent : public UIWindow {
  UI_BEGIN_MSG_MAP(Parent)
    UI_MESSAGE_HANDLER(WM_HSCROLL, OnHScroll)
  UI_END_MSG_MAP()
  LRESULT OnHScroll(UINT, WPARAM wParam, LPARAM, bool&) {
    notes.push_back({LOWORD(wParam), HIWORD(wParam)});
    return 0;
  }

 public:
  static UIWindowClass& Class() {
    static UIWindowClass cls;
    return cls;
  }
  std::vector<Note> notes;
};

LinerFormInfo Info(const wchar_t* file, int separator = -1) {
  LinerFormInfo info;
  info.imageFile = file[0] ? uitest::DataDir() + L"skin\\" + file : L"";
  info.separator = separator;
  return info;
}

// The test skin's slider: a 9-pixel channel cut at column 3, a fill, and a thumb strip
// 90 pixels wide (frames of 22), left limit 2, right margin 3, no grab offset given (-1).
struct SliderHost {
  explicit SliderHost(int width)
      : slider(Info(L"frame.bmp", 3), Info(L"frame.bmp"), 2, 1, Info(L"strip90.bmp"), 1, 2, 3) {
    parent.Create(Parent::Class(), nullptr, RECT{0, 0, 400, 100}, L"", WS_POPUP);
    slider.Create(UISlider::Class(), parent.Handle(), RECT{10, 10, 10 + width, 26}, L"", WS_CHILD | WS_VISIBLE, 0,
                  1061);
  }
  ~SliderHost() { parent.Destroy(); }
  LRESULT Send(UINT msg, WPARAM w, LPARAM l) { return SendMessageW(slider.Handle(), msg, w, l); }
  Parent parent;
  UISlider slider;
};

}  // namespace

TEST(UISlider, TakesTheChannelsHeightAndAnswersTrackbarMessages) {
  SliderHost h(200);
  ASSERT_TRUE(h.slider.Handle());
  RECT r;
  GetClientRect(h.slider.Handle(), &r);
  EXPECT_EQ(r.right, 200);
  EXPECT_EQ(r.bottom, 9);
  struct {
    UINT msg;
    WPARAM w;
    LPARAM l;
    int pos, min, max;
  } const kCases[] = {
      {TBM_SETPOS, 0, 40, 40, 0, 100},
      {TBM_SETPOS, 1, 140, 100, 0, 100},             // clamped to the range
      {TBM_SETRANGE, 1, MAKELPARAM(10, 50), 50, 10, 50},
      {TBM_SETRANGEMIN, 0, 60, 60, 60, 50},          // a position below the minimum becomes it
      {TBM_SETRANGEMAX, 0, 200, 60, 60, 200},
      {TBM_SETRANGE, 0, MAKELPARAM(0, 100), 60, 0, 100},
  };
  for (const auto& c : kCases) {
    h.Send(c.msg, c.w, c.l);
    EXPECT_EQ(h.Send(TBM_GETPOS, 0, 0), c.pos) << c.msg;
    EXPECT_EQ(h.Send(TBM_GETRANGEMIN, 0, 0), c.min) << c.msg;
    EXPECT_EQ(h.Send(TBM_GETRANGEMAX, 0, 0), c.max) << c.msg;
  }
  EXPECT_TRUE(h.parent.notes.empty());  // setting a position never notifies
}

TEST(UISlider, PressDragAndReleaseNotifyTheParent) {
  // Right limit 200 - 22 - 3 = 175; the cursor x + 1 is the thumb's left edge.
  struct {
    const char* what;
    int width, min, max, start;
    int press;
    std::vector<int> moves;
    std::vector<Note> notes;
    int pos;
  } const kCases[] = {
      {"far right gives the maximum", 200, 0, 100, 0, 174, {}, {{5, 100}, {4, 100}, {8, 100}}, 100},
      {"unchanged: only the end", 200, 0, 100, 0, 1, {}, {{8, 0}}, 0},
      {"middle then drag", 200, 0, 100, 0, 88, {300, 300}, {{5, 50}, {5, 100}, {4, 100}, {8, 100}}, 100},
      {"back to the start", 200, 0, 100, 30, 88, {-50}, {{5, 50}, {5, 0}, {4, 0}, {8, 0}}, 0},
      {"empty range", 200, 5, 5, 5, 88, {}, {{8, 5}}, 5},
      {"no travel in a tiny window", 20, 0, 100, 40, 10, {15}, {{5, 0}, {4, 0}, {8, 0}}, 0},
  };
  for (const auto& c : kCases) {
    SliderHost h(c.width);
    h.Send(TBM_SETRANGEMIN, 0, c.min);
    h.Send(TBM_SETRANGEMAX, 0, c.max);
    h.Send(TBM_SETPOS, 0, c.start);
    h.Send(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(c.press, 4));
    for (int x : c.moves) h.Send(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x, 4));
    h.Send(WM_LBUTTONUP, 0, MAKELPARAM(c.press, 4));
    EXPECT_EQ(h.parent.notes, c.notes) << c.what;
    EXPECT_EQ(h.Send(TBM_GETPOS, 0, 0), c.pos) << c.what;
    EXPECT_EQ(GetCapture(), nullptr) << c.what;
    InvalidateRect(h.slider.Handle(), nullptr, TRUE);
    UpdateWindow(h.slider.Handle());  // painting a tiny or empty-range slider is safe too
  }
}

TEST(UISlider, LosingTheCaptureEndsADragSilently) {
  SliderHost h(200);
  h.Send(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(88, 4));
  ReleaseCapture();
  h.Send(WM_LBUTTONUP, 0, MAKELPARAM(88, 4));
  EXPECT_EQ(h.parent.notes, (std::vector<Note>{{5, 50}}));
}

TEST(UISlider, AMissingChannelFailsCreation) {
  UISlider slider(Info(L"missing.bmp", 3), Info(L""), 0, 0, Info(L""), 0, 0, 0);
  Parent parent;
  parent.Create(Parent::Class(), nullptr, RECT{0, 0, 100, 100}, L"", WS_POPUP);
  EXPECT_EQ(slider.Create(UISlider::Class(), parent.Handle(), RECT{0, 0, 50, 10}, L"", WS_CHILD), nullptr);
  parent.Destroy();
}
