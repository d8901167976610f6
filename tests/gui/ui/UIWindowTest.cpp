// The window base on real windows: the object found from its window, maps that chain to
// members and bases in their order, unhandled messages reaching the class's base
// procedure, class registration, superclassed system controls and the end of a window.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestEnv.h"
#include "UIWindow.h"

namespace {

const UINT kMsgA = WM_APP + 1, kMsgB = WM_APP + 2, kMsgC = WM_APP + 3;

// Who saw a message, in order.
std::vector<std::string> g_path;

// A part embedded in a window that handles kMsgB and logs what it sees.
struct Part {
  bool ProcessWindowMessage(HWND, UINT msg, WPARAM wParam, LPARAM, LRESULT& result, DWORD mapId = 0) {
    if (mapId != 0) return false;
    if (msg == kMsgA || msg == kMsgB) g_path.push_back("part");
    if (msg != kMsgB) return false;
    result = 200 + LRESULT(wParam);
    return true;
  }
};

class BaseWindow : public UIWindow {
  UI_BEGIN_MSG_MAP(BaseWindow)
    UI_MESSAGE_HANDLER(kMsgC, OnC)
  UI_END_MSG_MAP()

  LRESULT OnC(UINT, WPARAM, LPARAM, bool&) {
    g_path.push_back("base");
    return 300;
  }
};

class TestWindow : public BaseWindow {
  UI_BEGIN_MSG_MAP(TestWindow)
    UI_MESSAGE_HANDLER(kMsgA, OnA)
    UI_COMMAND_ID_HANDLER(7, OnCommand7)
    UI_CHAIN_MSG_MAP_MEMBER(part)
    UI_CHAIN_MSG_MAP(BaseWindow)
  UI_END_MSG_MAP()

  LRESULT OnA(UINT, WPARAM wParam, LPARAM, bool& handled) {
    g_path.push_back("own");
    handled = wParam != 0;  // 0: let it go on
    return 100;
  }
  LRESULT OnCommand7(WORD code, WORD id, HWND, bool&) { return 70000 + code * 10 + id; }
  void OnFinalMessage(HWND hwnd) override { finalFor = hwnd; }

  static UIWindowClass& Class() {
    static UIWindowClass cls;
    return cls;
  }
  Part part;
  HWND finalFor = nullptr;
};

RECT At(int x, int y, int w, int h) { return RECT{x, y, x + w, y + h}; }

}  // namespace

TEST(UIWindow, TheObjectIsFoundFromItsWindowUntilTheWindowEnds) {
  TestWindow w;
  HWND hwnd = w.Create(TestWindow::Class(), nullptr, At(10, 10, 100, 50), L"text", WS_POPUP);
  ASSERT_TRUE(hwnd);
  EXPECT_EQ(w.Handle(), hwnd);
  EXPECT_EQ(UIWindow::FromHandle(hwnd), &w);
  EXPECT_EQ(UIWindow::FromHandle(GetDesktopWindow()), nullptr);
  EXPECT_EQ(w.Create(TestWindow::Class(), nullptr, At(0, 0, 1, 1), L"", WS_POPUP), nullptr);  // one window per object
  EXPECT_TRUE(DestroyWindow(hwnd));
  EXPECT_EQ(w.Handle(), nullptr);
  EXPECT_EQ(w.finalFor, hwnd);
  EXPECT_EQ(UIWindow::FromHandle(hwnd), nullptr);
}

