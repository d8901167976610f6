// The main frame made in-process from the product skin: closing with and without
// changes and while a build runs, the end of a session, dropped files, the caption, the
// step pages, device changes, and the placement on the screen.
#include <gtest/gtest.h>

#include <windows.h>
#include <shellapi.h>
#include <shlobj.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "AppTestSupport.h"
#include "BurnTestKit.h"
#include "ProjectCaption.h"
#include "ProjectFile.h"
#include "TestEnv.h"
#include "WindowDriver.h"

namespace {

using apptest::FrameTest;
using apptest::SaveChangesQuestion;
using apptest::UiString;

constexpr UINT kSaveQuestionType = MB_YESNOCANCEL | MB_ICONEXCLAMATION;
constexpr UINT kBuildQuestionType = MB_YESNO | MB_ICONEXCLAMATION;

TEST_F(FrameTest, CloseAsksWhatTheProjectAndTheBuildNeed) {
  struct Case {
    const char* name;
    bool modified;
    bool building;
    std::deque<int> answers;
    bool chooseFile;  // the save dialog gets a file (else it is cancelled)
    bool closed;
    bool saved;
    int cancelRequests;
    std::vector<int> questions;  // 68 for the save question, 64 for the build's
  } cases[] = {
      {"unmodified closes at once", false, false, {}, false, true, false, 0, {}},
      {"modified, No: closes without saving", true, false, {IDNO}, false, true, false, 0, {68}},
      {"modified, Cancel: stays", true, false, {IDCANCEL}, false, false, false, 0, {68}},
      {"modified, Yes and a file: saved, closes", true, false, {IDYES}, true, true, true, 0, {68}},
      {"modified, Yes, dialog cancelled: stays", true, false, {IDYES}, false, false, false, 0, {68}},
      {"building, No: stays, the build goes on", false, true, {IDNO}, false, false, false, 0, {64}},
      {"building, Yes: the build is cancelled, closes", false, true, {IDYES}, false, true, false, 1, {64}},
      {"modified and building: save first, then the build", true, true, {IDNO, IDYES}, false, true, false, 1, {68, 64}},
      {"modified and building, Cancel: the build is not asked", true, true, {IDCANCEL}, false, false, false, 0, {68}},
  };
  std::wstring dir = orvtest::MakeScratchDir(L"close");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    prompt = ScriptedPrompt(c.answers);
    std::wstring savePath = dir + L"saved.orvproj";
    DeleteFileW(savePath.c_str());
    if (c.chooseFile) prompt.savePath = savePath;
    if (c.modified) Project().SetTvType(kTvType4x3);
    // A build that runs until it is asked to stop.
    std::unique_ptr<burntest::StandInBuilder> builder;
    if (c.building) {
      builder = std::make_unique<burntest::StandInBuilder>(L"build", "waitstop 0x80004004\n");
      ASSERT_TRUE(burntest::StartStandInBuild(frame->Burn(), *builder));
    }
    HWND window = Frame();

    PostMessageW(window, WM_CLOSE, 0, 0);
    drive::Pump(100);

    EXPECT_EQ(!c.closed, bool(IsWindow(window)));
    EXPECT_EQ(c.saved, orvtest::FileExists(savePath));
    EXPECT_EQ(c.cancelRequests, frame->Burn().Record().IsStopRequested() ? 1 : 0);
    ASSERT_EQ(c.questions.size(), prompt.shown.size());
    for (size_t i = 0; i < c.questions.size(); ++i) {
      const ScriptedPrompt::Shown& shown = prompt.shown[i];
      EXPECT_EQ(window, shown.owner);
      EXPECT_EQ(UiString(39), shown.caption);
      if (c.questions[i] == 68) {
        EXPECT_EQ(SaveChangesQuestion(L"Untitled.orvproj"), shown.text);
        EXPECT_EQ(kSaveQuestionType, shown.type);
      } else {
        EXPECT_EQ(UiString(64), shown.text);
        EXPECT_EQ(kBuildQuestionType, shown.type);
      }
    }
    EXPECT_EQ(0u, prompt.AnswersLeft());
    if (builder) {
      frame->Burn().Record().RequestStop();
      EXPECT_TRUE(builder->WaitForExit(10000));
      drive::Pump(300);
    }
  }
}

