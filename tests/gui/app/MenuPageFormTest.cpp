// The menu step's forms in-process from the product skin: the container makes the
// template list and the menu screen; choosing a template through the strip is an edit
// of the project; the screen's commands walk buttons and pages, arrange, tell a button's
// action through the project's prompt, and open the DVD-menu popup; the enable states
// follow on the loop's idle turns.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "ComUtil.h"
#include "MenuPageForm.h"
#include "MenuTestSupport.h"
#include "ModelTestSupport.h"
#include "ScriptedPrompt.h"
#include "TestEnv.h"
#include "UIInitControls.h"
#include "UIResManager.h"
#include "WindowDriver.h"

namespace {

using modeltest::AddVideo;
using modeltest::ProjectTest;
using F = CMenuScreenForm;

constexpr int64_t kSecond = 10000000;

void LoadProductSkin() {
  static const bool loaded = [] {
    UIInitControls();
    com::Initializer com;
    const std::wstring path = orvtest::BinDir() + L"skin\\UIResInfo.xml";
    return UIResManager::Instance().LoadSkinInfo(path.c_str()) == S_OK;
  }();
  ASSERT_TRUE(loaded);
}

// A top-level window that holds the menu step the way the main frame does.
class Holder : public UIWindow {
 public:
  Holder() {
    static UIWindowClass cls(L"OrvMenuPageTestHolder");
    Create(cls, nullptr, RECT{0, 0, 1000, 608}, L"menu step holder", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN);
  }
  ~Holder() override { Destroy(); }
  UI_BEGIN_MSG_MAP(Holder)
  UI_END_MSG_MAP()
};

class MenuPage : public ProjectTest {
 protected:
  void SetUp() override {
    LoadProductSkin();
    project.SetPrompt(&prompt);
    templates = menutest::AddBuiltInTemplates(project);
    root = project.Menus().GetFirstMenu();
    project.SetCurrentMenu(root->Id());
    ASSERT_TRUE(page.CreateForm(holder.Handle(), false));
    ShowWindow(page.Handle(), SW_SHOW);
    project.SetModified(false);
    project.shutdownPrompt = false;
    drive::Pump(50);
  }
  void TearDown() override { page.Destroy(); }

  CMenuScreenForm& Screen() { return page.Screen(); }
  void Command(UINT id) {
    SendMessageW(Screen().Handle(), WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), LPARAM(Screen().GetControlWnd(id)));
    Idle();
  }
  // What the program's loop does once the input has been handled.
  void Idle() {
    drive::Pump(20);
    UIMessageLoop::Current().OnIdle();
  }
  bool Enabled(UINT id) { return IsWindowEnabled(Screen().GetControlWnd(id)) != FALSE; }
  // A clip button on a page, arranged like the editor does it.
  CMenuButton* Button(CMenuPage* on, RECT r, int32_t asset = -1) {
    CMenuButton* b = on->buttons.NewButton(asset);
    b->SetPixelRect(RECT{0, 0, 640, 360}, r);
    on->buttons.ComputeNavigation();
    return b;
  }
  void Select(CMenuPage* on, CMenuButton* b) {
    on->buttons.SelectButton(b->Id());
    project.MenuContentChanged().Fire();
  }

  ScriptedPrompt prompt;
  menutest::Templates templates;
  CMenuPage* root = nullptr;
  Holder holder;
  CMenuPageForm page{project};
};

TEST_F(MenuPage, MakesTheStripAndTheScreenFromTheSkin) {
  ASSERT_TRUE(page.Templates().List());
  ASSERT_TRUE(Screen().Screen());
  RECT r;
  GetClientRect(Screen().Screen()->Handle(), &r);
  EXPECT_EQ(r.right, 640);
  EXPECT_EQ(r.bottom, 360);
  wchar_t name[64] = {};
  GetClassNameW(Screen().Screen()->Handle(), name, 64);
  EXPECT_STREQ(name, L"MenuScreenPanel");
  CTemplateListCtrl& strip = *page.Templates().List();
  ASSERT_EQ(strip.GetItemCount(), 2);
  EXPECT_EQ(strip.ItemAt(0).caption, L"No menu");
  EXPECT_EQ(strip.GetSelectedIndex(), 1);
  EXPECT_EQ(project.GetStoredMenuFrameSize().cx, 640);  // the view of a 16:9 project
}

TEST_F(MenuPage, ChoosingNoMenuIsAnEditAndDisablesEveryCommand) {
  Select(root, Button(root, RECT{50, 50, 150, 110}));
  Idle();
  EXPECT_TRUE(Enabled(F::kArrange));
  CTemplateListCtrl& strip = *page.Templates().List();
  const int x = CItemListCtrl::kSideMargin + 20;
  SendMessageW(strip.Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, 40));
  SendMessageW(strip.Handle(), WM_LBUTTONUP, 0, MAKELPARAM(x, 40));
  Idle();
  EXPECT_EQ(project.GetCurrentTemplate(), templates.noMenu);
  EXPECT_TRUE(project.IsModified());
  EXPECT_TRUE(project.shutdownPrompt);
  for (const auto& state : F::ComputeEnableStates(project)) EXPECT_FALSE(Enabled(state.first)) << state.first;
  // Back to "Default menu": the commands come back on the next idle turn.
  const int back = strip.Layout().pitch + CItemListCtrl::kSideMargin + 20;
  SendMessageW(strip.Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(back, 40));
  Idle();
  EXPECT_EQ(project.GetCurrentTemplate(), templates.defaultMenu);
  EXPECT_TRUE(Enabled(F::kArrange));
  EXPECT_TRUE(Enabled(F::kButtonOptions));
}

