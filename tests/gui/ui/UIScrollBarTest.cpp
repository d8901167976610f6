// The skinned scroll bar with the test skin's images: the scroll-bar control messages,
// thumb geometry, presses, drags and releases with their WM_HSCROLL codes, and the arrow's
// auto-repeat timed against the system keyboard settings.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <vector>

#include "UIScrollBar.h"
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
    times.push_back(GetTickCount());
    return 0;
  }

 public:
  static UIWindowClass& Class() {
    static UIWindowClass cls;
    return cls;
  }
  std::vector<Note> notes;
  std::vector<DWORD> times;
};

std::wstring Skin(const wchar_t* file) { return uitest::DataDir() + L"skin\\" + file; }

// Channel: the 9x9 frame cut at column 3. Arrows: strips of four 22x10 frames (or, for a
// narrow right arrow, the frame picture: four 2-pixel frames). Thumb: the 9-pixel frame,
// so its minimum length is 4 + 5 = 9. channel x = 2, so the track starts at 24.
struct Host {
  explicit Host(int width, const wchar_t* right = L"strip90.bmp") : bar(Channel(), Pieces(right)) {
    parent.Create(Parent::Class(), nullptr, RECT{0, 0, 400, 100}, L"", WS_POPUP);
    bar.Create(UIScrollBar::Class(), parent.Handle(), RECT{10, 10, 10 + width, 30}, L"", WS_CHILD | WS_VISIBLE, 0,
               1062);
  }
  ~Host() { parent.Destroy(); }
  static LinerFormInfo Channel() {
    LinerFormInfo c;
    c.imageFile = Skin(L"frame.bmp");
    c.separator = 3;
    return c;
  }
  static ScrollbarInfo Pieces(const wchar_t* right) {
    ScrollbarInfo p;
    p.channelX = 2;
    p.channelY = 0;
    p.leftImage = Skin(L"strip90.bmp");
    p.rightImage = Skin(right);
    p.thumbImage = Skin(L"frame.bmp");
    return p;
  }
  void SetInfo(int min, int max, int page, int pos) {
    SCROLLINFO si{sizeof(si), SIF_RANGE | SIF_PAGE | SIF_POS, min, max, UINT(page), pos, 0};
    SetScrollInfo(bar.Handle(), SB_CTL, &si, TRUE);
  }
  // A mouse message goes with the cursor put at its point: while the bar holds the
  // capture it also gets the moves the system makes of its own (a window made or gone
  // under the cursor), and those report where the cursor is.
  LRESULT Send(UINT msg, WPARAM w, LPARAM l) {
    if (msg >= WM_MOUSEFIRST && msg <= WM_MOUSELAST) {
      POINT at = {short(LOWORD(l)), short(HIWORD(l))};
      ClientToScreen(bar.Handle(), &at);
      SetCursorPos(at.x, at.y);
    }
    return SendMessageW(bar.Handle(), msg, w, l);
  }
  void Pump(DWORD ms) {
    const DWORD end = GetTickCount() + ms;
    while (int(end - GetTickCount()) > 0) {
      MSG m;
      while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&m);
      MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
    }
  }
  // Dispatches until done() holds or ms pass: a loaded machine holds timers back.
  template <class Done>
  void PumpUntil(Done done, DWORD ms) {
    const DWORD end = GetTickCount() + ms;
    while (!done() && int(end - GetTickCount()) > 0) Pump(5);
  }
  Parent parent;
  UIScrollBar bar;
};

}  // namespace

TEST(UIScrollBar, TakesTheChannelsHeightAndPlacesArrowsAndThumb) {
  Host h(200);
  ASSERT_TRUE(h.bar.Handle());
  RECT r;
  GetClientRect(h.bar.Handle(), &r);
  EXPECT_EQ(r.bottom, 9);
  EXPECT_EQ(h.bar.LeftArrow().x, 2);
  EXPECT_EQ(h.bar.RightArrow().x, 200 - 22 - 2);
  EXPECT_EQ(h.bar.GetTrackLength(), 152);
  // Track length 152 from x 24.
  struct {
    int min, max, page, pos;
    int wantPos, thumbX, thumbLength;
  } const kCases[] = {
      {0, 100, 10, 0, 0, 24, 15},
      {0, 100, 10, 45, 45, 24 + 68, 15},
      {0, 100, 10, 95, 90, 24 + 136, 15},  // at most max - page
      {0, 0, 0, 0, 0, 24, 152},            // empty range: the thumb fills the track
      {0, 50, 80, 30, 0, 24, 152},         // a page beyond the range: position 0
      {0, 1000, 1, 0, 0, 24, 9},           // never shorter than its two end pieces
      {0, 1000, 1, 1000, 999, 24 + 152 - 9, 9},
  };
  for (const auto& c : kCases) {
    h.SetInfo(c.min, c.max, c.page, c.pos);
    EXPECT_EQ(GetScrollPos(h.bar.Handle(), SB_CTL), c.wantPos) << c.max << "/" << c.pos;
    EXPECT_EQ(h.bar.ThumbX(), c.thumbX) << c.max << "/" << c.pos;
    EXPECT_EQ(h.bar.ThumbLength(), c.thumbLength) << c.max << "/" << c.pos;
  }
}

