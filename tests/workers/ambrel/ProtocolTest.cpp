// The "rpipe" and "un" protocols and the progress callback, against a real shared block.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <io.h>

#include <string>
#include <vector>

#include "Ambrel.h"
#include "BuilderShare.h"
#include "ProgressShare.h"
#include "RPipeProtocol.h"
#include "SMLayer.h"
#include "TestEnv.h"
#include "UnProtocol.h"

namespace {

// Thrown in place of ending the process, so that a test can catch the exit code.
struct Exited {
  UINT code;
};

// The waits asked for, in order. The size of this list is also the count that the two triggers
// below are compared with.
std::vector<DWORD> g_sleeps;
// The count is at least 1 when it is compared, so -1 switches a trigger off.
int g_clearPauseAt = -1, g_stopAt = -1;
CProgressShare* g_paused = nullptr;
CBuilderShare* g_build = nullptr;

// A real exit doesn't return, and neither does this: throwing leaves the protocol call at the same
// point, so nothing after the exit runs.
void ThrowExit(UINT code) { throw Exited{code}; }
// Returns at once and plays the other process from inside the wait: on the chosen sleep it clears
// the pause or requests the stop. The waiting code finds the change at its next check, with no
// second thread.
void RecordSleep(DWORD ms) {
  g_sleeps.push_back(ms);
  int n = static_cast<int>(g_sleeps.size());
  if (n == g_clearPauseAt && g_paused) g_paused->SetPaused(false);
  if (n == g_stopAt && g_build) g_build->RequestStop();
}

const std::string kContent = "0123456789abcdefghijklmnopqrstuvwxyz";

// A shared block with the build record and a progress item of the given mode, bound as
// Ambrel binds them; the "un" registry reports to them.
class UnProtocolTest : public ::testing::Test {
 protected:
  // The registry is one instance for the whole program and keeps counting from test to test, so
  // tests use the names returned here and not fixed numbers. The second name is registered for a
  // path where no file is written, which makes it known but impossible to open.
  void SetUp() override {
    ASSERT_EQ(block_.Create(), 0u);
    ASSERT_TRUE(block_.WriteObject(build_));
    path_ = orvtest::MakeScratchDir(L"un") + L"source \u00e9\u4e2d.bin";
    ASSERT_TRUE(orvtest::WriteWholeFile(path_, kContent));
    name_ = CUnProtocol::Instance().RegisterFile(path_.c_str());
    missing_ = CUnProtocol::Instance().RegisterFile((path_ + L".missing").c_str());
    g_sleeps.clear();
    g_clearPauseAt = g_stopAt = -1;
    g_build = &build_;
    CUnProtocol::Instance().SetSystemFunctions(ThrowExit, RecordSleep);
  }
  // The registry outlives the fixture. Without this it would keep pointers to the progress item
  // and build record after they are destroyed.
  void TearDown() override {
    CUnProtocol::Instance().SetShares(nullptr, nullptr);
    CUnProtocol::Instance().SetSystemFunctions(nullptr, nullptr);
    g_paused = nullptr;
    g_build = nullptr;
  }
  // Binds a progress item of the given mode to the registry and to the sleep hook. The fixture
  // owns the item, and the reference holds until the fixture ends. Tests that don't call this run
  // with no shares set.
  CProgressShare& Progress(uint32_t mode) {
    progress_.reset(new CProgressShare(L"op0", mode));
    EXPECT_TRUE(block_.WriteObject(*progress_));
    CUnProtocol::Instance().SetShares(progress_.get(), &build_);
    g_paused = progress_.get();
    return *progress_;
  }
  HANDLE Open(const std::string& name, int flags = 0) { return CUnProtocol::Instance().OpenFile(name.c_str(), flags); }

  // Members are destroyed in reverse order, so the block goes after the build record and progress
  // item that were written to it.
  CSMLayer block_;
  CBuilderShare build_{L"builder.xml"};
  std::unique_ptr<CProgressShare> progress_;
  std::wstring path_;
  std::string name_, missing_;
};

std::string Upper(std::string s) {
  // toupper is undefined for negative values, which a plain char can hold, hence the cast to
  // unsigned char first.
  for (char& c : s) c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
  return s;
}

}  // namespace