TEST_F(MenuPage, ArrowCommandsWalkTheButtonsAndThePages) {
  CMenuButton* a = Button(root, RECT{50, 50, 150, 110});
  CMenuButton* b = Button(root, RECT{300, 50, 400, 110});
  CMenuButton* c = Button(root, RECT{50, 200, 150, 260});
  CMenuPage* second = project.Menus().AddPageAfter(root);
  ASSERT_TRUE(second);
  CMenuButton* d = Button(second, RECT{50, 50, 150, 110});
  second->buttons.SelectButton(d->Id());  // a page keeps its own selection
  Select(root, a);
  int contentChanges = 0;
  struct Counter {
    int* n;
    void On() { ++*n; }
  } counter{&contentChanges};
  project.MenuContentChanged().Add(&counter, &Counter::On);

  struct Step {
    UINT command;
    const CMenuPage* page;
    const CMenuButton* selected;
  } steps[] = {
      {F::kDown, root, c},
      {F::kDown, root, c},    // no button below: nothing
      {F::kUp, root, a},
      {F::kRight, root, b},
      {F::kRight, second, d},  // b's right link is itself: the page on the right
      {F::kLeft, root, b},     // d's left link is itself: back to the page on the left
      {F::kLeft, root, a},
  };
  for (const Step& s : steps) {
    Command(s.command);
    EXPECT_EQ(project.GetCurrentMenu(), s.page->Id()) << s.command;
    EXPECT_EQ(s.page->buttons.selected, s.selected->Id()) << s.command;
  }
  EXPECT_EQ(contentChanges, 4);  // every button walked to told the project
  project.MenuContentChanged().Remove(&counter, &Counter::On);
  EXPECT_FALSE(project.IsModified());  // walking is no edit

  // On the last page with a self-linked button the right command is disabled.
  project.SetCurrentMenu(second->Id());
  Idle();
  EXPECT_FALSE(Enabled(F::kRight));
  EXPECT_TRUE(Enabled(F::kLeft));
}

TEST_F(MenuPage, ArrangingIsAnEditOfThePage) {
  project.SetClipItemSize(100, 60);
  CMenuButton* a = Button(root, RECT{400, 250, 500, 310});
  Select(root, a);
  Command(F::kArrange);
  RECT r;
  a->GetPixelRect(RECT{0, 0, 640, 360}, r);
  EXPECT_EQ(r.left, 38);  // 6 % of 640
  EXPECT_EQ(r.top, 22);   // 6 % of 360
  EXPECT_TRUE(project.IsModified());
  EXPECT_TRUE(project.shutdownPrompt);
}

TEST_F(MenuPage, ActionInformationTellsOrOpensTheTargetPage) {
  AddVideo(project, 4, L"C:\\clips\\one.mpg", 7200 * kSecond);
  CMenuButton* clip = Button(root, RECT{50, 50, 150, 110}, 4);
  CMenuPage* chapters = project.AddMenu(root, 4);
  ASSERT_TRUE(chapters);
  clip->refMenu = chapters->Id();
  CMenuButton* chapter = Button(chapters, RECT{50, 50, 150, 110}, 4);
  chapter->playPos = MediaPosition((3600 + 2 * 60 + 3) * kSecond, 93075);

  Select(root, clip);
  Command(F::kAction);  // a clip button opens its chapter page
  EXPECT_EQ(project.GetCurrentMenu(), chapters->Id());
  EXPECT_TRUE(prompt.shown.empty());

  Select(chapters, chapter);
  Command(F::kAction);  // a chapter button tells what it plays
  ASSERT_EQ(prompt.shown.size(), 1u);
  EXPECT_EQ(prompt.shown[0].caption, L"Action information");
  EXPECT_EQ(prompt.shown[0].text, L"Start playing 'C:\\clips\\one.mpg' from '01:02:03' position.");
  EXPECT_EQ(prompt.shown[0].type, UINT(MB_OK | MB_ICONINFORMATION));

  // A target page that is gone: the root page, never a page that is not there.
  clip->refMenu = 999999;
  project.SetCurrentMenu(root->Id());
  Select(root, clip);
  project.SetCurrentMenu(chapters->Id());
  project.SetCurrentMenu(root->Id());
  Command(F::kAction);
  EXPECT_EQ(project.GetCurrentMenu(), root->Id());
  EXPECT_EQ(prompt.shown.size(), 1u);

  // "Root menu" goes up from a chapter page, "Title menu" to the root page.
  project.SetCurrentMenu(chapters->Id());
  Command(F::kRootMenu);
  EXPECT_EQ(project.GetCurrentMenu(), root->Id());
  project.SetCurrentMenu(chapters->Id());
  Command(F::kTitleMenu);
  EXPECT_EQ(project.GetCurrentMenu(), root->Id());
  project.SetCurrentMenu(424242);  // a current menu that names no page
  Command(F::kTitleMenu);
  EXPECT_EQ(project.GetCurrentMenu(), root->Id());
}

