// The StarBurn layer over virtual recorders: argument conventions, injected
// failures, granted speeds, the disc behind a recorder, callbacks, test writes
// and cancelling from another thread. The program runs beside its own copy of
// the DLL and writes the settings file there.
#include <gtest/gtest.h>

#include "StarBurn.h"
#include "TestEnv.h"

#include <windows.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

// Collects the error outputs that most recorder calls take. The status starts at 0xFFFF instead of
// zero, so that a status a call did not write is noticeable.
struct ErrorBlock {
  char text[STARBURN_ERROR_TEXT_SIZE] = {};
  unsigned long status = 0xFFFF;
  STARBURN_FAILURE_INFORMATION failure = {};
};
// Expands to four arguments: text, text size, status and failure record. The operand is evaluated
// three times, so pass a plain variable. Being a macro, the name cannot be used for anything else
// below this point.
#define E(e) (e).text, STARBURN_ERROR_TEXT_SIZE, &(e).status, &(e).failure

// Keeps the closing backslash, so that the settings file's name can be appended directly.
std::wstring ExeDir() {
  wchar_t p[MAX_PATH];
  DWORD n = GetModuleFileNameW(nullptr, p, MAX_PATH);
  std::wstring s(p, n);
  return s.substr(0, s.find_last_of(L'\\') + 1);
}

// The StarBurn calls take narrow strings. Length -1 makes the conversion include the terminator; a
// text that does not fit the 1024 bytes yields an empty string.
std::string Ansi(const std::wstring& w) {
  char buf[1024];
  int n = WideCharToMultiByte(CP_ACP, 0, w.c_str(), -1, buf, sizeof buf, nullptr, nullptr);
  return n > 0 ? std::string(buf) : std::string();
}

std::wstring Fixture(const wchar_t* name) {
  return orvtest::EnvDir(L"ORV_BUILD_DIR") + L"tests\\fixtures\\" + name + L"\\VIDEO_TS";
}

class StarBurn : public ::testing::Test {
protected:
  // Gives each test its own scratch folder and disc image, so discs written by one test are not
  // seen by another.
  void SetUp() override {
    m_dir = orvtest::MakeScratchDir(L"sdk");
    m_image = m_dir + L"disc.iso";
    ASSERT_EQ(StarBurn_UpStartEx(), 0u);
    // Padding is a setting of the library, not of one object, and the callback test leaves it
    // switched on. Resetting it here keeps the tests independent of their order.
    StarBurn_SetDVDPadding(0);
  }
  void TearDown() override {
    // The disc image is released while the library is still started, before the shutdown below.
    if (m_disc) StarBurn_DVDVideo_Destroy(m_disc);
    StarBurn_DownShut();
  }

