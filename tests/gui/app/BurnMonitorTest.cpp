// The burn step while a build runs, with the stand-in worker playing builder.exe: the
// caption, per cent and frames per second of each operation and the two bars, pause and
// resume, cancel, the end message for each way Builder can end, the power-off, and the
// build that is followed on the form's timer when no monitor thread starts. The real
// window from the product skin, clicked as a person clicks it.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "AppTestSupport.h"
#include "BuilderMonitor.h"
#include "BurnTestKit.h"
#include "DVDInfoBuilder.h"
#include "MsXmlGuids.h"
#include "ProgressShare.h"
#include "TestEnv.h"
#include "UIStringFormats.h"
#include "WindowDriver.h"

namespace {

using burntest::BurnFixture;
using burntest::StandInBuilder;
using burntest::UiString;

// Keeps only the button set and the icon of a box's type. Flags such as the default button or
// modality drop out, so a box with extra flags still compares equal to MB_YESNO | MB_ICONQUESTION.
constexpr UINT kTypeMask = MB_TYPEMASK | MB_ICONMASK;

class BurnMonitor : public BurnFixture {
 protected:
  void SetUp() override {
    BurnFixture::SetUp();
    // No burners here: the form has cleared the burn choice once the scan is over.
    ASSERT_TRUE(PumpUntil([&] { return Burn().DeviceListFilled(); }));
    UseOutputFolder(L"out");
    DropFiles({burntest::ClipPath(1)});
    ASSERT_EQ(1u, ClipCount());
    // Boxes from the set-up are forgotten here. The tests count prompt.shown and index it from 0,
    // so a leftover box would shift each of those checks.
    prompt.shown.clear();
  }
  // The caption label once it reads text.
  bool CaptionReads(const std::wstring& text, DWORD ms = 10000) {
    // The match is exact, so a caption with a stale per cent or a missing fps part keeps it
    // waiting until the time runs out. Messages are pumped meanwhile, since the form could not
    // repaint its label otherwise.
    return PumpUntil([&] { return Text(CBurnForm::kOperationCaption) == text; }, ms);
  }
};

// The script stops at two waitfile lines, which freeze the figures until the test has read them.
// In an item line the first number tells whether the operation can be paused and the second is its
// total: op0 has 1 and 200, op1 has 0 and 40.
TEST_F(BurnMonitor, EachOperationShowsItsCaptionPerCentAndFps) {
  StandInBuilder builder(L"progress",
                         "item wholeProg 0 1000 \n"
                         "item op0 1 200 Encoding 'C:\\Clips\\clip1.mpg'\n"
                         "setop 0\n"
                         "fps op0 25\n"
                         "progress op0 200 50\n"
                         "progress wholeProg 1000 250\n"
                         "waitfile go1\n"
                         "item op1 0 40 Making the main menu\n"
                         "setop 1\n"
                         "progress op1 40 30\n"
                         "progress wholeProg 1000 750\n"
                         "waitfile go2\n"
                         "exit 0\n");
  ASSERT_TRUE(StartWith(builder)) << testing::PrintToString(prompt.shown.size());
  const int width = BarWidth(CBurnForm::kOperationBar), wholeWidth = BarWidth(CBurnForm::kWholeBar);
  // The expected positions are fractions of the widths. A bar without width would make them all 0
  // and let the checks pass on an empty bar.
  ASSERT_GT(width, 100);

  // Position 50 of 200 gives the 25%, and the fps line adds the part in brackets.
  EXPECT_TRUE(CaptionReads(L"Encoding 'C:\\Clips\\clip1.mpg' 25% (fps: 25)")) << orvtest::ToUtf8(Text(1128));
  EXPECT_TRUE(PumpUntil([&] { return BarPosition(CBurnForm::kWholeBar) == wholeWidth / 4; }));
  EXPECT_EQ(width / 4, BarPosition(CBurnForm::kOperationBar));
  EXPECT_TRUE(Enabled(CBurnForm::kPause));
  EXPECT_TRUE(Enabled(CBurnForm::kCancel));
  EXPECT_FALSE(Enabled(CBurnForm::kStart));
  drive::Settle(Frame());
  EXPECT_TRUE(drive::Screenshot(L"burn_step_during_build"));

  // Releases the first waitfile; the script then switches to op1 at 30 of 40, which is 75%, and
  // moves the whole to 750 of 1000.
  ASSERT_TRUE(builder.Go(L"go1"));
  // An operation without frames per second shows its caption and per cent alone, and
  // one that cannot be paused disables the pause button.
  EXPECT_TRUE(CaptionReads(L"Making the main menu 75%")) << orvtest::ToUtf8(Text(1128));
  EXPECT_EQ(width * 3 / 4, BarPosition(CBurnForm::kOperationBar));
  EXPECT_TRUE(PumpUntil([&] { return BarPosition(CBurnForm::kWholeBar) == wholeWidth * 3 / 4; }));
  EXPECT_FALSE(Enabled(CBurnForm::kPause));

  ASSERT_TRUE(builder.Go(L"go2"));
  EXPECT_TRUE(PumpUntil([&] { return !Burn().IsBuilding(); }));
  ASSERT_EQ(1u, prompt.shown.size());
  EXPECT_EQ(UiString(45), prompt.shown[0].text);

  // Builder got the block's name as its one word after its quoted path.
  std::string record = builder.Record();
  EXPECT_NE(std::string::npos, record.find("argc=2\n")) << record;
  EXPECT_NE(std::string::npos, record.find("record=found\n")) << record;
}

TEST_F(BurnMonitor, PauseAndResumeSwapTheButtonsAndHoldTheFigure) {
  StandInBuilder builder(L"pause",
                         "item op0 1 4000 Encoding 'clip1.mpg'\n"
                         "setop 0\n"
                         "fps op0 30\n"
                         "run op0 4000 5\n"
                         "exit 0x80004004\n");
  ASSERT_TRUE(StartWith(builder));
  // A caption at 0% does not count. The position must have moved visibly first, or standing still
  // during the pause would prove nothing.
  auto percentShown = [&] {
    std::wstring text = Text(CBurnForm::kOperationCaption);
    return text.find(L"% (fps: 30)") != std::wstring::npos && text != L"Encoding 'clip1.mpg' 0% (fps: 30)";
  };
  ASSERT_TRUE(PumpUntil(percentShown)) << orvtest::ToUtf8(Text(1128));
  EXPECT_TRUE(Shown(CBurnForm::kPause));
  EXPECT_FALSE(Shown(CBurnForm::kResume));

  ASSERT_TRUE(Click(CBurnForm::kPause));
  EXPECT_TRUE(PumpUntil([&] { return Shown(CBurnForm::kResume) && !Shown(CBurnForm::kPause); }));
  CProgressShare item(L"op0");
  ASSERT_TRUE(Burn().Block().ReadObject(item));
  EXPECT_TRUE(item.IsPaused());
  ASSERT_TRUE(PumpUntil([&] { return builder.Record().find("paused=") != std::string::npos; }));
  // The stand-in holds while paused: the figure stands still.
  drive::Pump(600);
  std::wstring held = Text(CBurnForm::kOperationCaption);
  // The raw position is held as well because the caption is coarse: with a total of 4000, one per
  // cent is 40 steps, and a small advance would not change the text.
  int64_t heldAt = item.GetPosition();
  drive::Pump(1500);
  EXPECT_EQ(held, Text(CBurnForm::kOperationCaption));
  EXPECT_EQ(heldAt, item.GetPosition());
  // The pointer still rests where Pause was, on Resume: off the frame, so that Resume's
  // tooltip does not cover the picture.
  drive::MoveMouse(POINT{GetSystemMetrics(SM_CXSCREEN) - 1, GetSystemMetrics(SM_CYSCREEN) - 1});
  // The result is left unchecked on purpose of order only: a tooltip that stays affects the
  // screenshot below and none of the checks.
  PumpUntil([] {
    for (HWND w : drive::TopWindows(0))
      if (_wcsicmp(drive::ClassName(w).c_str(), L"tooltips_class32") == 0) return false;
    return true;
  });
  drive::Settle(Frame());
  EXPECT_TRUE(drive::Screenshot(L"burn_step_paused"));

  ASSERT_TRUE(Click(CBurnForm::kResume));
  EXPECT_TRUE(PumpUntil([&] { return Shown(CBurnForm::kPause) && !Shown(CBurnForm::kResume); }));
  EXPECT_FALSE(item.IsPaused());
  EXPECT_TRUE(PumpUntil([&] { return item.GetPosition() > heldAt && Text(CBurnForm::kOperationCaption) != held; }));

  // The answer has to be ready before the click, because the question comes up while the click is
  // being handled.
  prompt.Answer(IDYES);
  ASSERT_TRUE(Click(CBurnForm::kCancel));
  EXPECT_TRUE(PumpUntil([&] { return !Burn().IsBuilding(); }));
  EXPECT_NE(std::string::npos, builder.Record().find("resumed="));
}

TEST_F(BurnMonitor, CancelAsksAndOnlyYesStopsTheBuild) {
  StandInBuilder builder(L"cancel",
                         "item op0 1 100 Encoding 'clip1.mpg'\n"
                         "setop 0\n"
                         "waitstop 0x80004004\n");
  ASSERT_TRUE(StartWith(builder));
  prompt.Answer(IDNO);
  ASSERT_TRUE(Click(CBurnForm::kCancel));
  ASSERT_TRUE(PumpUntil([&] { return prompt.shown.size() == 1; }));
  EXPECT_EQ(UiString(62), prompt.shown[0].text);
  EXPECT_EQ(UiString(39), prompt.shown[0].caption);
  EXPECT_EQ(UINT(MB_YESNO | MB_ICONQUESTION), prompt.shown[0].type & kTypeMask);
  // Gives a stop wrongly sent after No the time to take effect before the build is checked to be
  // still running.
  drive::Pump(500);
  EXPECT_TRUE(Burn().IsBuilding());
  EXPECT_FALSE(Burn().Record().IsStopRequested());

  prompt.Answer(IDYES);
  ASSERT_TRUE(Click(CBurnForm::kCancel));
  // Yes only asks Builder to stop: the buttons stay until it has ended.
  EXPECT_TRUE(Burn().Record().IsStopRequested() || !Burn().IsBuilding());
  EXPECT_TRUE(PumpUntil([&] { return !Burn().IsBuilding(); }));
  EXPECT_NE(std::string::npos, builder.Record().find("stop=seen"));
  // The three boxes are the question answered No, the question answered Yes, and the end message
  // at index 2.
  ASSERT_EQ(3u, prompt.shown.size());
  EXPECT_EQ(UiString(65), prompt.shown[2].text);
  EXPECT_EQ(UiString(47), prompt.shown[2].caption);
  EXPECT_EQ(UINT(MB_OK | MB_ICONINFORMATION), prompt.shown[2].type & kTypeMask);
  EXPECT_TRUE(Enabled(CBurnForm::kStart));
  EXPECT_FALSE(Enabled(CBurnForm::kCancel));
  EXPECT_FALSE(Enabled(CBurnForm::kPause));
}

TEST_F(BurnMonitor, TheEndMessageFollowsBuildersExitCode) {
  struct Case {
    const char* name;
    const char* ending;
    std::wstring text;
    UINT icon;
    // Set for the successful row only. The failing rows do not check where the bars stood when the
    // box came up.
    bool barsFull;
  } cases[] = {
      {"success", "exit 0\n", UiString(45), MB_ICONINFORMATION, true},
      {"a job failed", "exit 0x80040210\n", FormatUIString(46, 0x80040210u), MB_ICONERROR, false},
      {"no build record", "exit 3\n", FormatUIString(46, 3u), MB_ICONERROR, false},
      {"a crash", "crash\n", FormatUIString(46, 0xC0000005u), MB_ICONERROR, false},
  };
  std::vector<std::string> blockNames;
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    prompt.shown.clear();
    StandInBuilder builder(L"end" + std::to_wstring(++n),
                           std::string("item wholeProg 0 1000 \nitem op0 1 100 Encoding 'clip1.mpg'\nsetop 0\n"
                                       "progress op0 100 40\nprogress wholeProg 1000 400\nwaitfile go\n") +
                               c.ending);
    ASSERT_TRUE(StartWith(builder));
    // Waits until the 40 of 100 shows on the bar, so that the full bar at the box and the empty
    // one afterwards are real changes.
    ASSERT_TRUE(PumpUntil([&] { return BarPosition(CBurnForm::kOperationBar) > 0; }));
    // Copied while the build runs, because the builder's own list does not keep these names
    // afterwards and the files must then be shown to be gone.
    std::vector<std::wstring> pictures(Burn().InfoBuilder()->TempFiles().begin(),
                                       Burn().InfoBuilder()->TempFiles().end());
    ASSERT_FALSE(pictures.empty());
    int barAtBox = -1, wholeAtBox = -1;
    // The bars are read at the moment the box appears. Once the build is over they are back at 0,
    // so a check after the wait could not see that they had been full.
    prompt.onShow = [&](const std::wstring&) {
      barAtBox = BarPosition(CBurnForm::kOperationBar);
      wholeAtBox = BarPosition(CBurnForm::kWholeBar);
    };
    ASSERT_TRUE(builder.Go(L"go"));
    EXPECT_TRUE(PumpUntil([&] { return !Burn().IsBuilding(); }));
    // The callback refers to variables of this round of the loop, so it is taken away before they
    // go out of scope.
    prompt.onShow = nullptr;

    ASSERT_EQ(1u, prompt.shown.size());
    EXPECT_EQ(c.text, prompt.shown[0].text);
    EXPECT_EQ(UiString(47), prompt.shown[0].caption);
    EXPECT_EQ(UINT(MB_OK) | c.icon, prompt.shown[0].type & kTypeMask);
    // The box may be owned by a child window such as the form; what counts is that its top-level
    // window is the frame.
    EXPECT_EQ(Frame(), GetAncestor(prompt.shown[0].owner, GA_ROOT));
    if (c.barsFull) {
      EXPECT_EQ(BarWidth(CBurnForm::kOperationBar), barAtBox);
      EXPECT_EQ(BarWidth(CBurnForm::kWholeBar), wholeAtBox);
    }
    // Afterwards: idle again, everything of the build let go.
    EXPECT_EQ(0, BarPosition(CBurnForm::kOperationBar));
    EXPECT_EQ(0, BarPosition(CBurnForm::kWholeBar));
    EXPECT_EQ(UiString(49), Text(CBurnForm::kOperationCaption));
    EXPECT_TRUE(Enabled(CBurnForm::kStart));
    EXPECT_FALSE(Enabled(CBurnForm::kCancel));
    EXPECT_FALSE(Burn().Block().IsOpen());
    EXPECT_EQ(nullptr, Burn().Record().GetDVDDescription());
    for (const std::wstring& picture : pictures) EXPECT_FALSE(orvtest::FileExists(picture)) << orvtest::ToUtf8(picture);
    std::string record = builder.Record();
    size_t at = record.find("arg1=");
    ASSERT_NE(std::string::npos, at);
    // The name runs from behind the five characters of "arg1=" to the end of the line. With the
    // label at 10 and the line break at 18, it starts at 15 and is 18 - 10 - 5 = 3 characters
    // long.
    blockNames.push_back(record.substr(at + 5, record.find('\n', at) - at - 5));
    EXPECT_EQ(36u, blockNames.back().size()) << blockNames.back();
  }
  // Each build has a block of its own.
  std::sort(blockNames.begin(), blockNames.end());
  // std::unique finds only neighbouring duplicates, hence the sort before it. It returns the end
  // of the list exactly when no name occurs twice.
  EXPECT_EQ(blockNames.end(), std::unique(blockNames.begin(), blockNames.end()));
}

