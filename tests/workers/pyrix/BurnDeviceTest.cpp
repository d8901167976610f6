// CBurnDevice over virtual recorders: what probing finds, the non-blocking
// snapshot, which discs it burns, the result code of each failing step, test
// writes, cancelling, the erase monitor, and the 8-bit texts handed to the SDK.
#include <gtest/gtest.h>

#include "BurnDevice.h"
#include "RecorderRig.h"
#include "StarBurn.h"
#include "TestEnv.h"

#include <ctype.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

// Each test gets its own disc folder and a started SDK. Text settings describe how the one
// recorder, R:, behaves, and its log tells afterwards what it was made to do, so a test can
// compare both the result code and the steps that reached the drive.
class BurnDevice : public ::testing::Test {
protected:
  void SetUp() override {
    m_images = orvtest::MakeScratchDir(L"discs");
    ASSERT_EQ(StarBurn_UpStartEx(), 0u);
  }
  void TearDown() override { StarBurn_DownShut(); }

  // Tests call this before Init, which probes the drive. The disc image is kept apart from the
  // settings, so a test that needs a blank disc deletes it itself.
  void Recorder(const std::string& lines) { rig::WriteSettings(rig::ExeDir(), m_images, {{'R', lines}}); }
  std::string Journal() { return rig::Journal(m_images, 'R'); }
  std::wstring Disc() { return rig::DiscImage(m_images, 'R'); }

  std::wstring m_images;
};

// The disc's log with byte counts replaced by "*".
std::string Masked(const std::string& journal) {
  // A run of digits becomes one star, so the expected logs do not depend on the size of the
  // fixture. The cast is needed because isdigit is undefined for negative char values.
  std::string out;
  for (size_t i = 0; i < journal.size();) {
    if (isdigit((unsigned char)journal[i])) {
      while (i < journal.size() && isdigit((unsigned char)journal[i])) ++i;
      out += '*';
    } else {
      out += journal[i++];
    }
  }
  return out;
}

struct Progress {
  // The static function finds its object through ctx, so the object must live until the reporting
  // call has ended.
  std::vector<std::pair<int64_t, int64_t>> reports;
  static void Callback(CBurnDevice*, int64_t position, int64_t total, void* ctx) {
    static_cast<Progress*>(ctx)->reports.push_back({position, total});
  }
};

}  // namespace

TEST_F(BurnDevice, IdentityAndCapabilities) {
  struct Case {
    // One digit per kind of disc, ten here and six in the second string; each 1 sets one bit.
    // Digits and bits are ordered differently: the sixth digit gives 0x0001, the ninth 0x0800.
    const char* formats;
    const char* formatsEx;
    uint32_t bits;
    // Any one of 0x0800, 0x2000 and 0x8000 is enough to count as a DVD writer, as the three middle
    // cases show.
    bool canWriteDvd;
  };
  const Case cases[] = {
      {"1111111111", "111111", 0xFFFF, true},
      {"0000010000", "000000", 0x0001, false},  // DVD-R writing alone is not in the DVD-writer mask
      {"0000000010", "000000", 0x0800, true},
      {"0000000000", "000100", 0x2000, true},
      {"0000000000", "000001", 0x8000, true},
      {"1111100001", "111000", 0x11FE, false},  // CD and reading kinds only
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.formats + std::string(" ") + c.formatsEx);
    Recorder(std::string("DiscType=14\r\nVendor=ORVLAB\r\nProduct=VIRTUAL DVD-RW\r\nMediaFormats=") + c.formats +
             "\r\nMediaFormatsEx=" + c.formatsEx + "\r\n");
    CBurnDevice d;
    ASSERT_TRUE(d.Init(L"R:"));
    EXPECT_EQ(d.GetCapabilities(), c.bits);
    EXPECT_EQ(d.CanWriteDVD(), c.canWriteDvd);
    EXPECT_EQ(d.GetDisplayName(), L"R: ORVLAB [VIRTUAL DVD-RW]");
  }
  CBurnDevice none;
  EXPECT_FALSE(none.Init(L"Q:"));  // no recorder declared there
  CBurnDeviceDesc desc;
  // Blanks and tabs go at both ends only; the space between the words stays.
  desc.SetVendor("  ORV LAB \t");
  EXPECT_EQ(desc.GetVendor(), L"ORV LAB");
}