  // Declares the recorder R: with the given extra lines.
  void Recorder(const std::string& lines) {
    // The settings file is overwritten as a whole, so lines from an earlier call do not remain.
    // Call this before Open, which needs R: to be declared.
    std::string ini = "[R:]\r\nImage=" + Ansi(m_image) + "\r\n" + lines;
    ASSERT_TRUE(orvtest::WriteWholeFile(ExeDir() + L"StarBurn.ini", ini));
  }
  // Opens the recorder for writing unless told otherwise. A failure is recorded without ending the
  // test, and the caller then gets whatever pointer the call left, null if it set none. The caller
  // destroys the object.
  void* Open(bool readOnly = false, STARBURN_CALLBACK cb = nullptr, void* ctx = nullptr) {
    ErrorBlock e;
    void* object = nullptr;
    EXPECT_EQ(StarBurn_CdvdBurnerGrabber_CreateEx(&object, E(e), cb, ctx, "R:", readOnly ? 1 : 0), 0u) << e.text;
    return object;
  }
  // Builds the image of a fixture and returns its file tree for writing. The image is kept in
  // m_disc and destroyed in TearDown, so a test calls this once: a second call would overwrite the
  // pointer to the first image.
  void* Disc(const wchar_t* fixture = L"dvd_small") {
    ErrorBlock e;
    EXPECT_EQ(StarBurn_DVDVideo_Create(&m_disc, Ansi(Fixture(fixture)).c_str(), 1, e.text, 1024, &e.status,
                                       "Orvelantrix", "ORVELANTRIX", "ORVELANTRIX", 2024, 5, 17, 12, 0, 0, 28),
              0u)
        << e.text;
    void* tree = nullptr;
    StarBurn_DVDVideo_GetTreePointer(m_disc, &tree);
    return tree;
  }
  // Needs a preceding call of Disc, since it asks the image held in m_disc.
  uint64_t DiscBytes() {
    uint64_t n = 0;
    StarBurn_DVDVideo_GetSizeInUCHARs(m_disc, &n);
    return n;
  }
  std::pair<uint32_t, uint32_t> Blocks(void* object) {  // used, free
    ErrorBlock e;
    uint8_t rec[STARBURN_TRACK_RECORD_SIZE];
    EXPECT_EQ(StarBurn_CdvdBurnerGrabber_GetTrackInformation(object, E(e), 255, rec), 0u) << e.text;
    EXPECT_NE(rec[STARBURN_TRACK_VALID_OFFSET], 0);
    uint32_t used, free;
    // The numbers lie at byte offsets inside a plain byte array; copying them out avoids any
    // demand on alignment.
    memcpy(&used, rec + STARBURN_TRACK_USED_BLOCKS_OFFSET, 4);
    memcpy(&free, rec + STARBURN_TRACK_FREE_BLOCKS_OFFSET, 4);
    return {used, free};
  }
  // Reads the journal that the virtual recorder keeps beside the disc image, under the image's
  // name with ".log" appended.
  std::string Journal() {
    std::string s;
    orvtest::ReadWholeFile(m_image + L".log", s);
    return s;
  }

  std::wstring m_dir, m_image;
  // Owned by the fixture. It stays null in tests that make no disc image, which TearDown checks.
  void* m_disc = nullptr;
};

// Records the callbacks of one recorder object, which gets the address of the log as its context.
// The log must therefore outlive the calls made on that object.
struct CallbackLog {
  std::vector<unsigned long> codes;
  uint64_t lastWritten = 0, total = 0;
  // If set, the callback cancels this recorder as soon as it reports that test writing is not
  // possible.
  void* cancelOnTestWriteDisabled = nullptr;
  static void Callback(unsigned long code, void* ctx, void* a, void* b) {
    CallbackLog* log = static_cast<CallbackLog*>(ctx);
    // Repeats in a row are stored once, so the number of progress reports does not matter: 40, 12,
    // 12, 12, 41 is kept as 40, 12, 41.
    if (log->codes.empty() || log->codes.back() != code) log->codes.push_back(code);
    if (code == STARBURN_CALLBACK_WRITE_PROGRESS) {
      // For progress both pointers lead to 64-bit byte counts: first the total, then what has been
      // written so far.
      log->total = *static_cast<uint64_t*>(a);
      log->lastWritten = *static_cast<uint64_t*>(b);
    }
    if (code == STARBURN_CALLBACK_TEST_WRITE_DISABLED && log->cancelOnTestWriteDisabled)
      StarBurn_CdvdBurnerGrabber_Cancel(log->cancelOnTestWriteDisabled);
  }
};

}  // namespace

