// The burn step with burners: virtual recorders declared in StarBurn.ini beside this
// program's StarBurn DLL, in a Wine prefix whose R: to W: are CD drives. The burner list
// and what the disc in the chosen burner holds, the refusals of a start (each with its
// message, and nothing started), the questions of the disc check and what the build
// record then carries, the check that reads the disc while the window goes on, and the
// drive a build burns to, which is not read again until the build is over.
#include <gtest/gtest.h>

#include <windows.h>
#include <dbt.h>

#include <list>
#include <string>
#include <vector>

#include "BurnDeviceMgr.h"
#include "BurnTestKit.h"
#include "RecorderRig.h"
#include "TestEnv.h"
#include "UIStringFormats.h"
#include "WindowDriver.h"

namespace {

using burntest::BurnFixture;
using burntest::StandInBuilder;
using burntest::UiString;

constexpr UINT kTypeMask = MB_TYPEMASK | MB_ICONMASK;

// A DVD-RW holding 500000 blocks (1024 MB) of 2295104 (4700 MB), a blank DVD-R, and a
// recorder that writes CDs only (not listed).
const std::string kRewritableWithData =
    "Vendor=ORVLAB\r\nProduct=DVD-RW RECORDER\r\nDiscType=7\r\nUsedBlocks=500000\r\nFreeBlocks=1795104\r\n"
    "Speeds=2770,5540,11080\r\n";
const std::string kBlankWriteOnce =
    "Vendor=ORVLAB\r\nProduct=DVD-R RECORDER\r\nDiscType=5\r\nUsedBlocks=0\r\nSpeeds=1385,4155,8310,16620\r\n";
const std::string kCdOnly =
    "Vendor=ORVLAB\r\nProduct=CD RECORDER\r\nMediaFormats=0000000000\r\nMediaFormatsEx=000000\r\nDiscType=2\r\n";

class BurnDrives : public BurnFixture {
 protected:
  void SetUp() override {
    images = orvtest::MakeScratchDir(L"discs");
    Recorders({{'R', kRewritableWithData}, {'S', kBlankWriteOnce}, {'T', kCdOnly}});
    BurnFixture::SetUp();
    madeAt = GetTickCount();
  }
  // The burner's scan thread may be reading the file at that moment (a refresh after a
  // build): the write is tried again until it goes through.
  void Recorders(const std::initializer_list<std::pair<char, std::string>>& recorders) {
    EXPECT_TRUE(drive::WaitUntil([&] { return rig::WriteSettings(rig::ExeDir(), images, recorders); }, 5000));
  }
  bool ListFilled() {
    return PumpUntil([&] { return Burn().DeviceListFilled(); }, 10000);
  }
  LRESULT Combo(int id, UINT msg, WPARAM w = 0, LPARAM l = 0) { return SendMessageW(Control(id), msg, w, l); }
  std::wstring ComboText(int id, int index) {
    wchar_t text[256] = {};
    return Combo(id, CB_GETLBTEXT, WPARAM(index), LPARAM(text)) == CB_ERR ? L"<none>" : std::wstring(text);
  }
  // The burner of that drive letter chosen in the list; the box tells its form as it
  // does when a person picks an entry.
  void ChooseBurner(wchar_t letter) {
    for (int i = 0; i < Combo(CBurnForm::kBurnerCombo, CB_GETCOUNT); ++i)
      if (ComboText(CBurnForm::kBurnerCombo, i)[0] == letter) Combo(CBurnForm::kBurnerCombo, CB_SETCURSEL, WPARAM(i));
    SendMessageW(Burn().Handle(), WM_COMMAND, MAKEWPARAM(CBurnForm::kBurnerCombo, CBN_SELCHANGE),
                 LPARAM(Control(CBurnForm::kBurnerCombo)));
  }
  bool Checked(int id) { return SendMessageW(Control(id), BM_GETCHECK, 0, 0) == BST_CHECKED; }
  void SetCheck(int id, bool on) {
    if (Checked(id) != on) ASSERT_TRUE(Click(id));
    ASSERT_TRUE(PumpUntil([&] { return Checked(id) == on; }));
  }
  bool DiscShows(const wchar_t* type) {
    return PumpUntil([&] { return Text(CBurnForm::kDiscType) == type; }, 5000);
  }