TEST_F(BurnDevice, WhatProbingFinds) {
  struct Case {
    const char* what;
    std::string settings;
    size_t imageBytes;  // a disc image already there (0: none)
    bool writable;
    const wchar_t* discType;
    // Sizes are millions of bytes, cut to whole numbers: 2295104 blocks of 2048 bytes are 4700.4,
    // and an image of 512 blocks leaves 4699.3. Speed flags 2, 16, 64 and 128 mean 2x, 4x, 6x and
    // 8x, with 1385 KB/s for 1x; 9695 lies midway between 8310 and 11080 and counts as the faster.
    uint32_t usedMB, secondMB, speedMask;
  };
  const Case cases[] = {
      {"blank DVD-R", "DiscType=5\r\nFreeBlocks=2295104\r\nSpeeds=2770,5540,8312\r\n", 0, true, L"DVD-R", 0, 4700, 2 | 16 | 64},
      {"DVD-R with data", "DiscType=5\r\nFreeBlocks=2295104\r\n", 1 << 20, false, L"DVD-R", 1, 4699, 0},
      {"DVD-RW with data", "DiscType=7\r\nUsedBlocks=1000000\r\nFreeBlocks=1295104\r\nSpeeds=2770\r\n", 0, true,
       L"DVD-RW", 2048, 2652, 2},
      {"blank DVD-R without Track-At-Once", "DiscType=5\r\nWriteModes=SAO,DAO\r\n", 0, false, L"DVD-R", 0, 4700, 0},
      {"grant halfway between 6x and 8x", "DiscType=9\r\nSpeeds=9695\r\n", 0, true, L"DVD+RW", 0, 4700, 128},
      {"no speeds granted", "DiscType=7\r\nSpeeds=\r\n", 0, true, L"DVD-RW", 0, 4700, 0},
      {"pressed disc: sizes from the TOC", "DiscType=4\r\nUsedBlocks=1000\r\n", 0, false, L"DVD-ROM", 2, 0, 0},
      {"track record failing: sizes from the TOC", "DiscType=7\r\nUsedBlocks=1000\r\nFail.GetTrackInformation=1\r\n",
       0, true, L"DVD-RW", 2, 0, 2 | 16 | 128},
      {"empty tray", "DiscType=14\r\n", 0, false, nullptr, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // All cases share one disc file, and an image left by the case before would make a blank disc
    // look written.
    DeleteFileW(Disc().c_str());
    if (c.imageBytes) orvtest::WriteWholeFile(Disc(), std::string(c.imageBytes, '\0'));
    Recorder(c.settings);
    CBurnDevice d;
    ASSERT_TRUE(d.Init(L"R:"));
    EXPECT_EQ(d.IsWritableMedium(), c.writable);
    BurnDeviceInfo info;
    ASSERT_TRUE(d.GetInfo(&info));
    EXPECT_STREQ(info.discType, c.discType ? c.discType : L"");
    EXPECT_EQ(info.usedSize, c.usedMB);
    EXPECT_EQ(info.secondSize, c.secondMB);
    EXPECT_EQ(info.speedMask, c.speedMask);
  }
  // The granted KB/s is kept under its flag.
  Recorder("DiscType=5\r\nSpeeds=8312,9695\r\n");
  DeleteFileW(Disc().c_str());
  CBurnDevice d;
  ASSERT_TRUE(d.Init(L"R:"));
  // The drive's own figure comes back, not the nominal rate of the flag, which would be 8310 for
  // 6x.
  EXPECT_EQ(d.GetSpeedKBps(64), 8312);
  EXPECT_EQ(d.GetSpeedKBps(128), 9695);
  EXPECT_EQ(d.GetSpeedKBps(16), 0);  // asked for 4x, the drive granted its slowest: 6x
  EXPECT_EQ(d.GetSpeedKBps(512), 0);
}

TEST_F(BurnDevice, SnapshotDoesNotWaitForABusyDevice) {
  Recorder("DiscType=5\r\nDelay.GetTOCInformation=600\r\n");
  CBurnDevice d;
  ASSERT_TRUE(d.Init(L"R:"));
  // The refresh holds the lock while the drive spends 600 ms on the table of contents. After the
  // 150 ms wait about 450 ms are left, so a GetInfo that waited would far exceed the 100 ms
  // allowed.
  std::thread refresher([&] { d.Refresh(nullptr); });
  Sleep(150);
  BurnDeviceInfo info;
  // The pattern proves that the zeros checked below come from GetInfo, which clears the struct
  // even when it gives up.
  memset(&info, 0x55, sizeof info);
  DWORD t0 = GetTickCount();
  EXPECT_FALSE(d.GetInfo(&info));
  EXPECT_LT(GetTickCount() - t0, 100u);
  EXPECT_EQ(info.speedMask, 0u);
  EXPECT_EQ(info.discType[0], 0);
  // The thread uses d, and a std::thread destroyed before its join would end the program.
  refresher.join();
  BurnDeviceInfo after;
  // Refresh fills a snapshot while it holds the lock itself (the lock is re-entrant).
  d.Refresh(&after);
  EXPECT_STREQ(after.discType, L"DVD-R");
}

TEST_F(BurnDevice, WhichDiscsItBurns) {
  struct Case {
    const char* formats;
    int discType;
    bool noRewritable;
    // Being writable is not enough: DVD+RW (type 9) counts as a writable medium in the probing
    // test, yet it is not burned.
    bool canBurn;
  };
  const Case cases[] = {
      {"1111111111", 5, false, true}, {"1111111111", 5, true, true},   {"1111111111", 7, false, true},
      {"1111111111", 8, false, true}, {"1111111111", 7, true, false},  {"1111111111", 9, false, false},
      {"1111111111", 13, false, false}, {"1111111111", 14, false, false},
      {"1111101111", 5, false, false},  // without DVD-R writing (capability 0x0001)
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.discType) + (c.noRewritable ? " no RW" : "") + " " + c.formats);
    Recorder(std::string("DiscType=") + std::to_string(c.discType) + "\r\nMediaFormats=" + c.formats + "\r\n");
    CBurnDevice d;
    ASSERT_TRUE(d.Init(L"R:"));
    EXPECT_EQ(d.CanBurn(c.noRewritable), c.canBurn);
  }
}