TEST_F(BurnMonitor, PowerOffFollowsOnlyASuccessfulBuild) {
  struct Case {
    const char* name;
    const char* ending;
    bool powerOffWorks;
    // Counts attempts and not successes: in the row where the system refuses, it is still 1.
    int powerOffs;
    std::wstring message;  // empty: none
    bool shutdownPrompt;   // afterwards
  } cases[] = {
      {"success: off, no message", "exit 0\n", true, 1, L"", false},
      {"success, the system refuses: the message", "exit 0\n", false, 1, UiString(45), true},
      {"failure: the failure is told", "exit 0x80040210\n", true, 0, FormatUIString(46, 0x80040210u), true},
      {"cancelled: told, nothing off", "exit 0x80004004\n", true, 0, UiString(65), true},
  };
  auto powerOffChecked = [&] { return SendMessageW(Control(CBurnForm::kPowerOff), BM_GETCHECK, 0, 0) == BST_CHECKED; };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    prompt.shown.clear();
    power.powerOffWorks = c.powerOffWorks;
    power.powerOffs = 0;
    // A click toggles the check, and it may still be set from the row before, so it is clicked
    // only when clear.
    if (!powerOffChecked()) ASSERT_TRUE(Click(CBurnForm::kPowerOff));
    ASSERT_TRUE(PumpUntil(powerOffChecked));
    StandInBuilder builder(L"power" + std::to_wstring(++n), std::string("waitfile go\n") + c.ending);
    ASSERT_TRUE(StartWith(builder));
    // The flag is up while the build runs in each row. Only a power-off that worked leaves it down
    // at the end, as the last check of the loop shows.
    EXPECT_TRUE(Project().shutdownPrompt);
    // Before a build that may power off, the project's changes were asked about.
    ASSERT_EQ(1u, prompt.shown.size());
    EXPECT_EQ(apptest::SaveChangesQuestion(L"Untitled.orvproj"), prompt.shown[0].text);
    // The question about saving has been checked; clearing it leaves only what the end of the
    // build brings, which for a successful power-off must be nothing.
    prompt.shown.clear();
    builder.Go(L"go");
    EXPECT_TRUE(PumpUntil([&] { return !Burn().IsBuilding(); }));
    EXPECT_EQ(c.powerOffs, power.powerOffs);
    if (c.message.empty()) {
      EXPECT_TRUE(prompt.shown.empty());
    } else {
      ASSERT_EQ(1u, prompt.shown.size());
      EXPECT_EQ(c.message, prompt.shown[0].text);
    }
    EXPECT_EQ(c.shutdownPrompt, Project().shutdownPrompt);
  }
}

