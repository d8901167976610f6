// What the menu screen's command buttons show for a project, and the action information
// text, without a window.
#include <gtest/gtest.h>

#include <map>
#include <memory>

#include "MenuScreenForm.h"
#include "MenuTestSupport.h"
#include "ModelTestSupport.h"

namespace {

using modeltest::AddVideo;
using modeltest::ProjectTest;
using F = CMenuScreenForm;

constexpr int64_t kSecond = 10000000;

class ScreenStates : public ProjectTest {
 protected:
  ScreenStates() {
    templates = menutest::AddBuiltInTemplates(project);
    root = project.Menus().GetFirstMenu();
    project.SetCurrentMenu(root->Id());
  }
  // Two buttons side by side, the left one selected; their links point at each other.
  void TwoButtons(CMenuPage* page) {
    CMenuButton* a = page->buttons.NewButton(-1);
    CMenuButton* b = page->buttons.NewButton(-1);
    a->SetPixelRect(RECT{0, 0, 640, 360}, RECT{50, 50, 150, 110});
    b->SetPixelRect(RECT{0, 0, 640, 360}, RECT{300, 50, 400, 110});
    page->buttons.ComputeNavigation();
    page->buttons.SelectButton(a->Id());
  }
  // The enabled ones, as a string of command ids for readable failures.
  std::map<uint32_t, bool> States() {
    std::map<uint32_t, bool> m;
    for (const auto& s : F::ComputeEnableStates(project)) m[s.first] = s.second;
    return m;
  }
  void Expect(std::initializer_list<uint32_t> enabled) {
    std::map<uint32_t, bool> got = States();
    ASSERT_EQ(got.size(), size_t(F::kCommandCount));
    for (auto& g : got) {
      bool want = false;
      for (uint32_t e : enabled) want = want || e == g.first;
      EXPECT_EQ(g.second, want) << "command " << g.first;
    }
  }

  menutest::Templates templates;
  CMenuPage* root = nullptr;
};

TEST_F(ScreenStates, NoMenuDisablesEveryCommand) {
  TwoButtons(root);
  project.SetCurrentTemplate(templates.noMenu);
  Expect({});
  project.SetCurrentTemplate(12345);  // no such template: nothing is edited either
  Expect({});
}

TEST_F(ScreenStates, WithoutASelectedButtonOnlyThePageCommandsWork) {
  Expect({F::kArrange, F::kDvdMenu, F::kBackground, F::kDefaultStyle});
  TwoButtons(root);
  root->buttons.SelectButton(-1);
  Expect({F::kArrange, F::kDvdMenu, F::kBackground, F::kDefaultStyle});
}

TEST_F(ScreenStates, TheSelectedButtonsLinksAndThePagesNeighbours) {
  TwoButtons(root);
  // Left button selected: its right link names the other button, its left link itself.
  Expect({F::kRight, F::kAction, F::kButtonOptions, F::kArrange, F::kDvdMenu, F::kBackground, F::kDefaultStyle});
  CMenuPage* second = project.Menus().AddPageAfter(root);
  ASSERT_TRUE(second);
  TwoButtons(second);
  // On the second page a self left link still walks to the page on the left.
  project.SetCurrentMenu(second->Id());
  Expect({F::kLeft, F::kRight, F::kAction, F::kButtonOptions, F::kArrange, F::kDvdMenu, F::kBackground,
          F::kDefaultStyle});
  // Up and down with a button above the selected one.
  CMenuButton* below = second->buttons.NewButton(-1);
  below->SetPixelRect(RECT{0, 0, 640, 360}, RECT{50, 200, 150, 260});
  second->buttons.ComputeNavigation();
  EXPECT_TRUE(States()[F::kDown]);
  EXPECT_FALSE(States()[F::kUp]);
  second->buttons.SelectButton(below->Id());
  EXPECT_TRUE(States()[F::kUp]);
  EXPECT_FALSE(States()[F::kDown]);
}

TEST_F(ScreenStates, ChapterListOnlyOnAChildPage) {
  CMenuPage* child = project.AddMenu(root, -1);
  ASSERT_TRUE(child);
  project.SetCurrentMenu(child->Id());
  Expect({F::kChapters, F::kArrange, F::kDvdMenu, F::kBackground, F::kDefaultStyle});
}

TEST_F(ScreenStates, ACurrentMenuThatNamesNoPageActsOnTheRootPage) {
  TwoButtons(root);
  project.SetCurrentMenu(777777);
  EXPECT_TRUE(States()[F::kRight]);
  project.Menus().Clear();
  Expect({F::kArrange, F::kDvdMenu, F::kBackground, F::kDefaultStyle});
}

TEST_F(ScreenStates, ActionTextNamesTheClipAndThePlayPosition) {
  AddVideo(project, 5, L"C:\\clips\\first.mpg", 4000 * kSecond);
  CMenuButton* chapter = root->buttons.NewButton(5);
  struct Case {
    int64_t time;
    const wchar_t* text;
  } cases[] = {
      {(3600 + 2 * 60 + 3) * kSecond + 4000000, L"Start playing 'C:\\clips\\first.mpg' from '01:02:03' position."},
      {0, L"Start playing 'C:\\clips\\first.mpg' from '00:00:00' position."},
      // An unset position plays from the start, as the disc does.
      {MediaPosition::kUnsetTime, L"Start playing 'C:\\clips\\first.mpg' from '00:00:00' position."},
  };
  for (const Case& c : cases) {
    chapter->playPos = MediaPosition(c.time, -1);
    EXPECT_EQ(F::ActionText(project, *chapter), c.text);
  }
  CMenuButton* orphan = root->buttons.NewButton(99);  // its clip is gone
  orphan->playPos = MediaPosition(0, -1);
  EXPECT_EQ(F::ActionText(project, *orphan), L"Start playing '' from '00:00:00' position.");
}

}  // namespace