TEST_F(MenuPage, TheDvdMenuPopupOffersTitleAndRootMenusOnly) {
  AddVideo(project, 4, L"C:\\clips\\one.mpg", 60 * kSecond);
  CMenuPage* chapters = project.AddMenu(root, 4);
  ASSERT_TRUE(chapters);
  project.SetCurrentMenu(chapters->Id());
  struct Item {
    UINT id;
    bool enabled;
  } items[] = {{F::kTitleMenu, true},     {F::kRootMenu, true},  {F::kSubtitlesMenu, false},
               {F::kAudioMenu, false},    {F::kAngleMenu, false}, {F::kChaptersMenu, false}};
  std::vector<std::pair<UINT, UINT>> states;
  POINT shownAt = {};
  drive::DriveDuring(
      [&] {
        HWND popup = drive::WaitFor([] {
          HWND shown = nullptr;
          for (HWND w : drive::TopWindows(0))
            if (drive::ClassName(w) == L"#32768") shown = w;
          return shown;
        });
        ASSERT_TRUE(popup);
        RECT r;
        GetWindowRect(popup, &r);
        shownAt = {r.left, r.top};
        HMENU menu = HMENU(SendMessageW(popup, MN_GETHMENU, 0, 0));
        for (const Item& item : items) states.push_back({item.id, GetMenuState(menu, item.id, MF_BYCOMMAND)});
        // The second item, "Root menu".
        drive::PressKey(VK_DOWN);
        drive::PressKey(VK_DOWN);
        drive::PressKey(VK_RETURN);
      },
      [&] { Command(F::kDvdMenu); });
  drive::Pump(50);
  ASSERT_EQ(states.size(), 6u);
  for (size_t i = 0; i < states.size(); ++i)
    EXPECT_EQ((states[i].second & MF_GRAYED) == 0, items[i].enabled) << states[i].first;
  const RECT button = drive::ScreenRect(Screen().GetControlWnd(F::kDvdMenu));
  EXPECT_EQ(shownAt.x, button.left);
  EXPECT_EQ(shownAt.y, button.bottom);
  EXPECT_EQ(project.GetCurrentMenu(), root->Id());  // the chosen command came back
}

// The button options dialog (form 112, its caption page button 1065) opens for the
// selected button on a double-click on it and from command 1175; after OK the caption's
// font-height ratio is measured against the screen's height.
TEST_F(MenuPage, ButtonOptionsOpenForTheSelectedButton) {
  CMenuButton* a = Button(root, RECT{100, 100, 260, 200});
  Select(root, a);
  Idle();
  HWND panel = Screen().Screen()->Handle();
  // Presses a button of the dialog when one opens; whether one did.
  auto answer = [](int buttonId, bool& opened) {
    return [buttonId, &opened] {
      HWND dialog = drive::WaitFor([] { return drive::FindWindowWithControl(0, 1065); }, 1500);
      opened = dialog != nullptr;
      if (dialog) PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(buttonId, BN_CLICKED), 0);
    };
  };
  struct Case {
    POINT at;
    bool opens;
  } clicks[] = {{{180, 150}, true}, {{400, 300}, false}};
  for (const Case& c : clicks) {
    bool opened = false;
    drive::DriveDuring(answer(IDCANCEL, opened),
                       [&] { SendMessageW(panel, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(c.at.x, c.at.y)); });
    EXPECT_EQ(opened, c.opens) << c.at.x << "," << c.at.y;
  }
  EXPECT_FALSE(project.IsModified());

  a->SetFontHeightRatio(0.5f);
  bool opened = false;
  drive::DriveDuring(answer(IDOK, opened), [&] { Command(F::kButtonOptions); });
  EXPECT_TRUE(opened);
  EXPECT_FLOAT_EQ(a->FontHeightRatio(), float(a->caption.MeasureCellHeight()) / 360.0f);
}

TEST_F(MenuPage, Screenshot) {
  // Two clip buttons with pictures and captions on the first of two pages.
  const COLORREF colours[] = {RGB(200, 80, 40), RGB(40, 120, 200)};
  const wchar_t* names[] = {L"First clip", L"Second clip"};
  CMenuButton* first = nullptr;
  for (int i = 0; i < 2; ++i) {
    CMenuButton* b = Button(root, RECT{38 + 200 * i, 22, 212 + 200 * i, 138});
    b->SetThumbnail(modeltest::SolidPicture(64, 36, colours[i]));
    b->Thumbnail()->SetDisplayAspect(16, 9);
    b->caption.text = names[i];
    if (!first) first = b;
  }
  ASSERT_TRUE(project.Menus().AddPageAfter(root));
  Select(root, first);
  Idle();
  EXPECT_TRUE(Enabled(F::kAction));
  drive::Screenshot(L"menu_page_in_process");
}

}  // namespace
