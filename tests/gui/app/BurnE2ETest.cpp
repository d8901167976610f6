// Whole builds from the window with the real workers, the way a person makes a disc: two
// clips dropped on the main frame, the default menu kept, the steps clicked through, the
// output folder typed, Start pressed, the program's own message boxes read and answered.
// burn_e2e.sh runs one case at a time and then checks what it left with the project's
// DVD checker, libdvdnav and the disc-image readers.
//
//   BuildsTheFolder      <ORV_TEST_TMP>\dvd: the finished DVD-Video folder; a screenshot
//                        of every step ("1_video_step" ... "7_after"), also for the
//                        demonstration of scripts/run.sh
//   PausesResumesAndCancelsMidTitle   <ORV_TEST_TMP>\cancelled
//   BuildsAndBurnsToARewritableDiscHoldingData   <ORV_TEST_TMP>\burned, the disc image
//                        <ORV_TEST_TMP>\discs\disc_R.iso
#include <gtest/gtest.h>

#include <windows.h>

#include <tlhelp32.h>

#include <string>
#include <vector>

#include "AppPrompt.h"
#include "BurnTestKit.h"
#include "DVDInfoBuilder.h"
#include "NavigatorForm.h"
#include "RecorderRig.h"
#include "TestEnv.h"
#include "UIStringFormats.h"
#include "WindowDriver.h"

namespace {

using burntest::UiString;

constexpr DWORD kBuildMs = 15 * 60 * 1000;

// The program's own prompt: real message boxes, answered from the driving thread.
class BurnWindow : public burntest::BurnFixture {
 protected:
  void SetUp() override {
    images = orvtest::TempDir() + L"discs\\";
    CreateDirectoryW(images.c_str(), nullptr);
    DeleteFileW((images + L"disc_R.iso").c_str());
    DeleteFileW((images + L"disc_R.iso.log").c_str());
    // A rewritable disc holding data in R:.
    rig::WriteSettings(rig::ExeDir(), images,
                       {{'R', "Vendor=ORVLAB\r\nProduct=DVD-RW RECORDER\r\nDiscType=7\r\nUsedBlocks=100000\r\n"}});
    BurnFixture::SetUp();
    Project().SetPrompt(&appPrompt);
    Project().SetCurrentStep(0);
    drive::Pump(200);
  }