  std::wstring images;
  DWORD madeAt = 0;
};

TEST_F(BurnDrives, TwoBurnersAppearWithinTwoSecondsWithWhatTheirDiscsHold) {
  ASSERT_TRUE(PumpUntil([&] { return Combo(CBurnForm::kBurnerCombo, CB_GETCOUNT) == 2; }, 10000));
  EXPECT_LE(GetTickCount() - madeAt, 2000u + 300u) << "two ticks of the form's timer";
  EXPECT_EQ(L"R: ORVLAB [DVD-RW RECORDER]", ComboText(CBurnForm::kBurnerCombo, 0));
  EXPECT_EQ(L"S: ORVLAB [DVD-R RECORDER]", ComboText(CBurnForm::kBurnerCombo, 1));
  EXPECT_EQ(0, Combo(CBurnForm::kBurnerCombo, CB_GETCURSEL));
  EXPECT_TRUE(Checked(CBurnForm::kBurnDisc));
  EXPECT_TRUE(Enabled(CBurnForm::kBurnerCombo));

  struct Case {
    wchar_t letter;
    const wchar_t* type;
    const wchar_t* capacity;
    const wchar_t* used;
    std::vector<std::wstring> speeds;  // the list, slowest first; the fastest is chosen
    std::vector<LRESULT> flags;
  } cases[] = {
      {L'R', L"DVD-RW", L"4.70 GB", L"1.02 GB", {L"2.0x", L"4.0x", L"8.0x"}, {2, 16, 128}},
      {L'S', L"DVD-R", L"4.70 GB", L"blank", {L"1.0x", L"3.0x", L"6.0x", L"12.0x"}, {1, 8, 64, 256}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(1, char(c.letter)));
    // Shown as soon as the burner is chosen, with its own speeds, not at the next tick.
    ChooseBurner(c.letter);
    ASSERT_EQ(c.type, Text(CBurnForm::kDiscType));
    EXPECT_EQ(c.capacity, Text(CBurnForm::kDiscCapacity));
    EXPECT_EQ(c.used, Text(CBurnForm::kDiscUsed));
    ASSERT_EQ(LRESULT(c.speeds.size()), Combo(CBurnForm::kSpeedCombo, CB_GETCOUNT));
    for (size_t i = 0; i < c.speeds.size(); ++i) {
      EXPECT_EQ(c.speeds[i], ComboText(CBurnForm::kSpeedCombo, int(i)));
      EXPECT_EQ(c.flags[i], Combo(CBurnForm::kSpeedCombo, CB_GETITEMDATA, i));
    }
    EXPECT_EQ(LRESULT(c.speeds.size() - 1), Combo(CBurnForm::kSpeedCombo, CB_GETCURSEL));
    EXPECT_TRUE(PumpUntil([&] { return Enabled(CBurnForm::kRefresh); }, 3000));
  }
  drive::Settle(Frame());
  EXPECT_TRUE(drive::Screenshot(L"burn_step_burners"));

  // The disc taken out: a refresh asked for shows it at a later tick.
  Recorders({{'R', kRewritableWithData}, {'S', "DiscType=14\r\n"}});
  ASSERT_TRUE(Click(CBurnForm::kRefresh));
  EXPECT_TRUE(DiscShows(L"-"));
  EXPECT_EQ(L"-", Text(CBurnForm::kDiscUsed));
  EXPECT_EQ(0, Combo(CBurnForm::kSpeedCombo, CB_GETCOUNT));
}

TEST_F(BurnDrives, EachRefusedStartTellsWhyAndStartsNothing) {
  ASSERT_TRUE(ListFilled());
  std::wstring small = orvtest::EnvDir(L"ORV_BUILD_DIR") + L"tests\\fixtures\\dvd_small\\";
  std::wstring empty = orvtest::MakeScratchDir(L"empty");
  struct Case {
    const char* name;
    bool build, burn, clip;
    std::wstring folder;
    wchar_t burner;          // 0: no burner chosen
    std::string recorderS;   // what the S: recorder holds
    std::vector<int> answers;
    std::wstring message;    // the last message shown
    UINT type;
  } cases[] = {
      {"nothing to make", false, false, true, empty, L'S', kBlankWriteOnce, {}, UiString(56),
       MB_OK | MB_ICONINFORMATION},
      {"a folder without clips", true, false, false, empty, L'S', kBlankWriteOnce, {}, UiString(56),
       MB_OK | MB_ICONINFORMATION},
      {"no burner chosen", false, true, true, small, 0, kBlankWriteOnce, {}, UiString(58), MB_OK | MB_ICONEXCLAMATION},
      {"burn only, no DVD-Video in the folder", false, true, true, empty, L'S', kBlankWriteOnce, {}, UiString(59),
       MB_OK | MB_ICONEXCLAMATION},
      {"a disc that cannot be written", false, true, true, small, L'S', "DiscType=4\r\n", {}, UiString(54),
       MB_OK | MB_ICONEXCLAMATION},
      {"a write-once disc with data", false, true, true, small, L'S', "DiscType=5\r\nUsedBlocks=1000\r\n", {},
       UiString(54), MB_OK | MB_ICONEXCLAMATION},
      {"erase declined", false, true, true, small, L'R', kBlankWriteOnce, {IDNO}, FormatUIString(55, L"R:\\"),
       MB_YESNO | MB_ICONEXCLAMATION},
      {"output folder not created", true, false, true, empty + L"new\\", L'S', kBlankWriteOnce, {IDNO},
       FormatUIString(43, (empty + L"new\\").c_str()), MB_YESNO | MB_ICONQUESTION},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Recorders({{'R', kRewritableWithData}, {'S', c.recorderS}});
    StandInBuilder builder(L"refused" + std::to_wstring(++n), "exit 0\n");
    Burn().SetBuilderProgram(builder.Program());
    SetCheck(CBurnForm::kBuildFolder, c.build);
    if (Enabled(CBurnForm::kBurnDisc)) SetCheck(CBurnForm::kBurnDisc, c.burn);
    if (c.clip && ClipCount() == 0) DropFiles({burntest::ClipPath(1)});
    std::list<int32_t> clips;
    Project().GetAssetsOrder(clips);
    if (!c.clip)
      for (int32_t id : clips) Project().RemoveAsset(id);
    Project().SetDvdFolder(c.folder);
    Burn().ShowOutputFolder();
    if (c.burner)
      ChooseBurner(c.burner);
    else
      Combo(CBurnForm::kBurnerCombo, CB_SETCURSEL, WPARAM(-1));
    prompt.shown.clear();
    for (int a : c.answers) prompt.Answer(a);

    ASSERT_TRUE(Click(CBurnForm::kStart));
    ASSERT_TRUE(PumpUntil([&] { return prompt.shown.size() == c.answers.size() + (c.answers.empty() ? 1 : 0); }));
    drive::Pump(300);
    ASSERT_FALSE(prompt.shown.empty());
    EXPECT_EQ(c.message, prompt.shown.back().text);
    EXPECT_EQ(c.type, prompt.shown.back().type & kTypeMask);
    EXPECT_FALSE(builder.Started());
    EXPECT_FALSE(Burn().IsBuilding());
    EXPECT_FALSE(Burn().Block().IsOpen());
    EXPECT_TRUE(Enabled(CBurnForm::kStart));
  }
}

TEST_F(BurnDrives, TheDiscCheckAsksAndTheRecordCarriesTheAnswers) {
  ASSERT_TRUE(ListFilled());
  std::wstring small = orvtest::EnvDir(L"ORV_BUILD_DIR") + L"tests\\fixtures\\dvd_small\\";
  struct Case {
    const char* name;
    wchar_t burner;
    bool simulation;
    std::string recorderR;
    std::vector<int> answers;
    std::vector<std::wstring> questions;
    bool eraseFirst, testWrite;
  } cases[] = {
      {"blank disc: nothing asked", L'S', false, kRewritableWithData, {}, {}, false, false},
      {"data on a rewritable disc: erased first", L'R', false, kRewritableWithData, {IDYES},
       {FormatUIString(55, L"R:\\")}, true, false},
      {"test write confirmed", L'S', true, kRewritableWithData, {IDYES}, {UiString(61)}, false, true},
      {"a disc that cannot be test-written: for real", L'R', true, "DiscType=9\r\nUsedBlocks=0\r\n", {IDYES},
       {UiString(60)}, false, false},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Recorders({{'R', c.recorderR}, {'S', kBlankWriteOnce}});
    Project().Settings().burnSimulation = c.simulation;
    SetCheck(CBurnForm::kBuildFolder, false);
    SetCheck(CBurnForm::kBurnDisc, true);
    Project().SetDvdFolder(small);
    Burn().ShowOutputFolder();
    ChooseBurner(c.burner);
    StandInBuilder builder(L"asked" + std::to_wstring(++n), "waitfile go\nexit 0\n");
    prompt.shown.clear();
    for (int a : c.answers) prompt.Answer(a);

    ASSERT_TRUE(StartWith(builder)) << (prompt.shown.empty() ? "" : orvtest::ToUtf8(prompt.shown.back().text));
    ASSERT_EQ(c.questions.size(), prompt.shown.size());
    for (size_t i = 0; i < c.questions.size(); ++i) EXPECT_EQ(c.questions[i], prompt.shown[i].text);
    const CBuilderShare& record = Burn().Record();
    EXPECT_EQ(std::wstring(1, c.burner) + L":", record.GetBurnDrive() ? record.GetBurnDrive() : L"");
    EXPECT_EQ(c.eraseFirst, record.eraseFirst);
    EXPECT_EQ(c.testWrite, record.testWrite);
    EXPECT_STREQ(Text(CBurnForm::kLabelEdit).c_str(), record.GetVolumeLabel());
    // A burn alone sends no description.
    EXPECT_STREQ(L"", record.GetDVDDescription() ? record.GetDVDDescription() : L"");
    EXPECT_STREQ(small.c_str(), record.GetOutputFolder());
    builder.Go(L"go");
    ASSERT_TRUE(PumpUntil([&] { return !Burn().IsBuilding(); }));
  }
  Project().Settings().burnSimulation = false;
}

TEST_F(BurnDrives, TheDiscIsReadOffTheWindowsThreadWithItsControlsDisabled) {
  ASSERT_TRUE(ListFilled());
  // The next read of S: takes two seconds.
  Recorders({{'R', kRewritableWithData}, {'S', kBlankWriteOnce + "Delay.GetMediaTrayStatus=2000\r\n"}});
  ChooseBurner(L'S');
  SetCheck(CBurnForm::kBuildFolder, false);
  Project().SetDvdFolder(orvtest::EnvDir(L"ORV_BUILD_DIR") + L"tests\\fixtures\\dvd_small\\");
  Burn().ShowOutputFolder();
  StandInBuilder builder(L"slow", "waitfile go\nexit 0\n");
  Burn().SetBuilderProgram(builder.Program());

  bool startDisabled = false, frameDisabled = false, answered = false;
  HWND start = Control(CBurnForm::kStart), frameWindow = Frame();
  drive::WhilePumping([&] {
    ASSERT_TRUE(drive::Click(start));
    drive::WaitUntil([&] { return !IsWindowEnabled(start); }, 3000);
    Sleep(300);
    startDisabled = !IsWindowEnabled(start);
    frameDisabled = !IsWindowEnabled(frameWindow);
    // The window's thread answers while the disc is read.
    DWORD_PTR result = 0;
    answered = SendMessageTimeoutW(frameWindow, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 500, &result) != 0;
    drive::Screenshot(L"burn_step_reading_disc");
  });
  EXPECT_TRUE(startDisabled);
  EXPECT_TRUE(frameDisabled);
  EXPECT_TRUE(answered);
  ASSERT_TRUE(PumpUntil([&] { return Burn().IsBuilding(); }, 10000));
  EXPECT_TRUE(IsWindowEnabled(frameWindow));
  EXPECT_TRUE(Enabled(CBurnForm::kCancel));
  EXPECT_TRUE(Enabled(CBurnForm::kBurnerCombo));
  builder.Go(L"go");
  EXPECT_TRUE(PumpUntil([&] { return !Burn().IsBuilding(); }));
}

TEST_F(BurnDrives, TheDriveBeingBurntIsReadAgainOnlyAfterTheBuild) {
  ASSERT_TRUE(ListFilled());
  ChooseBurner(L'S');
  ASSERT_TRUE(DiscShows(L"DVD-R"));
  SetCheck(CBurnForm::kBuildFolder, false);
  Project().SetDvdFolder(orvtest::EnvDir(L"ORV_BUILD_DIR") + L"tests\\fixtures\\dvd_small\\");
  Burn().ShowOutputFolder();
  StandInBuilder builder(L"burning", "waitfile go\nexit 0\n");
  ASSERT_TRUE(StartWith(builder));
  EXPECT_EQ(L"S:", Burn().BurningDrive());

  // The disc changes while the build burns, and the system says so: the form leaves
  // the drive alone, and its refresh button stays off.
  Recorders({{'R', kRewritableWithData}, {'S', "DiscType=14\r\n"}});
  DEV_BROADCAST_VOLUME change = {};
  change.dbcv_size = sizeof change;
  change.dbcv_devicetype = DBT_DEVTYP_VOLUME;
  change.dbcv_unitmask = 1u << ('S' - 'A');
  change.dbcv_flags = DBTF_MEDIA;
  EXPECT_EQ(TRUE, SendMessageW(Frame(), WM_DEVICECHANGE, DBT_DEVICEARRIVAL, LPARAM(&change)));
  drive::Pump(2500);
  EXPECT_EQ(L"DVD-R", Text(CBurnForm::kDiscType));
  EXPECT_FALSE(Enabled(CBurnForm::kRefresh));

  builder.Go(L"go");
  ASSERT_TRUE(PumpUntil([&] { return !Burn().IsBuilding(); }));
  EXPECT_TRUE(DiscShows(L"-")) << orvtest::ToUtf8(Text(CBurnForm::kDiscType));
  EXPECT_TRUE(Burn().BurningDrive().empty());
}

TEST_F(BurnDrives, ARecordTooBigForTheBlockIsToldAndLetGo) {
  ASSERT_TRUE(ListFilled());
  ChooseBurner(L'S');
  SetCheck(CBurnForm::kBuildFolder, false);
  Project().SetDvdFolder(orvtest::EnvDir(L"ORV_BUILD_DIR") + L"tests\\fixtures\\dvd_small\\");
  Burn().ShowOutputFolder();
  // The edit limits what is typed, not what is set: a label of six million characters
  // does not fit the 10 MiB block.
  SetWindowTextW(Control(CBurnForm::kLabelEdit), std::wstring(6000000, L'L').c_str());
  StandInBuilder builder(L"toobig", "exit 0\n");
  Burn().SetBuilderProgram(builder.Program());
  ASSERT_TRUE(Click(CBurnForm::kStart));
  ASSERT_TRUE(PumpUntil([&] { return !prompt.shown.empty(); }));
  drive::Pump(300);
  ASSERT_EQ(1u, prompt.shown.size());
  const std::wstring withoutReason = FormatUIString(72, L"");
  EXPECT_EQ(0u, prompt.shown[0].text.find(withoutReason)) << orvtest::ToUtf8(prompt.shown[0].text);
  EXPECT_GT(prompt.shown[0].text.size(), withoutReason.size() + 4);
  EXPECT_EQ(UINT(MB_OK | MB_ICONERROR), prompt.shown[0].type & kTypeMask);
  EXPECT_FALSE(builder.Started());
  EXPECT_FALSE(Burn().Block().IsOpen());
  EXPECT_EQ(nullptr, Burn().Record().GetBurnDrive());
  EXPECT_EQ(nullptr, Burn().Record().GetVolumeLabel());
}

}  // namespace
