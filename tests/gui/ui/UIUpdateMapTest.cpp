// The update map on a real form of the form skin: enabled, checked and visible states
// applied to the skinned controls by id, only what changed unless forced, a missing id
// reported; a form that keeps its buttons in step from its idle handler in the program's
// loop; and radio groups as the user clicks them.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "FormTestSupport.h"
#include "SkinTestSupport.h"
#include "UIButton.h"
#include "UIMessageLoop.h"
#include "UIUpdateMap.h"
#include "UiTestData.h"

using uitest::StatesForm;

namespace {

struct UpdateMapTest : ::testing::Test {
  void SetUp() override { uitest::LoadFormSkin(); }
  void Show() {
    ASSERT_TRUE(form.CreateForm(nullptr, false));
    ShowWindow(form.Handle(), SW_SHOW);
    SetForegroundWindow(form.Handle());
    uitest::Pump(50);
  }
  void TearDown() override { form.Destroy(); }

  HWND W(uint32_t id) const { return form.GetControlWnd(id); }
  bool Checked(uint32_t id) const { return SendMessageW(W(id), BM_GETCHECK, 0, 0) == BST_CHECKED; }
  UIButton* Button(uint32_t id) const { return dynamic_cast<UIButton*>(UIWindow::FromHandle(W(id))); }

  StatesForm form;
};

}  // namespace

TEST_F(UpdateMapTest, StatesAreAppliedToTheSkinnedControlsById) {
  Show();
  UIUpdateMap map{3401, 3402, 3404, 3407, 3408, 3410};
  ASSERT_TRUE(map.TakeChildWindows(form));
  EXPECT_TRUE(map.IsEnabled(3407));  // the windows' states to begin with
  EXPECT_FALSE(map.IsChecked(3402));
  map.SetChecked(3402, true);
  map.SetChecked(3404, true);
  map.SetEnabled(3407, false);
  map.SetVisible(3408, false);
  map.SetEnabled(3410, false);
  map.Apply();
  struct {
    uint32_t id;
    bool enabled, checked, visible;
  } const kCases[] = {
      {3401, true, false, true},  {3402, true, true, true},    {3404, true, true, true},
      {3407, false, false, true}, {3408, true, false, false}, {3410, false, false, true},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(bool(IsWindowEnabled(W(c.id))), c.enabled) << c.id;
    EXPECT_EQ(Checked(c.id), c.checked) << c.id;
    EXPECT_EQ(bool(IsWindowVisible(W(c.id))), c.visible) << c.id;
    EXPECT_EQ(map.IsEnabled(c.id), c.enabled) << c.id;
    EXPECT_EQ(map.IsChecked(c.id), c.checked) << c.id;
    EXPECT_EQ(map.IsVisible(c.id), c.visible) << c.id;
  }
  // The skinned buttons draw what the map set: the checked normal image, the disabled one.
  EXPECT_EQ(Button(3402)->CurrentImage(), 4);
  EXPECT_EQ(Button(3407)->CurrentImage(), 3);

  // The other way round.
  map.SetChecked(3402, false);
  map.SetChecked(3401, true);
  map.SetEnabled(3407, true);
  map.SetVisible(3408, true);
  map.Apply();
  EXPECT_TRUE(Checked(3401));
  EXPECT_FALSE(Checked(3402));
  EXPECT_TRUE(IsWindowEnabled(W(3407)));
  EXPECT_TRUE(IsWindowVisible(W(3408)));
}

TEST_F(UpdateMapTest, OnlyWhatChangedTouchesAWindowUnlessTheApplicationIsForced) {
  Show();
  UIUpdateMap map{3404, 3407};
  ASSERT_TRUE(map.TakeChildWindows(form));
  map.SetEnabled(3407, false);
  map.SetChecked(3404, false);
  map.Apply();
  ASSERT_FALSE(IsWindowEnabled(W(3407)));

  // A window changed behind the map's back stays as it is while the map's state for it
  // does not change; a forced application puts the map's state back.
  EnableWindow(W(3407), TRUE);
  map.SetEnabled(3407, false);
  map.Apply();
  EXPECT_TRUE(IsWindowEnabled(W(3407)));
  map.Apply(true);
  EXPECT_FALSE(IsWindowEnabled(W(3407)));

  // The user checks the box; the map takes the click, so a forced application keeps it.
  HWND box = W(3404);
  SendMessageW(box, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3));
  SendMessageW(box, WM_LBUTTONUP, 0, MAKELPARAM(3, 3));
  ASSERT_TRUE(Checked(3404));
  map.TakeCheck(3404);
  EXPECT_TRUE(map.IsChecked(3404));
  map.Apply(true);
  EXPECT_TRUE(Checked(3404));
}

