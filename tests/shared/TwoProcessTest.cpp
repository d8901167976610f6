// One process writes a block, a second one (shared_peer) attaches by name, reads the
// items and writes live words; the first sees them.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "AmbrelJobShare.h"
#include "BuilderShare.h"
#include "LorimShare.h"
#include "ProgressShare.h"
#include "SMLayer.h"
#include "TesselShare.h"
#include "TestEnv.h"

namespace {

std::wstring Peer() { return orvtest::TestBinDir() + L"shared_peer.exe"; }

// Returning a std::wstring copies the text before the local buffer goes out of scope.
std::wstring NameOf(const CSMLayer& block) {
  wchar_t name[CSMLayer::kNameUnits];
  return block.GetName(name);
}

}  // namespace

// The items are written before the peer starts, because it reads them at once and exits with a
// code from 10 to 14 at the first mismatch. The values here must therefore match those the peer
// compares with.
TEST(TwoProcesses, PeerReadsTheItemsAndWritesLiveWords) {
  CSMLayer block;
  ASSERT_EQ(block.Create(), 0u);

  CBuilderShare record(L"builder.xml");
  record.SetOutputFolder(L"C:\\out\\");
  record.SetDVDDescription(L"<dvd>two</dvd>");
  record.SetWholeProgressName(L"wholeProg");
  record.writeSpeed = 3;
  ASSERT_TRUE(block.WriteObject(record));

  CTesselShare tessel;
  tessel.SetName(L"tessel_0");
  tessel.SetScript(L"<dvd>script</dvd>");
  ASSERT_TRUE(block.WriteObject(tessel));

  CLorimShare lorim;
  lorim.SetName(L"lorim_0_1");
  lorim.streamNumber = 1;
  lorim.ccFd = 3;
  lorim.inputFd = 4;
  lorim.outputFd = 5;
  ASSERT_TRUE(block.WriteObject(lorim));

  CAmbrelOptList out, in;
  out.SetPath(L"rpipe:9");
  in.kind = 2;
  in.SetPath(L"C:\\clip.mpg");
  in.AddOption(CAmbrelOptSize(720, 480));
  CAmbrelJobShare job(L"ambrel_0_0");
  job.AddInput(in);
  job.AddOutput(out);
  ASSERT_TRUE(block.WriteObject(job));

  CProgressShare op(L"op0", 2);
  op.SetCaption(L"Encoding");
  op.SetTotal(100);
  ASSERT_TRUE(block.WriteObject(op));
  // Set after the write, so it reaches the peer only through the bound live word; without it the
  // peer ends with 14.
  op.SetPaused(true);

  // The quoted path becomes argv[0] and the block's name argv[1]. CreateProcessW may modify the
  // command line, hence the writable string. Handles are not inherited, so the peer depends on the
  // name.
  std::wstring line = L"\"" + Peer() + L"\" " + NameOf(block);
  STARTUPINFOW si = {sizeof(si)};
  PROCESS_INFORMATION pi;
  ASSERT_TRUE(CreateProcessW(Peer().c_str(), &line[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi));
  // The current operation's change wakes a waiter on this process's own event handle.
  HANDLE waits[2] = {record.GetEvent(), pi.hProcess};
  DWORD woke = WaitForMultipleObjects(2, waits, FALSE, 30000);
  // The event resets itself when a wait takes it, so the second wait runs only if the first was
  // ended by the process handle.
  EXPECT_TRUE(woke == WAIT_OBJECT_0 || WaitForSingleObject(record.GetEvent(), 0) == WAIT_OBJECT_0)
      << "the event was not signalled";
  // The peer requests the stop after it signals the event, so the words are final only once it has
  // ended.
  ASSERT_EQ(WaitForSingleObject(pi.hProcess, 30000), WAIT_OBJECT_0);
  // Starts at 1 so that a failed query cannot look like success.
  DWORD code = 1;
  GetExitCodeProcess(pi.hProcess, &code);
  CloseHandle(pi.hProcess);
  CloseHandle(pi.hThread);
  ASSERT_EQ(code, 0u) << "the peer could not read the items (code " << code << ")";

  EXPECT_EQ(record.GetCurrentOp(), 3);
  EXPECT_TRUE(record.IsStopRequested());
  EXPECT_EQ(op.GetTotal(), 2000);
  EXPECT_EQ(op.GetPosition(), 1500);
  EXPECT_EQ(op.GetFps(), 25u);
}

TEST(TwoProcesses, PeerFailures) {
  CSMLayer empty;
  ASSERT_EQ(empty.Create(), 0u);
  struct Case {
    const char* what;
    std::wstring args;
    DWORD code;
  } cases[] = {
      {"no such block", L"6A4C0D1E-0000-4000-8000-000000000001", 0x80040202},
      {"block without the build record", NameOf(empty), 0x80040203},
  };
  for (const Case& c : cases) EXPECT_EQ(orvtest::RunProgram(Peer(), c.args, 30000), c.code) << c.what;
}
