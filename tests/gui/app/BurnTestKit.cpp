/*
 * Drives the real burn window in tests, with a copied worker program in the builder's place that
 * is steered and observed through files in its own folder. The fixture brings up COM, then the
 * project model, then the main frame, and takes them down in the opposite order. Input is sent
 * while the window's thread keeps dispatching, and its effect is awaited by testing a condition
 * between pumps. The prompt and the power switch are passed by address, so they must live as long
 * as the model and the frame use them.
 */
#include "BurnTestKit.h"

#include <commctrl.h>

#include <atomic>
#include <cstring>
#include <list>

#include "AppTestSupport.h"
#include "TestEnv.h"
#include "UIMessageLoop.h"
#include "UIResManager.h"
#include "WindowDriver.h"

namespace burntest {

// ---- the stand-in as builder.exe --------------------------------------------------------

StandInBuilder::StandInBuilder(const std::wstring& name, const std::string& control)
    : folder_(orvtest::MakeScratchDir(name)) {
  CopyFileW((orvtest::TestBinDir() + L"standin_worker.exe").c_str(), Program().c_str(), FALSE);
  orvtest::WriteWholeFile(folder_ + L"builder.ctl", control);
}

std::string StandInBuilder::Record() const {
  std::string text;
  orvtest::ReadWholeFile(folder_ + L"builder.none.rec", text);
  return text;
}

bool StandInBuilder::Started() const { return orvtest::FileExists(folder_ + L"builder.none.rec"); }

bool StandInBuilder::Go(const std::wstring& name) const { return orvtest::WriteWholeFile(folder_ + name, "go"); }

bool StandInBuilder::WaitForExit(DWORD timeoutMs) const {
  return drive::WaitUntil([&] { return Record().find("exit=") != std::string::npos; }, timeoutMs);
}

// The record's strings are filled in before WriteObject puts it into the block, and the builder is
// started last, so that it finds a complete record. False means that the block could not be made
// or written, or that no build is running afterwards.
bool StartStandInBuild(CBurnForm& form, const StandInBuilder& builder) {
  form.SetBuilderProgram(builder.Program());
  CBuilderShare& record = form.Record();
  record.FreeStrings();
  if (form.Block().Create() != 0) return false;
  record.SetOutputFolder(builder.Folder().c_str());
  record.SetWholeProgressName(L"wholeProg");
  if (!form.Block().WriteObject(record)) return false;
  form.ExecuteBuilder();
  return form.IsBuilding();
}

// ---- texts ------------------------------------------------------------------------------

std::wstring UiString(int id) { return UIResManager::Instance().GetString(id); }

std::wstring ClipPath(int n) { return orvtest::TempDir() + L"clips\\clip" + std::to_wstring(n) + L".mpg"; }

// ---- the fixture ------------------------------------------------------------------------

void BurnFixture::SetUpTestSuite() { apptest::LoadProductSkin(); }

void BurnFixture::SetUp() {
  com = std::make_unique<com::Initializer>();
  model = std::make_unique<CProjectModel>();
  Project().SetPrompt(&prompt);
  model->AddBuiltInTemplates();
  model->StartClipButtons();
  RemakeFrame();
}

void BurnFixture::RemakeFrame() {
  if (frame) {
    // The message loop was given the frame's plain address as a filter, so the filter goes before
    // the old frame is destroyed.
    UIMessageLoop::Current().RemoveMessageFilter(frame.get());
    frame.reset();
    drive::Pump();
  }
  frame = std::make_unique<CMainFrame>();
  frame->Burn().SetPowerSwitch(&power);
  ASSERT_TRUE(frame->CreateForm(nullptr, true));
  ShowWindow(Frame(), SW_SHOW);
  UIMessageLoop::Current().AddMessageFilter(frame.get());
  Project().SetCurrentStep(2);
  drive::Pump(100);
  SetForegroundWindow(Frame());
}

void BurnFixture::TearDown() {
  if (frame) {
    // A build still running is asked to stop, so that its Builder ends with the test.
    if (Burn().IsBuilding()) {
      Burn().Record().RequestStop();
      PumpUntil([&] { return !Burn().IsBuilding(); }, 10000);
    }
    UIMessageLoop::Current().RemoveMessageFilter(frame.get());
  }
  frame.reset();
  drive::Pump();
  model.reset();
  com.reset();
}

HWND BurnFixture::Control(int id) const { return frame ? frame->Burn().GetControlWnd(uint32_t(id)) : nullptr; }

bool BurnFixture::Click(int id) {
  HWND control = Control(id);
  if (!control) return false;
  bool clicked = false;
  drive::WhilePumping([&] { clicked = drive::Click(control); });
  return clicked;
}

// The condition is tested before the clock, so a timeout of 0 still tests it once. The unsigned
// difference stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10 gives 32 ms.
bool BurnFixture::PumpUntil(const std::function<bool()>& test, DWORD timeoutMs) {
  DWORD start = GetTickCount();
  for (;;) {
    if (test()) return true;
    if (GetTickCount() - start >= timeoutMs) return false;
    drive::Pump(20);
  }
}

void BurnFixture::DropFiles(const std::vector<std::wstring>& paths) {
  // The frame frees the block (DragFinish).
  SendMessageW(Frame(), WM_DROPFILES, WPARAM(apptest::MakeDrop(paths)), 0);
}

std::wstring BurnFixture::UseOutputFolder(const std::wstring& name) {
  std::wstring folder = orvtest::MakeScratchDir(name);
  Project().SetDvdFolder(folder);
  Burn().ShowOutputFolder();
  return Project().GetDvdFolder();
}

bool BurnFixture::StartWith(const StandInBuilder& builder) {
  Burn().SetBuilderProgram(builder.Program());
  if (!Click(CBurnForm::kStart)) return false;
  // A message shown also ends the wait, so that a refused start need not run into the timeout; the
  // second IsBuilding tells the two outcomes apart. A message left in prompt.shown from before the
  // click ends the wait at once.
  return PumpUntil([&] { return Burn().IsBuilding() || !prompt.shown.empty(); }, 10000) && Burn().IsBuilding();
}

size_t BurnFixture::ClipCount() const {
  std::list<int32_t> order;
  model->Project().GetAssetsOrder(order);
  return order.size();
}

std::wstring BurnFixture::Text(int id) const { return drive::Text(Control(id)); }
bool BurnFixture::Enabled(int id) const { return IsWindowEnabled(Control(id)) != FALSE; }
bool BurnFixture::Shown(int id) const { return drive::Shown(Control(id)); }
int BurnFixture::BarPosition(int id) const { return int(SendMessageW(Control(id), PBM_GETPOS, 0, 0)); }
// The client area starts at 0, so right is the width; with no such control the zeroed rectangle
// gives 0.
int BurnFixture::BarWidth(int id) const {
  RECT r = {};
  GetClientRect(Control(id), &r);
  return r.right;
}

}  // namespace burntest