// The number ends at the first character that isn't a digit, so an extension after it is ignored.
// With no digit straight after the colon, as in "rpipe:-3", the open returns -2.
TEST(RPipe, OpenReadsTheDescriptorFromTheName) {
  struct Case {
    const char* url;
    int result;
    int fd;
  } cases[] = {
      {"rpipe:7", 0, 7}, {"rpipe:7.mpg", 0, 7}, {"rpipe:123", 0, 123}, {"RPIPE:4", 0, 4},
      {"rpipe:x", -2, -1}, {"rpipe", -2, -1}, {"rpipe:", -2, -1}, {"rpipe:-3", -2, -1},
  };
  for (const Case& c : cases) {
    AmbrelURLContext h = {};
    // An open that returned 0 without storing a descriptor would leave this -1 behind and fail the
    // comparison.
    h.priv_data = reinterpret_cast<void*>(-1);
    EXPECT_EQ(RPipeOpen(&h, c.url, 1), c.result) << c.url;
    if (c.result == 0) {
      EXPECT_EQ(reinterpret_cast<intptr_t>(h.priv_data), c.fd) << c.url;
      EXPECT_EQ(h.is_streamed, 1) << c.url;
    }
  }
}

TEST(RPipe, MovesBytesAndLeavesTheDescriptorOpen) {
  int fds[2];
  // The 4096-byte buffer holds all 11 bytes, so one thread can write first and read later without
  // blocking.
  ASSERT_EQ(_pipe(fds, 4096, _O_BINARY), 0);
  AmbrelURLContext w = {}, r = {};
  ASSERT_EQ(RPipeOpen(&w, ("rpipe:" + std::to_string(fds[1])).c_str(), 1), 0);
  ASSERT_EQ(RPipeOpen(&r, ("rpipe:" + std::to_string(fds[0]) + ".vob").c_str(), 0), 0);
  // In text mode the line feed would grow to two bytes on writing, and the 0x1A would count as end
  // of file on reading. All 7 bytes arriving unchanged shows that neither happens.
  unsigned char text[] = "pack\n\x1a\r";
  EXPECT_EQ(RPipeWrite(&w, text, 7), 7);
  EXPECT_EQ(RPipeClose(&w), 0);
  EXPECT_EQ(RPipeWrite(&w, text, 4), 4) << "the descriptor stays open after close";
  unsigned char got[16] = {};
  EXPECT_EQ(RPipeRead(&r, got, 11), 11);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(got), 11), std::string("pack\n\x1a\rpack", 11)) << "binary mode";
  // Closing through the protocol left both descriptors open, so the test closes them itself.
  _close(fds[0]);
  _close(fds[1]);
}

TEST_F(UnProtocolTest, NamesAreNumberedAndFoundWithoutRegardToCase) {
  // Taken before registering, since earlier tests have already used up numbers. The same path
  // registered twice gets two names, so a name stands for a registration and not for a file.
  int next = CUnProtocol::Instance().NextNumber();
  EXPECT_EQ(std::string(CUnProtocol::Instance().RegisterFile(L"C:\\a.avi")), "un:" + std::to_string(next));
  EXPECT_EQ(std::string(CUnProtocol::Instance().RegisterFile(L"C:\\a.avi")), "un:" + std::to_string(next + 1));
  struct Case {
    std::string name;
    bool opens;
  } cases[] = {{name_, true}, {Upper(name_), true}, {missing_, false}, {"un:99999", false}, {"", false},
               {"rpipe:1", false}};
  for (const Case& c : cases) {
    HANDLE h = Open(c.name);
    EXPECT_EQ(h != INVALID_HANDLE_VALUE, c.opens) << c.name;
    if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
  }
}

TEST_F(UnProtocolTest, ThroughTheRecordOpenAndCloseKeepTheHandle) {
  AmbrelURLContext h = {};
  // Starts at 1 so that the check after the open proves the open sets it to 0.
  h.is_streamed = 1;
  EXPECT_EQ(UnProtoOpen(&h, "un:99999", 0), -2);
  ASSERT_EQ(UnProtoOpen(&h, name_.c_str(), 0), 0);
  EXPECT_EQ(h.is_streamed, 0);
  unsigned char buf[4];
  EXPECT_EQ(UnProtoRead(&h, buf, 4), 4);
  // A move of 0 from the current position returns 4, the bytes just read: the record carries the
  // same handle from call to call.
  EXPECT_EQ(UnProtoSeek(&h, 0, 1), 4);
  EXPECT_EQ(UnProtoClose(&h), 0);
}

