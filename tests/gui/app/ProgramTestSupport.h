// What the tests of Orvelantrix.exe from outside share: the program started with its
// main frame shown, the work folder its script names, and the end of each test (a dialog
// left open is cancelled, the program ended).
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "TestEnv.h"
#include "WindowDriver.h"

namespace programtest {

class ProgramTest : public ::testing::Test {
 protected:
  // Skips the test when the script's variable names no work folder.
  void StartProgram(const wchar_t* workVariable) {
    work = orvtest::EnvDir(workVariable);
    if (work.empty()) GTEST_SKIP() << orvtest::ToUtf8(workVariable) << " names no work folder (run by its script)";
    ASSERT_TRUE(app.Start(drive::OrvelantrixExe(), L""));
    frame = drive::WaitFor([&] { return drive::FindMainFrame(app.Pid()); }, 20000);
    ASSERT_TRUE(frame) << "no main frame";
    drive::Settle(frame);
  }
  void TearDown() override {
    if (app.Running()) {
      drive::CancelDialogs(app.Pid());
      app.Kill();
    }
  }

  std::wstring work;
  drive::Program app;
  HWND frame = nullptr;
};

}  // namespace programtest
