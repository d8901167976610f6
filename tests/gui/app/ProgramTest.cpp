// Orvelantrix.exe used from outside, as a person uses it: started, its step buttons
// clicked, its about box opened from the navigator's popup, dragged, closed and opened
// again, and the program closed; and the start-ups that cannot show a window. The
// screenshots stay in the test's scratch folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "DibBitmap.h"
#include "TestEnv.h"
#include "WindowDriver.h"

namespace {

constexpr int kNavigator = 101, kVideoPage = 102, kMenuPage = 103, kBurnPage = 104, kDiscUsage = 105;
constexpr int kVideoStep = 1003, kMenuStep = 1004, kBurnStep = 1005;
constexpr int kClose = 1006, kPopup = 1179, kCaption = 1053, kUsageBar = 1007;
constexpr int kVersionLabel = 1182;

const wchar_t kUntitledCaption[] = L"Zanterel Orvelantrix - Untitled.orvproj";

class ProgramTest : public ::testing::Test {
 protected:
  // Starts the program and waits for its main frame.
  HWND StartProgram(const std::wstring& args = std::wstring()) {
    EXPECT_TRUE(app.Start(drive::OrvelantrixExe(), args));
    HWND frame = drive::WaitFor([&] { return drive::FindMainFrame(app.Pid()); }, 20000);
    EXPECT_TRUE(frame) << "no main frame";
    // The caption is set by the first message through the frame's filter.
    if (frame) drive::WaitUntil([&] { return drive::Text(frame) == kUntitledCaption; }, 5000);
    return frame;
  }
  // Closes the program by its close button; its exit code.
  DWORD CloseByButton(HWND frame) {
    EXPECT_TRUE(drive::Click(drive::FindControl(frame, kClose)));
    DWORD code = 0xFFFFFFFF;
    EXPECT_TRUE(app.WaitForExit(10000, code)) << "still running after its close button";
    return code;
  }
  HWND OpenAboutFromPopup(HWND frame) {
    if (!drive::Click(drive::FindControl(frame, kPopup))) return nullptr;
    HWND menu = drive::WaitFor([&] {
      for (HWND w : drive::TopWindows(app.Pid()))
        if (drive::ClassName(w) == L"#32768") return w;
      return HWND(nullptr);
    });
    if (!menu) return nullptr;
    // The last item is the about box; Up from no selection reaches it.
    drive::PressKey(VK_UP);
    drive::PressKey(VK_RETURN);
    return drive::WaitFor([&] { return drive::FindWindowWithControl(app.Pid(), kVersionLabel); });
  }

