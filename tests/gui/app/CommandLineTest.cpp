// Orvelantrix's command line: "-u" deletes the log files and ends without a window, "-a"
// ends the scan so that a later "-u" is ignored. Deleting the logs takes every log of
// the prefix's log folder: the test runs alone.
#include <gtest/gtest.h>

#include <string>

#include "Nollex.h"
#include "TestEnv.h"
#include "WindowDriver.h"

namespace {

TEST(CommandLine, DeleteLogsOrStart) {
  struct Case {
    const wchar_t* args;
    bool starts;
  } cases[] = {
      {L"-u", false},
      {L"-U", false},
      {L"something -u", false},
      {L"-a -u", true},
      {L"-A -U", true},
  };
  std::wstring ownLog = LogGetLogPathW();
  std::wstring programLog = drive::ProgramLogPath(L"Orvelantrix");
  std::wstring otherLog = drive::ProgramLogPath(L"SomeWorker");
  for (const Case& c : cases) {
    SCOPED_TRACE(orvtest::ToUtf8(c.args));
    LogMsgW(L"a line of the test's own log\n");
    orvtest::WriteWholeFile(otherLog, "a worker's line\r\n");
    drive::Program app;
    ASSERT_TRUE(app.Start(drive::OrvelantrixExe(), c.args));
    DWORD code = 0xFFFFFFFF;
    if (c.starts) {
      HWND frame = drive::WaitFor([&] { return drive::FindMainFrame(app.Pid()); }, 20000);
      ASSERT_TRUE(frame);
      ASSERT_TRUE(drive::Click(drive::FindControl(frame, 1006)));
      ASSERT_TRUE(app.WaitForExit(10000, code));
      EXPECT_FALSE(app.LogLines().empty());
      EXPECT_TRUE(orvtest::FileExists(otherLog));
      EXPECT_TRUE(orvtest::FileExists(ownLog));
    } else {
      bool windowSeen = false;
      DWORD start = GetTickCount();
      while (app.Running() && GetTickCount() - start < 20000) {
        if (!drive::TopWindows(app.Pid()).empty()) windowSeen = true;
        Sleep(10);
      }
      ASSERT_TRUE(app.WaitForExit(0, code));
      EXPECT_FALSE(windowSeen);
      EXPECT_FALSE(orvtest::FileExists(programLog));
      EXPECT_FALSE(orvtest::FileExists(otherLog));
      EXPECT_FALSE(orvtest::FileExists(ownLog));
    }
    EXPECT_EQ(0u, code);
  }
}

}  // namespace
