// What the burn step's tests share: the stand-in worker playing builder.exe, a power
// switch that never powers anything off, a prompt that lets a test look at the window
// while a message is shown, and a fixture with the program's pieces as its start-up
// makes them (project model with templates and clip buttons, COM, the main frame with
// the burn step shown) that drives the real window from a second thread.
//
// Clips: the scripts that run these programs make them with the native ffmpeg into
// <ORV_TEST_TMP>\clips\ (clip1.mpg, clip2.mpg, ...).
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "BurnForm.h"
#include "ComUtil.h"
#include "MainFrame.h"
#include "PowerSwitch.h"
#include "ProjectModel.h"
#include "ProjectProperties.h"
#include "ScriptedPrompt.h"

namespace burntest {

// A folder of its own (below the test's scratch folder) with the stand-in worker as
// builder.exe and its control file builder.ctl (see tests/builder/StandInWorker.cpp).
class StandInBuilder {
 public:
  StandInBuilder(const std::wstring& name, const std::string& control);
  const std::wstring& Folder() const { return folder_; }
  std::wstring Program() const { return folder_ + L"builder.exe"; }
  // What the stand-in wrote to its record so far.
  std::string Record() const;
  bool Started() const;
  // The stand-in's "waitfile <name>" goes on.
  bool Go(const std::wstring& name) const;
  // Waits until the stand-in recorded its exit.
  bool WaitForExit(DWORD timeoutMs) const;

 private:
  std::wstring folder_;
};

// Starts the stand-in as a build runs from the form's record on: a fresh block with the
// record in it, then ExecuteBuilder. For tests of the shell, which need a running build
// but not a project that can be built.
bool StartStandInBuild(CBurnForm& form, const StandInBuilder& builder);

class FakePowerSwitch : public IPowerSwitch {
 public:
  bool EnableShutdownPrivilege() override { return privilege; }
  bool PowerOff() override {
    ++powerOffs;
    return powerOffWorks;
  }
  bool privilege = true;
  bool powerOffWorks = true;
  int powerOffs = 0;
};

// A scripted prompt that calls a hook while each message is "shown".
class WatchingPrompt : public ScriptedPrompt {
 public:
  int ShowMessage(HWND owner, const std::wstring& text, const std::wstring& caption, UINT type) override {
    if (onShow) onShow(text);
    return ScriptedPrompt::ShowMessage(owner, text, caption, type);
  }
  std::function<void(const std::wstring& text)> onShow;
};

std::wstring UiString(int id);
// <ORV_TEST_TMP>\clips\clip<n>.mpg
std::wstring ClipPath(int n);

class BurnFixture : public ::testing::Test {
 protected:
  static void SetUpTestSuite();
  void SetUp() override;
  void TearDown() override;

  // The frame, made by SetUp; a test that needs something before the burn form's
  // creation calls RemakeFrame after setting it.
  void RemakeFrame();
  CProjectProperties& Project() { return model->Project(); }
  CBurnForm& Burn() { return frame->Burn(); }
  HWND Frame() const { return frame->Handle(); }
  HWND Control(int id) const;

  // A person's click on the control (SendInput from another thread while this one
  // dispatches); false when the control is not there or not clickable.
  bool Click(int id);
  // Dispatches messages until the test holds or the time is up.
  bool PumpUntil(const std::function<bool()>& test, DWORD timeoutMs = 10000);
  // Files dropped on the main frame (the drop block is made in this process).
  void DropFiles(const std::vector<std::wstring>& paths);
  // The output folder of the project, below the test's scratch folder.
  std::wstring UseOutputFolder(const std::wstring& name);
  // Starts a build with the start button and the stand-in as builder.exe; whether
  // Builder is running.
  bool StartWith(const StandInBuilder& builder);
  // The video clips of the project (its pictures, such as the default menu background,
  // are not counted).
  size_t ClipCount() const;
  std::wstring Text(int id) const;
  bool Enabled(int id) const;
  bool Shown(int id) const;
  int BarPosition(int id) const;
  int BarWidth(int id) const;

  std::unique_ptr<com::Initializer> com;
  WatchingPrompt prompt;
  FakePowerSwitch power;
  std::unique_ptr<CProjectModel> model;
  std::unique_ptr<CMainFrame> frame;
};

}  // namespace burntest