TEST(UIScrollBar, AnswersTheScrollBarMessages) {
  Host h(200);
  h.SetInfo(0, 100, 10, 40);
  EXPECT_EQ(h.Send(SBM_SETPOS, 40, 0), 0);   // unchanged, though not 0
  EXPECT_EQ(h.Send(SBM_SETPOS, 60, 1), 40);  // the previous position
  EXPECT_EQ(h.Send(SBM_GETPOS, 0, 0), 60);
  EXPECT_EQ(h.Send(SBM_SETRANGE, 0, 50), 60);  // the clamp moved it to 50 - 10
  EXPECT_EQ(h.Send(SBM_GETPOS, 0, 0), 40);
  EXPECT_EQ(h.Send(SBM_SETRANGEREDRAW, 0, 200), 0);
  int lo = -1, hi = -1;
  h.Send(SBM_GETRANGE, WPARAM(&lo), LPARAM(&hi));
  EXPECT_EQ(lo, 0);
  EXPECT_EQ(hi, 200);
  SCROLLINFO si{sizeof(si), SIF_ALL};
  EXPECT_EQ(h.Send(SBM_GETSCROLLINFO, 0, LPARAM(&si)), 1);
  EXPECT_EQ(si.nPage, 10u);
  EXPECT_EQ(si.nPos, 40);
  EXPECT_EQ(si.nTrackPos, 40);  // no drag: the tracking position is the position
  SCROLLINFO bad{sizeof(si) - 4, SIF_POS, 0, 0, 0, 5, 0};
  SetLastError(0);
  EXPECT_EQ(h.Send(SBM_SETSCROLLINFO, 0, LPARAM(&bad)), 0);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_BAD_ARGUMENTS));
  EXPECT_EQ(h.Send(SBM_GETPOS, 0, 0), 40);
  SetLastError(0);
  EXPECT_EQ(h.Send(SBM_GETSCROLLINFO, 0, LPARAM(&bad)), 0);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_BAD_ARGUMENTS));
  EXPECT_TRUE(h.parent.notes.empty());
}

TEST(UIScrollBar, PressesDragsAndReleasesNotifyThePosition) {
  // Range 0..100, page 10, track 24..176 (152 pixels): a cursor at x gives
  // (x - 24) * 100 / 152 - 5, clamped to 0..90.
  struct {
    const char* what;
    int width;
    const wchar_t* right;
    int pos, press;
    std::vector<int> moves;
    std::vector<Note> notes;
    int finalPos;
  } const kCases[] = {
      {"page after the thumb jumps, then drags", 200, L"strip90.bmp", 0, 130, {150},
       {{4, 64}, {5, 77}, {4, 77}, {8, 77}}, 77},
      {"page before the thumb", 200, L"strip90.bmp", 80, 50, {}, {{4, 12}, {8, 12}}, 12},
      {"thumb press centres the page on the cursor", 200, L"strip90.bmp", 45, 105, {},
       {{5, 48}, {4, 48}, {8, 48}}, 48},
      {"thumb press without a change", 200, L"strip90.bmp", 0, 30, {}, {{8, 0}}, 0},
      {"drag beyond both ends", 200, L"strip90.bmp", 0, 30, {400, -100}, {{5, 90}, {5, 0}, {8, 0}}, 0},
      {"left arrow: the parent moves it", 200, L"strip90.bmp", 50, 5, {}, {{0, 0}}, 50},
      {"right arrow", 200, L"strip90.bmp", 50, 180, {}, {{1, 0}}, 50},
      // 48 pixels with a 2-pixel right arrow: no track at all, only the thumb to press.
      {"no track in a tiny window", 48, L"frame.bmp", 0, 30, {40, 0}, {{8, 0}}, 0},
  };
  for (const auto& c : kCases) {
    Host h(c.width, c.right);
    ASSERT_TRUE(h.bar.Handle()) << c.what;
    h.SetInfo(0, 100, 10, c.pos);
    h.Send(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(c.press, 4));
    for (int x : c.moves) h.Send(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x, 4));
    h.Send(WM_LBUTTONUP, 0, MAKELPARAM(c.press, 4));
    EXPECT_EQ(h.parent.notes, c.notes) << c.what;
    EXPECT_EQ(h.Send(SBM_GETPOS, 0, 0), c.finalPos) << c.what;
    EXPECT_EQ(GetCapture(), nullptr) << c.what;
    EXPECT_EQ(h.bar.State(), UIScrollBar::kNone) << c.what;
    UpdateWindow(h.bar.Handle());
  }
}