TEST_F(BurnMonitor, WithoutTheShutdownPrivilegeThePowerOffCheckStaysDisabled) {
  power.privilege = false;
  // The fixture's frame was made while the privilege was still there. The frame is made again so
  // that the form meets the missing privilege from its creation.
  RemakeFrame();
  EXPECT_FALSE(Enabled(CBurnForm::kPowerOff));
  EXPECT_EQ(BST_UNCHECKED, SendMessageW(Control(CBurnForm::kPowerOff), BM_GETCHECK, 0, 0));
}

TEST_F(BurnMonitor, WithoutAMonitorThreadTheTimerFollowsBuilder) {
  // The starter reports failure without starting anything, as if the system had no thread to give.
  // It has to be in place before Start is pressed.
  Burn().SetMonitorThreadStarter([](CWorkerThreadBase&) { return false; });
  StandInBuilder builder(L"timer",
                         "item op0 1 100 Encoding 'clip1.mpg'\n"
                         "setop 0\n"
                         "progress op0 100 60\n"
                         "waitfile go\n"
                         "exit 0\n");
  ASSERT_TRUE(StartWith(builder));
  EXPECT_TRUE(Burn().FollowsOnTimer());
  EXPECT_TRUE(CaptionReads(L"Encoding 'clip1.mpg' 60%", 5000)) << orvtest::ToUtf8(Text(1128));
  drive::Pump(1500);
  EXPECT_TRUE(Burn().IsBuilding());
  builder.Go(L"go");
  EXPECT_TRUE(PumpUntil([&] { return !Burn().IsBuilding(); }, 5000));
  // Keeps pumping after the end: a timer that still ran would tell the end a second time, and the
  // count below would be 2.
  drive::Pump(1500);
  ASSERT_EQ(1u, prompt.shown.size());
  EXPECT_EQ(UiString(45), prompt.shown[0].text);
}