// A close that reaches the frame while a modal dialog runs over it is refused: the about
// box's loop goes on, nothing is asked, and the frame closes once the box is gone.
TEST_F(FrameTest, CloseIsRefusedWhileAModalDialogRuns) {
  Project().SetTvType(kTvType4x3);
  prompt = ScriptedPrompt({IDNO});
  HWND window = Frame();
  HWND navigator = Control(101);
  PostMessageW(navigator, WM_COMMAND, MAKEWPARAM(40015, 0), 0);
  bool aliveUnderDialog = false;
  size_t askedUnderDialog = 99;
  drive::WhilePumping([&] {
    HWND about = drive::WaitFor([] { return drive::FindWindowWithControl(0, 1182); });
    ASSERT_TRUE(about);
    EXPECT_FALSE(IsWindowEnabled(window));
    PostMessageW(window, WM_CLOSE, 0, 0);
    Sleep(300);
    aliveUnderDialog = IsWindow(window) != FALSE;
    askedUnderDialog = prompt.shown.size();
    PostMessageW(about, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    EXPECT_TRUE(drive::WaitUntil([&] { return !IsWindow(about); }));
  });
  EXPECT_TRUE(aliveUnderDialog);
  EXPECT_EQ(0u, askedUnderDialog);
  ASSERT_TRUE(IsWindow(window));
  EXPECT_TRUE(IsWindowEnabled(window));

  PostMessageW(window, WM_CLOSE, 0, 0);
  drive::Pump(100);
  EXPECT_FALSE(IsWindow(window));
  EXPECT_EQ(1u, prompt.shown.size());
}

TEST_F(FrameTest, EndOfSessionAsksOnlyWhileTheShutdownPromptIsSet) {
  struct Case {
    const char* name;
    bool shutdownPrompt;
    bool modified;
    std::deque<int> answers;
    LRESULT result;
    size_t questions;
  } cases[] = {
      {"prompt set, unmodified: may end", true, false, {}, TRUE, 0},
      {"prompt set, modified, Cancel: vetoed", true, true, {IDCANCEL}, FALSE, 1},
      {"prompt set, modified, No: may end", true, true, {IDNO}, TRUE, 1},
      {"prompt clear, modified: ends without a question", false, true, {}, TRUE, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    prompt = ScriptedPrompt(c.answers);
    Project().SetModified(c.modified);
    Project().shutdownPrompt = c.shutdownPrompt;
    EXPECT_EQ(c.result, SendMessageW(Frame(), WM_QUERYENDSESSION, 0, 0));
    EXPECT_EQ(c.questions, prompt.shown.size());
    EXPECT_TRUE(IsWindow(Frame()));
  }
}

// A drop of the shell's kind, made in this process (a drop handle is the process's own).
// The three paths reach the project in one call and in order: it reports the files it
// cannot read in one message, a line each.
TEST_F(FrameTest, DroppedFilesGoToTheProjectInOrder) {
  std::wstring dir = orvtest::MakeScratchDir(L"drop");
  std::vector<std::wstring> paths = {dir + L"second.mpg", dir + L"first.avi", dir + L"third.mov"};
  for (const auto& p : paths) orvtest::WriteWholeFile(p, "not a video");

  SendMessageW(Frame(), WM_DROPFILES, WPARAM(apptest::MakeDrop(paths)), 0);

  ASSERT_EQ(1u, prompt.shown.size());
  std::wstring expected;
  for (const auto& p : paths) expected += p + L" - " + UiString(15) + L"\n";
  expected.pop_back();
  EXPECT_EQ(expected, prompt.shown[0].text);
  EXPECT_EQ(Frame(), prompt.shown[0].owner);
}

TEST_F(FrameTest, CaptionFollowsTheProjectsNameAndChanges) {
  HWND label = Control(1053);
  // A change comes from a message a person's action brings; the caption follows once the
  // loop has handled one.
  auto expectCaption = [&](const std::wstring& caption) {
    PostMessageW(Frame(), WM_NULL, 0, 0);
    drive::Pump(50);
    EXPECT_EQ(caption, drive::Text(Frame()));
    EXPECT_EQ(caption, drive::Text(label));
  };
  expectCaption(L"Zanterel Orvelantrix - Untitled.orvproj");

  Project().SetTvType(kTvType4x3);
  expectCaption(L"Zanterel Orvelantrix - Untitled.orvproj*");

  std::wstring path = orvtest::MakeScratchDir(L"caption") + L"Holiday.orvproj";
  ASSERT_TRUE(Project().SaveProject(path.c_str()));
  expectCaption(L"Zanterel Orvelantrix - Holiday.orvproj");

  Project().SetVideoSystem(kVideoSystemPal);
  expectCaption(L"Zanterel Orvelantrix - Holiday.orvproj*");

  Project().NewProject();
  expectCaption(L"Zanterel Orvelantrix - Untitled.orvproj");

  // A project read from its file is not modified: only its reset tells of the new name.
  ASSERT_TRUE(Project().LoadProject(path.c_str()));
  expectCaption(L"Zanterel Orvelantrix - Holiday.orvproj");
}

// The step may change from elsewhere than the navigator: the page follows the event, the
// buttons follow at the next idle turn.
TEST_F(FrameTest, PagesAndStepButtonsFollowTheCurrentStep) {
  const int pages[] = {102, 103, 104};
  const int buttons[] = {1003, 1004, 1005};
  for (int step : {2, 1, 0}) {
    SCOPED_TRACE(step);
    Project().SetCurrentStep(step);
    drive::Pump(50);
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(i == step, drive::Shown(Control(pages[i]))) << pages[i];
      EXPECT_EQ(i != step, drive::Enabled(Control(buttons[i]))) << buttons[i];
    }
    EXPECT_TRUE(drive::Shown(Control(101)));
    EXPECT_TRUE(drive::Shown(Control(105)));
  }
}

std::vector<std::pair<HWND, WPARAM>> deviceChanges;

LRESULT CALLBACK NoteDeviceChange(int code, WPARAM wParam, LPARAM lParam) {
  const CWPSTRUCT* call = reinterpret_cast<const CWPSTRUCT*>(lParam);
  if (code == HC_ACTION && call->message == WM_DEVICECHANGE) deviceChanges.push_back({call->hwnd, call->wParam});
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

TEST_F(FrameTest, DeviceChangesGoToTheBurnForm) {
  deviceChanges.clear();
  HHOOK hook = SetWindowsHookExW(WH_CALLWNDPROC, NoteDeviceChange, nullptr, GetCurrentThreadId());
  ASSERT_TRUE(hook);
  const WPARAM kNodesChanged = 0x0007;
  LRESULT fromFrame = SendMessageW(Frame(), WM_DEVICECHANGE, kNodesChanged, 0);
  LRESULT fromBurn = SendMessageW(frame->Burn().Handle(), WM_DEVICECHANGE, kNodesChanged, 0);
  UnhookWindowsHookEx(hook);

  EXPECT_EQ(fromBurn, fromFrame);
  std::vector<std::pair<HWND, WPARAM>> expected = {
      {Frame(), kNodesChanged}, {frame->Burn().Handle(), kNodesChanged}, {frame->Burn().Handle(), kNodesChanged}};
  EXPECT_EQ(expected, deviceChanges);
}

TEST_F(FrameTest, BothIconsAreTheProgramsInTheirSizes) {
  struct Case {
    WPARAM kind;
    int size;
  } cases[] = {{ICON_BIG, GetSystemMetrics(SM_CXICON)}, {ICON_SMALL, GetSystemMetrics(SM_CXSMICON)}};
  for (const Case& c : cases) {
    HICON icon = reinterpret_cast<HICON>(SendMessageW(Frame(), WM_GETICON, c.kind, 0));
    ASSERT_TRUE(icon) << c.kind;
    ICONINFO info = {};
    ASSERT_TRUE(GetIconInfo(icon, &info));
    BITMAP bitmap = {};
    GetObjectW(info.hbmColor ? info.hbmColor : info.hbmMask, sizeof(bitmap), &bitmap);
    EXPECT_EQ(c.size, bitmap.bmWidth) << c.kind;
    if (info.hbmColor) DeleteObject(info.hbmColor);
    if (info.hbmMask) DeleteObject(info.hbmMask);
  }
}

// Centred across the screen and above its middle, as the screen here has room for it.
TEST_F(FrameTest, FrameStandsCentredAboveTheMiddle) {
  RECT r = drive::ScreenRect(Frame());
  int w = r.right - r.left, h = r.bottom - r.top;
  int screenW = GetSystemMetrics(SM_CXSCREEN), screenH = GetSystemMetrics(SM_CYSCREEN);
  ASSERT_LE(w, screenW);
  ASSERT_LE(h, screenH);
  int c = (screenH - h) / 2;
  EXPECT_EQ((screenW - w) / 2, r.left);
  EXPECT_EQ(c - c / 2, r.top);
}

}  // namespace
