// The video list form's add command in-process: the files come from the prompt's open
// dialog, a file that is no video is named in the one message, which comes while the
// wait cursor shows, and the dialog's folder is remembered.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ProjectPrompt.h"
#include "ProjectProperties.h"
#include "TestEnv.h"
#include "VideoListForm.h"

namespace {

class Prompt : public IProjectPrompt {
 public:
  int ShowMessage(HWND, const std::wstring& text, const std::wstring&, UINT) override {
    messages.push_back(text);
    cursors.push_back(GetCursor());
    return IDOK;
  }
  bool AskSaveFile(HWND, const SaveFileRequest&, std::wstring&) override { return false; }
  bool AskOpenFiles(HWND, const OpenFileRequest& request, std::vector<std::wstring>& paths) override {
    asked = request;
    paths = answer;
    return !answer.empty();
  }
  std::vector<std::wstring> messages;
  std::vector<HCURSOR> cursors;
  std::vector<std::wstring> answer;
  OpenFileRequest asked;
};

TEST(VideoListFormAdd, NamesTheFileThatIsNoVideoUnderTheWaitCursor) {
  CProjectProperties project;
  Prompt prompt;
  project.SetPrompt(&prompt);
  CVideoListForm form(project);
  const std::wstring dir = orvtest::MakeScratchDir(L"add") + L"\\";
  const std::wstring fake = dir + L"notes.avi";
  ASSERT_TRUE(orvtest::WriteWholeFile(fake, "this is text, not a video\n"));

  form.OnAddButton();  // the dialog cancelled: nothing asked of the project
  EXPECT_TRUE(prompt.messages.empty());
  EXPECT_TRUE(prompt.asked.multiSelect);
  EXPECT_NE(prompt.asked.filter.find(L"*.AVI;*.MOV;*.WMV;*.ASF;*.MPEG;*.MPG;*.VOB;*.DV;*.3GP;*.FLV;*.MKV;*.MP4"),
            std::wstring::npos);

  prompt.answer = {fake};
  form.OnAddButton();
  ASSERT_EQ(prompt.messages.size(), 1u);
  EXPECT_NE(prompt.messages[0].find(fake), std::wstring::npos);
  EXPECT_EQ(prompt.cursors[0], LoadCursorW(nullptr, IDC_WAIT));
  EXPECT_EQ(project.Settings().lastVideoFolder, dir);
  std::list<int32_t> order;
  project.GetAssetsOrder(order);
  EXPECT_TRUE(order.empty());
}

}  // namespace