TEST_F(BurnMonitor, ABuilderThatCannotStartIsToldAndNothingIsKept) {
  // The folder is a scratch one into which no program is put, so starting this path must fail.
  std::wstring missing = orvtest::MakeScratchDir(L"nobuilder") + L"builder.exe";
  Burn().SetBuilderProgram(missing);
  ASSERT_TRUE(Click(CBurnForm::kStart));
  ASSERT_TRUE(PumpUntil([&] { return !prompt.shown.empty(); }));
  drive::Pump(200);
  ASSERT_EQ(1u, prompt.shown.size());
  // The program's path and the system's reason.
  const std::wstring& text = prompt.shown[0].text;
  // The message formatted with an empty reason serves as the expected beginning. The system's
  // reason depends on its language, so the test asks only for more than four further characters
  // behind it.
  const std::wstring withoutReason = FormatUIString(73, missing.c_str(), L"");
  EXPECT_EQ(0u, text.find(withoutReason)) << orvtest::ToUtf8(text);
  EXPECT_GT(text.size(), withoutReason.size() + 4) << orvtest::ToUtf8(text);
  EXPECT_EQ(UINT(MB_OK | MB_ICONERROR), prompt.shown[0].type & kTypeMask);
  EXPECT_FALSE(Burn().IsBuilding());
  EXPECT_FALSE(Burn().Block().IsOpen());
  EXPECT_EQ(nullptr, Burn().Record().GetDVDDescription());
  EXPECT_TRUE(Burn().InfoBuilder()->TempFiles().empty());
  EXPECT_TRUE(Enabled(CBurnForm::kStart));
}

