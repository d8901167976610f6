// The skinned combo box with the test skin's button image: the CB_/LB_ messages, the
// drop-down list's size, choosing with the mouse and the keyboard with the CBN_ codes,
// closing on focus loss, and the list's owner and lifetime.
#include <gtest/gtest.h>

#include <windows.h>

#include <vector>

#include "UIComboBox.h"
#include "UiTestData.h"

namespace {

// Each test builds a hidden or visible form with one combo box, drives it with window messages,
// and compares the notification codes the form recorded with the expected list. Messages go either
// to the box or straight to its drop-down list, since the two share one set of items and one
// selection. No message loop runs, so effects and notifications must be complete when a send
// returns. A fresh form per mouse or keyboard case keeps recorded codes and selections from
// leaking between cases.
constexpr int kId = 1127;

class Parent : public UIWindow {
  UI_BEGIN_MSG_MAP(Parent)
    UI_MESSAGE_HANDLER(WM_COMMAND, OnCommand)
  UI_END_MSG_MAP()
  LRESULT OnCommand(UINT, WPARAM wParam, LPARAM, bool&) {
    // The low word is the control's id and the high word its notification code. Other children,
    // such as the static of the focus test with id 0, are filtered out.
    if (LOWORD(wParam) == kId) codes.push_back(HIWORD(wParam));
    return 0;
  }

 public:
  static UIWindowClass& Class() {
    static UIWindowClass cls;
    return cls;
  }
  // Codes in order of arrival, never cleared, so a test that needs a clean record needs a new
  // Host.
  std::vector<int> codes;
};

struct Host {
  // The skin is set before the window is created, and the test of the client height relies on the
  // image being loaded by then.
  explicit Host(bool visible = false, bool skinned = true) {
    parent.Create(Parent::Class(), nullptr, RECT{100, 100, 400, 300}, L"", WS_POPUP | (visible ? WS_VISIBLE : 0));
    if (skinned)
      ok = box.SetSkin(uitest::DataDir() + L"skin\\strip90.bmp", 0x000000, 0xFFFFFF, 0x7D7D7D, 0xC8C8C8, 0xFFFFFF,
                       0xFF0000, 0xFFFFFF, 0xC0C0C0, nullptr, L"Pick one");
    box.Create(UIComboBox::Class(), parent.Handle(), RECT{10, 10, 130, 30}, L"", WS_CHILD | WS_VISIBLE, 0, kId);
  }
  // Destroying the form also destroys the box's window, while both C++ objects still exist to
  // receive the last messages.
  ~Host() { parent.Destroy(); }
  LRESULT Send(UINT msg, WPARAM w = 0, LPARAM l = 0) { return SendMessageW(box.Handle(), msg, w, l); }
  LRESULT ToList(UINT msg, WPARAM w = 0, LPARAM l = 0) { return SendMessageW(box.List().Handle(), msg, w, l); }
  void Fill() {
    for (const wchar_t* t : {L"NTSC", L"PAL", L"SECAM"}) Send(CB_ADDSTRING, 0, LPARAM(t));
  }
  // A y coordinate just inside row i, in the list's client area. Rows are the text height + 2
  // apart: with a text height of 11, row 2 gives 2 * 13 + 3 = 29.
  int Row(int i) const { return i * (const_cast<Host*>(this)->box.List().TextHeight() + 2) + 3; }
  // This can be true while the form is hidden, because the list is a popup and not a child of the
  // form.
  bool ListShown() { return IsWindowVisible(box.List().Handle()) != FALSE; }
  Parent parent;
  UIComboBox box;
  bool ok = false;
};

int WindowHeight(HWND w) {
  RECT r{};
  GetWindowRect(w, &r);
  return r.bottom - r.top;
}

}  // namespace