TEST_F(StarBurn, StartAndDriveChecks) {
  Recorder("DiscType=5\r\n");
  ErrorBlock e;
  void* object = nullptr;
  EXPECT_EQ(StarBurn_CdvdBurnerGrabber_CreateEx(&object, E(e), nullptr, nullptr, "Q:", 1),
            unsigned(STARBURN_EXCEPTION_NO_DEVICE));
  EXPECT_STREQ(e.text, "Q: is not a recorder");
  // "RR" does not have the form of a drive name, so it is refused as a bad argument instead of
  // being looked up as a drive.
  EXPECT_EQ(StarBurn_CdvdBurnerGrabber_CreateEx(&object, E(e), nullptr, nullptr, "RR", 1),
            unsigned(STARBURN_EXCEPTION_INVALID_PARAMETER));
  EXPECT_EQ(object, nullptr);
  // Even a declared recorder cannot be opened after shutdown. The restart below is also what
  // TearDown's shutdown is paired with.
  StarBurn_DownShut();
  EXPECT_EQ(StarBurn_CdvdBurnerGrabber_CreateEx(&object, E(e), nullptr, nullptr, "R:", 1),
            unsigned(STARBURN_EXCEPTION_NOT_STARTED));
  ASSERT_EQ(StarBurn_UpStartEx(), 0u);
  object = Open(true);
  ASSERT_NE(object, nullptr);
  EXPECT_EQ(StarBurn_CdvdBurnerGrabber_GetInsertedDiscType(object), 5u);
  // Takes the pointer's address and clears it, so the handle cannot be used again by mistake.
  StarBurn_Destroy(&object);
  EXPECT_EQ(object, nullptr);
}