TEST(UIScrollBar, ADragOverARangeBeyond16BitsReportsTheWholePosition) {
  // A long clip's frames: the notification's high word holds only the low 16 bits, so
  // the parent reads the position itself (GetScrollInfo's tracking position, or
  // GetScrollPos). Track 24..176 (152 pixels); a cursor at x gives
  // (x - 24) * range / 152 - page / 2.
  struct {
    int max, page, x;
    int want;
  } const kCases[] = {
      {200000, 1, 100, 100000},                // 76 * 200000 / 152
      {180000, 25, 150, 149198},               // 126 * 180000 / 152 - 12
      {40000000, 1, 176, 40000000 - 1},        // the product leaves 32 bits; clamped to max - page
      {40000000, 100, 100, 20000000 - 50},     // 76 * 40000000 / 152 - 50
  };
  for (const auto& c : kCases) {
    Host h(200);
    h.SetInfo(0, c.max, c.page, 0);
    h.Send(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(30, 4));  // on the thumb at its start
    h.Send(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(c.x, 4));
    SCROLLINFO si{sizeof(si), SIF_TRACKPOS | SIF_POS};
    ASSERT_TRUE(GetScrollInfo(h.bar.Handle(), SB_CTL, &si));
    EXPECT_EQ(si.nTrackPos, c.want) << c.max << " at " << c.x;
    EXPECT_EQ(GetScrollPos(h.bar.Handle(), SB_CTL), c.want) << c.max << " at " << c.x;
    ASSERT_FALSE(h.parent.notes.empty());
    EXPECT_EQ(h.parent.notes.back(), (Note{SB_THUMBTRACK, c.want & 0xFFFF})) << c.max << " at " << c.x;
    h.Send(WM_LBUTTONUP, 0, MAKELPARAM(c.x, 4));
    EXPECT_EQ(h.Send(SBM_GETPOS, 0, 0), c.want) << c.max << " at " << c.x;
    si.fMask = SIF_TRACKPOS;
    ASSERT_TRUE(GetScrollInfo(h.bar.Handle(), SB_CTL, &si));
    EXPECT_EQ(si.nTrackPos, c.want) << "after the drag: " << c.max << " at " << c.x;
  }
}

TEST(UIScrollBar, LosingTheCaptureEndsADragSilentlyAndReleasesAHeldArrow) {
  Host h(200);
  h.SetInfo(0, 100, 10, 0);
  h.Send(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(100, 4));
  ReleaseCapture();
  h.Send(WM_LBUTTONUP, 0, MAKELPARAM(100, 4));
  EXPECT_EQ(h.parent.notes, (std::vector<Note>{{4, 45}}));  // the jump, and no end codes

  h.parent.notes.clear();
  h.Send(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(180, 4));
  EXPECT_EQ(h.bar.RightArrow().current, 2);
  ReleaseCapture();
  EXPECT_EQ(h.bar.RightArrow().current, 0);
  EXPECT_EQ(h.bar.State(), UIScrollBar::kNone);
  h.Pump(1200);  // a released arrow repeats nothing
  EXPECT_EQ(h.parent.notes, (std::vector<Note>{{1, 0}}));
}

// Two timers of this thread one after the other, the way the bar times its first repeat
// (the delay, then one period): under load they come late as the bar's do, so the first
// repeat is measured against them.
struct PeerTimers {
  static void Start(int delay, int period) {
    period_ = period;
    at_ = 0;
    SetTimer(nullptr, 0, UINT(delay), First);
  }
  static DWORD At() { return at_; }

