// The navigator's commands, the disc-usage bar and the about box, made in-process from
// the product skin inside the main frame; nothing opens a file, folder, browser or help
// viewer for real.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <string>
#include <vector>

#include "AboutForm.h"
#include "AppHelp.h"
#include "AppInfo.h"
#include "AppTestSupport.h"
#include "DiscUsageForm.h"
#include "ModelTestSupport.h"
#include "Nollex.h"
#include "TestEnv.h"
#include "UIHyperLink.h"
#include "UIShell.h"
#include "WindowDriver.h"

namespace {

using apptest::FrameTest;

// Notes what the shell and the help viewer were asked to open.
class Doors {
 public:
  // Both lambdas capture this object, so it has to stay in place while they are installed. The
  // opener and viewer that were there before are kept for the destructor.
  Doors() {
    previousOpener_ = UIShell::SetOpener([this](const std::wstring& target) {
      opened.push_back(target);
      return openResult;
    });
    previousViewer_ = CAppHelp::SetViewer([this](const std::wstring& file) { help.push_back(file); });
  }
  // Must run before the two lists go, since the installed lambdas write into them.
  ~Doors() {
    UIShell::SetOpener(previousOpener_);
    CAppHelp::SetViewer(previousViewer_);
  }
  std::vector<std::wstring> opened;
  std::vector<std::wstring> help;
  // Read at each call of the opener, so a changed value counts from the next target on.
  INT_PTR openResult = 42;