// The DOM class the description is written with, made to fail: the description cannot
// be written.
class FailingFactory : public IClassFactory {
 public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
    // Hands out this same object for both interfaces it knows. No reference is counted, because
    // the object's life is that of the test's local variable.
    if (iid == IID_IUnknown || iid == IID_IClassFactory) {
      *out = this;
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  // Fixed figures stand in for a count: the factory lives on the stack, so Release must never
  // delete it, however often COM calls it.
  ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
  ULONG STDMETHODCALLTYPE Release() override { return 1; }
  HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown*, REFIID, void** out) override {
    *out = nullptr;
    // The class is found but no object comes of it, so the failure arises at creation, just where
    // the description would begin to be written.
    return E_OUTOFMEMORY;
  }
  HRESULT STDMETHODCALLTYPE LockServer(BOOL) override { return S_OK; }
};

// The second row first completes a good build, so that a description left from it would be noticed
// if it were sent in place of the one that failed.
TEST_F(BurnMonitor, ADescriptionThatCannotBeWrittenIsNeverSent) {
  struct Case {
    const char* name;
    bool builtBefore;
  } cases[] = {{"first build", false}, {"after a build that worked", true}};
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.builtBefore) {
      StandInBuilder earlier(L"earlier", "exit 0\n");
      ASSERT_TRUE(StartWith(earlier));
      ASSERT_TRUE(PumpUntil([&] { return !Burn().IsBuilding(); }));
    }
    prompt.shown.clear();
    StandInBuilder builder(L"nodescription" + std::to_wstring(++n), "exit 0\n");
    Burn().SetBuilderProgram(builder.Program());
    FailingFactory factory;
    DWORD cookie = 0;
    // For as long as this registration stands, creating the DOM class in this process reaches the
    // failing factory instead of the installed one.
    ASSERT_EQ(S_OK, CoRegisterClassObject(msxml::kClsidDomDocument, &factory, CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE,
                                          &cookie));
    // The result is kept and asserted only after the revoke. An ASSERT here would leave the
    // function at once, with COM still holding a pointer to a factory whose stack frame is gone.
    bool clicked = Click(CBurnForm::kStart);
    PumpUntil([&] { return !prompt.shown.empty(); }, 10000);
    CoRevokeClassObject(cookie);
    ASSERT_TRUE(clicked);
    drive::Pump(500);
    ASSERT_EQ(1u, prompt.shown.size());
    EXPECT_EQ(UiString(71), prompt.shown[0].text);
    EXPECT_EQ(UINT(MB_OK | MB_ICONERROR), prompt.shown[0].type & kTypeMask);
    EXPECT_FALSE(builder.Started());
    EXPECT_FALSE(Burn().IsBuilding());
    EXPECT_FALSE(Burn().Block().IsOpen());
    EXPECT_TRUE(Burn().InfoBuilder()->TempFiles().empty());
  }
}

