// Pyrix started as the burn job starts it, in the Wine prefix whose R: to W: are
// CD drives: the exit code of each failure, erasing then burning with both
// operations' progress, cancelling through the stop word, and the device manager's
// scan and look-up.
#include <gtest/gtest.h>

#include "BurnDeviceMgr.h"
#include "BurnJobRig.h"
#include "RecorderRig.h"
#include "ProgressShare.h"
#include "BuilderShare.h"
#include "SMLayer.h"
#include "TestEnv.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

std::wstring FixtureFolder(const wchar_t* name) {
  std::wstring v = rig::Fixture(name);  // ...\name\VIDEO_TS
  return v.substr(0, v.size() - 8);     // ...\name\ with its backslash
}

class PyrixRun : public ::testing::Test {
protected:
  void SetUp() override {
    m_dir = orvtest::MakeScratchDir(L"pyrix");
    m_rig.reset(new CBurnJobRig(m_dir));
    ASSERT_TRUE(m_rig->Install());
  }
  void Recorders(const std::initializer_list<std::pair<char, std::string>>& r) { rig::WriteSettings(m_dir, m_dir, r); }
  std::string Journal(char d = 'R') { return rig::Journal(m_dir, d); }
  std::wstring Disc(char d = 'R') { return rig::DiscImage(m_dir, d); }

  std::wstring m_dir;
  std::unique_ptr<CBurnJobRig> m_rig;
};

bool IsDiscImage(const std::wstring& path) {
  std::string bytes;
  return orvtest::ReadWholeFile(path, bytes) && bytes.size() > 17 * 2048 && bytes.substr(16 * 2048 + 1, 5) == "CD001";
}

}  // namespace

