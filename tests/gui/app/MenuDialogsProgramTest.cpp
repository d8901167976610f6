// The menu step's dialogs of Orvelantrix.exe used from outside, as a person uses them:
// the chapter list of a clip's page, the button options with the system's font dialog,
// the page background with a picture from the open dialog, the default style with the
// system's colour dialog. Run by menu_dialogs_e2e.sh, which makes the clip and the
// picture, then builds each saved project with builder.exe and checks the discs.
//
// The work folder (MENU_DIALOGS_WORK) holds clip.mpg (12 s) and corner.png; each test
// saves its project into a folder of its own below it (chapters\, look\) as
// project.orvproj, with what the disc check must find in expect.txt beside it.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "ComUtil.h"
#include "MediaAsset.h"
#include "MenuButton.h"
#include "MenuPage.h"
#include "ProgramTestSupport.h"
#include "ProjectModel.h"
#include "ProjectProperties.h"
#include "TestEnv.h"
#include "WindowDriver.h"

namespace {

constexpr int kMenuStep = 1004, kClose = 1006, kMenuPage = 103, kAddVideo = 1017;
constexpr int kAction = 1187, kBackground = 1174, kButtonOptions = 1175, kChapters = 1176, kDefaultStyle = 1190;
constexpr int64_t kSecond = 10000000;

class MenuDialogsProgram : public programtest::ProgramTest {
 protected:
  void SetUp() override { StartProgram(L"MENU_DIALOGS_WORK"); }

  HWND Control(int id) { return drive::FindControl(frame, id); }
  void ClickControl(int id) {
    HWND w = Control(id);
    ASSERT_TRUE(w) << id;
    ASSERT_TRUE(drive::WaitUntil([&] { return drive::Enabled(w); })) << id << " stays disabled";
    ASSERT_TRUE(drive::Click(w)) << id;
  }
  // The clip through the video step's open dialog, then the menu step.
  void AddClipAndShowMenus() {
    ClickControl(kAddVideo);
    ASSERT_TRUE(drive::AnswerFileDialog(app.Pid(), L"Open", work + L"clip.mpg"))
        << "no open dialog: " << drive::DescribeWindows(app.Pid()) << "its log:\n"
        << drive::ProgramLog(app.Pid(), L"Orvelantrix");
    ASSERT_TRUE(drive::WaitUntil([&] { return !drive::FindWindowWithControl(app.Pid(), IDOK); }, 20000))
        << "the open dialog stayed";
    ASSERT_TRUE(drive::NoMessageBox(app.Pid()));
    ClickControl(kMenuStep);
    ASSERT_TRUE(drive::WaitUntil([&] { return drive::Shown(Control(kMenuPage)); }));
    drive::Settle(frame, 300);
  }
  // A menu-screen command that opens a dialog; the dialog (found by one of its controls).
  HWND OpenDialog(int command, int controlOfDialog) {
    ClickControl(command);
    HWND dialog = drive::WaitFor([&] { return drive::FindWindowWithControl(app.Pid(), controlOfDialog); });
    EXPECT_TRUE(dialog) << "no dialog after " << command << ": " << drive::DescribeWindows(app.Pid())
                     << "its log:\n" << drive::ProgramLog(app.Pid(), L"Orvelantrix");
    if (dialog) drive::Settle(dialog, 300);
    return dialog;
  }
  void ClickIn(HWND dialog, int id) {
    HWND w = drive::FindControl(dialog, id);
    ASSERT_TRUE(w) << id;
    ASSERT_TRUE(drive::Click(w)) << id;
  }
  void EndDialog(HWND dialog, int id) {
    ClickIn(dialog, id);
    ASSERT_TRUE(drive::WaitUntil([&] { return !IsWindow(dialog); })) << "the dialog stayed after " << id;
    drive::Settle(frame, 200);
  }
  // A system dialog of the program ("Font", "Color"): its fields set (an edit typed
  // into, a list's entry chosen), then OK.
  void AnswerSystemDialog(const std::wstring& title, const std::vector<std::pair<int, std::wstring>>& fields) {
    HWND dialog = drive::WaitForFileDialog(app.Pid(), title);
    ASSERT_TRUE(dialog) << "no " << orvtest::ToUtf8(title) << " dialog: " << drive::DescribeWindows(app.Pid())
                        << "its log:\n" << drive::ProgramLog(app.Pid(), L"Orvelantrix");
    for (const auto& field : fields) {
      HWND w = drive::FindControl(dialog, field.first);
      ASSERT_TRUE(w) << field.first;
      DWORD_PTR result = 0;
      if (drive::ClassName(w) == L"ComboBox") {
        SendMessageTimeoutW(w, CB_SELECTSTRING, WPARAM(-1), LPARAM(field.second.c_str()), SMTO_ABORTIFHUNG, 5000,
                            &result);
        ASSERT_NE(LRESULT(result), CB_ERR) << "no entry " << orvtest::ToUtf8(field.second);
        SendMessageTimeoutW(dialog, WM_COMMAND, MAKEWPARAM(field.first, CBN_SELCHANGE), LPARAM(w), SMTO_ABORTIFHUNG,
                            5000, &result);
      } else {
        SendMessageTimeoutW(w, WM_SETTEXT, 0, LPARAM(field.second.c_str()), SMTO_ABORTIFHUNG, 5000, &result);
      }
    }
    drive::Settle(dialog, 200);
    PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), LPARAM(GetDlgItem(dialog, IDOK)));
    ASSERT_TRUE(drive::WaitUntil([&] { return !IsWindow(dialog); })) << orvtest::ToUtf8(title) << " stayed";
  }
  void TypeInto(HWND dialog, int editId, const std::wstring& text) {
    HWND edit = drive::FindControl(dialog, editId);
    ASSERT_TRUE(edit);
    ASSERT_TRUE(drive::TypeOver(edit, text));
    ASSERT_TRUE(drive::WaitUntil([&] { return drive::Text(edit) == text; })) << orvtest::ToUtf8(drive::Text(edit));
  }
  void CloseSaving(const std::wstring& path) {
    ClickControl(kClose);
    drive::MessageBoxView box;
    ASSERT_TRUE(drive::WaitForMessageBox(app.Pid(), box)) << "closing asked nothing of an edited project";
    ASSERT_TRUE(drive::Answer(box, IDYES));
    ASSERT_TRUE(drive::AnswerFileDialog(app.Pid(), L"Save As", path));
    DWORD code = 0xFFFFFFFF;
    ASSERT_TRUE(app.WaitForExit(15000, code));
    EXPECT_EQ(code, 0u);
  }
  bool Shot(const std::wstring& name) { return drive::Screenshot(name); }
};