TEST_F(StarBurn, InjectedFailureOfEachCall) {
  struct Case {
    // Serves as the settings key after "Fail." and as the end of the expected error text, so it
    // must match the library's spelling.
    const char* name;
    unsigned call;
    std::function<STARBURN_EXCEPTION(void*, ErrorBlock&, void* tree)> run;
  };
  // Output space shared by the calls in the table, whose functions capture it by reference. The
  // test looks at results and error data, not at what arrives here.
  uint8_t f[10];
  unsigned long s[4];
  uint8_t rec[STARBURN_TOC_RECORD_SIZE];
  char t1[1024], t2[1024], t3[1024];
  const Case cases[] = {
      {"GetDeviceInformation", STARBURN_CALL_GET_DEVICE_INFORMATION,
       [&](void* o, ErrorBlock& e, void*) { return StarBurn_CdvdBurnerGrabber_GetDeviceInformation(o, E(e), t1, t2, t3, nullptr); }},
      {"GetSupportedMediaFormats", STARBURN_CALL_GET_SUPPORTED_MEDIA_FORMATS,
       [&](void* o, ErrorBlock& e, void*) {
         return StarBurn_CdvdBurnerGrabber_GetSupportedMediaFormats(o, E(e), f, f + 1, f + 2, f + 3, f + 4, f + 5, f + 6,
                                                                    f + 7, f + 8, f + 9);
       }},
      {"GetSupportedMediaFormatsExEx", STARBURN_CALL_GET_SUPPORTED_MEDIA_FORMATS_EX_EX,
       [&](void* o, ErrorBlock& e, void*) {
         return StarBurn_CdvdBurnerGrabber_GetSupportedMediaFormatsExEx(o, E(e), f, f + 1, f + 2, f + 3, f + 4, f + 5);
       }},
      {"GetMediaTrayStatus", STARBURN_CALL_GET_MEDIA_TRAY_STATUS,
       [&](void* o, ErrorBlock& e, void*) { return StarBurn_CdvdBurnerGrabber_GetMediaTrayStatus(o, E(e), f, f + 1); }},
      {"GetTOCInformation", STARBURN_CALL_GET_TOC_INFORMATION,
       [&](void* o, ErrorBlock& e, void*) { return StarBurn_CdvdBurnerGrabber_GetTOCInformation(o, E(e), rec); }},
      {"GetTrackInformation", STARBURN_CALL_GET_TRACK_INFORMATION,
       [&](void* o, ErrorBlock& e, void*) { return StarBurn_CdvdBurnerGrabber_GetTrackInformation(o, E(e), 255, rec); }},
      {"ProbeSupportedWriteModes", STARBURN_CALL_PROBE_SUPPORTED_WRITE_MODES,
       [&](void* o, ErrorBlock& e, void*) {
         return StarBurn_CdvdBurnerGrabber_ProbeSupportedWriteModes(o, E(e), f, f + 1, f + 2, f + 3);
       }},
      {"SetSpeeds", STARBURN_CALL_SET_SPEEDS,
       [&](void* o, ErrorBlock& e, void*) { return StarBurn_CdvdBurnerGrabber_SetSpeeds(o, E(e), 0xFFFF, 5540); }},
      {"GetSpeeds", STARBURN_CALL_GET_SPEEDS,
       [&](void* o, ErrorBlock& e, void*) { return StarBurn_CdvdBurnerGrabber_GetSpeeds(o, E(e), s, s + 1, s + 2, s + 3); }},
      {"TestUnitReady", STARBURN_CALL_TEST_UNIT_READY,
       [&](void* o, ErrorBlock& e, void*) { return StarBurn_CdvdBurnerGrabber_TestUnitReady(o, E(e)); }},
      {"Eject", STARBURN_CALL_EJECT, [&](void* o, ErrorBlock& e, void*) { return StarBurn_CdvdBurnerGrabber_Eject(o, E(e)); }},
      {"SendOPC", STARBURN_CALL_SEND_OPC,
       [&](void* o, ErrorBlock& e, void*) { return StarBurn_CdvdBurnerGrabber_SendOPC(o, E(e)); }},
      {"CloseSession", STARBURN_CALL_CLOSE_SESSION,
       [&](void* o, ErrorBlock& e, void*) { return StarBurn_CdvdBurnerGrabber_CloseSession(o, E(e)); }},
      {"GetBUP", STARBURN_CALL_GET_BUP,
       [&](void* o, ErrorBlock& e, void*) { return StarBurn_CdvdBurnerGrabber_GetBUP(o, E(e), f, f + 1); }},
      {"SetBUP", STARBURN_CALL_SET_BUP,
       [&](void* o, ErrorBlock& e, void*) { return StarBurn_CdvdBurnerGrabber_SetBUP(o, E(e), 1); }},
      {"Blank", STARBURN_CALL_BLANK,
       [&](void* o, ErrorBlock& e, void*) { return StarBurn_CdvdBurnerGrabber_Blank(o, E(e), 1); }},
      {"TrackAtOnceFromTree", STARBURN_CALL_TRACK_AT_ONCE_FROM_TREE,
       [&](void* o, ErrorBlock& e, void* tree) {
         return StarBurn_CdvdBurnerGrabber_TrackAtOnceFromTree(o, E(e), tree, 1, 0, 0, 1, 5);
       }},
  };
  void* tree = Disc();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The disc is rewritable, the buffer protection is declared as supported and erasing takes no
    // time, so that all calls can succeed once the injected failure is gone.
    Recorder(std::string("DiscType=7\r\nBup=supported\r\nEraseMs=0\r\nFail.") + c.name + "=1234\r\n");
    void* object = Open();
    ASSERT_NE(object, nullptr);
    ErrorBlock e;
    // The injected number comes back unchanged as the result, while text, status and failure
    // record must name the call that failed.
    EXPECT_EQ(c.run(object, e, tree), 1234u);
    EXPECT_EQ(std::string(e.text), std::string("R: injected failure of ") + c.name);
    EXPECT_EQ(e.status, unsigned(STARBURN_STATUS_CHECK_CONDITION));
    EXPECT_EQ(e.failure.call, c.call);
    // Without the injection the same call succeeds.
    Recorder("DiscType=7\r\nBup=supported\r\nEraseMs=0\r\n");
    // A new object is opened after the settings have been rewritten, so this run does not depend
    // on the first object noticing the change.
    void* clean = Open();
    ErrorBlock ok;
    EXPECT_EQ(c.run(clean, ok, tree), 0u) << ok.text;
    EXPECT_EQ(ok.status, unsigned(STARBURN_STATUS_GOOD));
    StarBurn_Destroy(&object);
    StarBurn_Destroy(&clean);
  }
  Recorder("DiscType=7\r\nFail.CreateEx.Write=77\r\n");
  ErrorBlock e;
  void* object = nullptr;
  // This injection applies to opening for writing; the read-only open on the next line must still
  // succeed with the same settings.
  EXPECT_EQ(StarBurn_CdvdBurnerGrabber_CreateEx(&object, E(e), nullptr, nullptr, "R:", 0), 77u);
  EXPECT_EQ(StarBurn_CdvdBurnerGrabber_CreateEx(&object, E(e), nullptr, nullptr, "R:", 1), 0u);
  StarBurn_Destroy(&object);
}