  // On the driving thread.
  bool ClickNow(int id) { return drive::Click(Control(id)); }
  bool ClickStep(int button) { return drive::Click(drive::FindControl(Frame(), button)); }
  void Shot(const wchar_t* name) {
    drive::Settle(Frame(), 300);
    EXPECT_TRUE(drive::Screenshot(name));
  }
  // Types the output folder into its edit, as a person replaces what it holds.
  void TypeFolder(const std::wstring& folder) {
    HWND edit = Control(CBurnForm::kFolderEdit);
    // Clicked once nothing lies over it any more (the page has just been shown).
    ASSERT_TRUE(drive::TypeOver(edit, folder)) << Covering(edit);
    ASSERT_TRUE(drive::WaitUntil([&] { return drive::Text(edit) == folder; }, 5000));
  }
  // What lies over the middle of a control that could not be clicked.
  static std::string Covering(HWND control) {
    RECT r = drive::ScreenRect(control);
    HWND hit = WindowFromPoint({(r.left + r.right) / 2, (r.top + r.bottom) / 2});
    return "covered by " + orvtest::ToUtf8(drive::ClassName(hit)) + " '" + orvtest::ToUtf8(drive::Text(hit)) +
           "' id " + std::to_string(GetDlgCtrlID(hit)) + (drive::Shown(control) ? "" : " (not shown)");
  }
  bool Checked(int id) { return SendMessageW(Control(id), BM_GETCHECK, 0, 0) == BST_CHECKED; }
  // A box of the program: its text, answered with the button.
  std::wstring AnswerBox(int button, DWORD timeoutMs = 20000) {
    drive::MessageBoxView box;
    if (!drive::WaitForMessageBox(0, box, timeoutMs)) return L"<no message box>";
    Sleep(300);
    drive::Answer(box, button);
    drive::WaitUntil([&] { return !IsWindow(box.window); });
    return box.text;
  }
  // The build's start pressed; waits until the form runs it.
  bool Start() {
    if (!ClickNow(CBurnForm::kStart)) return false;
    return drive::WaitUntil([&] { return drive::Enabled(Control(CBurnForm::kCancel)) || !drive::NoMessageBox(0); },
                            60000);
  }
  // The message box that tells the end of the build.
  std::wstring WaitForTheEnd() {
    drive::MessageBoxView box;
    if (!drive::WaitForMessageBox(0, box, kBuildMs)) return L"<the build did not end>";
    return box.text;
  }
  // The text of a message box that shows, for a failure's report.
  std::string MessageText() {
    drive::MessageBoxView box;
    return drive::WaitForMessageBox(0, box, 100) ? orvtest::ToUtf8(box.caption + L": " + box.text) : std::string();
  }
  std::wstring Caption() { return drive::Text(Control(CBurnForm::kOperationCaption)); }
  // The per cent the caption shows, -1 without one.
  int PerCent() {
    std::wstring text = Caption();
    size_t sign = text.rfind(L'%');
    if (sign == std::wstring::npos) return -1;
    size_t digits = sign;
    while (digits > 0 && iswdigit(text[digits - 1])) --digits;
    return digits == sign ? -1 : _wtoi(text.c_str() + digits);
  }
  // The two clips dropped on the frame, the menu step and the burn step looked at.
  void ClipsAndSteps(const std::vector<int>& clips, bool shots) {
    std::vector<std::wstring> paths;
    for (int n : clips) paths.push_back(burntest::ClipPath(n));
    DropFiles(paths);
    ASSERT_TRUE(drive::WaitUntil([&] { return ClipCount() == clips.size(); }))
        << drive::DescribeWindows(0) << MessageText();
    if (shots) Shot(L"2_clips_added");
    ASSERT_TRUE(ClickStep(CNavigatorForm::kMenuStep));
    ASSERT_TRUE(drive::WaitUntil([&] { return Project().GetCurrentStep() == 1; }));
    if (shots) Shot(L"3_menu_step");
    ASSERT_TRUE(ClickStep(CNavigatorForm::kBurnStep));
    ASSERT_TRUE(drive::WaitUntil([&] { return drive::Shown(Burn().Handle()); }));
    ASSERT_TRUE(drive::WaitUntil([&] { return Burn().DeviceListFilled(); }));
  }
  // The worker programs of this program folder that still run (the prefix may run other
  // tests' builds beside this one).
  static std::vector<std::string> RunningWorkers() {
    std::vector<std::string> running;
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE) return {"<no process list>"};
    const std::wstring folder = rig::ExeDir();
    PROCESSENTRY32W entry = {sizeof entry};
    for (BOOL more = Process32FirstW(snapshot, &entry); more; more = Process32NextW(snapshot, &entry)) {
      HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, entry.th32ProcessID);
      if (!process) continue;
      wchar_t image[MAX_PATH * 2] = {};
      DWORD size = MAX_PATH * 2;
      if (QueryFullProcessImageNameW(process, 0, image, &size) && size > folder.size() &&
          _wcsnicmp(image, folder.c_str(), folder.size()) == 0)
        for (const wchar_t* name : {L"builder.exe", L"Ambrel.exe", L"Lorim.exe", L"Tessel.exe", L"Pyrix.exe"})
          if (_wcsicmp(image + folder.size(), name) == 0) running.push_back(orvtest::ToUtf8(name));
      CloseHandle(process);
    }
    CloseHandle(snapshot);
    return running;
  }

  CAppPrompt appPrompt;
  std::wstring images;
};

TEST_F(BurnWindow, BuildsTheFolder) {
  std::wstring out = orvtest::TempDir() + L"dvd\\";
  orvtest::RemoveTree(out.substr(0, out.size() - 1));
  drive::WhilePumping([&] {
    Shot(L"1_video_step");
    ClipsAndSteps({1, 2}, true);
    TypeFolder(out);
    if (drive::Enabled(Control(CBurnForm::kBurnDisc)) && Checked(CBurnForm::kBurnDisc))
      ASSERT_TRUE(ClickNow(CBurnForm::kBurnDisc));
    ASSERT_TRUE(drive::WaitUntil([&] { return !Checked(CBurnForm::kBurnDisc); }));
    Shot(L"4_burn_step");

    // The folder does not exist yet: the program asks before it makes it.
    ASSERT_TRUE(ClickNow(CBurnForm::kStart));
    EXPECT_EQ(FormatUIString(43, out.c_str()), AnswerBox(IDYES));
    ASSERT_TRUE(drive::WaitUntil([&] { return drive::Enabled(Control(CBurnForm::kCancel)); }, 60000));
    ASSERT_TRUE(drive::WaitUntil([&] { return PerCent() > 0; }, kBuildMs)) << orvtest::ToUtf8(Caption());
    Shot(L"5_building");

    std::wstring end = WaitForTheEnd();
    Shot(L"6_done");
    EXPECT_EQ(UiString(45), end);
    AnswerBox(IDOK);
    Shot(L"7_after");
  });
  EXPECT_TRUE(orvtest::FileExists(out + L"VIDEO_TS\\VIDEO_TS.IFO"));
  // The builder has ended; the workers it started may still be on their way out.
  EXPECT_TRUE(drive::WaitUntil([] { return RunningWorkers().empty(); }, 20000))
      << testing::PrintToString(RunningWorkers());
  EXPECT_TRUE(Burn().InfoBuilder()->TempFiles().empty());
}