TEST_F(UpdateMapTest, AMissingIdIsReportedNotIgnored) {
  UIUpdateMap map{3401, 9999, 3402, 340};  // 340: a form's id, not one of its controls
  size_t mark = uitest::LogMark();
  EXPECT_FALSE(map.TakeChildWindows(form));  // no window yet
  uitest::ExpectLog(uitest::LogLinesSince(mark), {"UIUpdateMap::TakeChildWindows - the form has no window"});

  Show();
  mark = uitest::LogMark();
  EXPECT_FALSE(map.TakeChildWindows(form));
  map.SetEnabled(1, false);
  uitest::ExpectLog(uitest::LogLinesSince(mark), {"UIUpdateMap::TakeChildWindows - no child window for control 9999",
                                                  "UIUpdateMap::TakeChildWindows - no child window for control 340",
                                                  "UIUpdateMap::SetEnabled - control 1 is not in the map"});
  // The ids that have windows are bound and work.
  EXPECT_EQ(map.Window(3402), W(3402));
  EXPECT_EQ(map.Window(9999), nullptr);
  map.SetChecked(3402, true);
  map.SetEnabled(9999, false);
  map.Apply(true);
  EXPECT_TRUE(Checked(3402));
}

namespace {

// A form as the navigator is: its map taken and its idle handler added to the program's
// loop when it initialises, the handler removed when its window goes; every idle turn
// sets the button's state from what the program holds and applies only what changed.
class IdleForm : public UIIdleHandler {
 public:
  explicit IdleForm(StatesForm& form) : form_(form) {
    form.onInit = [this] {
      if (!map.TakeChildWindows(form_)) return LRESULT(-1);
      UIMessageLoop::Current().AddIdleHandler(this);
      return LRESULT(0);
    };
    form.onDestroy = [this] { UIMessageLoop::Current().RemoveIdleHandler(this); };
  }
  ~IdleForm() override {
    form_.onInit = nullptr;
    form_.onDestroy = nullptr;
    UIMessageLoop::Current().RemoveIdleHandler(this);
  }
  BOOL OnIdle() override {
    ++turns;
    map.SetEnabled(3407, canSave);
    map.SetChecked(3404, interlaced);
    map.Apply();
    if (then) then();
    return TRUE;
  }
  UIUpdateMap map{3404, 3407};
  bool canSave = true, interlaced = false;
  int turns = 0;
  std::function<void()> then;

 private:
  StatesForm& form_;
};

}  // namespace

TEST_F(UpdateMapTest, AnIdleHandlerKeepsTheControlsInStepWithTheProgram) {
  UIMessageLoop loop;
  IdleForm idle(form);
  Show();
  std::vector<std::pair<bool, bool>> shown;  // (enabled 3407, checked 3404) after each turn
  idle.then = [&] {
    shown.push_back({bool(IsWindowEnabled(W(3407))), Checked(3404)});
    if (idle.turns == 1) {
      idle.canSave = false;
      PostMessageW(form.Handle(), WM_NULL, 0, 0);  // something happens: another idle turn
    } else if (idle.turns == 2) {
      idle.interlaced = true;
      PostMessageW(form.Handle(), WM_NULL, 0, 0);
    } else {
      form.Destroy();  // its handler goes with its window
      PostQuitMessage(5);
    }
  };
  EXPECT_EQ(loop.Run(), 5);
  EXPECT_EQ(shown, (std::vector<std::pair<bool, bool>>{{true, false}, {false, false}, {false, true}}));
  EXPECT_FALSE(loop.RemoveIdleHandler(&idle));  // already gone
}

TEST_F(UpdateMapTest, ClickingARadioButtonChoosesItAndTurnsTheOthersOfItsGroupOff) {
  Show();
  // Group 3401-3403, the check box 3404, then group 3405-3406.
  SendMessageW(W(3401), BM_SETCHECK, BST_CHECKED, 0);
  SendMessageW(W(3405), BM_SETCHECK, BST_CHECKED, 0);
  struct {
    const char* what;
    uint32_t clicked;
    bool byKey;  // Space on the focused button instead of the mouse
    std::set<uint32_t> checked;
  } const kCases[] = {
      {"another of the first group", 3402, false, {3402, 3405}},
      {"the chosen one again stays chosen", 3402, false, {3402, 3405}},
      {"one of the second group leaves the first alone", 3406, false, {3402, 3406}},
      {"the check box between the groups toggles alone", 3404, false, {3402, 3404, 3406}},
      {"by the keyboard", 3403, true, {3403, 3404, 3406}},
      {"the check box again", 3404, false, {3403, 3406}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    form.notes.clear();
    if (c.byKey) {
      SetFocus(W(c.clicked));
      uitest::MessageKey(W(c.clicked), VK_SPACE);
    } else {
      uitest::MessageClick(W(c.clicked));
    }
    EXPECT_EQ(form.notes, (uitest::Notes{{int(c.clicked), BN_CLICKED}}));
    std::set<uint32_t> checked;
    for (uint32_t id : {3401u, 3402u, 3403u, 3404u, 3405u, 3406u})
      if (Checked(id)) checked.insert(id);
    EXPECT_EQ(checked, c.checked);
  }
}