TEST_F(StarBurn, GrantsTheFastestSpeedNotAboveTheRequest) {
  // The speeds are listed out of order, so taking the first or last one that fits would give wrong
  // results.
  Recorder("DiscType=5\r\nSpeeds=8312,2770,5540\r\n");
  void* object = Open();
  struct Case {
    unsigned long asked, granted;
  };
  // 5000 lies between 2770 and 5540 and gets 2770. 1385 is below all of them and gets the slowest
  // instead of an error; 22160 gets the fastest.
  const Case cases[] = {{1385, 2770}, {2770, 2770}, {5000, 2770}, {5540, 5540}, {9999, 8312}, {22160, 8312}};
  for (const Case& c : cases) {
    ErrorBlock e;
    unsigned long s[4] = {};
    EXPECT_EQ(StarBurn_CdvdBurnerGrabber_SetSpeeds(object, E(e), 0xFFFF, c.asked), 0u);
    EXPECT_EQ(StarBurn_CdvdBurnerGrabber_GetSpeeds(object, E(e), s, s + 1, s + 2, s + 3), 0u);
    // The third value is the speed granted, and the fourth stays at the recorder's maximum
    // whatever was asked for.
    EXPECT_EQ(s[2], c.granted) << c.asked;
    EXPECT_EQ(s[3], 8312u);
  }
  StarBurn_Destroy(&object);
  // With an empty list there is nothing to grant, so even a request that worked before is refused.
  Recorder("DiscType=5\r\nSpeeds=\r\n");
  object = Open();
  ErrorBlock e;
  EXPECT_EQ(StarBurn_CdvdBurnerGrabber_SetSpeeds(object, E(e), 0xFFFF, 5540), unsigned(STARBURN_EXCEPTION_NOT_SUPPORTED));
  StarBurn_Destroy(&object);
}