// The monitor alone, on a record that was never stored (it has no event) and on one
// whose event handle went bad: it waits on the process and tells the end once, after
// the process ended.
TEST(BuilderMonitorAlone, FollowsTheProcessWithoutAUsableEvent) {
  // Both rows leave the monitor without an event it can wait on: one record has none, the other
  // has a handle that is closed before the monitor starts.
  struct Case {
    const char* name;
    bool badEvent;
  } cases[] = {{"no event", false}, {"an event the system refuses", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StandInBuilder builder(c.badEvent ? L"alone_bad" : L"alone_none", "sleep 1200\nexit 0x00000007\n");
    CSMLayer block;
    CBuilderShare record(L"builder.xml");
    if (c.badEvent) {
      ASSERT_EQ(0u, block.Create());
      ASSERT_TRUE(block.WriteObject(record));
    }
    // Confirms the starting point: storing the record in a block is what gives it an event.
    EXPECT_EQ(c.badEvent, record.GetEvent() != nullptr);
    PROCESS_INFORMATION pi;
    ASSERT_TRUE(orvtest::StartProgram(builder.Program(), L"none", L"", pi));
    CloseHandle(pi.hThread);
    HANDLE process = nullptr;
    ASSERT_TRUE(
        DuplicateHandle(GetCurrentProcess(), pi.hProcess, GetCurrentProcess(), &process, SYNCHRONIZE, FALSE, 0));
    // Closed after every other handle is made, so that none of them takes its value:
    // the record still holds a handle that is no more.
    if (c.badEvent) CloseHandle(record.GetEvent());
    DWORD start = GetTickCount();

    // A message-only window of this thread receives what the monitor posts.
    HWND sink = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    ASSERT_TRUE(sink);
    CBuilderMonitor monitor;
    monitor.SetProcess(pi.hProcess);
    monitor.SetFormWindow(sink);
    monitor.SetRecord(&record);
    // Called directly, not as a thread, so it blocks here until it has followed the process to its
    // end. What it posts meanwhile gathers in this thread's queue and is counted afterwards.
    EXPECT_EQ(0u, monitor.mainProc());
    DWORD returned = GetTickCount() - start;

    int ticks = 0, finished = 0;
    LPARAM code = 0;
    MSG msg;
    while (PeekMessageW(&msg, sink, 0, 0, PM_REMOVE)) {
      if (msg.message == CBuilderMonitor::kProgressTick) ++ticks;
      if (msg.message == CBuilderMonitor::kBuildFinished) {
        ++finished;
        // The end message carries the process's exit code in lParam, here the 7 from the script.
        code = msg.lParam;
      }
    }
    EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(process, 0)) << "told the end before Builder ended";
    EXPECT_GE(returned, 1000u);
    EXPECT_EQ(1, finished);
    EXPECT_EQ(7, code);
    // With no event to wake it, the monitor still has to post progress regularly while it waits;
    // one tick at the end would not do.
    EXPECT_GE(ticks, 3);
    CloseHandle(process);
    DestroyWindow(sink);
    if (c.badEvent) {
      // The stored record lets go of its strings while the block is still open, and only then is
      // the block closed.
      record.FreeStrings();
      block.Close();
    }
  }
}

}  // namespace
