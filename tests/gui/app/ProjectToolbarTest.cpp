// The project toolbar's commands in-process on a real project and project file, with a
// prompt that answers the file dialogs and keeps the messages: a failed save is told and
// keeps the project's state and name; an opened project names its missing clip files in
// one message; Cancel in the open dialog or in the save question changes nothing.
#include <gtest/gtest.h>

#include <cstdio>
#include <deque>
#include <memory>
#include <string>

#include "ProjectFile.h"
#include "ProjectPrompt.h"
#include "ProjectProperties.h"
#include "ProjectToolbarForm.h"
#include "TestEnv.h"
#include "VideoAsset.h"

namespace {

// Stands in for the dialogs: the calls are recorded, then answered from fields the test fills
// beforehand. Questions take their answers from the front of `answers`, one per call, while an
// empty path field plays a cancelled file dialog.
class Prompt : public IProjectPrompt {
 public:
  int ShowMessage(HWND, const std::wstring& text, const std::wstring&, UINT type) override {
    messages.push_back(text);
    // The type is masked because icon and default-button flags share its bits. With no answer
    // queued, a plain OK box gets IDOK and any other box IDCANCEL, so an unplanned question takes
    // the cancelling branch.
    if (answers.empty()) return (type & MB_TYPEMASK) == MB_OK ? IDOK : IDCANCEL;
    int a = answers.front();
    answers.pop_front();
    return a;
  }
  bool AskSaveFile(HWND, const SaveFileRequest& request, std::wstring& path) override {
    saveRequests.push_back(request);
    // The request is stored before this return, so a cancelled dialog still counts in
    // `saveRequests`, and `path` stays as the caller passed it.
    if (savePath.empty()) return false;
    path = savePath;
    return true;
  }
  bool AskOpenFiles(HWND, const OpenFileRequest& request, std::vector<std::wstring>& paths) override {
    openRequests.push_back(request);
    if (openPath.empty()) return false;
    paths = {openPath};
    return true;
  }
  std::vector<std::wstring> messages;
  std::deque<int> answers;
  std::wstring savePath, openPath;
  std::vector<SaveFileRequest> saveRequests;
  std::vector<OpenFileRequest> openRequests;
};

std::unique_ptr<CDibBitmap> Picture() {
  auto dib = std::make_unique<CDibBitmap>();
  dib->Create(16, 9, 24);
  return dib;
}

// The toolbar is built from a reference to the project, so `project` has to be declared before it.
class Toolbar : public ::testing::Test {
 protected:
  void SetUp() override {
    project.SetFileFormat(&file);
    project.SetPrompt(&prompt);
    dir = orvtest::MakeScratchDir(L"toolbar") + L"\\";
  }
  // Puts a clip straight into the project, without firing AssetAdded. GetAssetsOrder fills a local
  // list, so the appended id counts once the list is set back. The modified flag is raised by hand
  // so the commands have changes to ask about.
  void AddClip(int32_t id, const std::wstring& path) {
    auto clip = std::make_unique<CVideoAsset>(id, 720, 576, L"mpeg2video", L"mp2", L"mpeg", Picture(),
                                              MediaPosition(0, 0));
    clip->SetPath(path.c_str());
    project.Media().SetAt(id, std::move(clip));
    std::list<int32_t> order;
    project.GetAssetsOrder(order);
    order.push_back(id);
    project.SetAssetsOrder(order);
    project.SetModified(true);
  }
  CProjectFile file;
  CProjectProperties project;
  Prompt prompt;
  CProjectToolbarForm toolbar{project};
  std::wstring dir;
};

// The first path lies in a folder that was never made, so the file cannot be created. The second
// save, of the same still untitled project, must ask for a path again and succeed.
TEST_F(Toolbar, FailedSaveIsToldAndKeepsTheProjectAsItWas) {
  AddClip(5, L"C:\\clips\\a.mpg");
  prompt.savePath = dir + L"no such folder\\p.orvproj";
  toolbar.SaveProject();
  ASSERT_EQ(prompt.messages.size(), 1u);
  EXPECT_NE(prompt.messages[0].find(prompt.savePath), std::wstring::npos);
  EXPECT_TRUE(project.IsModified());
  EXPECT_EQ(project.GetFileName(), CProjectProperties::kUntitled);
  ASSERT_EQ(prompt.saveRequests.size(), 1u);
  EXPECT_EQ(prompt.saveRequests[0].defaultExtension, L"orvproj");

  prompt.messages.clear();
  prompt.savePath = dir + L"saved.orvproj";
  toolbar.SaveProject();
  EXPECT_TRUE(prompt.messages.empty());
  EXPECT_FALSE(project.IsModified());
  EXPECT_EQ(project.GetFileName(), L"saved.orvproj");
  EXPECT_EQ(project.Settings().lastProjectFolder, dir);
}

TEST_F(Toolbar, OpeningNamesTheMissingClipFilesInOneMessage) {
  AddClip(5, dir + L"gone one.mpg");
  AddClip(6, dir + L"gone two.mpg");
  prompt.savePath = dir + L"missing.orvproj";
  toolbar.SaveProject();
  ASSERT_TRUE(prompt.messages.empty());

  // The project was just saved and is emptied here directly, so OpenProject has no changes to ask
  // about and the one message counted below is the list of missing files.
  project.NewProject();
  prompt.openPath = prompt.savePath;
  toolbar.OpenProject();
  ASSERT_EQ(prompt.messages.size(), 1u);
  EXPECT_NE(prompt.messages[0].find(dir + L"gone one.mpg"), std::wstring::npos);
  EXPECT_NE(prompt.messages[0].find(dir + L"gone two.mpg"), std::wstring::npos);
  EXPECT_EQ(project.GetFileName(), L"missing.orvproj");
  ASSERT_EQ(prompt.openRequests.size(), 1u);
  EXPECT_FALSE(prompt.openRequests[0].multiSelect);
  EXPECT_EQ(prompt.openRequests[0].defaultExtension, L"orvproj");
}

TEST_F(Toolbar, CancelInTheDialogOrTheQuestionChangesNothing) {
  AddClip(5, L"C:\\clips\\a.mpg");
  // The project is modified, yet no message appears: the file dialog comes before the save
  // question.
  toolbar.OpenProject();  // the open dialog cancelled
  EXPECT_TRUE(prompt.messages.empty());
  prompt.openPath = dir + L"whatever.orvproj";
  // One answer is queued for two questions; NewProject finds the queue empty and gets IDCANCEL
  // from the prompt.
  prompt.answers = {IDCANCEL};  // "save the changes?" answered Cancel
  toolbar.OpenProject();
  toolbar.NewProject();  // asked again: Cancel (the default answer)
  EXPECT_EQ(prompt.messages.size(), 2u);
  EXPECT_TRUE(project.IsModified());
  EXPECT_TRUE(project.GetVideoAsset(5));

  prompt.answers = {IDNO};
  toolbar.NewProject();
  EXPECT_FALSE(project.GetVideoAsset(5));
  EXPECT_FALSE(project.IsModified());
}

}  // namespace