TEST_F(BurnWindow, PausesResumesAndCancelsMidTitle) {
  std::wstring out = orvtest::MakeScratchDir(L"cancelled");
  std::wstring titleCaption = UiString(52).substr(0, UiString(52).find(L"%s"));
  drive::WhilePumping([&] {
    ClipsAndSteps({3, 1}, false);
    TypeFolder(out);
    if (Checked(CBurnForm::kBurnDisc)) ASSERT_TRUE(ClickNow(CBurnForm::kBurnDisc));
    ASSERT_TRUE(Start());
    // The first title is being encoded: its caption names the clip.
    ASSERT_TRUE(drive::WaitUntil([&] { return Caption().find(titleCaption) == 0 && PerCent() >= 5; }, kBuildMs))
        << orvtest::ToUtf8(Caption());
    ASSERT_TRUE(drive::Enabled(Control(CBurnForm::kPause)));
    ASSERT_TRUE(ClickNow(CBurnForm::kPause));
    ASSERT_TRUE(drive::WaitUntil([&] { return drive::Shown(Control(CBurnForm::kResume)); }));
    EXPECT_FALSE(drive::Shown(Control(CBurnForm::kPause)));
    Sleep(1500);  // what was under way when the pause came in
    int held = PerCent();
    Sleep(3000);
    EXPECT_EQ(held, PerCent()) << "the per cent went on while paused";
    Shot(L"paused_mid_title");

    ASSERT_TRUE(ClickNow(CBurnForm::kResume));
    ASSERT_TRUE(drive::WaitUntil([&] { return drive::Shown(Control(CBurnForm::kPause)); }));
    EXPECT_TRUE(drive::WaitUntil([&] { return PerCent() > held || Caption().find(titleCaption) != 0; }, 60000));

    ASSERT_TRUE(ClickNow(CBurnForm::kCancel));
    EXPECT_EQ(UiString(62), AnswerBox(IDYES));
    EXPECT_EQ(UiString(65), WaitForTheEnd());
    AnswerBox(IDOK);
  });
  EXPECT_TRUE(drive::WaitUntil([] { return RunningWorkers().empty(); }, 20000))
      << testing::PrintToString(RunningWorkers());
}

TEST_F(BurnWindow, BuildsAndBurnsToARewritableDiscHoldingData) {
  std::wstring out = orvtest::MakeScratchDir(L"burned");
  drive::WhilePumping([&] {
    ClipsAndSteps({1, 2}, false);
    TypeFolder(out);
    ASSERT_TRUE(Checked(CBurnForm::kBurnDisc));
    ASSERT_TRUE(drive::WaitUntil([&] { return drive::Text(Control(CBurnForm::kDiscType)) == L"DVD-RW"; }));
    EXPECT_NE(L"blank", drive::Text(Control(CBurnForm::kDiscUsed)));
    // Ejecting a virtual disc does nothing; the box is left as the settings have it.
    ASSERT_TRUE(ClickNow(CBurnForm::kStart));
    EXPECT_EQ(FormatUIString(55, L"R:\\"), AnswerBox(IDYES));
    ASSERT_TRUE(drive::WaitUntil([&] { return drive::Enabled(Control(CBurnForm::kCancel)); }, 60000));
    EXPECT_EQ(UiString(45), WaitForTheEnd());
    Shot(L"burned");
    AnswerBox(IDOK);
    // Afterwards the drive is read again: the disc now holds the folder.
    EXPECT_TRUE(drive::WaitUntil([&] { return drive::Text(Control(CBurnForm::kDiscUsed)) != L"-"; }, 5000));
  });
  EXPECT_TRUE(orvtest::FileExists(images + L"disc_R.iso"));
  EXPECT_TRUE(RunningWorkers().empty());
}

}  // namespace
