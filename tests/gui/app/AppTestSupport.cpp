/*
 * Prepares what the window tests run on: the skin in the shared resource manager, then a model, a
 * prompt and a shown main frame for each test. The skin has to be loaded first, because UiString
 * reads from it. SetUp makes the model before the frame, and TearDown takes them down in reverse
 * order.
 */
#include "AppTestSupport.h"

#include <shlobj.h>

#include "ComUtil.h"
#include "TestEnv.h"
#include "UIInitControls.h"
#include "UIMessageLoop.h"
#include "UIResManager.h"
#include "WindowDriver.h"

namespace apptest {

void LoadProductSkin() {
  // The static runs the load once; later calls only repeat the assertion, so a failed load fails
  // each suite that needs the skin.
  static bool loaded = [] {
    UIInitControls();
    com::Initializer com;
    std::wstring path = orvtest::BinDir() + L"skin\\UIResInfo.xml";
    HRESULT hr = UIResManager::Instance().LoadSkinInfo(path.c_str());
    EXPECT_EQ(S_OK, hr) << "the product skin " << orvtest::ToUtf8(path);
    return hr == S_OK;
  }();
  ASSERT_TRUE(loaded);
}

std::wstring UiString(int id) { return UIResManager::Instance().GetString(id); }

HGLOBAL MakeDrop(const std::vector<std::wstring>& paths) {
  // The extra character closes the list: "ab" and "c" need 1 + 3 + 2 = 6.
  size_t chars = 1;
  for (const auto& p : paths) chars += p.size() + 1;
  HGLOBAL memory = GlobalAlloc(GHND, sizeof(DROPFILES) + chars * sizeof(wchar_t));
  auto* drop = static_cast<DROPFILES*>(GlobalLock(memory));
  drop->pFiles = sizeof(DROPFILES);
  drop->fWide = TRUE;
  wchar_t* text = reinterpret_cast<wchar_t*>(drop + 1);
  for (const auto& p : paths) {
    wcscpy(text, p.c_str());
    text += p.size() + 1;
  }
  *text = 0;
  GlobalUnlock(memory);
  return memory;
}

std::wstring SaveChangesQuestion(const std::wstring& fileName) {
  wchar_t text[1024];
  _snwprintf(text, 1023, UiString(68).c_str(), fileName.c_str());
  text[1023] = 0;
  return text;
}

void FrameTest::SetUp() {
  model = std::make_unique<CProjectModel>();
  Project().SetPrompt(&prompt);
  model->AddBuiltInTemplates();
  frame = std::make_unique<CMainFrame>();
  ASSERT_TRUE(frame->CreateForm(nullptr, true));
  ShowWindow(Frame(), SW_SHOW);
  UIMessageLoop::Current().AddMessageFilter(frame.get());
  drive::Pump(100);
}

void FrameTest::TearDown() {
  // The loop was given a plain pointer, so the filter is removed before the frame is freed.
  if (frame) UIMessageLoop::Current().RemoveMessageFilter(frame.get());
  frame.reset();
  drive::Pump();
  model.reset();
}

HWND FrameTest::Control(int id) const { return drive::FindControl(Frame(), id); }

}  // namespace apptest