// Whatever the library asks for, a source file is opened for reading only.
TEST_F(UnProtocolTest, SourceFilesAreNeverWritable) {
  for (int flags : {0, 1, 2, 7}) {
    HANDLE h = Open(name_, flags);
    ASSERT_NE(h, INVALID_HANDLE_VALUE) << flags;
    unsigned char data[] = "XXXX";
    EXPECT_EQ(CUnProtocol::Instance().WriteFile(h, data, 4), -1) << flags;
    unsigned char buf[4];
    // The refused write must leave the handle usable, with the position still at the start and 4
    // bytes to read.
    EXPECT_EQ(CUnProtocol::Instance().ReadFile(h, buf, 4), 4) << flags;
    CloseHandle(h);
  }
  std::string after;
  ASSERT_TRUE(orvtest::ReadWholeFile(path_, after));
  EXPECT_EQ(after, kContent);
}

TEST_F(UnProtocolTest, SeekMethodsAndSizeQuery) {
  HANDLE h = Open(name_);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  CUnProtocol& un = CUnProtocol::Instance();
  int64_t size = static_cast<int64_t>(kContent.size());
  // The rows run in order on one handle and build on each other. With 36 bytes: 5 from the start,
  // 3 further to 8, then 6 before the end to 30. The size query returns 36, and the next row still
  // finds 30. Unknown methods and a target before the start give -1.
  struct Case {
    int64_t offset;
    int whence;
    int64_t result;
  } cases[] = {
      {5, 0, 5}, {3, 1, 8}, {-6, 2, size - 6}, {0, 0x10000, size}, {0, 1, size - 6},   // the size query moves nothing
      {0, 3, -1}, {0, 0x10001, -1}, {-100, 0, -1},
  };
  for (const Case& c : cases) EXPECT_EQ(un.Seek(h, c.offset, c.whence), c.result) << c.offset << " " << c.whence;
  CloseHandle(h);
}

// Starts from 10 to show that opens add to the position: the good name and the missing file make
// it 12, the unknown name adds nothing, and the total stays 0.
TEST_F(UnProtocolTest, ModeOneCountsEveryOpenOfARegisteredName) {
  CProgressShare& p = Progress(1);
  p.SetPosition(10);
  HANDLE h = Open(name_);
  CloseHandle(h);
  Open(missing_);       // registered, cannot be opened: counted too
  Open("un:99999");     // not a registered name: not counted
  EXPECT_EQ(p.GetPosition(), 12);
  EXPECT_EQ(p.GetTotal(), 0);
}

TEST_F(UnProtocolTest, ModeTwoReportsTheFileSizeAndPosition) {
  CProgressShare& p = Progress(2);
  HANDLE h = Open(name_);
  EXPECT_EQ(p.GetTotal(), static_cast<int64_t>(kContent.size()));
  // The buffer is larger than the file, so the reads return 10, then the remaining 26, then 0 at
  // the end. The position follows the bytes really read, not those asked for.
  unsigned char buf[64];
  EXPECT_EQ(CUnProtocol::Instance().ReadFile(h, buf, 10), 10);
  EXPECT_EQ(p.GetPosition(), 10);
  EXPECT_EQ(CUnProtocol::Instance().ReadFile(h, buf, 64), static_cast<int>(kContent.size()) - 10);
  EXPECT_EQ(p.GetPosition(), static_cast<int64_t>(kContent.size()));
  EXPECT_EQ(CUnProtocol::Instance().ReadFile(h, buf, 64), 0);
  CloseHandle(h);
}

TEST_F(UnProtocolTest, PausedReadWaitsInOneSecondSteps) {
  CProgressShare& p = Progress(2);
  p.SetPaused(true);
  // Must be set before the read: the recorded sleep doesn't wait, so a pause that nothing clears
  // would keep the read looping. The third sleep clears it, which gives three entries of 1000.
  g_clearPauseAt = 3;
  HANDLE h = Open(name_);
  unsigned char buf[4];
  EXPECT_EQ(CUnProtocol::Instance().ReadFile(h, buf, 4), 4);
  EXPECT_EQ(g_sleeps, (std::vector<DWORD>{1000, 1000, 1000}));
  CloseHandle(h);
}