 private:
  UIShell::Opener previousOpener_;
  CAppHelp::Viewer previousViewer_;
};

// The doors are a member, so nothing opens for real from the fixture's construction, before SetUp
// makes the frame, until after TearDown.
class NavigatorTest : public FrameTest {
 protected:
  // Sends what a control sends its parent: the id in the low word, the notification code in the
  // high word and the control's window. The send returns once the command is handled; the pump
  // then dispatches what the handler posted.
  void Command(int id, int code = 0) {
    SendMessageW(Control(101), WM_COMMAND, MAKEWPARAM(id, code), LPARAM(Control(id)));
    drive::Pump(50);
  }
  Doors doors;
};

TEST_F(NavigatorTest, LogAndHelpCommandsOpenTheirTargets) {
  std::wstring log = LogGetLogPathW();
  ASSERT_FALSE(log.empty());
  // Cuts at the last backslash and drops it, so C:\a\b.log gives C:\a without a trailing
  // separator.
  std::wstring logFolder = log.substr(0, log.rfind(L'\\'));
  struct Case {
    int command;
    std::vector<std::wstring> opened;
    std::vector<std::wstring> help;
  } cases[] = {
      {40019, {log}, {}},
      {40017, {logFolder}, {}},
      {1258, {}, {Project().GetProgramFolder() + L"Orvelantrix.chm"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    // One recorder serves all the cases. Both lists are emptied and both compared, so a command
    // that opens its target through the wrong door fails too.
    doors.opened.clear();
    doors.help.clear();
    Command(c.command);
    EXPECT_EQ(c.opened, doors.opened);
    EXPECT_EQ(c.help, doors.help);
    EXPECT_TRUE(IsWindow(Frame()));
  }
}

TEST_F(NavigatorTest, CloseMinimiseAndTheDoubleClickedPopupButton) {
  struct Case {
    const char* name;
    int command, code;
    bool closed, minimised;
  } cases[] = {
      {"minimise", 1177, BN_CLICKED, false, true},
      {"close", 1006, BN_CLICKED, true, false},
      {"popup button double-clicked", 1179, BN_DOUBLECLICKED, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Two of the cases close the frame, so each starts on a new one. The window is noted before
    // the command, to be asked about afterwards.
    TearDown();
    SetUp();
    HWND window = Frame();
    Command(c.command, c.code);
    drive::Pump(100);
    EXPECT_EQ(c.closed, !IsWindow(window));
    if (!c.closed) {
      EXPECT_EQ(c.minimised, bool(IsIconic(window)));
    }
    EXPECT_TRUE(doors.opened.empty());
  }
}

// The popup opens under its button with the three commands; Escape closes it unused.
TEST_F(NavigatorTest, PopupOffersTheLogCommandsAndTheAboutBox) {
  HWND button = Control(1179);
  RECT r = drive::ScreenRect(button);
  std::vector<std::wstring> items;
  RECT menuRect = {};
  // Posted, because a popup menu runs its own message loop and a send would not return until it
  // closed. The steps below have to run while it is open.
  PostMessageW(Control(101), WM_COMMAND, MAKEWPARAM(1179, BN_CLICKED), LPARAM(button));
  drive::WhilePumping([&] {
    // #32768 is the window class of the system's menus.
    HWND menu = drive::WaitFor([] {
      HWND found = FindWindowW(L"#32768", nullptr);
      return found && IsWindowVisible(found) ? found : nullptr;
    });
    ASSERT_TRUE(menu);
    menuRect = drive::ScreenRect(menu);
    HMENU handle = reinterpret_cast<HMENU>(SendMessageW(menu, 0x01E1 /* MN_GETHMENU */, 0, 0));
    for (int i = 0; handle && i < GetMenuItemCount(handle); ++i) {
      // A separator has id 0 and no text, which makes the entry "0 " in the expected list.
      wchar_t text[128] = {};
      GetMenuStringW(handle, i, text, 127, MF_BYPOSITION);
      items.push_back(std::to_wstring(GetMenuItemID(handle, i)) + L" " + text);
    }
    // The menu has to be dismissed here, or its loop would go on holding the thread that opened
    // it.
    drive::PressKey(VK_ESCAPE);
    EXPECT_TRUE(drive::WaitUntil([&] { return !IsWindowVisible(menu); }));
  });
  std::vector<std::wstring> expected = {L"40019 Open log file...", L"40017 Open log folder...", L"0 ",
                                        L"40015 About Zanterel Orvelantrix..."};
  EXPECT_EQ(expected, items);
  EXPECT_EQ(r.left, menuRect.left);
  EXPECT_EQ(r.bottom, menuRect.top);
  EXPECT_TRUE(doors.opened.empty());
}

TEST_F(NavigatorTest, DiscUsageShowsTheSizeEstimate) {
  // The position is whole millions of bytes, cut off, and the text is billions to two places,
  // rounded: 12345000000 gives 12345 and 12.35GB, while the bar stops at 10000.
  struct Case {
    int64_t bytes;
    int position;     // as computed
    int barPosition;  // as the bar holds it: its range ends at 10000
    const wchar_t* text;
  } cases[] = {
      {0, 0, 0, L"0.00GB"},
      {999, 0, 0, L"0.00GB"},
      {4700000000LL, 4700, 4700, L"4.70GB"},
      {10000000000LL, 10000, 10000, L"10.00GB"},
      {12345000000LL, 12345, 10000, L"12.35GB"},
  };
  HWND bar = Control(1007);
  EXPECT_EQ(L"0.00GB", drive::Text(bar));
  EXPECT_EQ(0, SendMessageW(bar, PBM_GETPOS, 0, 0));
  EXPECT_EQ(10000, SendMessageW(bar, PBM_GETRANGE, FALSE, 0));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    CDiscUsageForm::Usage usage = CDiscUsageForm::UsageFor(c.bytes);
    EXPECT_EQ(c.position, usage.position);
    EXPECT_EQ(c.text, usage.text);
    frame->DiscUsage().Show(c.bytes);
    EXPECT_EQ(c.barPosition, SendMessageW(bar, PBM_GETPOS, 0, 0));
    EXPECT_EQ(c.text, drive::Text(bar));
  }
}

// The project's own estimate, after it changed: one clip of an hour with sound is
// (3600 x 6000 + 3600 x 448) x 1000 / 8 bytes, and 5 % more.
TEST_F(NavigatorTest, DiscUsageFollowsTheProjectsEstimate) {
  // The length is in 100-ns units. The sum gives 2901600000 bytes, and 3046680000 with the 5 %
  // added. Show is not called here: updating the estimate must itself reach the bar, cut to 3046
  // and rounded to 3.05GB.
  modeltest::AddVideo(Project(), 7, L"C:\\clips\\hour.mpg", 3600LL * 10000000LL);
  Project().SetAssetsOrder({7});
  Project().UpdateSizeEstimate();
  ASSERT_EQ(3046680000LL, Project().GetSizeEstimate());
  HWND bar = Control(1007);
  EXPECT_EQ(3046, SendMessageW(bar, PBM_GETPOS, 0, 0));
  EXPECT_EQ(L"3.05GB", drive::Text(bar));
}

TEST_F(NavigatorTest, AboutBoxShowsTheVersionAndTheMakersLink) {
  std::wstring version;
  std::wstring linkText;
  HWND owner = nullptr;
  PostMessageW(Control(101), WM_COMMAND, MAKEWPARAM(40015, 0), 0);
  drive::WhilePumping([&] {
    HWND about = drive::WaitFor([] { return drive::FindWindowWithControl(0, 1182); });
    ASSERT_TRUE(about);
    owner = GetWindow(about, GW_OWNER);
    version = drive::Text(drive::FindControl(about, 1182));
    // The link is found by its window class among the box's direct children; a null result makes
    // the wait try again.
    HWND link = drive::WaitFor([&] {
      for (HWND child = GetWindow(about, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        if (drive::ClassName(child) == UIHyperLink::WindowClass().Name()) return child;
      return HWND(nullptr);
    });
    ASSERT_TRUE(link);
    linkText = drive::Text(link);
    EXPECT_TRUE(drive::Click(link));
    EXPECT_TRUE(drive::WaitUntil([&] { return !doors.opened.empty(); }));
    // The box is closed before the lambda ends, and the results are compared only after that, from
    // the copies taken while it was open.
    PostMessageW(about, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    EXPECT_TRUE(drive::WaitUntil([&] { return !IsWindow(about); }));
  });
  EXPECT_EQ(Frame(), owner);
  ASSERT_GT(version.size(), 10u);
  EXPECT_EQ(L" 1.1.3.371", version.substr(version.size() - 10));
  EXPECT_EQ(app::MakerUrl(), linkText);
  EXPECT_EQ(std::vector<std::wstring>{app::MakerUrl()}, doors.opened);
}

}  // namespace