TEST_F(BurnDevice, ResultOfEachFailingStep) {
  struct Case {
    const char* what;
    std::string settings;
    bool testWrite;
    const wchar_t* folder;
    // The code tells which step failed, and the log how far the drive got. The DVD-R with data has
    // "opc" in its log, so it is turned down by the write itself and not by an earlier look at the
    // disc.
    HRESULT result;
    const char* journal;  // the disc's log afterwards
  };
  std::wstring good = rig::Fixture(L"dvd_small");
  // Cuts nine characters, the length of a separator and VIDEO_TS, to get the folder above. Both
  // strings must outlive the table, which keeps only pointers into them.
  std::wstring parent = good.substr(0, good.size() - 9);
  const Case cases[] = {
      {"burned", "", false, good.c_str(), 0, "opc\nwrite * bytes\nwrite done\nclose session\n"},
      {"no device object for writing", "Fail.CreateEx.Write=8\r\n", false, good.c_str(), HRESULT(0x80040220), ""},
      {"no DVD-Video folder", "", false, parent.c_str(), HRESULT(0x80040222), ""},
      {"unit not ready", "Fail.TestUnitReady=5\r\n", false, good.c_str(), HRESULT(0x80040223), ""},
      {"write modes not probed", "Fail.ProbeSupportedWriteModes=1\r\n", false, good.c_str(), HRESULT(0x80040224), ""},
      {"no Track-At-Once", "WriteModes=SAO,DAO\r\n", false, good.c_str(), HRESULT(0x80040225), ""},
      {"Track-At-Once write failed", "Fail.TrackAtOnceFromTree=9\r\n", false, good.c_str(), HRESULT(0x80040226),
       "opc\n"},
      {"session not closed", "Fail.CloseSession=9\r\n", false, good.c_str(), HRESULT(0x80040227),
       "opc\nwrite * bytes\nwrite done\n"},
      {"test write refused", "TestWrite=0\r\n", true, good.c_str(), HRESULT(0x8004022E), ""},
      {"test write: no OPC, no session closed", "", true, good.c_str(), 0, "write * bytes (test)\nwrite done (test)\n"},
      {"BUP not readable: goes on", "Bup=supported\r\nFail.GetBUP=1\r\n", false, good.c_str(), 0,
       "opc\nwrite * bytes\nwrite done\nclose session\n"},
      {"BUP not enabled: goes on", "Bup=supported\r\nFail.SetBUP=1\r\n", false, good.c_str(), 0,
       "opc\nwrite * bytes\nwrite done\nclose session\n"},
      {"OPC failed: goes on", "Fail.SendOPC=1\r\n", false, good.c_str(), 0,
       "write * bytes\nwrite done\nclose session\n"},
      {"speed not set: goes on", "Fail.SetSpeeds=1\r\n", false, good.c_str(), 0,
       "opc\nwrite * bytes\nwrite done\nclose session\n"},
      {"DVD-R with data", "UsedBlocks=10\r\n", false, good.c_str(), HRESULT(0x80040226), "opc\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DeleteFileW(Disc().c_str());
    // The log is compared whole, so the steps of the case before must not remain in it.
    DeleteFileW((Disc() + L".log").c_str());
    // The image agrees with the setting: 20480 bytes are 10 blocks of 2048.
    if (c.settings.find("UsedBlocks") != std::string::npos) orvtest::WriteWholeFile(Disc(), std::string(20480, 'x'));
    Recorder("DiscType=5\r\n" + c.settings);
    CBurnDevice d;
    ASSERT_TRUE(d.Init(L"R:"));
    Progress p;
    EXPECT_EQ(d.BurnDVDVideo(c.folder, nullptr, 16, true, true, false, c.testWrite, &Progress::Callback, &p),
              c.result);
    EXPECT_EQ(Masked(Journal()), c.journal);
    // Failed steps may come before any report, so only a real, successful burn must end on a
    // report of the whole.
    if (c.result == 0 && !c.testWrite) {
      ASSERT_FALSE(p.reports.empty());
      EXPECT_EQ(p.reports.back().first, p.reports.back().second);
    }
  }
}

TEST_F(BurnDevice, EraseResults) {
  struct Case {
    const char* what;
    std::string settings;
    // A disc that cannot be erased gives the same code as a failed blanking, so a caller cannot
    // tell the two apart.
    HRESULT result;
  };
  const Case cases[] = {
      {"erased", "DiscType=7\r\n", 0},
      {"no device object for writing", "DiscType=7\r\nFail.CreateEx.Write=8\r\n", HRESULT(0x80040220)},
      {"blanking failed", "DiscType=7\r\nFail.Blank=9\r\n", HRESULT(0x80040221)},
      {"write-once disc", "DiscType=5\r\n", HRESULT(0x80040221)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Recorder(c.settings + "EraseMs=20\r\n");
    CBurnDevice d;
    ASSERT_TRUE(d.Init(L"R:"));
    EXPECT_EQ(d.EraseDisc(false, 16, nullptr, nullptr), c.result);
  }
}

TEST_F(BurnDevice, CancelEndsTheRunningStep) {
  // The step ends well before it would have ended by itself, and a burn stops part of the
  // way (the erase monitor's last report is always the whole). How soon depends on the
  // machine's load (about 0.1 s when quiet, over 1 s seen under a load of 50 on 15
  // cores), so the bound is half the time the step had left.
  struct Case {
    const char* what;
    std::string settings;
    bool erase;
    // The cancel comes after 800 ms, which leaves 19200 of the 20000 ms erase and 2700 of the
    // burn. The burn must therefore end within 1350 ms.
    DWORD leftMs;  // of the step when the cancel comes
  };
  const Case cases[] = {
      {"burn", "DiscType=7\r\nRealTime=1\r\nSpeeds=1385\r\n", false, 2700},  // about 3.5 s of writing
      {"erase", "DiscType=7\r\nEraseMs=20000\r\n", true, 19200},             // the erase monitor sends the cancel
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Recorder(c.settings);
    CBurnDevice d;
    ASSERT_TRUE(d.Init(L"R:"));
    // Written by the watcher and read only after its join, so it needs no lock.
    DWORD setAt = 0;
    std::thread watcher([&] {
      Sleep(800);
      setAt = GetTickCount();
      d.SetCancel();
    });
    Progress p;
    HRESULT r = c.erase ? d.EraseDisc(false, 16, &Progress::Callback, &p)
                        : d.BurnDVDVideo(rig::Fixture(L"dvd_long").c_str(), L"", 1, true, false, false, false,
                                         &Progress::Callback, &p);
    // Taken before the join, so that waiting for the watcher is not counted. The difference below
    // is unsigned: a step that ended before the cancel came would give a huge value and fail the
    // check.
    DWORD end = GetTickCount();
    watcher.join();
    // This is E_ABORT, which keeps a cancel apart from the codes of the failing steps.
    EXPECT_EQ(r, HRESULT(0x80004004));
    EXPECT_LT(end - setAt, c.leftMs / 2);
    ASSERT_FALSE(p.reports.empty());
    if (!c.erase) EXPECT_LT(p.reports.back().first, p.reports.back().second) << "the burn went on to its end";
  }
  // Once set, the flag refuses the next burn at once.
  CBurnDevice d;
  Recorder("DiscType=5\r\n");
  ASSERT_TRUE(d.Init(L"R:"));
  d.SetCancel();
  // The burn must not clear the flag on entry, or a cancel that arrives just before the start
  // would be lost.
  EXPECT_EQ(d.BurnDVDVideo(rig::Fixture(L"dvd_small").c_str(), nullptr, 16, true, true, false, false, nullptr, nullptr),
            HRESULT(0x80004004));
}

TEST_F(BurnDevice, EraseMonitorReportsAgainstTheEstimate) {
  // A quick erase of a DVD-RW at 4x (5540 KB/s granted) is estimated at 147 s: the
  // monitor counts 294 half seconds and ends with 294 of 294.
  Recorder("DiscType=7\r\nSpeeds=5540\r\nEraseMs=1300\r\n");
  CBurnDevice d;
  ASSERT_TRUE(d.Init(L"R:"));
  EXPECT_EQ(d.EstimateEraseTime(false, 16), 147);
  EXPECT_EQ(d.EstimateEraseTime(false, 512), 147);  // no grant for 16x: the 4x rate
  Progress p;
  ASSERT_EQ(d.EraseDisc(false, 16, &Progress::Callback, &p), 0);
  // In 1300 ms there is time for reports at 0, 0.5 and 1 s before the closing one. Their exact
  // number depends on the machine, so only the first two and the last are compared.
  ASSERT_GE(p.reports.size(), 3u);
  EXPECT_EQ(p.reports.front(), std::make_pair(int64_t(0), int64_t(294)));
  EXPECT_EQ(p.reports[1], std::make_pair(int64_t(1), int64_t(294)));
  // The last report jumps to the whole although only 1.3 of the estimated 147 s have passed.
  EXPECT_EQ(p.reports.back(), std::make_pair(int64_t(294), int64_t(294)));

  // No estimate for a CD-RW: no reports.
  Recorder("DiscType=3\r\nEraseMs=600\r\n");
  CBurnDevice cd;
  ASSERT_TRUE(cd.Init(L"R:"));
  // The erase outlasts a half-second step and a callback is given, so a monitor at work would
  // leave reports here.
  Progress none;
  EXPECT_EQ(cd.EraseDisc(false, 16, &Progress::Callback, &none), 0);
  EXPECT_TRUE(none.reports.empty());
}

TEST_F(BurnDevice, TextsForTheSdk) {
  // The label on the disc: the given one, "Orvelantrix" when there is none.
  struct LabelCase {
    const wchar_t* label;
    const char* isoVolumeId;
  };
  const LabelCase labels[] = {{nullptr, "ORVELANTRIX"}, {L"", "ORVELANTRIX"}, {L"Holiday 2024", "HOLIDAY_2024"}};
  for (const LabelCase& c : labels) {
    // A DVD-R with data refuses a further burn, so the disc of the last label has to go.
    DeleteFileW(Disc().c_str());
    Recorder("DiscType=5\r\n");
    CBurnDevice d;
    ASSERT_TRUE(d.Init(L"R:"));
    ASSERT_EQ(d.BurnDVDVideo(rig::Fixture(L"dvd_small").c_str(), c.label, 16, true, true, false, false, nullptr,
                             nullptr),
              0);
    std::string disc;
    ASSERT_TRUE(orvtest::ReadWholeFile(Disc(), disc));
    // ISO 9660 puts the primary volume descriptor in sector 16 and the volume identifier at its
    // offset 40: 32 characters, padded with spaces. In the image that is byte 16 * 2048 + 40 =
    // 32808.
    std::string id = disc.substr(16 * 2048 + 40, 32);
    EXPECT_EQ(id.substr(0, id.find_last_not_of(' ') + 1), c.isoVolumeId);
  }
  // Texts without an 8-bit form are refused before the SDK sees anything.
  struct Refusal {
    std::wstring folder;
    const wchar_t* label;
  };
  const Refusal refusals[] = {
      {m_images + L"\u4e2d\u6587\\VIDEO_TS", nullptr},
      {rig::Fixture(L"dvd_small"), L"\u4e2d\u6587"},
  };
  for (const Refusal& c : refusals) {
    DeleteFileW(Disc().c_str());
    DeleteFileW((Disc() + L".log").c_str());
    Recorder("DiscType=5\r\n");
    CBurnDevice d;
    ASSERT_TRUE(d.Init(L"R:"));
    // The code is the one for a missing DVD-Video folder, even where the folder is good and only
    // the label cannot be converted.
    EXPECT_EQ(d.BurnDVDVideo(c.folder.c_str(), c.label, 16, true, true, false, false, nullptr, nullptr),
              HRESULT(0x80040222));
    EXPECT_EQ(Journal(), "");
    if (!c.label) EXPECT_FALSE(d.IsFolderHasDvdVideo(c.folder.c_str()));
  }
  struct AnsiCase {
    const wchar_t* text;
    // A single character without an 8-bit form spoils the whole text, while an empty text
    // converts.
    bool ok;
  };
  const AnsiCase ansi[] = {{L"C:\\Videos\\VIDEO_TS", true}, {L"C:\\Vid\u00e9os", true}, {L"C:\\\u4e2d", false},
                           {L"\u0141\u00f3d\u017a", false}, {L"", true}};
  for (const AnsiCase& c : ansi) {
    std::string out;
    EXPECT_EQ(CBurnDevice::ToAnsi(c.text, out), c.ok) << orvtest::ToUtf8(c.text);
  }
  // Init is not called, because the folder check needs no drive.
  CBurnDevice d;
  EXPECT_TRUE(d.IsFolderHasDvdVideo(rig::Fixture(L"dvd_small").c_str()));
}

TEST_F(BurnDevice, BurnCallbackWithoutATotal) {
  // A progress report before any total, and padding progress with a zero total,
  // reach the caller without a division by zero.
  CBurnDevice d;
  Progress p;
  // The context is filled in by hand and the callback called directly, so no drive or burn is
  // needed.
  CBurnDevice::BurnContext ctx = {false, false, false, nullptr, &d, &Progress::Callback, &p, true, 0};
  // The widths depend on the message number: both values are 64-bit here, while the next calls
  // pass a 32-bit second value. The callback must read each address with the width that belongs to
  // its number.
  uint64_t total = 0, written = 4096;
  CBurnDevice::BurnDVDVideoCallback(12, &ctx, &total, &written);
  uint64_t padFile = 0;
  uint32_t padTrack = 0, left = 0;
  CBurnDevice::BurnDVDVideoCallback(26, &ctx, &padFile, &padTrack);
  CBurnDevice::BurnDVDVideoCallback(39, &ctx, nullptr, &left);
  // Both addresses are null, so the callback must not read them for this number.
  CBurnDevice::BurnDVDVideoCallback(99, &ctx, nullptr, nullptr);
  // Four calls leave two reports, so two of the messages do not reach the caller. The first report
  // carries the 4096 bytes written with the total still 0.
  ASSERT_EQ(p.reports.size(), 2u);
  EXPECT_EQ(p.reports[0], std::make_pair(int64_t(4096), int64_t(0)));
  EXPECT_EQ(p.reports[1], std::make_pair(int64_t(0), int64_t(0)));
}