// A saved project read back the way the next run of the program opens it.
struct Saved {
  explicit Saved(const std::wstring& path) {
    model.AddBuiltInTemplates();
    loaded = model.Project().LoadProject(path.c_str());
  }
  CProjectProperties& Project() { return model.Project(); }
  CMenuPage* Root() { return Project().Menus().GetFirstMenu(); }
  CMenuPage* ChildPage() {
    for (const auto& entry : Project().Menus().Pages())
      if (entry.second->IsChild()) return entry.second.get();
    return nullptr;
  }
  com::Initializer com;
  CProjectModel model;
  bool loaded = false;
};

// On the clip's page: two chapters added, the frame picker moved for the second, OK:
// three chapter buttons whose play positions rise; the script finds three chapters in
// the clip's title of the built disc.
TEST_F(MenuDialogsProgram, ChaptersAddedOnAClipPageReachTheDisc) {
  const std::wstring dir = work + L"chapters\\";
  CreateDirectoryW(dir.c_str(), nullptr);
  AddClipAndShowMenus();
  ClickControl(kAction);  // the clip's button shows its chapter page
  HWND dialog = OpenDialog(kChapters, 1141);
  ASSERT_TRUE(dialog);
  ClickIn(dialog, 1141);
  drive::Settle(dialog, 300);
  ClickIn(dialog, 1141);
  drive::Settle(dialog, 300);
  const std::wstring secondStart = drive::Text(drive::FindControl(dialog, 1138));
  EXPECT_EQ(secondStart, L"00:00:02");
  // The thumb dragged on to three quarters of the clip and let go there.
  const RECT bar = drive::ScreenRect(drive::FindControl(dialog, 1072));
  const int track = bar.right - bar.left;
  drive::Drag(POINT{bar.left + track * 7 / 10, (bar.top + bar.bottom) / 2},
              POINT{bar.left + track * 3 / 4, (bar.top + bar.bottom) / 2}, 8);
  ASSERT_TRUE(drive::WaitUntil([&] { return drive::Text(drive::FindControl(dialog, 1138)) != secondStart; }))
      << "the frame picker did not move the chapter";
  drive::Settle(dialog, 300);
  EXPECT_TRUE(Shot(L"e2e_chapter_list"));
  EndDialog(dialog, IDOK);
  EXPECT_TRUE(Shot(L"e2e_chapter_page"));

  CloseSaving(dir + L"project.orvproj");
  Saved saved(dir + L"project.orvproj");
  ASSERT_TRUE(saved.loaded);
  CMenuPage* page = saved.ChildPage();
  ASSERT_TRUE(page);
  std::vector<int64_t> starts;
  for (const auto& b : page->buttons.Buttons()) starts.push_back(b->playPos.HasTime() ? b->playPos.time : 0);
  ASSERT_EQ(starts.size(), 3u);
  EXPECT_LT(starts[0], starts[1]);
  EXPECT_LT(starts[1], starts[2]);
  EXPECT_GE(starts[1], kSecond);
  EXPECT_GT(starts[2], 8 * kSecond);
  orvtest::WriteWholeFile(dir + L"expect.txt", "titles 1\ntitle 1 chapters 3\n");
}