TEST(UIComboBox, AnswersTheListMessagesAndSizesItsList) {
  Host h;
  ASSERT_TRUE(h.ok);
  ASSERT_TRUE(h.box.Handle());
  RECT r{};
  GetClientRect(h.box.Handle(), &r);
  // The 20 pixels of height asked for at creation do not count.
  EXPECT_EQ(r.bottom, 10 + 2);  // the button image's height + 2
  EXPECT_FALSE(h.ListShown());
  EXPECT_EQ(WindowHeight(h.box.List().Handle()), 30);  // empty
  h.Fill();
  // Fill took indexes 0 to 2, so the new item gets 3. It is sent to the list, and the box's count
  // below must include it.
  EXPECT_EQ(h.ToList(LB_INSERTSTRING, 0, LPARAM(L"Film")), 3);  // the index is not used: appended
  const int th = h.box.List().TextHeight();
  EXPECT_EQ(WindowHeight(h.box.List().Handle()), 4 * (th + 2) + 4);
  EXPECT_EQ(h.Send(CB_GETCOUNT), 4);
  EXPECT_EQ(h.Send(CB_GETCURSEL), -1);
  // The rows run in order on one box and build on each other: 77 is read back from item 2 only
  // because the row before stored it. Setting -1 returns CB_ERR although it succeeds in clearing
  // the selection, so the following CB_GETCURSEL is what proves the effect.
  struct {
    UINT msg;
    WPARAM w;
    LPARAM l;
    LRESULT result;
  } const kCases[] = {
      {CB_SETCURSEL, 1, 0, 1},          {CB_GETCURSEL, 0, 0, 1},
      {CB_SETITEMDATA, 2, 77, 0},       {CB_GETITEMDATA, 2, 0, 77},
      {CB_GETITEMDATA, 0, 0, 0},        {CB_GETITEMDATA, 9, 0, CB_ERR},
      {CB_SETITEMDATA, WPARAM(-1), 5, CB_ERR},
      {CB_SETCURSEL, WPARAM(-1), 0, CB_ERR}, {CB_GETCURSEL, 0, 0, -1},  // the box is empty again
      {CB_SETCURSEL, 7, 0, CB_ERR},     {CB_GETCURSEL, 0, 0, -1},
  };
  for (const auto& c : kCases) EXPECT_EQ(h.Send(c.msg, c.w, c.l), c.result) << c.msg << " " << c.w;
  wchar_t text[16] = {};
  EXPECT_EQ(h.ToList(LB_GETTEXT, 2, LPARAM(text)), 5);
  EXPECT_STREQ(text, L"SECAM");
  // Four items end at index 3, so 4 is the first invalid one.
  EXPECT_EQ(h.ToList(LB_GETTEXTLEN, 4), LB_ERR);
  // The box answers the same text questions as its list.
  wchar_t boxText[16] = {};
  EXPECT_EQ(h.Send(CB_GETLBTEXTLEN, 1), 3);
  EXPECT_EQ(h.Send(CB_GETLBTEXT, 1, LPARAM(boxText)), 3);
  EXPECT_STREQ(boxText, L"PAL");
  EXPECT_EQ(h.Send(CB_GETLBTEXTLEN, 4), CB_ERR);
  h.Send(CB_SETCURSEL, 2);
  EXPECT_EQ(h.ToList(LB_GETSEL, 2), 1);
  EXPECT_EQ(h.ToList(LB_GETSEL, 1), 0);
  EXPECT_EQ(h.ToList(LB_GETSEL, 9), LB_ERR);
  h.Send(CB_RESETCONTENT);
  EXPECT_EQ(h.Send(CB_GETCOUNT), 0);
  EXPECT_EQ(h.Send(CB_GETCURSEL), -1);
  EXPECT_EQ(WindowHeight(h.box.List().Handle()), 30);
  // Selecting, filling and resetting by message stay silent; notifications are for the user's
  // actions.
  EXPECT_TRUE(h.parent.codes.empty());
}