TEST_F(PyrixRun, ExitCodes) {
  struct Case {
    const char* what;
    std::string settings;  // of recorder R:
    std::function<void(BurnJobOptions&)> options;
    DWORD exitCode;
    bool burned;  // the disc holds the image afterwards
  };
  auto none = [](BurnJobOptions&) {};
  const Case cases[] = {
      {"burned", "DiscType=5\r\n", none, 0, true},
      // The burner is found by the first character of the target text, as it is written.
      {"target drive in lower case", "DiscType=5\r\n", [](BurnJobOptions& o) { o.drive = L"r:"; }, 0x8004022D, false},
      {"no command-line word", "DiscType=5\r\n", [](BurnJobOptions& o) { o.ownWords = true; }, 0x80040228, false},
      {"no such shared block", "DiscType=5\r\n",
       [](BurnJobOptions& o) { o.ownWords = true; o.words = L"NoSuchBlock"; }, 0x80040229, false},
      {"no build record", "DiscType=5\r\n", [](BurnJobOptions& o) { o.writeRecord = false; }, 0x8004022B, false},
      {"target is no burner", "DiscType=5\r\n", [](BurnJobOptions& o) { o.drive = L"S:"; }, 0x8004022D, false},
      {"target text is only a letter", "DiscType=5\r\n", [](BurnJobOptions& o) { o.drive = L"R"; }, 0, true},
      {"no target", "DiscType=5\r\n", [](BurnJobOptions& o) { o.drive = L""; }, 0x8004022D, false},
      {"empty output folder, erase asked", "DiscType=7\r\n",
       [](BurnJobOptions& o) { o.outputFolder = L""; o.erase = true; }, 0x80040222, false},
      {"no DVD-Video in the output folder", "DiscType=5\r\n",
       [](BurnJobOptions& o) { o.outputFolder = orvtest::TempDir(); }, 0x80040222, false},
      {"label without an 8-bit form", "DiscType=5\r\n", [](BurnJobOptions& o) { o.label = L"\u4e2d\u6587"; },
       0x80040222, false},
      {"no device object for writing", "DiscType=5\r\nFail.CreateEx.Write=4\r\n", none, 0x80040220, false},
      {"erase failed: no burn", "DiscType=7\r\nFail.Blank=9\r\n", [](BurnJobOptions& o) { o.erase = true; },
       0x80040221, false},
      {"unit not ready", "DiscType=5\r\nFail.TestUnitReady=5\r\n", none, 0x80040223, false},
      {"write modes not probed", "DiscType=5\r\nFail.ProbeSupportedWriteModes=1\r\n", none, 0x80040224, false},
      {"no Track-At-Once", "DiscType=5\r\nWriteModes=SAO\r\n", none, 0x80040225, false},
      {"Track-At-Once write failed", "DiscType=5\r\nFail.TrackAtOnceFromTree=9\r\n", none, 0x80040226, false},
      {"session not closed", "DiscType=5\r\nFail.CloseSession=9\r\n", none, 0x80040227, true},
      {"test write without support", "DiscType=5\r\nTestWrite=0\r\n", [](BurnJobOptions& o) { o.testWrite = true; },
       0x8004022E, false},
      {"test write", "DiscType=5\r\n", [](BurnJobOptions& o) { o.testWrite = true; }, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DeleteFileW(Disc().c_str());
    DeleteFileW((Disc() + L".log").c_str());
    Recorders({{'R', c.settings + "EraseMs=10\r\n"}});
    BurnJobOptions o;
    o.outputFolder = FixtureFolder(L"dvd_small");
    c.options(o);
    BurnJobResult r = m_rig->Run(o);
    EXPECT_EQ(r.exitCode, c.exitCode) << std::hex << r.exitCode;
    EXPECT_EQ(IsDiscImage(Disc()), c.burned);
    if (c.exitCode == 0x80040221 || c.exitCode == 0x80040222) {
      EXPECT_EQ(Journal().find("write"), std::string::npos) << Journal();
      EXPECT_EQ(Journal().find("blank done"), std::string::npos) << Journal();
    }
  }
  // The operation number is missing: the block exists, the second word does not.
  BurnJobOptions o;
  o.outputFolder = FixtureFolder(L"dvd_small");
  o.ownWords = true;
  Recorders({{'R', "DiscType=5\r\n"}});
  CSMLayer block;  // a block that Pyrix can attach to
  ASSERT_EQ(block.Create(), 0u);
  o.words = block.Name();
  EXPECT_EQ(m_rig->Run(o).exitCode, 0x8004022Au);
}

TEST_F(PyrixRun, EraseThenBurnReportsBothOperations) {
  // A DVD-RW with data: erased at operation 3, burned at operation 4.
  orvtest::WriteWholeFile(Disc(), std::string(1 << 20, 'x'));
  Recorders({{'R', "DiscType=7\r\nSpeeds=2770,5540\r\nEraseMs=1600\r\n"}});
  BurnJobOptions o;
  o.outputFolder = FixtureFolder(L"dvd_small");
  o.erase = true;
  o.eject = true;
  o.firstOp = 3;
  BurnJobResult r = m_rig->Run(o);
  EXPECT_EQ(r.exitCode, 0u);
  EXPECT_EQ(r.currentOps, (std::vector<int>{3, 4}));
  // The erase reports half seconds of its estimate: 147 s for a quick erase at 4x.
  EXPECT_EQ(r.ops[3].total, 294);
  EXPECT_EQ(r.ops[3].lastPosition, 294);
  EXPECT_GE(r.ops[3].positions, 3);
  // The burn reports percent and ends at 100.
  EXPECT_EQ(r.ops[4].total, 100);
  EXPECT_EQ(r.ops[4].lastPosition, 100);
  EXPECT_GE(r.ops[4].positions, 1);
  std::string j = Journal();
  EXPECT_EQ(j.substr(0, j.find("write")), "blank quick\nblank done\nopc\n");
  EXPECT_NE(j.find("close session\neject\n"), std::string::npos) << j;
  EXPECT_TRUE(IsDiscImage(Disc()));
}

TEST_F(PyrixRun, FailedBurnStillEndsAtHundredAndEjects) {
  Recorders({{'R', "DiscType=5\r\nFail.TrackAtOnceFromTree=9\r\n"}});
  BurnJobOptions o;
  o.outputFolder = FixtureFolder(L"dvd_small");
  o.eject = true;
  o.firstOp = 0;
  BurnJobResult r = m_rig->Run(o);
  EXPECT_EQ(r.exitCode, 0x80040226u);
  EXPECT_EQ(r.currentOps, std::vector<int>{0});
  EXPECT_EQ(r.ops[0].lastPosition, 100);
  std::string j = Journal();
  EXPECT_EQ(j.substr(j.size() - 6), "eject\n");
}

TEST_F(PyrixRun, StopWordCancelsTheBurnWithinASecond) {
  // About 3.5 s of writing at 1x; the stop word comes after 1.5 s.
  Recorders({{'R', "DiscType=5\r\nRealTime=1\r\nSpeeds=1385\r\n"}});
  BurnJobOptions o;
  o.outputFolder = FixtureFolder(L"dvd_long");
  o.speed = 1;
  o.stopAfterMs = 1500;
  BurnJobResult r = m_rig->Run(o);
  EXPECT_EQ(r.exitCode, 0x80004004u);
  EXPECT_LT(r.msAfterStop, 1000u);
  EXPECT_NE(Journal().find("write cancelled"), std::string::npos) << Journal();
}

TEST_F(PyrixRun, StopWordCancelsTheEraseAndSkipsTheBurn) {
  Recorders({{'R', "DiscType=7\r\nEraseMs=30000\r\n"}});
  BurnJobOptions o;
  o.outputFolder = FixtureFolder(L"dvd_small");
  o.erase = true;
  o.stopAfterMs = 1000;
  BurnJobResult r = m_rig->Run(o);
  EXPECT_EQ(r.exitCode, 0x80004004u);
  EXPECT_LT(r.msAfterStop, 1500u);
  EXPECT_EQ(r.currentOps, std::vector<int>{3});
  EXPECT_EQ(Journal(), "blank quick\nblank cancelled\n");
}

// ---- the manager in this process (settings beside this program's DLL copy) ----

class BurnDeviceMgrScan : public ::testing::Test {
protected:
  void SetUp() override { m_images = orvtest::MakeScratchDir(L"mgr"); }
  void Recorders(const std::initializer_list<std::pair<char, std::string>>& r) {
    rig::WriteSettings(rig::ExeDir(), m_images, r);
  }
  static void WaitReady(CBurnDeviceMgr& m) {
    for (int i = 0; i < 200 && !m.IsReady(); ++i) Sleep(25);
    ASSERT_TRUE(m.IsReady());
  }
  std::wstring m_images;
};

TEST_F(BurnDeviceMgrScan, ListsTheDvdWritersAndFindsThemByTheFirstCharacterOfTheDriveText) {
  Recorders({{'R', "DiscType=5\r\n"},
             {'S', "DiscType=5\r\nMediaFormats=1111100000\r\nMediaFormatsEx=000000\r\n"},  // CD writer only
             {'T', "DiscType=14\r\n"},
             {'K', "DiscType=5\r\n"}});  // a recorder on a letter that is no CD drive
  CBurnDeviceMgr m;
  WaitReady(m);
  std::vector<CBurnDevice*> list;
  ASSERT_TRUE(m.GetDevices(list));
  std::vector<std::wstring> drives;
  for (CBurnDevice* d : list) drives.push_back(d->GetDrive());
  EXPECT_EQ(drives, (std::vector<std::wstring>{L"R:", L"T:"}));
  struct Case {
    const wchar_t* text;
    const wchar_t* found;
  };
  // Only the first character counts, exactly as it is written.
  const Case cases[] = {{L"R:", L"R:"}, {L"T:", L"T:"}, {L"R", L"R:"}, {L"R:\\", L"R:"}, {L"RX:", L"R:"},
                        {L"r:", nullptr}, {L" T:", nullptr}, {L"S:", nullptr}, {L"K:", nullptr},
                        {L"", nullptr}, {nullptr, nullptr}};
  for (const Case& c : cases) {
    CBurnDevice* d = m.FindDevice(c.text);
    if (c.found) {
      ASSERT_NE(d, nullptr) << orvtest::ToUtf8(c.text);
      EXPECT_EQ(d->GetDrive(), c.found);
    } else {
      EXPECT_EQ(d, nullptr) << (c.text ? orvtest::ToUtf8(c.text) : "none");
    }
  }
}

TEST_F(BurnDeviceMgrScan, ListIsNotHandedOutDuringTheFirstScan) {
  Recorders({{'R', "DiscType=5\r\nDelay.CreateEx=700\r\n"}});
  CBurnDeviceMgr m;
  Sleep(100);
  std::vector<CBurnDevice*> list;
  EXPECT_FALSE(m.IsReady());
  EXPECT_FALSE(m.GetDevices(list));
  WaitReady(m);
  EXPECT_TRUE(m.GetDevices(list));
  EXPECT_EQ(list.size(), 1u);
}

TEST_F(BurnDeviceMgrScan, RefreshMediaUpdatesTheNamedDrive) {
  Recorders({{'R', "DiscType=14\r\n"}, {'T', "DiscType=14\r\n"}});
  CBurnDeviceMgr m;
  WaitReady(m);
  // A disc goes into both drives; only the one named is refreshed.
  Recorders({{'R', "DiscType=5\r\n"}, {'T', "DiscType=7\r\n"}});
  m.RefreshMedia(L"T");
  m.RefreshMedia(L"Q");  // no such burner: nothing queued
  Sleep(400);
  EXPECT_EQ(m.FindDevice(L"R:")->GetMediaType(), 14u);
  EXPECT_EQ(m.FindDevice(L"T:")->GetMediaType(), 7u);
  m.RefreshMedia(nullptr);
  Sleep(400);
  EXPECT_EQ(m.FindDevice(L"R:")->GetMediaType(), 5u);
}

TEST_F(BurnDeviceMgrScan, DestroyingWaitsForARunningRefresh) {
  // The refresh holds the device's lock inside a slow SDK call: the manager waits
  // for it instead of terminating the thread there.
  Recorders({{'R', "DiscType=5\r\n"}});
  DWORD t0;
  {
    CBurnDeviceMgr m;
    WaitReady(m);
    Recorders({{'R', "DiscType=5\r\nDelay.GetTOCInformation=2500\r\n"}});
    m.RefreshMedia(L"R:");
    Sleep(300);
    t0 = GetTickCount();
  }
  DWORD waited = GetTickCount() - t0;
  EXPECT_GE(waited, 1800u);
  EXPECT_LT(waited, 5000u);
}

// ---- Builder's own burn job starting Pyrix ----

TEST(BuilderBurnJob, BurnsTheFinishedFolder) {
  // A burn without a build: an empty description and a burn target. Builder starts
  // Pyrix from its own folder, so both are installed beside the StarBurn DLL here.
  std::wstring dir = orvtest::MakeScratchDir(L"builder");
  std::wstring bin = orvtest::BinDir();
  for (const wchar_t* f : {L"builder.exe", L"Pyrix.exe", L"StarBurn.dll"})
    ASSERT_TRUE(CopyFileW((bin + f).c_str(), (dir + f).c_str(), FALSE)) << orvtest::ToUtf8(f);
  orvtest::WriteWholeFile(rig::DiscImage(dir, 'R'), std::string(1 << 20, 'x'));  // a DVD-RW with data
  rig::WriteSettings(dir, dir, {{'R', "DiscType=7\r\nEraseMs=700\r\n"}});
  CSMLayer block;
  ASSERT_EQ(block.Create(), 0u);
  CBuilderShare record(L"builder.xml");
  record.SetDVDDescription(L"");
  record.SetOutputFolder(FixtureFolder(L"dvd_small").c_str());
  record.SetBurnDrive(L"R:");
  record.SetVolumeLabel(L"Holiday");
  record.SetBurnCaption(L"Burning to %s");
  record.SetEraseCaption(L"Erasing %s");
  record.SetWholeProgressName(L"wholeProg");
  record.eraseFirst = true;
  record.hasMenus = false;
  record.writeSpeed = 16;
  ASSERT_TRUE(block.WriteObject(record));
  DWORD code = orvtest::RunProgram(dir + L"builder.exe", block.Name(), 60000);
  EXPECT_EQ(code, 0u) << std::hex << code;
  std::string j = rig::Journal(dir, 'R');
  EXPECT_EQ(j.substr(0, j.find("opc")), "blank quick\nblank done\n") << j;
  EXPECT_NE(j.find("close session"), std::string::npos) << j;
  // Both operations of the burn job ended: the erase at 2 x its estimate, the burn at 100.
  CProgressShare erase(L"op0"), burn(L"op1");
  ASSERT_TRUE(block.ReadObject(erase));
  ASSERT_TRUE(block.ReadObject(burn));
  EXPECT_EQ(erase.GetCaption(), std::wstring(L"Erasing R:"));
  EXPECT_EQ(burn.GetPosition(), 100);
  EXPECT_EQ(burn.GetTotal(), 100);
  EXPECT_GT(erase.GetTotal(), 0);
  EXPECT_EQ(erase.GetPosition(), erase.GetTotal());
}