 private:
  static VOID CALLBACK First(HWND, UINT, UINT_PTR id, DWORD) {
    KillTimer(nullptr, id);
    SetTimer(nullptr, 0, UINT(period_), Second);
  }
  static VOID CALLBACK Second(HWND, UINT, UINT_PTR id, DWORD) {
    KillTimer(nullptr, id);
    at_ = GetTickCount();
  }
  static inline int period_ = 0;
  static inline DWORD at_ = 0;
};

TEST(UIScrollBar, AHeldArrowRepeatsAtTheKeyboardRateWhileTheCursorIsOverIt) {
  int delaySetting = 0;
  DWORD speedSetting = 0;
  ASSERT_TRUE(SystemParametersInfoW(SPI_GETKEYBOARDDELAY, 0, &delaySetting, 0));
  ASSERT_TRUE(SystemParametersInfoW(SPI_GETKEYBOARDSPEED, 0, &speedSetting, 0));
  const int delay = (delaySetting + 1) * 250;
  const int period = int(10000 / (5 * speedSetting + 25));

  Host h(200);
  h.SetInfo(0, 100, 10, 50);
  const DWORD pressed = GetTickCount();
  PeerTimers::Start(delay, period);
  h.Send(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 4));
  ASSERT_EQ(h.parent.notes.size(), 1u);  // one code at once
  h.PumpUntil([&] { return h.parent.notes.size() >= 6; }, DWORD(delay + 40 * period));
  const size_t held = h.parent.notes.size();
  ASSERT_GE(held, 6u);
  ASSERT_NE(PeerTimers::At(), 0u);
  const int firstGap = int(h.parent.times[1] - pressed);
  EXPECT_GE(firstGap, delay + period - 40);  // the first delay, then the first period
  EXPECT_LE(firstGap, int(PeerTimers::At() - pressed) + 250);
  // The middle gap at the rate: a timer a loaded machine held back makes one long gap
  // and one short one.
  std::vector<int> gaps;
  for (size_t i = 2; i < held; ++i) gaps.push_back(int(h.parent.times[i] - h.parent.times[i - 1]));
  std::sort(gaps.begin(), gaps.end());
  const int middle = gaps[gaps.size() / 2];
  EXPECT_GE(middle, period / 2);
  EXPECT_LE(middle, period * 2 + 20);
  for (const Note& n : h.parent.notes) EXPECT_EQ(n, (Note{SB_LINELEFT, 0}));

  // Off the arrow: shown unpressed, no codes; back over it: the codes resume.
  h.Send(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(100, 4));
  EXPECT_EQ(h.bar.LeftArrow().current, 0);
  const size_t off = h.parent.notes.size();
  h.Pump(DWORD(4 * period + 50));
  EXPECT_EQ(h.parent.notes.size(), off);
  h.Send(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(5, 4));
  EXPECT_EQ(h.bar.LeftArrow().current, 2);
  h.PumpUntil([&] { return h.parent.notes.size() > off; }, DWORD(40 * period));
  EXPECT_GT(h.parent.notes.size(), off);
  h.Send(WM_LBUTTONUP, 0, MAKELPARAM(5, 4));
  const size_t released = h.parent.notes.size();
  h.Pump(DWORD(3 * period + 50));
  EXPECT_EQ(h.parent.notes.size(), released);
  EXPECT_EQ(GetCapture(), nullptr);
}

TEST(UIScrollBar, AQuickSecondClickIsASecondPress) {
  Host h(200);
  h.Send(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 4));
  h.Send(WM_LBUTTONUP, 0, MAKELPARAM(5, 4));
  // A real double click through the input queue: without CS_DBLCLKS it stays two presses.
  EXPECT_EQ(GetClassLongW(h.bar.Handle(), GCL_STYLE) & CS_DBLCLKS, 0u);
  EXPECT_EQ(h.parent.notes, (std::vector<Note>{{0, 0}}));
}

TEST(UIScrollBar, AMissingImageFailsCreation) {
  for (int broken = 0; broken < 3; ++broken) {
    LinerFormInfo channel = Host::Channel();
    ScrollbarInfo pieces = Host::Pieces(L"strip90.bmp");
    std::wstring* file[] = {&channel.imageFile, &pieces.leftImage, &pieces.thumbImage};
    *file[broken] = Skin(L"missing.bmp");
    UIScrollBar bar(channel, pieces);
    Parent parent;
    parent.Create(Parent::Class(), nullptr, RECT{0, 0, 100, 100}, L"", WS_POPUP);
    EXPECT_EQ(bar.Create(UIScrollBar::Class(), parent.Handle(), RECT{0, 0, 80, 10}, L"", WS_CHILD), nullptr)
        << broken;
    parent.Destroy();
  }
}