TEST(UIWindow, MapsRunInOrderAndChainExplicitly) {
  TestWindow w;
  ASSERT_TRUE(w.Create(TestWindow::Class(), nullptr, At(10, 10, 100, 50), L"abc", WS_POPUP));
  struct {
    UINT msg;
    WPARAM wParam;
    LRESULT result;
    std::vector<std::string> path;
  } const kCases[] = {
      {kMsgA, 1, 100, {"own"}},                  // handled by the class itself
      {kMsgA, 0, 0, {"own", "part"}},            // let go on: the part sees it, nobody handles it
      {kMsgB, 5, 205, {"part"}},                 // the member's answer
      {kMsgC, 0, 300, {"base"}},                 // the base class's answer
      {WM_COMMAND, MAKEWPARAM(7, 3), 70037, {}},  // command handler by id
      {WM_GETTEXTLENGTH, 0, 3, {}},              // unhandled: the default procedure
  };
  for (const auto& c : kCases) {
    g_path.clear();
    EXPECT_EQ(SendMessageW(w.Handle(), c.msg, c.wParam, 0), c.result) << c.msg;
    EXPECT_EQ(g_path, c.path) << c.msg;
  }
  w.Destroy();
}

TEST(UIWindow, OwnClassesAreRegisteredOnceWithTheirTraits) {
  UIWindowClass plain, hand(L"OrvTestHandClass", CS_DBLCLKS, IDC_HAND, nullptr);
  EXPECT_NE(plain.Name(), UIWindowClass().Name());  // generated names differ
  ATOM atom = plain.Register();
  ASSERT_NE(atom, 0);
  EXPECT_EQ(plain.Register(), atom);
  TestWindow a, b;
  ASSERT_TRUE(a.Create(plain, nullptr, At(0, 0, 10, 10), L"", WS_POPUP));
  ASSERT_TRUE(b.Create(hand, nullptr, At(0, 0, 10, 10), L"", WS_POPUP));
  struct {
    HWND window;
    ULONG_PTR style;
    HCURSOR cursor;
    ULONG_PTR background;
  } const kCases[] = {
      {a.Handle(), CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS, LoadCursorW(nullptr, IDC_ARROW), COLOR_WINDOW + 1},
      {b.Handle(), CS_DBLCLKS, LoadCursorW(nullptr, IDC_HAND), 0},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(GetClassLongPtrW(c.window, GCL_STYLE), c.style);
    EXPECT_EQ(HCURSOR(GetClassLongPtrW(c.window, GCLP_HCURSOR)), c.cursor);
    EXPECT_EQ(GetClassLongPtrW(c.window, GCLP_HBRBACKGROUND), c.background);
    EXPECT_EQ(WNDPROC(GetWindowLongPtrW(c.window, GWLP_WNDPROC)), UIWindow::WindowProc);
  }
  wchar_t name[64];
  GetClassNameW(b.Handle(), name, 64);
  EXPECT_STREQ(name, L"OrvTestHandClass");
  a.Destroy();
  b.Destroy();
}

// Another kind of window that registers the same class name (as the template list does
// the video list's "VideoListCtrl").
class OtherKind : public UIWindow {
  UI_BEGIN_MSG_MAP(OtherKind)
  UI_END_MSG_MAP()
};