TEST_F(UnProtocolTest, StopEndsAmbrelWithCancelled) {
  struct Case {
    const char* name;
    bool paused;
    int stopAtSleep;      // -1: the stop word is set before the call
    bool seek;
    size_t sleeps;
  } cases[] = {
      {"stop during a pause", true, 2, false, 2},
      {"stop before a read", false, -1, false, 0},
      {"stop before a seek", false, -1, true, 0},
  };
  for (const Case& c : cases) {
    // Every case has its own block and build record, so a stop requested in one can't reach the
    // next.
    CBuilderShare build(L"builder.xml");
    CSMLayer block;
    ASSERT_EQ(block.Create(), 0u);
    ASSERT_TRUE(block.WriteObject(build));
    CProgressShare progress(L"op0", 2);
    ASSERT_TRUE(block.WriteObject(progress));
    // The registry now points at locals of this pass. It must not be used after the pass ends
    // until the next SetShares, here or in TearDown.
    CUnProtocol::Instance().SetShares(&progress, &build);
    g_build = &build;
    g_paused = &progress;
    g_sleeps.clear();
    g_clearPauseAt = -1;
    g_stopAt = c.stopAtSleep;
    progress.SetPaused(c.paused);
    if (c.stopAtSleep == -1) build.RequestStop();
    // Outside the try block: with the stop already requested, opening must still return normally,
    // as an exit here would fail the test.
    HANDLE h = Open(name_);
    // Stays 0 when the call returns normally, so a missed stop shows up as a wrong code. In the
    // first case the second sleep requests the stop while the pause is still on, and the call
    // leaves with two sleeps recorded.
    UINT code = 0;
    try {
      unsigned char buf[4];
      if (c.seek) CUnProtocol::Instance().Seek(h, 0, 0);
      else CUnProtocol::Instance().ReadFile(h, buf, 4);
    } catch (const Exited& e) {
      code = e.code;
    }
    EXPECT_EQ(code, 0x80004004u) << c.name;
    EXPECT_EQ(g_sleeps.size(), c.sleeps) << c.name;
    // Writes never look at the stop word.
    EXPECT_EQ(CUnProtocol::Instance().WriteFile(h, reinterpret_cast<const unsigned char*>("x"), 1), -1) << c.name;
    CloseHandle(h);
  }
}

// Without a progress item nothing waits and nothing reaches the block.
TEST_F(UnProtocolTest, UnboundProgressItemDoesNothing) {
  // Has no name and is never written to a block. Setting its pause has no effect, so the read
  // below returns its 8 bytes without a sleep.
  CProgressShare unbound(nullptr, 2);
  unbound.SetPaused(true);
  CUnProtocol::Instance().SetShares(&unbound, &build_);
  // A copy of the whole block, taken once everything is bound, so that a write anywhere in it
  // during the calls below is noticed.
  std::vector<uint8_t> before(block_.GetView(), block_.GetView() + CSMLayer::kBlockSize);
  HANDLE h = Open(name_);
  unsigned char buf[8];
  EXPECT_EQ(CUnProtocol::Instance().ReadFile(h, buf, 8), 8);
  Ambrel::SetProgress(&unbound);
  Ambrel::ProgressCallback(10, 25, 2.0f);
  // TearDown resets the registry only. This pointer is held apart from it and must be dropped
  // before the local item goes away.
  Ambrel::SetProgress(nullptr);
  CloseHandle(h);
  EXPECT_TRUE(g_sleeps.empty());
  EXPECT_EQ(unbound.GetPosition(), 0);
  EXPECT_EQ(unbound.GetFps(), 0u);
  EXPECT_TRUE(std::equal(before.begin(), before.end(), block_.GetView())) << "the block changed";
}

TEST_F(UnProtocolTest, ProgressCallbackStoresNonzeroFps) {
  CProgressShare& p = Progress(2);
  Ambrel::SetProgress(&p);
  // The rows share one item: 25 is stored, 0 leaves the 25 standing, and 31 replaces it.
  struct Case {
    int fps;
    uint32_t stored;
  } cases[] = {{25, 25}, {0, 25}, {31, 31}};
  for (const Case& c : cases) {
    Ambrel::ProgressCallback(100, c.fps, 3.5f);
    EXPECT_EQ(p.GetFps(), c.stored) << c.fps;
  }
  Ambrel::SetProgress(nullptr);
}
