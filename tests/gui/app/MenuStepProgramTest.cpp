// The menu step of Orvelantrix.exe used from outside, as a person uses it: clips added
// through the video step's open dialog, the template chosen in the strip, buttons
// dragged on the menu screen, the page commands clicked, the project saved when the
// program is closed. Run by menu_step_e2e.sh, which makes the clips, then builds the
// saved projects with builder.exe and checks the discs.
//
// The work folder (MENU_STEP_WORK) holds the clips clip1.mpg, clip2.mpg
// and page01.mpg ... page11.mpg; the tests save their projects into folders of their own
// below it (nomenu\, drag\, fit169\, fit43\) as project.orvproj, with what the disc check
// must find in expect.txt beside each. Screenshots go to the test's scratch folder.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "ComUtil.h"
#include "DibBitmap.h"
#include "MenuButton.h"
#include "MenuPage.h"
#include "ProgramTestSupport.h"
#include "ProjectModel.h"
#include "ProjectProperties.h"
#include "TestEnv.h"
#include "WindowDriver.h"

namespace {

constexpr int kVideoStep = 1003, kMenuStep = 1004, kClose = 1006;
constexpr int kMenuPage = 103;
constexpr int kAddVideo = 1017, kSave = 1093;
constexpr int kTemplates = 1022, kScreen = 1023;
constexpr int kUp = 1025, kDown = 1024, kLeft = 1172, kRight = 1173;
constexpr int kCommands[] = {1025, 1024, 1172, 1173, 1189, 1187, 1188, 1174, 1175, 1176, 1190};
constexpr int kArrange = 1189, kTvShape = 1111;
// The view of the 16:9 screen: the whole 640 x 360 control; at 4:3 its middle 480 x 360.
constexpr int kViewWidth = 640, kViewHeight = 360, kViewWidth43 = 480;

// A saved project read back with the project model, the way the next run of the
// program would open it.
class SavedProject {
 public:
  explicit SavedProject(const std::wstring& path) {
    model_ = std::make_unique<CProjectModel>();
    model_->AddBuiltInTemplates();
    loaded_ = model_->Project().LoadProject(path.c_str());
  }
  bool Loaded() const { return loaded_; }
  CProjectProperties& Project() { return model_->Project(); }
  CMenuPage* Root() { return Project().Menus().GetFirstMenu(); }
  // The root page's buttons in list order, as view pixels.
  std::vector<RECT> RootButtons(int viewWidth = kViewWidth) {
    std::vector<RECT> rects;
    if (CMenuPage* root = Root())
      for (const auto& b : root->buttons.Buttons()) {
        RECT r;
        b->GetPixelRect(RECT{0, 0, viewWidth, kViewHeight}, r);
        rects.push_back(r);
      }
    return rects;
  }