TEST(UIComboBox, ChoosingWithTheMouseSendsTheComboCodes) {
  enum Step { kMove, kDown, kUp };
  struct Act {
    Step step;
    int row;  // -1: outside the list
  };
  // Every case starts with item 0 selected. Only a change of the highlighted row gives
  // CBN_SELCHANGE, so moving over row 1 twice and then row 2 gives two. Leaving the list gives
  // none. A release outside reports CBN_SELENDCANCEL, while a press outside only closes; both
  // restore item 0.
  struct {
    const char* what;
    std::vector<Act> acts;
    std::vector<int> codes;
    int selection;
  } const kCases[] = {
      {"highlight and accept",
       {{kMove, 1}, {kMove, 1}, {kMove, 2}, {kDown, 2}, {kUp, 2}},
       {CBN_DROPDOWN, CBN_SELCHANGE, CBN_SELCHANGE, CBN_SELENDOK, CBN_CLOSEUP},
       2},
      {"press inside, release outside",
       {{kMove, 2}, {kDown, 2}, {kUp, -1}},
       {CBN_DROPDOWN, CBN_SELCHANGE, CBN_SELENDCANCEL, CBN_CLOSEUP},
       0},
      {"press outside the list",
       {{kMove, 1}, {kMove, -1}, {kDown, -1}},
       {CBN_DROPDOWN, CBN_SELCHANGE, CBN_CLOSEUP},
       0},
  };
  for (const auto& c : kCases) {
    Host h;
    h.Fill();
    h.Send(CB_SETCURSEL, 0);
    h.Send(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, 5));
    ASSERT_TRUE(h.ListShown()) << c.what;
    EXPECT_TRUE(h.box.IsOpen());
    EXPECT_EQ(h.box.ButtonFrame(), 1);
    // With the capture the list also hears presses and releases outside itself, which the
    // cancelling cases depend on.
    EXPECT_EQ(GetCapture(), h.box.List().Handle());
    RECT boxRect{}, listRect{};
    GetWindowRect(h.box.Handle(), &boxRect);
    GetWindowRect(h.box.List().Handle(), &listRect);
    EXPECT_EQ(listRect.left, boxRect.left);
    EXPECT_EQ(listRect.top, boxRect.bottom);
    // The release of the opening press lands on the box: the list ignores it.
    h.ToList(WM_LBUTTONUP, 0, MAKELPARAM(20, -10));
    EXPECT_TRUE(h.ListShown()) << c.what;
    for (const Act& a : c.acts) {
      // A negative y is above the list; -40 is also above the 12-pixel box.
      const LPARAM at = a.row < 0 ? MAKELPARAM(20, -40) : MAKELPARAM(20, h.Row(a.row));
      h.ToList(a.step == kMove ? WM_MOUSEMOVE : a.step == kDown ? WM_LBUTTONDOWN : WM_LBUTTONUP,
               a.step == kUp ? 0 : MK_LBUTTON, at);
    }
    EXPECT_EQ(h.parent.codes, c.codes) << c.what;
    EXPECT_EQ(h.Send(CB_GETCURSEL), c.selection) << c.what;
    EXPECT_FALSE(h.ListShown()) << c.what;
    EXPECT_FALSE(h.box.IsOpen()) << c.what;
    EXPECT_EQ(GetCapture(), nullptr) << c.what;
  }
}