TEST_F(StarBurn, WriteOnceDiscIsUsedAfterItsSession) {
  Recorder("DiscType=5\r\nUsedBlocks=0\r\nFreeBlocks=10000\r\n");
  void* tree = Disc();
  // The image is a whole number of 2048-byte sectors, which makes this the number of blocks the
  // disc must lose.
  uint32_t blocks = uint32_t(DiscBytes() / 2048);
  void* object = Open();
  EXPECT_EQ(Blocks(object), std::make_pair(0u, 10000u));
  ErrorBlock e;
  uint8_t toc[STARBURN_TOC_RECORD_SIZE];
  ASSERT_EQ(StarBurn_CdvdBurnerGrabber_GetTOCInformation(object, E(e), toc), 0u);
  EXPECT_EQ(toc[STARBURN_TOC_TRACK_COUNT_OFFSET], 0);
  ASSERT_EQ(StarBurn_CdvdBurnerGrabber_TrackAtOnceFromTree(object, E(e), tree, 1, 0, 0, 1, 5), 0u) << e.text;
  ASSERT_EQ(StarBurn_CdvdBurnerGrabber_CloseSession(object, E(e)), 0u);
  // Used and free blocks still add up to the 10000 declared: what the session takes is subtracted
  // from the free ones.
  EXPECT_EQ(Blocks(object), std::make_pair(blocks, 10000u - blocks));
  ASSERT_EQ(StarBurn_CdvdBurnerGrabber_GetTOCInformation(object, E(e), toc), 0u);
  EXPECT_EQ(toc[STARBURN_TOC_TRACK_COUNT_OFFSET], 1);
  uint32_t end;
  memcpy(&end, toc + STARBURN_TOC_FIRST_ENTRY_OFFSET + STARBURN_TOC_ENTRY_END_OFFSET, 4);
  // The end equals the block count, not the number of the last block: an image of 10 blocks ends
  // at 10.
  EXPECT_EQ(end, blocks);
  std::string disc;
  ASSERT_TRUE(orvtest::ReadWholeFile(m_image, disc));
  EXPECT_EQ(disc.size(), DiscBytes());
  EXPECT_EQ(disc.substr(16 * 2048 + 1, 5), "CD001");
  // A second session on the same disc is refused, and the disc stays as it was.
  EXPECT_EQ(StarBurn_CdvdBurnerGrabber_TrackAtOnceFromTree(object, E(e), tree, 1, 0, 0, 1, 5),
            unsigned(STARBURN_EXCEPTION_MEDIUM));
  EXPECT_STREQ(e.text, "R: the write-once disc is not blank");
  // Blanking is refused as well, with the same result as the second write, because this disc type
  // cannot be erased.
  EXPECT_EQ(StarBurn_CdvdBurnerGrabber_Blank(object, E(e), 1), unsigned(STARBURN_EXCEPTION_MEDIUM));
  std::string after;
  orvtest::ReadWholeFile(m_image, after);
  EXPECT_EQ(after, disc);
  // The journal shows a single write and its session. The refused write and the refused blanking
  // must leave no entry.
  EXPECT_EQ(Journal(), "write " + std::to_string(DiscBytes()) + " bytes\nwrite done\nclose session\n");
  StarBurn_Destroy(&object);
}

TEST_F(StarBurn, RewritableDiscIsBlankedAndWrittenAgain) {
  Recorder("DiscType=7\r\nUsedBlocks=500\r\nFreeBlocks=9500\r\nEraseMs=50\r\n");
  void* tree = Disc();
  void* object = Open();
  EXPECT_EQ(Blocks(object), std::make_pair(500u, 9500u));
  ErrorBlock e;
  ASSERT_EQ(StarBurn_CdvdBurnerGrabber_Blank(object, E(e), 0), 0u) << e.text;
  // Blanking turns the 500 used blocks into free ones: 9500 + 500 = 10000.
  EXPECT_EQ(Blocks(object), std::make_pair(0u, 10000u));
  // The second write follows without blanking in between, which a rewritable disc allows and a
  // write-once disc refuses.
  for (int i = 0; i < 2; ++i)
    ASSERT_EQ(StarBurn_CdvdBurnerGrabber_TrackAtOnceFromTree(object, E(e), tree, 1, 0, 0, 1, 5), 0u) << e.text;
  // Used space is that of one image, not two, so the second write replaced the first.
  EXPECT_EQ(Blocks(object).first, DiscBytes() / 2048);
  StarBurn_Destroy(&object);
}

TEST_F(StarBurn, CallbacksOfAWrite) {
  struct Case {
    const char* what;
    std::string settings;
    bool padding;
    std::vector<unsigned long> codes;
    uint64_t discBytes;  // 0: the image's size
  };
  // Padding takes both a block count in the settings and the library's switch; the middle case has
  // the count alone and behaves like the plain one. When padded, the disc is filled up to 2000
  // blocks, 4,096,000 bytes in all, instead of growing by that much.
  const Case cases[] = {
      {"plain", "DiscType=5\r\n", false, {40, 12, 41}, 0},
      {"padding off", "DiscType=5\r\nPaddingBlocks=2000\r\n", false, {40, 12, 41}, 0},
      {"padded", "DiscType=5\r\nPaddingBlocks=2000\r\n", true, {40, 12, 41, 26, 27, 39, 28}, 2000 * 2048},
  };
  void* tree = Disc();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The disc is write-once, so the image left by the previous case would make this write fail.
    DeleteFileW(m_image.c_str());
    Recorder(c.settings);
    StarBurn_SetDVDPadding(c.padding);
    CallbackLog log;
    void* object = Open(false, &CallbackLog::Callback, &log);
    ErrorBlock e;
    ASSERT_EQ(StarBurn_CdvdBurnerGrabber_TrackAtOnceFromTree(object, E(e), tree, 1, 0, 0, 1, 5), 0u) << e.text;
    EXPECT_EQ(log.codes, c.codes);
    // Progress counts the image's bytes and leaves the padding out, even where the disc file ends
    // up larger.
    EXPECT_EQ(log.total, DiscBytes());
    EXPECT_EQ(log.lastWritten, DiscBytes());
    std::string disc;
    orvtest::ReadWholeFile(m_image, disc);
    EXPECT_EQ(disc.size(), c.discBytes ? c.discBytes : DiscBytes());
    StarBurn_Destroy(&object);
  }
}