  drive::Program app;
};

TEST_F(ProgramTest, StartsWithTheUntitledProjectOnTheVideoStep) {
  HWND frame = StartProgram();
  ASSERT_TRUE(frame);
  EXPECT_EQ(kUntitledCaption, drive::Text(frame));
  EXPECT_EQ(kUntitledCaption, drive::Text(drive::FindControl(frame, kCaption)));
  EXPECT_TRUE(drive::Shown(drive::FindControl(frame, kVideoPage)));
  EXPECT_FALSE(drive::Shown(drive::FindControl(frame, kMenuPage)));
  EXPECT_FALSE(drive::Shown(drive::FindControl(frame, kBurnPage)));
  EXPECT_TRUE(drive::Shown(drive::FindControl(frame, kNavigator)));
  EXPECT_TRUE(drive::Shown(drive::FindControl(frame, kDiscUsage)));
  EXPECT_FALSE(drive::Enabled(drive::FindControl(frame, kVideoStep)));
  EXPECT_TRUE(drive::Enabled(drive::FindControl(frame, kMenuStep)));
  EXPECT_TRUE(drive::Enabled(drive::FindControl(frame, kBurnStep)));
  EXPECT_EQ(L"0.00GB", drive::Text(drive::FindControl(frame, kUsageBar)));
  // The icons are checked in-process (app_shell_tests): Wine answers WM_GETICON from
  // another process with nothing.

  // The whole frame lies on the screen.
  RECT r = drive::ScreenRect(frame);
  EXPECT_GE(r.left, 0);
  EXPECT_GE(r.top, 0);
  EXPECT_LE(r.right, GetSystemMetrics(SM_CXSCREEN));
  EXPECT_LE(r.bottom, GetSystemMetrics(SM_CYSCREEN));

  // The project, made before the entry runs, may log first.
  std::vector<std::string> log = app.LogLines();
  EXPECT_EQ(1, std::count(log.begin(), log.end(), "Orvelantrix started, version 1.1.3.371"))
      << testing::PrintToString(log);

  drive::Settle(frame);
  EXPECT_TRUE(drive::Screenshot(L"start"));
  EXPECT_EQ(0u, CloseByButton(frame));
}

TEST_F(ProgramTest, EachStepButtonShowsItsPageAndDisablesItself) {
  HWND frame = StartProgram();
  ASSERT_TRUE(frame);
  struct Step {
    int button, page;
    const wchar_t* shot;
  } steps[] = {{kMenuStep, kMenuPage, L"step_menu"}, {kBurnStep, kBurnPage, L"step_burn"}, {kVideoStep, kVideoPage, L"step_video"}};
  const int buttons[] = {kVideoStep, kMenuStep, kBurnStep};
  const int pages[] = {kVideoPage, kMenuPage, kBurnPage};
  for (const Step& s : steps) {
    SCOPED_TRACE(s.button);
    ASSERT_TRUE(drive::Click(drive::FindControl(frame, s.button)));
    EXPECT_TRUE(drive::WaitUntil([&] { return drive::Shown(drive::FindControl(frame, s.page)); }));
    drive::Settle(frame);
    for (int page : pages) EXPECT_EQ(page == s.page, drive::Shown(drive::FindControl(frame, page))) << page;
    for (int button : buttons) EXPECT_EQ(button != s.button, drive::Enabled(drive::FindControl(frame, button))) << button;
    EXPECT_TRUE(drive::Screenshot(s.shot, true));
  }

  // What the screen shows of the frame differs from step to step.
  RECT area = drive::ScreenRect(frame);
  std::unique_ptr<CDibBitmap> shots[3];
  for (int i = 0; i < 3; ++i) {
    shots[i] = drive::ScreenPixels(steps[i].shot);
    ASSERT_TRUE(shots[i]) << i;
  }
  size_t pixels = size_t(area.right - area.left) * size_t(area.bottom - area.top);
  for (int i = 0; i < 3; ++i)
    for (int j = i + 1; j < 3; ++j)
      EXPECT_GT(drive::DifferentPixels(*shots[i], *shots[j], area), pixels / 100) << i << " and " << j;
  EXPECT_EQ(0u, CloseByButton(frame));
}

// Opened from the popup, dragged by its face and closed, the box opens again where it
// was left.
TEST_F(ProgramTest, AboutBoxReopensWhereItWasLeft) {
  HWND frame = StartProgram();
  ASSERT_TRUE(frame);
  HWND about = OpenAboutFromPopup(frame);
  ASSERT_TRUE(about) << "no about box from the popup";
  EXPECT_FALSE(drive::Enabled(frame));
  std::wstring version = drive::Text(drive::FindControl(about, kVersionLabel));
  ASSERT_GT(version.size(), 10u);
  EXPECT_EQ(L" 1.1.3.371", version.substr(version.size() - 10));
  drive::Settle(about);
  EXPECT_TRUE(drive::Screenshot(L"about"));

  RECT first = drive::ScreenRect(about);
  // A point of the face: inside the box, on no control.
  POINT face = {first.left + 6, first.top + 6};
  ASSERT_EQ(about, WindowFromPoint(face));
  drive::Drag(face, {face.x + 90, face.y + 60});
  RECT moved = {};
  EXPECT_TRUE(drive::WaitUntil([&] {
    moved = drive::ScreenRect(about);
    return moved.left == first.left + 90 && moved.top == first.top + 60;
  })) << moved.left << "," << moved.top;

  ASSERT_TRUE(drive::Click(drive::FindControl(about, IDOK)));
  ASSERT_TRUE(drive::WaitUntil([&] { return !IsWindow(about); }));
  EXPECT_TRUE(drive::WaitUntil([&] { return drive::Enabled(frame); }));

  HWND again = OpenAboutFromPopup(frame);
  ASSERT_TRUE(again);
  RECT reopened = drive::ScreenRect(again);
  EXPECT_EQ(moved.left, reopened.left);
  EXPECT_EQ(moved.top, reopened.top);
  EXPECT_EQ(moved.right, reopened.right);
  EXPECT_EQ(moved.bottom, reopened.bottom);
  ASSERT_TRUE(drive::Click(drive::FindControl(again, IDOK)));
  ASSERT_TRUE(drive::WaitUntil([&] { return !IsWindow(again); }));
  EXPECT_EQ(0u, CloseByButton(frame));
}

// The forms answer HTTRANSPARENT and the frame HTCAPTION: a press on the face of a form
// (on none of its controls) drags the whole frame.
TEST_F(ProgramTest, FrameIsDraggedByTheFaceOfItsForms) {
  HWND frame = StartProgram();
  ASSERT_TRUE(frame);
  RECT before = drive::ScreenRect(frame);
  for (int form : {kDiscUsage, kNavigator}) {
    SCOPED_TRACE(form);
    HWND face = drive::FindControl(frame, form);
    RECT r = drive::ScreenRect(face);
    POINT at = {-1, -1};
    for (int y = r.top + 2; y < r.bottom - 2 && at.x < 0; y += 4)
      for (int x = r.left + 2; x < r.right - 2; x += 4)
        if (WindowFromPoint({x, y}) == face) {
          at = {x, y};
          break;
        }
    ASSERT_GE(at.x, 0) << "no bare point on form " << form;
    RECT start = drive::ScreenRect(frame);
    drive::Drag(at, {at.x - 40, at.y + 30});
    EXPECT_TRUE(drive::WaitUntil([&] {
      RECT now = drive::ScreenRect(frame);
      return now.left == start.left - 40 && now.top == start.top + 30;
    })) << drive::DescribeWindows(app.Pid()) << "its log:\n" << drive::ProgramLog(app.Pid(), L"Orvelantrix");
  }
  RECT after = drive::ScreenRect(frame);
  EXPECT_EQ(before.right - before.left, after.right - after.left);
  EXPECT_EQ(before.left - 80, after.left);
  EXPECT_EQ(0u, CloseByButton(frame));
}

// A folder with the program and its libraries, and a skin made by change.
std::wstring CopyProgram(const std::wstring& name) {
  std::wstring dir = orvtest::MakeScratchDir(name);
  std::wstring bin = orvtest::BinDir();
  WIN32_FIND_DATAW fd;
  for (const wchar_t* pattern : {L"*.exe", L"*.dll"}) {
    HANDLE h = FindFirstFileW((bin + pattern).c_str(), &fd);
    if (h == INVALID_HANDLE_VALUE) continue;
    do CopyFileW((bin + fd.cFileName).c_str(), (dir + fd.cFileName).c_str(), FALSE);
    while (FindNextFileW(h, &fd));
    FindClose(h);
  }
  return dir;
}

// The product skin with a form record taken out.
std::string SkinWithoutForm(int id) {
  std::string skin;
  orvtest::ReadWholeFile(orvtest::BinDir() + L"skin\\UIResInfo.xml", skin);
  std::string open = "<UIResForm nID=\"" + std::to_string(id) + "\"";
  size_t start = skin.find(open);
  if (start == std::string::npos) return std::string();
  size_t end = skin.find("</UIResForm>", start);
  if (end == std::string::npos) return std::string();
  return skin.substr(0, start) + skin.substr(end + 12);
}

void CopySkinFolder(const std::wstring& dir, const std::string& description) {
  std::wstring from = orvtest::BinDir() + L"skin\\";
  std::wstring to = dir + L"skin\\";
  CreateDirectoryW(to.c_str(), nullptr);
  WIN32_FIND_DATAW fd;
  HANDLE h = FindFirstFileW((from + L"*").c_str(), &fd);
  if (h != INVALID_HANDLE_VALUE) {
    do
      if (!(fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) CopyFileW((from + fd.cFileName).c_str(), (to + fd.cFileName).c_str(), FALSE);
    while (FindNextFileW(h, &fd));
    FindClose(h);
  }
  orvtest::WriteWholeFile(to + L"UIResInfo.xml", description);
}

TEST_F(ProgramTest, StartUpThatCannotShowTheFrameEndsWithOne) {
  struct Case {
    const char* name;
    const wchar_t* folder;
    int skin;  // 0: none; -1: not XML; else the product skin without that form
    const wchar_t* message;
  } cases[] = {
      {"no skin", L"noskin", 0,
       L"Failed to load program's skin information.\nPlease reinstall the application."},
      {"a skin that is no XML", L"badskin", -1,
       L"Failed to load program's skin information.\nPlease reinstall the application."},
      {"a skin without the main frame's form", L"noframe", 100,
       L"Failed to initialize User Interface.\nPlease reinstall the application."},
      {"a skin without the disc-usage bar's form", L"nobar", 105,
       L"Failed to initialize User Interface.\nPlease reinstall the application."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::wstring dir = CopyProgram(c.folder);
    if (c.skin == -1) CopySkinFolder(dir, "this is not a skin");
    if (c.skin > 0) {
      std::string skin = SkinWithoutForm(c.skin);
      ASSERT_FALSE(skin.empty());
      CopySkinFolder(dir, skin);
    }
    drive::Program program;
    ASSERT_TRUE(program.Start(dir + L"Orvelantrix.exe", L""));
    drive::MessageBoxView box;
    ASSERT_TRUE(drive::WaitForMessageBox(program.Pid(), box, 20000));
    EXPECT_EQ(L"Fatal error", box.caption);
    EXPECT_EQ(c.message, box.text);
    EXPECT_FALSE(drive::FindMainFrame(program.Pid()));
    EXPECT_TRUE(drive::Answer(box, IDOK));
    DWORD code = 0;
    ASSERT_TRUE(program.WaitForExit(10000, code));
    EXPECT_EQ(1u, code);
  }
}

}  // namespace