TEST(UIComboBox, TheKeyboardMovesAcceptsAndCancelsWhileOpen) {
  // From item 0, two downs reach the last item, 2. A third down changes nothing and sends no code,
  // so the second case has three CBN_SELCHANGE: to 1, to 2 and back to 1.
  struct {
    const char* what;
    std::vector<WPARAM> keys;
    std::vector<int> codes;
    int selection;
  } const kCases[] = {
      {"down twice and Enter", {VK_DOWN, VK_DOWN, VK_RETURN},
       {CBN_DROPDOWN, CBN_SELCHANGE, CBN_SELCHANGE, CBN_SELENDOK, CBN_CLOSEUP}, 2},
      {"stops at the last item", {VK_DOWN, VK_DOWN, VK_DOWN, VK_UP, VK_RETURN},
       {CBN_DROPDOWN, CBN_SELCHANGE, CBN_SELCHANGE, CBN_SELCHANGE, CBN_SELENDOK, CBN_CLOSEUP}, 1},
      {"Escape returns to the selection before", {VK_DOWN, VK_ESCAPE},
       {CBN_DROPDOWN, CBN_SELCHANGE, CBN_SELENDCANCEL, CBN_CLOSEUP}, 0},
  };
  for (const auto& c : kCases) {
    Host h;
    h.Fill();
    h.Send(CB_SETCURSEL, 0);
    h.Send(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, 5));
    // Keys go to the box, even though the open list holds the mouse capture.
    for (WPARAM k : c.keys) h.Send(WM_KEYDOWN, k, 1);
    EXPECT_EQ(h.parent.codes, c.codes) << c.what;
    EXPECT_EQ(h.Send(CB_GETCURSEL), c.selection) << c.what;
    EXPECT_FALSE(h.ListShown()) << c.what;
    EXPECT_EQ(GetCapture(), nullptr) << c.what;
  }
  Host closed;  // keys on a closed box do nothing
  closed.Fill();
  closed.Send(WM_KEYDOWN, VK_DOWN, 1);
  EXPECT_TRUE(closed.parent.codes.empty());
  EXPECT_EQ(closed.Send(CB_GETCURSEL), -1);
}

TEST(UIComboBox, TheListKeepsItsOwnerClosesOnFocusLossAndDiesWithTheBox) {
  Host h(true);
  h.Fill();
  HWND list = h.box.List().Handle();
  // Two different owners: Owner() gives the box, while the system's owner is the form, because a
  // child window cannot own a popup.
  EXPECT_EQ(h.box.List().Owner(), h.box.Handle());
  EXPECT_EQ(GetWindow(list, GW_OWNER), h.parent.Handle());  // rides with the form
  EXPECT_EQ(GetParent(list), h.parent.Handle());
  EXPECT_EQ(GetWindowLongW(list, GWL_STYLE) & WS_CHILD, 0);
  EXPECT_NE(GetWindowLongW(list, GWL_EXSTYLE) & WS_EX_TOPMOST, 0);

  h.Send(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, 5));
  ASSERT_TRUE(h.ListShown());
  HWND other = CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE, 200, 10, 20, 20, h.parent.Handle(),
                               nullptr, nullptr, nullptr);
  // The focus change is delivered before SetFocus returns, so the closing can be checked at once.
  // No row was highlighted, hence no CBN_SELCHANGE among the codes.
  SetFocus(other);
  EXPECT_FALSE(h.ListShown());
  EXPECT_EQ(h.parent.codes, (std::vector<int>{CBN_DROPDOWN, CBN_SELENDCANCEL, CBN_CLOSEUP}));

  // Only the box goes here and the form stays. The system would destroy the list with the form,
  // its owner, so this shows that the box takes its list along.
  h.box.Destroy();
  EXPECT_FALSE(IsWindow(list));
}

TEST(UIComboBox, ADisabledBoxShowsTheDisabledFrameAndAMissingImageFailsTheSkin) {
  Host h;
  EnableWindow(h.box.Handle(), FALSE);
  // Frame 3 is the disabled image, 0 the normal one and, in the mouse test, 1 the open one.
  EXPECT_EQ(h.box.ButtonFrame(), 3);
  h.Send(CB_ADDSTRING, 0, LPARAM(L"PAL"));
  h.Send(CB_SETCURSEL, 0);
  UpdateWindow(h.box.Handle());
  EnableWindow(h.box.Handle(), TRUE);
  EXPECT_EQ(h.box.ButtonFrame(), 0);

  // Only log lines written after this mark count, so earlier messages cannot satisfy the check.
  const size_t mark = uitest::LogMark();
  UIComboBox broken;
  EXPECT_FALSE(broken.SetSkin(uitest::DataDir() + L"skin\\missing.bmp", 0, 0, 0, 0, 0, 0, 0, 0, nullptr, nullptr));
  const auto lines = uitest::LogLinesSince(mark);
  // This must stop the test, since back() on an empty vector is undefined.
  ASSERT_FALSE(lines.empty());
  EXPECT_NE(lines.back().find("UIComboBox::SetSkin - failed to load"), std::string::npos);
}
