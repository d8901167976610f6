// What the in-process window tests share: the product skin loaded once, and a fixture
// with the program's pieces as the start-up makes them (the project model with its
// templates, a scripted prompt, the main frame shown) that pumps the way the program's
// message loop does (filters, then idle handlers).
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "MainFrame.h"
#include "ProjectModel.h"
#include "ProjectProperties.h"
#include "ScriptedPrompt.h"

namespace apptest {

// bin\skin\UIResInfo.xml into UIResManager::Instance(), once per program.
void LoadProductSkin();
// A UI string of the product skin.
std::wstring UiString(int id);
// String 68 (save changes?) as the model asks it for a file name.
std::wstring SaveChangesQuestion(const std::wstring& fileName);
// A drop of the shell's kind (a DROPFILES block with wide paths) for WM_DROPFILES; a drop
// handle belongs to its process, so drops are made in the process under test.
HGLOBAL MakeDrop(const std::vector<std::wstring>& paths);

class FrameTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { LoadProductSkin(); }
  void SetUp() override;
  void TearDown() override;

  CProjectProperties& Project() { return model->Project(); }
  HWND Frame() const { return frame->Handle(); }
  HWND Control(int id) const;

  ScriptedPrompt prompt;
  std::unique_ptr<CProjectModel> model;
  std::unique_ptr<CMainFrame> frame;
};

}  // namespace apptest