// The root page's clip button: caption and font through the button options (and a
// second visit cancelled), a background picture through the page background, the
// button colours through the default style (the system's colour dialog). The script
// builds the project and finds the picture in a corner of the menu's first frame.
TEST_F(MenuDialogsProgram, CaptionPictureAndColoursReachTheProject) {
  const std::wstring dir = work + L"look\\";
  CreateDirectoryW(dir.c_str(), nullptr);
  AddClipAndShowMenus();

  HWND options = OpenDialog(kButtonOptions, 1065);
  ASSERT_TRUE(options);
  const std::wstring before = drive::Text(drive::FindControl(options, 1252));
  EXPECT_EQ(before, L"clip");
  TypeInto(options, 1252, L"Holiday trip");
  ClickIn(options, 1059);
  AnswerSystemDialog(L"Font", {{0x470, L"DejaVu Sans"}, {0x472, L"14"}});
  drive::Settle(options, 300);
  EXPECT_TRUE(Shot(L"e2e_button_options"));
  EndDialog(options, IDOK);

  options = OpenDialog(kButtonOptions, 1065);
  ASSERT_TRUE(options);
  EXPECT_EQ(drive::Text(drive::FindControl(options, 1252)), L"Holiday trip");
  TypeInto(options, 1252, L"Not kept");
  EndDialog(options, IDCANCEL);

  HWND background = OpenDialog(kBackground, 1196);
  ASSERT_TRUE(background);
  ClickIn(background, 1219);
  ClickIn(background, 1196);
  ASSERT_TRUE(drive::AnswerFileDialog(app.Pid(), L"Open", work + L"corner.png"));
  HWND path = drive::FindControl(background, 1195);
  ASSERT_TRUE(drive::WaitUntil([&] { return drive::Text(path).find(L"corner") != std::wstring::npos; }))
      << orvtest::ToUtf8(drive::Text(path));
  drive::Settle(background, 300);
  EXPECT_TRUE(Shot(L"e2e_page_background"));
  EndDialog(background, IDOK);

  HWND style = OpenDialog(kDefaultStyle, 1207);
  ASSERT_TRUE(style);
  ClickIn(style, 1201);
  AnswerSystemDialog(L"Color", {{706, L"250"}, {707, L"200"}, {708, L"0"}});
  ClickIn(style, 1203);
  AnswerSystemDialog(L"Color", {{706, L"0"}, {707, L"200"}, {708, L"250"}});
  drive::Settle(style, 300);
  EXPECT_TRUE(Shot(L"e2e_default_style"));
  EndDialog(style, IDOK);
  EXPECT_TRUE(Shot(L"e2e_styled_page"));

  CloseSaving(dir + L"project.orvproj");
  Saved saved(dir + L"project.orvproj");
  ASSERT_TRUE(saved.loaded);
  CMenuPage* root = saved.Root();
  ASSERT_TRUE(root);
  ASSERT_EQ(root->buttons.Count(), 1u);
  const CMenuButton& button = *root->buttons.Buttons().front();
  EXPECT_EQ(button.caption.text, L"Holiday trip");
  LOGFONTW font;
  button.caption.GetLogFont(font);
  EXPECT_EQ(std::abs(font.lfHeight), 19) << "14 points at 96 dpi";
  EXPECT_EQ(std::wstring(font.lfFaceName), L"DejaVu Sans");
  EXPECT_TRUE(button.showThumb);
  EXPECT_FALSE(root->background.inherit);
  EXPECT_EQ(root->background.type, 1);
  const CMediaAsset* picture = saved.Project().GetAsset(root->background.assetId);
  ASSERT_TRUE(picture);
  EXPECT_NE(picture->GetPath().find(L"corner.png"), std::wstring::npos);
  int pages = 0;
  for (const auto& entry : saved.Project().Menus().Pages()) {
    const CMenuPage& page = *entry.second;
    EXPECT_EQ(page.buttons.selectionColor, RGB(250, 200, 0)) << "page " << page.Id();
    EXPECT_EQ(page.buttons.activationColor, RGB(0, 200, 250)) << "page " << page.Id();
    ++pages;
  }
  EXPECT_EQ(pages, 2);  // the root page and the clip's chapter page
  orvtest::WriteWholeFile(dir + L"expect.txt", "titles 1\nvmgmenus 1\n");
}

}  // namespace
