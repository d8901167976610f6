// The program's message loop run for real on this thread: filters see each message
// before its window (the newest filter first, a consumed message goes nowhere else),
// idle handlers run once the queue is empty, WM_QUIT ends the loop with its code,
// filters and handlers that go while the loop walks them, and the current loop that
// forms reach.
#include <gtest/gtest.h>

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "UIMessageLoop.h"
#include "UIWindow.h"

namespace {

constexpr UINT kPing = WM_APP + 1;

// Who saw what, in order: "<who>:<wParam>".
std::vector<std::string> g_seen;
void Saw(const char* who, WPARAM w) { g_seen.push_back(std::string(who) + ":" + std::to_string(w)); }

class Target : public UIWindow {
 public:
  Target() {
    static UIWindowClass cls;
    Create(cls, HWND_MESSAGE, RECT{0, 0, 0, 0}, L"", 0);
  }
  ~Target() override { Destroy(); }
  void Post(WPARAM w) { PostMessageW(hwnd_, kPing, w, 0); }
  UI_BEGIN_MSG_MAP(Target)
    UI_MESSAGE_HANDLER(kPing, OnPing)
  UI_END_MSG_MAP()
  LRESULT OnPing(UINT, WPARAM w, LPARAM, bool&) {
    Saw("window", w);
    if (onPing) onPing(w);
    return 0;
  }
  std::function<void(WPARAM)> onPing;
};

class Filter : public UIMessageFilter {
 public:
  Filter(const char* name, WPARAM consumes = WPARAM(-1)) : name_(name), consumes_(consumes) {}
  bool PreTranslateMessage(MSG* msg) override {
    if (msg->message != kPing) return false;
    Saw(name_, msg->wParam);
    if (then) then();
    return msg->wParam == consumes_;
  }
  std::function<void()> then;

 private:
  const char* name_;
  WPARAM consumes_;
};

class Idle : public UIIdleHandler {
 public:
  explicit Idle(const char* name) : name_(name) {}
  BOOL OnIdle() override {
    Saw(name_, ++turns);
    if (then) then();
    return TRUE;
  }
  std::function<void()> then;
  int turns = 0;

 private:
  const char* name_;
};

void CALLBACK GiveUp(HWND, UINT, UINT_PTR, DWORD) { PostQuitMessage(99); }

// The loop must end: a quit long after a test should have ended ends one that went wrong.
struct LoopTest : ::testing::Test {
  void SetUp() override {
    g_seen.clear();
    MSG m;
    while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
    }
    timer = SetTimer(nullptr, 0, 10000, GiveUp);
  }
  void TearDown() override { KillTimer(nullptr, timer); }
  UINT_PTR timer = 0;
};

using Seen = std::vector<std::string>;

}  // namespace

TEST_F(LoopTest, FiltersSeeEachMessageFirstNewestFirstAndAConsumedOneGoesNowhereElse) {
  UIMessageLoop loop;
  Target target;
  Filter older("older"), newer("newer", 2);
  ASSERT_TRUE(loop.AddMessageFilter(&older));
  ASSERT_TRUE(loop.AddMessageFilter(&newer));
  EXPECT_FALSE(loop.AddMessageFilter(&newer));  // once only
  target.Post(1);
  target.Post(2);  // the newer filter takes it
  target.Post(3);
  PostQuitMessage(7);
  EXPECT_EQ(loop.Run(), 7);
  EXPECT_EQ(g_seen, (Seen{"newer:1", "older:1", "window:1", "newer:2", "newer:3", "older:3", "window:3"}));
}

TEST_F(LoopTest, IdleHandlersRunOnceEachTimeTheQueueHasEmptied) {
  UIMessageLoop loop;
  Target target;
  Idle first("idle"), second("second");
  loop.AddIdleHandler(&first);
  loop.AddIdleHandler(&second);
  // Three messages are waiting: idle handlers run only after all three. Each idle turn
  // then posts one more message; the third turn ends the loop.
  first.then = [&] {
    if (first.turns < 3) target.Post(10 + first.turns);
    else PostQuitMessage(3);
  };
  target.Post(1);
  target.Post(2);
  target.Post(3);
  EXPECT_EQ(loop.Run(), 3);
  EXPECT_EQ(g_seen, (Seen{"window:1", "window:2", "window:3", "idle:1", "second:1", "window:11", "idle:2", "second:2",
                          "window:12", "idle:3", "second:3"}));
}

TEST_F(LoopTest, MessagesThatComeByThemselvesDoNotStartAnIdleTurn) {
  UIMessageLoop loop;
  MSG move = {nullptr, WM_MOUSEMOVE, 0, 0, 0, {40, 50}};
  MSG moved = move;
  moved.pt.x = 41;
  struct {
    const char* what;
    MSG msg;
    bool idle;
  } const kCases[] = {
      {"a mouse move", move, true},
      {"the same move again", move, false},
      {"a move elsewhere", moved, true},
      {"a paint", {nullptr, WM_PAINT}, false},
      {"the caret's blink", {nullptr, 0x0118}, false},
      {"a key", {nullptr, WM_KEYDOWN, 'A'}, true},
      {"a posted message of the program", {nullptr, kPing}, true},
  };
  for (const auto& c : kCases) EXPECT_EQ(loop.IsIdleMessage(c.msg), c.idle) << c.what;
}

TEST_F(LoopTest, FiltersAndHandlersMayGoWhileTheLoopWalksThem) {
  UIMessageLoop loop;
  Target target;
  Filter keeps("keeps"), removed("removed"), remover("remover");
  loop.AddMessageFilter(&removed);
  loop.AddMessageFilter(&keeps);
  loop.AddMessageFilter(&remover);  // seen first: it takes out one not yet asked, and itself
  remover.then = [&] {
    loop.RemoveMessageFilter(&removed);
    loop.RemoveMessageFilter(&remover);
  };
  Idle once("once"), added("added"), stays("stays");
  loop.AddIdleHandler(&once);
  loop.AddIdleHandler(&stays);
  // The first handler goes at its first turn, deletes nothing the loop still needs, and
  // brings another in, which runs from the next turn on.
  once.then = [&] {
    EXPECT_TRUE(loop.RemoveIdleHandler(&once));
    EXPECT_FALSE(loop.RemoveIdleHandler(&once));
    loop.AddIdleHandler(&added);
  };
  stays.then = [&] {
    if (stays.turns == 1) target.Post(2);
    else PostQuitMessage(0);
  };
  target.Post(1);
  EXPECT_EQ(loop.Run(), 0);
  EXPECT_EQ(g_seen, (Seen{"remover:1", "keeps:1", "window:1", "once:1", "stays:1", "keeps:2", "window:2", "stays:2",
                          "added:1"}));
}

TEST_F(LoopTest, FormsReachTheInnermostLivingLoop) {
  UIMessageLoop& process = UIMessageLoop::Current();
  {
    UIMessageLoop outer;
    EXPECT_EQ(&UIMessageLoop::Current(), &outer);
    auto* inner = new UIMessageLoop;
    EXPECT_EQ(&UIMessageLoop::Current(), inner);
    auto* third = new UIMessageLoop;
    delete inner;  // out of turn: the chain closes over it
    EXPECT_EQ(&UIMessageLoop::Current(), third);
    delete third;
    EXPECT_EQ(&UIMessageLoop::Current(), &outer);
  }
  EXPECT_EQ(&UIMessageLoop::Current(), &process);  // none made: the process's own
  EXPECT_EQ(&UIMessageLoop::Current(), &process);
}