TEST(UIWindow, AClassNameIsRegisteredOnceAndSharedByEveryKindOfWindowThatUsesIt) {
  const UINT style = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS;
  UIWindowClass& shared = UIWindowClass::Shared(L"OrvTestListCtrl", style);
  EXPECT_EQ(&UIWindowClass::Shared(L"orvtestlistctrl", style), &shared);  // names are without case
  // An object of its own under a name already registered takes over that registration.
  UIWindowClass own(L"OrvTestListCtrl", style);
  ATOM atom = shared.Register();
  ASSERT_NE(atom, 0);
  EXPECT_EQ(own.Register(), atom);
  TestWindow a;
  OtherKind b, c;
  ASSERT_TRUE(a.Create(shared, nullptr, At(0, 0, 10, 10), L"", WS_POPUP));
  ASSERT_TRUE(b.Create(UIWindowClass::Shared(L"OrvTestListCtrl", style), nullptr, At(0, 0, 10, 10), L"", WS_POPUP));
  ASSERT_TRUE(c.Create(own, nullptr, At(0, 0, 10, 10), L"", WS_POPUP));
  for (HWND w : {a.Handle(), b.Handle(), c.Handle()}) {
    EXPECT_EQ(ATOM(GetClassLongW(w, GCW_ATOM)), atom);
    EXPECT_EQ(UIWindow::FromHandle(w)->Handle(), w);  // each window reaches its own object
  }
  g_path.clear();
  SendMessageW(a.Handle(), kMsgC, 0, 0);
  EXPECT_EQ(g_path, std::vector<std::string>{"base"});

  // Asked for with other traits: the first ones hold, and that is said.
  size_t mark = orvtest::LogMark();
  EXPECT_EQ(&UIWindowClass::Shared(L"OrvTestListCtrl", CS_DBLCLKS), &shared);
  EXPECT_EQ(orvtest::LogLinesSince(mark), std::vector<std::string>{
                "UIWindowClass::Shared - 'OrvTestListCtrl' asked for with other traits; the first ones hold"});
  EXPECT_EQ(GetClassLongPtrW(b.Handle(), GCL_STYLE), ULONG_PTR(style));

  // A name that someone else's class holds is not ours to take.
  WNDCLASSEXW foreign = {sizeof(foreign)};
  foreign.lpfnWndProc = DefWindowProcW;
  foreign.hInstance = GetModuleHandleW(nullptr);
  foreign.lpszClassName = L"OrvTestForeign";
  ASSERT_TRUE(RegisterClassExW(&foreign));
  UIWindowClass clash(L"OrvTestForeign");
  mark = orvtest::LogMark();
  EXPECT_EQ(clash.Register(), 0);
  EXPECT_EQ(orvtest::LogLinesSince(mark),
            std::vector<std::string>{"UIWindowClass::Register - failed to register 'OrvTestForeign', err: 1410"});
  a.Destroy();
  b.Destroy();
  c.Destroy();
}

// A superclassed system button keeps the system's behaviour for what its map leaves.
class CheckBox : public UIWindow {
  UI_BEGIN_MSG_MAP(CheckBox)
    UI_MESSAGE_HANDLER(WM_SETTEXT, OnSetText)
  UI_END_MSG_MAP()
  LRESULT OnSetText(UINT, WPARAM, LPARAM, bool& handled) {
    ++texts;
    handled = false;
    return 0;
  }
  int texts = 0;
};

TEST(UIWindow, ASuperclassKeepsTheSystemControlsBehaviour) {
  static UIWindowClass cls = UIWindowClass::Superclass(L"BUTTON", L"OrvTestCheckBox");
  TestWindow parent;
  ASSERT_TRUE(parent.Create(TestWindow::Class(), nullptr, At(10, 10, 200, 100), L"", WS_POPUP));
  CheckBox box;
  HWND hwnd = box.Create(cls, parent.Handle(), At(5, 5, 80, 20), L"one", WS_CHILD | BS_CHECKBOX, 0, 42);
  ASSERT_TRUE(hwnd);
  EXPECT_NE(cls.BaseProc(), DefWindowProcW);
  EXPECT_EQ(GetDlgCtrlID(hwnd), 42);
  SendMessageW(hwnd, BM_SETCHECK, BST_CHECKED, 0);
  EXPECT_EQ(SendMessageW(hwnd, BM_GETCHECK, 0, 0), BST_CHECKED);
  EXPECT_TRUE(SendMessageW(hwnd, WM_GETDLGCODE, 0, 0) & DLGC_BUTTON);
  SetWindowTextW(hwnd, L"two");
  wchar_t text[16];
  GetWindowTextW(hwnd, text, 16);
  EXPECT_STREQ(text, L"two");
  EXPECT_EQ(box.texts, 1);
  parent.Destroy();
  EXPECT_EQ(box.Handle(), nullptr);  // children end with their parent
}

TEST(UIWindow, AnObjectThatGoesFirstTakesItsWindowWithIt) {
  HWND hwnd;
  {
    TestWindow w;
    hwnd = w.Create(TestWindow::Class(), nullptr, At(0, 0, 10, 10), L"", WS_POPUP);
    ASSERT_TRUE(hwnd);
  }
  EXPECT_FALSE(IsWindow(hwnd));
}