 private:
  com::Initializer com_;
  std::unique_ptr<CProjectModel> model_;
  bool loaded_ = false;
};

POINT Centre(const RECT& r) { return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

std::string Describe(const RECT& r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + " " + std::to_string(r.right - r.left) + "x" +
         std::to_string(r.bottom - r.top);
}

// Every button inside the view and no two sharing a pixel.
void ExpectApartInView(const std::vector<RECT>& buttons, const RECT& view) {
  for (size_t i = 0; i < buttons.size(); ++i) {
    RECT joined;
    UnionRect(&joined, &view, &buttons[i]);
    EXPECT_TRUE(EqualRect(&joined, &view)) << "button " << i + 1 << " at " << Describe(buttons[i]) << " leaves "
                                           << Describe(view);
    for (size_t j = i + 1; j < buttons.size(); ++j) {
      RECT common;
      EXPECT_FALSE(IntersectRect(&common, &buttons[i], &buttons[j]))
          << "buttons " << i + 1 << " (" << Describe(buttons[i]) << ") and " << j + 1 << " ("
          << Describe(buttons[j]) << ") overlap";
    }
  }
}

class MenuStepProgram : public programtest::ProgramTest {
 protected:
  void SetUp() override { StartProgram(L"MENU_STEP_WORK"); }

  HWND Control(int id) { return drive::FindControl(frame, id); }
  bool ClickControl(int id) {
    HWND w = Control(id);
    return w && drive::Click(w);
  }
  void ShowStep(int button) {
    ASSERT_TRUE(ClickControl(button)) << button;
    if (button == kMenuStep) ASSERT_TRUE(drive::WaitUntil([&] { return drive::Shown(Control(kMenuPage)); }));
    drive::Settle(frame);
  }
  // One Add on the video step, with the open dialog given these paths (one, or several
  // names of one folder).
  void AddClips(const std::vector<std::wstring>& names) {
    ASSERT_TRUE(ClickControl(kAddVideo));
    HWND dialog = drive::WaitForFileDialog(app.Pid(), L"Open");
    ASSERT_TRUE(dialog) << "no open dialog: " << drive::DescribeWindows(app.Pid())
                        << "its log:\n" << drive::ProgramLog(app.Pid(), L"Orvelantrix");
    if (names.size() == 1) {
      ASSERT_TRUE(drive::FillFileDialog(dialog, work + names[0]));
    } else {
      // Into the folder first, then every name quoted.
      ASSERT_TRUE(drive::FillFileDialog(dialog, work));
      drive::Settle(dialog, 300);
      std::wstring list;
      for (const std::wstring& n : names) list += L"\"" + n + L"\" ";
      ASSERT_TRUE(drive::FillFileDialog(dialog, list));
    }
    ASSERT_TRUE(drive::WaitUntil([&] { return !IsWindow(dialog); }, 20000)) << "the open dialog stayed";
    ASSERT_TRUE(drive::NoMessageBox(app.Pid()));
    drive::Settle(frame, 300);
  }
  // Saves through a save dialog the program opens (the toolbar's save, or the close
  // question's Yes).
  void AnswerSaveDialog(const std::wstring& path) {
    ASSERT_TRUE(drive::AnswerFileDialog(app.Pid(), L"Save As", path)) << "no save dialog";
    ASSERT_TRUE(drive::WaitUntil([&] { return !drive::WaitForFileDialog(app.Pid(), L"Save As", 0); }, 10000));
  }
  // The toolbar's save: done when the frame's caption names the file, unmodified.
  void SaveFromToolbar(const std::wstring& folder, const std::wstring& name) {
    ShowStep(kVideoStep);
    ASSERT_TRUE(ClickControl(kSave));
    AnswerSaveDialog(folder + name);
    ASSERT_TRUE(drive::WaitUntil([&] { return drive::Text(frame) == L"Zanterel Orvelantrix - " + name; }))
        << "caption after saving: " << orvtest::ToUtf8(drive::Text(frame));
  }
  // Closes the program by its close button, saving the project when it asks.
  void CloseSaving(const std::wstring& path) {
    ASSERT_TRUE(ClickControl(kClose));
    drive::MessageBoxView box;
    ASSERT_TRUE(drive::WaitForMessageBox(app.Pid(), box)) << "closing asked nothing of an edited project";
    ASSERT_TRUE(drive::Answer(box, IDYES));
    AnswerSaveDialog(path);
    DWORD code = 0xFFFFFFFF;
    ASSERT_TRUE(app.WaitForExit(15000, code));
    EXPECT_EQ(code, 0u);
  }
  // A point of the menu screen's view in screen coordinates.
  POINT OnScreen(POINT view) {
    RECT r = drive::ScreenRect(Control(kScreen));
    return POINT{r.left + view.x, r.top + view.y};
  }
  void DragInView(POINT from, POINT to) {
    drive::Drag(OnScreen(from), OnScreen(to), 12);
    drive::Settle(frame, 200);
  }
  bool Shot(const std::wstring& name) { return drive::Screenshot(name, true); }
  // Adds page01 ... page11: ten clip buttons on the first page, one on the second.
  void AddElevenClips() {
    std::vector<std::wstring> names;
    for (int i = 1; i <= 11; ++i) {
      wchar_t name[32];
      _snwprintf(name, 32, L"page%02d.mpg", i);
      names.push_back(name);
    }
    AddClips(names);
  }
};

// "No menu": a black view with the safe-area guide, every page command disabled; the
// saved project builds without menus (checked by the script).
TEST_F(MenuStepProgram, NoMenuShowsABlackViewAndDisablesThePageCommands) {
  const std::wstring dir = work + L"nomenu\\";
  CreateDirectoryW(dir.c_str(), nullptr);
  AddClips({L"clip1.mpg"});
  ShowStep(kMenuStep);
  ASSERT_TRUE(drive::WaitUntil([&] { return drive::Enabled(Control(1189)); })) << "no page commands on \"Default menu\"";

  RECT strip = drive::ScreenRect(Control(kTemplates));
  drive::ClickAt(POINT{strip.left + 15 + 30, strip.top + 40});  // "No menu", the first item
  for (int id : kCommands)
    EXPECT_TRUE(drive::WaitUntil([&] { return !drive::Enabled(Control(id)); }, 3000)) << id << " stays enabled";
  ASSERT_TRUE(Shot(L"no_menu"));
  std::unique_ptr<CDibBitmap> shot = drive::ScreenPixels(L"no_menu");
  ASSERT_TRUE(shot);
  // Pixels as COLORREFs.
  auto pixel = [&](int x, int y) {
    POINT p = OnScreen(POINT{x, y});
    return COLORREF(shot->GetPixel(p.x, p.y)) & 0xFFFFFF;
  };
  EXPECT_EQ(pixel(320, 180), RGB(0, 0, 0));  // black where the page would be
  EXPECT_EQ(pixel(60, 60), RGB(0, 0, 0));    // and where the clip's button stands on "Default menu"
  int yellow = 0;
  for (int x = 38; x < 602; ++x) yellow += pixel(x, 22) == RGB(255, 255, 0);
  EXPECT_GT(yellow, 100) << "no safe-area guide at 6 %";

  // The script checks that the build of the saved project has no menus.
  CloseSaving(dir + L"project.orvproj");
  orvtest::WriteWholeFile(dir + L"expect.txt", "titles 1\nvts 1 menus no\npath T1C1 STOP\n");
}

// Two clips: button 1 dragged by (+60, +40) view pixels lands there in the saved project;
// a drag onto button 2 changes nothing. The script finds button 1 on the built disc.
TEST_F(MenuStepProgram, DraggedButtonMovesInTheSavedProjectAndOnTheDisc) {
  const std::wstring dir = work + L"drag\\";
  CreateDirectoryW(dir.c_str(), nullptr);
  AddClips({L"clip1.mpg"});
  AddClips({L"clip2.mpg"});
  ShowStep(kMenuStep);
  ASSERT_TRUE(Shot(L"default_template"));

  // Where the buttons stand, from the project as the toolbar saves it.
  SaveFromToolbar(dir, L"before.orvproj");
  std::vector<RECT> before;
  {
    SavedProject saved(dir + L"before.orvproj");
    ASSERT_TRUE(saved.Loaded());
    before = saved.RootButtons();
  }
  ASSERT_EQ(before.size(), 2u);
  const RECT one = before[0], two = before[1];
  ShowStep(kMenuStep);

  // Arranged buttons may stand close; button 2 first goes below where button 1 will be.
  const int down = (one.bottom + 40 + 4) - two.top;
  ASSERT_LE(two.bottom + down, kViewHeight) << "no room below for button 2";
  DragInView(Centre(two), POINT{Centre(two).x, Centre(two).y + down});
  DragInView(Centre(one), POINT{Centre(one).x + 60, Centre(one).y + 40});
  ASSERT_TRUE(Shot(L"dragged"));
  // Onto button 2: refused.
  const RECT twoMoved = {two.left, two.top + down, two.right, two.bottom + down};
  const RECT oneMoved = {one.left + 60, one.top + 40, one.right + 60, one.bottom + 40};
  DragInView(Centre(oneMoved), Centre(twoMoved));
  ASSERT_TRUE(Shot(L"drag_refused"));

  CloseSaving(dir + L"project.orvproj");
  SavedProject saved(dir + L"project.orvproj");
  ASSERT_TRUE(saved.Loaded());
  std::vector<RECT> after = saved.RootButtons();
  ASSERT_EQ(after.size(), 2u);
  EXPECT_TRUE(EqualRect(&after[0], &oneMoved)) << after[0].left << "," << after[0].top << " from " << one.left
                                               << "," << one.top;
  EXPECT_TRUE(EqualRect(&after[1], &twoMoved)) << after[1].left << "," << after[1].top;
  const CMenuButton& b1 = *saved.Root()->buttons.Buttons().front();
  EXPECT_NEAR(b1.x0 - float(one.left) / kViewWidth, 60.0f / kViewWidth, 1e-6);
  EXPECT_NEAR(b1.y0 - float(one.top) / kViewHeight, 40.0f / kViewHeight, 1e-6);

  // Where the disc must show button 1's highlight: its rectangle in the DVD frame, inset
  // as the highlight is, with the last column and row inclusive.
  RECT frameRect;
  saved.Project().GetFrameRect(frameRect);
  const int fw = frameRect.right - frameRect.left, fh = frameRect.bottom - frameRect.top;
  auto at = [](double fraction, int length) { return int(std::floor(fraction * length + 0.5)); };
  int x0 = at(b1.x0, fw), y0 = at(b1.y0, fh), x1 = at(b1.x1, fw), y1 = at(b1.y1, fh);
  const int inset = std::max((x1 - x0) / 50, 2);
  char line[160];
  snprintf(line, sizeof line, "vmgmenus 1\nbutton 1 at %d %d %d %d tolerance 2\n", x0 + inset, y0 + inset,
           x1 - inset - 1, y1 - inset - 1);
  orvtest::WriteWholeFile(dir + L"expect.txt", line);
}

// A full page of ten clip buttons arranged on the menu screen at 16:9 and again at 4:3:
// every button stays inside the view, apart from the others, in each saved project; the
// script has the DVD checker find them apart on each built disc.
TEST_F(MenuStepProgram, ArrangedButtonsFitTheViewAtBothShapes) {
  AddElevenClips();
  struct Shape {
    const wchar_t* folder;
    int viewWidth;
  } const kShapes[] = {{L"fit169\\", kViewWidth}, {L"fit43\\", kViewWidth43}};
  for (const Shape& s : kShapes) {
    SCOPED_TRACE(orvtest::ToUtf8(s.folder));
    const std::wstring dir = work + s.folder;
    CreateDirectoryW(dir.c_str(), nullptr);
    if (s.viewWidth == kViewWidth43) {
      // The shape's list: 16:9, then 4:3.
      ASSERT_TRUE(ClickControl(kTvShape));
      drive::Settle(frame);
      drive::PressKey(VK_DOWN);
      drive::PressKey(VK_RETURN);
      drive::Settle(frame, 300);
      ASSERT_TRUE(drive::NoMessageBox(app.Pid()));
    }
    ShowStep(kMenuStep);
    // The eleventh clip's page is current; the first page holds the other ten.
    ASSERT_TRUE(drive::WaitUntil([&] { return drive::Enabled(Control(kLeft)); }));
    ASSERT_TRUE(ClickControl(kLeft));
    ASSERT_TRUE(drive::WaitUntil([&] { return drive::Enabled(Control(kRight)); }));
    ASSERT_TRUE(drive::WaitUntil([&] { return drive::Enabled(Control(kArrange)); }));
    ASSERT_TRUE(ClickControl(kArrange));
    // Off the button, so that its tooltip does not cover the picture.
    drive::MoveMouse(POINT{GetSystemMetrics(SM_CXSCREEN) - 1, GetSystemMetrics(SM_CYSCREEN) - 1});
    drive::Settle(frame, 300);
    ASSERT_TRUE(Shot(s.viewWidth == kViewWidth ? L"arranged_16x9" : L"arranged_4x3"));

    SaveFromToolbar(dir, L"project.orvproj");
    SavedProject saved(dir + L"project.orvproj");
    ASSERT_TRUE(saved.Loaded());
    const std::vector<RECT> buttons = saved.RootButtons(s.viewWidth);
    ASSERT_EQ(buttons.size(), 10u);
    ExpectApartInView(buttons, RECT{0, 0, s.viewWidth, kViewHeight});
    // Two pages; on the disc the first page has the ten clip buttons and one to the next page.
    orvtest::WriteWholeFile(dir + L"expect.txt", "vmgmenus 2\nbuttons 11 apart\n");
  }
  // Saved: closing asks nothing.
  ASSERT_TRUE(ClickControl(kClose));
  DWORD code = 0xFFFFFFFF;
  ASSERT_TRUE(app.WaitForExit(15000, code)) << "closing a saved project did not end the program";
  EXPECT_EQ(code, 0u);
}

// Eleven clips fill the first page and start a second; the arrow commands walk the
// buttons and the pages, and the screenshots show each step.
TEST_F(MenuStepProgram, PageCommandsWalkThePages) {
  AddElevenClips();
  ShowStep(kMenuStep);
  // The eleventh clip's page is current: its one button links to itself, and only the
  // page on the left can be reached.
  ASSERT_TRUE(drive::WaitUntil([&] { return drive::Enabled(Control(kLeft)); }));
  EXPECT_FALSE(drive::Enabled(Control(kRight)));
  ASSERT_TRUE(Shot(L"page2"));

  auto viewDiffers = [&](const std::wstring& a, const std::wstring& b) {
    std::unique_ptr<CDibBitmap> x = drive::ScreenPixels(a), y = drive::ScreenPixels(b);
    if (!x || !y) return false;
    return drive::DifferentPixels(*x, *y, drive::ScreenRect(Control(kScreen))) > 500;
  };
  ASSERT_TRUE(ClickControl(kLeft));
  ASSERT_TRUE(drive::WaitUntil([&] { return drive::Enabled(Control(kRight)); }));
  ASSERT_TRUE(Shot(L"page1"));
  EXPECT_TRUE(viewDiffers(L"page2", L"page1"));

  // Up and down move the selection between the rows of the first page.
  std::wstring last = L"page1";
  int walked = 0;
  for (int id : {kUp, kDown}) {
    if (!drive::Enabled(Control(id))) continue;
    ASSERT_TRUE(ClickControl(id));
    drive::Settle(frame, 200);
    std::wstring name = id == kUp ? L"page1_up" : L"page1_down";
    ASSERT_TRUE(Shot(name));
    EXPECT_TRUE(viewDiffers(last, name)) << name;
    last = name;
    ++walked;
  }
  EXPECT_GT(walked, 0) << "neither up nor down was possible on a page of ten buttons";

  // Right walks the buttons and, from the last one of the row, on to the second page,
  // where it is disabled again.
  int steps = 0;
  while (drive::Enabled(Control(kRight)) && steps < 12) {
    ASSERT_TRUE(ClickControl(kRight));
    drive::Settle(frame, 200);
    wchar_t name[32];
    _snwprintf(name, 32, L"right%02d", ++steps);
    ASSERT_TRUE(Shot(name));
  }
  EXPECT_FALSE(drive::Enabled(Control(kRight))) << "right never reached the last page";
  EXPECT_TRUE(drive::Enabled(Control(kLeft)));
  wchar_t lastRight[32];
  _snwprintf(lastRight, 32, L"right%02d", steps);
  EXPECT_FALSE(viewDiffers(L"page2", lastRight)) << "the walk did not end on the second page";

  // Closing without saving: No.
  ASSERT_TRUE(ClickControl(kClose));
  drive::MessageBoxView box;
  ASSERT_TRUE(drive::WaitForMessageBox(app.Pid(), box));
  ASSERT_TRUE(drive::Answer(box, IDNO));
  DWORD code = 0xFFFFFFFF;
  EXPECT_TRUE(app.WaitForExit(15000, code));
}

}  // namespace