TEST_F(StarBurn, TestWriteOnARecorderThatCannot) {
  Recorder("DiscType=5\r\nTestWrite=0\r\n");
  void* tree = Disc();
  for (bool cancel : {false, true}) {
    SCOPED_TRACE(cancel ? "caller cancels" : "caller goes on");
    CallbackLog log;
    void* object = Open(false, &CallbackLog::Callback, &log);
    // Can be set only now, because the log is passed to Open before the object exists. The
    // callback reads it later, during the write.
    if (cancel) log.cancelOnTestWriteDisabled = object;
    ErrorBlock e;
    // The second number after the tree asks for a test write; the real writes pass 0 there.
    // Without a cancel the call still fails, because the recorder cannot do it.
    EXPECT_EQ(StarBurn_CdvdBurnerGrabber_TrackAtOnceFromTree(object, E(e), tree, 1, 1, 0, 1, 5),
              unsigned(cancel ? STARBURN_EXCEPTION_CANCELLED : STARBURN_EXCEPTION_NOT_SUPPORTED));
    // One callback and no write start: the refusal comes before any data is sent.
    EXPECT_EQ(log.codes, std::vector<unsigned long>{32});
    EXPECT_FALSE(orvtest::FileExists(m_image));
    StarBurn_Destroy(&object);
  }
  Recorder("DiscType=5\r\nTestWrite=1\r\n");
  void* object = Open();
  ErrorBlock e;
  EXPECT_EQ(StarBurn_CdvdBurnerGrabber_TrackAtOnceFromTree(object, E(e), tree, 1, 1, 0, 1, 5), 0u);
  EXPECT_FALSE(orvtest::FileExists(m_image));  // a test write leaves the disc blank
  StarBurn_Destroy(&object);
}

TEST_F(StarBurn, CancelFromAnotherThreadEndsTheRunningCall) {
  struct Case {
    const char* what;
    std::string settings;
    bool blank;
    // Must match the settings beside it, since the limit for a timely end is computed from it.
    DWORD lengthMs;  // how long the call runs when nobody cancels it
  };
  const Case cases[] = {
      {"write", "DiscType=7\r\nRealTime=1\r\nSpeeds=1385\r\n", false, 3500},
      {"blank", "DiscType=7\r\nEraseMs=5000\r\n", true, 5000},
  };
  void* tree = Disc(L"dvd_long");  // about 3.5 s at 1385 KB/s
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Recorder(c.settings);
    void* object = Open();
    ErrorBlock e;
    // Written by the other thread and read after the join, so it needs no lock.
    DWORD cancelledAt = 0;
    std::thread canceller([&] {
      // Gives the main thread time to be inside the long call. Cancelling too early would test an
      // object cancelled beforehand.
      Sleep(400);
      cancelledAt = GetTickCount();
      StarBurn_CdvdBurnerGrabber_Cancel(object);
    });
    DWORD start = GetTickCount();
    STARBURN_EXCEPTION r = c.blank ? StarBurn_CdvdBurnerGrabber_Blank(object, E(e), 1)
                                   : StarBurn_CdvdBurnerGrabber_TrackAtOnceFromTree(object, E(e), tree, 1, 0, 0, 1, 5);
    // Taken before the join, so that waiting for the thread is not counted. With a cancel 400 ms
    // after the start, the write may take at most (3500 - 400) / 2 = 1550 ms more and the blanking
    // (5000 - 400) / 2 = 2300 ms.
    DWORD end = GetTickCount();
    canceller.join();
    EXPECT_EQ(r, unsigned(STARBURN_EXCEPTION_CANCELLED)) << e.text;
    // Less than the 400 ms of sleep, because the thread starts before the clock is read and tick
    // counts advance in coarse steps.
    EXPECT_GE(end - start, 350u);
    // Ended by the cancel, not by running out: within half the time the call had left (a
    // fixed latency does not hold on a loaded machine; 312 ms was seen against 300).
    EXPECT_LT(end - cancelledAt, (c.lengthMs - (cancelledAt - start)) / 2);
    // The object stays cancelled.
    EXPECT_EQ(StarBurn_CdvdBurnerGrabber_TestUnitReady(object, E(e)), unsigned(STARBURN_EXCEPTION_CANCELLED));
    StarBurn_Destroy(&object);
  }
}

TEST_F(StarBurn, ProbingObjectCannotWrite) {
  Recorder("DiscType=7\r\n");
  void* tree = Disc();
  // Opened read-only: writing and blanking are refused as bad arguments although the disc itself
  // would allow both, while ejecting still works.
  void* object = Open(true);
  ErrorBlock e;
  EXPECT_EQ(StarBurn_CdvdBurnerGrabber_TrackAtOnceFromTree(object, E(e), tree, 1, 0, 0, 1, 5),
            unsigned(STARBURN_EXCEPTION_INVALID_PARAMETER));
  EXPECT_EQ(StarBurn_CdvdBurnerGrabber_Blank(object, E(e), 1), unsigned(STARBURN_EXCEPTION_INVALID_PARAMETER));
  EXPECT_EQ(StarBurn_CdvdBurnerGrabber_Eject(object, E(e)), 0u);
  StarBurn_Destroy(&object);
}

TEST_F(StarBurn, ImageOfAFolder) {
  struct Case {
    const char* what;
    std::string folder;
    unsigned long month;
    STARBURN_EXCEPTION result;
    const char* text;
  };
  std::string good = Ansi(Fixture(L"dvd_small"));
  const Case cases[] = {
      {"a DVD-Video folder", good, 5, 0, ""},
      {"the folder above it", good.substr(0, good.size() - 9), 5, STARBURN_EXCEPTION_INVALID_FOLDER,
       "unexpected folder"},
      {"no folder", Ansi(m_dir + L"none"), 5, STARBURN_EXCEPTION_INVALID_FOLDER, "not found"},
      {"month 13", good, 13, STARBURN_EXCEPTION_INVALID_PARAMETER, "invalid argument: date"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    void* image = nullptr;
    ErrorBlock e;
    EXPECT_EQ(StarBurn_DVDVideo_Create(&image, c.folder.c_str(), 1, e.text, 1024, &e.status, "L", "P", "D", 2024,
                                       c.month, 1, 0, 0, 0, 0),
              c.result);
    EXPECT_NE(std::string(e.text).find(c.text), std::string::npos) << e.text;
    // The handle must be set exactly when the call succeeds, so a failed creation leaves nothing
    // to release.
    EXPECT_EQ(image != nullptr, c.result == 0);
    uint64_t size = 0;
    if (image) {
      EXPECT_EQ(StarBurn_DVDVideo_GetSizeInUCHARs(image, &size), 0u);
      EXPECT_EQ(size % 2048, 0u);
      EXPECT_GT(size, 700u * 1024);
    }
    // Also reached with a null pointer after the failing cases, so the call has to accept one.
    StarBurn_DVDVideo_Destroy(image);
  }
}
