// The edit, list view, slider, scroll bar and combo box of a dialog made from the form
// test skin: masked typing, custom-drawn items, the trackbar and scroll-bar messages,
// drags and their notifications, auto-repeat, and choosing in the drop-down list with
// the mouse and the keyboard.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "FormTestSupport.h"
#include "UIComboBox.h"
#include "UIEdit.h"
#include "UIListView.h"
#include "UIRectSkin.h"
#include "UIScrollBar.h"
#include "UISlider.h"

using uitest::Notes;

namespace {

using MoreForm = uitest::TestForm<330, UIRectSkin, WS_POPUP>;

struct MoreControlsTest : ::testing::Test {
  void SetUp() override {
    uitest::LoadFormSkin();
    ASSERT_TRUE(form.CreateForm(nullptr, false));
    ShowWindow(form.Handle(), SW_SHOW);
    SetForegroundWindow(form.Handle());
    uitest::Pump(30);
  }
  void TearDown() override { form.Destroy(); }
  template <class T>
  T* Control(uint32_t id) {
    return dynamic_cast<T*>(UIWindow::FromHandle(form.GetControlWnd(id)));
  }
  MoreForm form;
};

std::wstring TextOf(HWND w) {
  wchar_t text[64] = {};
  GetWindowTextW(w, text, 64);
  return text;
}

LPARAM At(int x, int y) { return MAKELPARAM(x, y); }

}  // namespace

TEST_F(MoreControlsTest, AMaskedEditTakesAllowedCharactersAndSkipsFixedOnes) {
  UIEdit* edit = Control<UIEdit>(3301);
  ASSERT_TRUE(edit);
  HWND w = edit->Handle();
  const uint32_t digits[] = {'0', '1', '2', '3', '4', '5', '6', '7', '8', '9', 0};
  SendMessageW(w, UIEdit::kSetMask, WPARAM(digits), LPARAM(L"##:##:##"));
  struct Case {
    const wchar_t* start;
    int selStart, selEnd;  // -1: the end of the text
    const wchar_t* typed;
    const wchar_t* text;
    int caret;
  };
  const Case kCases[] = {
      {L"", -1, -1, L"123456", L"12:34:56", 8},
      {L"", -1, -1, L"12a", L"12", 2},        // not allowed and not the fixed character there
      {L"12", -1, -1, L":", L"12:", 3},       // the fixed character typed moves past it
      {L"12", -1, -1, L"3", L"12:3", 4},      // an allowed one writes the fixed one first
      {L"12:34:56", -1, -1, L"7", L"12:34:56", 8},  // beyond the mask: nothing
      {L"12:34:56", 0, 0, L"9", L"92:34:56", 1},    // overwrites, never inserts
      {L"12:34:56", -1, -1, L"\b", L"12:34:5", 7},
      {L"12:34:56", 4, 4, L"\b", L"12:04:56", 3},
      {L"12:34:56", 1, 5, L"\b", L"10:00:56", 1},   // a selection inside: typed places become 0
  };
  for (const Case& c : kCases) {
    SetWindowTextW(w, c.start);
    int length = int(wcslen(c.start));
    SendMessageW(w, EM_SETSEL, c.selStart < 0 ? length : c.selStart, c.selEnd < 0 ? length : c.selEnd);
    for (const wchar_t* t = c.typed; *t; ++t) SendMessageW(w, WM_CHAR, *t, 1);
    EXPECT_EQ(TextOf(w), c.text) << "typed " << c.typed[0] << " into " << length;
    DWORD s = 0, e = 0;
    SendMessageW(w, EM_GETSEL, WPARAM(&s), LPARAM(&e));
    EXPECT_EQ(int(s), c.caret);
    EXPECT_EQ(int(e), c.caret);
  }
  // More allowed characters add to the set; letters arrive upper-cased.
  const uint32_t letters[] = {'A', 'B', 0};
  SendMessageW(w, UIEdit::kSetMask, WPARAM(letters), LPARAM(L"##-##"));
  SetWindowTextW(w, L"");
  for (wchar_t t : std::wstring(L"a1b2")) SendMessageW(w, WM_CHAR, t, 1);
  EXPECT_EQ(TextOf(w), L"A1-B2");
  // A read-only masked edit takes nothing.
  SendMessageW(w, EM_SETREADONLY, TRUE, 0);
  SendMessageW(w, WM_CHAR, '9', 1);
  EXPECT_EQ(TextOf(w), L"A1-B2");
  SendMessageW(w, EM_SETREADONLY, FALSE, 0);
  // Insert is swallowed; Delete cuts the selection and does nothing without one.
  EXPECT_EQ(SendMessageW(w, WM_KEYDOWN, VK_INSERT, 0), 0);
  SendMessageW(w, EM_SETSEL, 5, 5);
  SendMessageW(w, WM_KEYDOWN, VK_DELETE, 0);
  EXPECT_EQ(TextOf(w), L"A1-B2");
  SendMessageW(w, EM_SETSEL, 0, 2);
  SendMessageW(w, WM_KEYDOWN, VK_DELETE, 0);
  EXPECT_EQ(TextOf(w), L"-B2");

  // Colours for the system edit, and the one-pixel frame of a box colour.
  HDC dc = GetDC(w);
  HBRUSH brush = HBRUSH(SendMessageW(w, Reflected(WM_CTLCOLOREDIT), WPARAM(dc), LPARAM(w)));
  EXPECT_TRUE(brush);
  EXPECT_EQ(GetTextColor(dc), RGB(0, 0, 0x80));
  EXPECT_EQ(GetBkColor(dc), RGB(0xFF, 0xFF, 0xE0));
  ReleaseDC(w, dc);
  struct {
    uint32_t id;
    int frame;
  } const kFrames[] = {{3301, 1}, {3302, 0}};
  for (const auto& f : kFrames) {
    RECT wr, cr;
    GetWindowRect(form.GetControlWnd(f.id), &wr);
    GetClientRect(form.GetControlWnd(f.id), &cr);
    EXPECT_EQ((wr.right - wr.left) - cr.right, 2 * f.frame) << f.id;
    EXPECT_EQ((wr.bottom - wr.top) - cr.bottom, 2 * f.frame) << f.id;
  }
}

TEST_F(MoreControlsTest, AListViewDrawsItsItemsInTheSkinsColours) {
  UIListView* list = Control<UIListView>(3303);
  ASSERT_TRUE(list);
  HWND w = list->Handle();
  EXPECT_EQ(DWORD(GetWindowLongW(w, GWL_STYLE)) & 0xFFFF, DWORD(LVS_REPORT | LVS_SINGLESEL));
  LVCOLUMNW col = {LVCF_WIDTH, 0, 150};
  SendMessageW(w, LVM_INSERTCOLUMNW, 0, LPARAM(&col));
  const wchar_t* names[] = {L"First clip", L"Second clip", L"A clip with a name far too long for the row"};
  for (int i = 0; i < 3; ++i) {
    LVITEMW item = {LVIF_TEXT, i};
    item.pszText = const_cast<wchar_t*>(names[i]);
    SendMessageW(w, LVM_INSERTITEMW, 0, LPARAM(&item));
  }
  LVITEMW sel = {};
  sel.stateMask = sel.state = LVIS_SELECTED;
  SendMessageW(w, LVM_SETITEMSTATE, 1, LPARAM(&sel));
  RECT r0 = {LVIR_BOUNDS}, r1 = {LVIR_BOUNDS};
  SendMessageW(w, LVM_GETITEMRECT, 0, LPARAM(&r0));
  SendMessageW(w, LVM_GETITEMRECT, 1, LPARAM(&r1));
  RECT client;
  GetClientRect(w, &client);
  uitest::Capture cap(client.right, client.bottom);
  SendMessageW(w, WM_PRINTCLIENT, WPARAM(cap.Dc()), PRF_CLIENT | PRF_ERASEBKGND);
  // Selected: its whole row in the selected background; unselected: the text background.
  EXPECT_EQ(cap.At(r1.right - 2, (r1.top + r1.bottom) / 2), RGB(0x80, 0, 0));
  EXPECT_EQ(cap.At(r1.left + 1, r1.top + 1), RGB(0x80, 0, 0));
  EXPECT_EQ(cap.At(r0.right - 2, (r0.top + r0.bottom) / 2), RGB(255, 255, 255));
  bool selectedText = false;
  for (int x = r1.left; x < r1.right; ++x)
    if (cap.At(x, (r1.top + r1.bottom) / 2) == RGB(255, 255, 255)) selectedText = true;
  EXPECT_TRUE(selectedText);  // the selected text colour
}

TEST_F(MoreControlsTest, ASliderAnswersTheTrackbarMessagesAndReportsDrags) {
  UISlider* slider = Control<UISlider>(3304);
  ASSERT_TRUE(slider);
  HWND w = slider->Handle();
  RECT wr;
  GetWindowRect(w, &wr);
  EXPECT_EQ(wr.bottom - wr.top, 10);  // the channel's height
  struct {
    UINT msg;
    WPARAM wParam;
    LPARAM lParam;
    int pos, min, max;
  } const kMessages[] = {
      {TBM_SETPOS, 1, 50, 50, 0, 100},
      {TBM_SETPOS, 0, 500, 100, 0, 100},
      {TBM_SETRANGE, 1, MAKELPARAM(10, 60), 60, 10, 60},  // the position is clamped
      {TBM_SETRANGEMIN, 0, 70, 70, 70, 60},               // a minimum above the position moves it
      {TBM_SETRANGE, 1, MAKELPARAM(0, 100), 70, 0, 100},
  };
  for (const auto& m : kMessages) {
    EXPECT_EQ(SendMessageW(w, m.msg, m.wParam, m.lParam), 0);
    EXPECT_EQ(SendMessageW(w, TBM_GETPOS, 0, 0), m.pos);
    EXPECT_EQ(SendMessageW(w, TBM_GETRANGEMIN, 0, 0), m.min);
    EXPECT_EQ(SendMessageW(w, TBM_GETRANGEMAX, 0, 0), m.max);
  }
  EXPECT_TRUE(form.scrolls.empty());  // setting the position tells nothing
  EXPECT_EQ(slider->ThumbX(), 133);   // 70 % of the thumb's travel, 190

  struct Case {
    const char* what;
    std::function<void()> drag;
    int pos;
    Notes heard;
  };
  auto press = [w](int x) { SendMessageW(w, WM_LBUTTONDOWN, MK_LBUTTON, At(x, 5)); };
  auto move = [w](int x) { SendMessageW(w, WM_MOUSEMOVE, MK_LBUTTON, At(x, 5)); };
  auto release = [w](int x) { SendMessageW(w, WM_LBUTTONUP, 0, At(x, 5)); };
  const Case kCases[] = {
      {"press at the far right", [&] { press(199); release(199); }, 100,
       {{SB_THUMBTRACK, 100}, {SB_THUMBPOSITION, 100}, {SB_ENDSCROLL, 100}}},
      {"press and release without a change", [&] { press(199); release(199); }, 100, {{SB_ENDSCROLL, 100}}},
      {"drag", [&] { press(5); move(100); move(100); release(100); }, 50,
       {{SB_THUMBTRACK, 0}, {SB_THUMBTRACK, 50}, {SB_THUMBPOSITION, 50}, {SB_ENDSCROLL, 50}}},
      {"capture lost in a drag", [&] { press(24); ReleaseCapture(); release(24); }, 10, {{SB_THUMBTRACK, 10}}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    form.scrolls.clear();
    c.drag();
    EXPECT_EQ(slider->Position(), c.pos);
    EXPECT_EQ(form.scrolls, c.heard);
  }
  // An empty range: the thumb stays at its left limit and every press gives that value.
  SendMessageW(w, TBM_SETRANGE, 1, MAKELPARAM(30, 30));
  EXPECT_EQ(slider->ThumbX(), 0);
  press(120);
  release(120);
  EXPECT_EQ(slider->Position(), 30);
  // A window too narrow for the thumb's travel: no division by nothing.
  SendMessageW(w, TBM_SETRANGE, 1, MAKELPARAM(0, 100));
  MoveWindow(w, 10, 150, 6, 10, TRUE);
  press(3);
  release(3);
  EXPECT_GE(slider->Position(), 0);
  EXPECT_LE(slider->Position(), 100);
  EXPECT_EQ(slider->ThumbX(), 0);
  MoveWindow(w, 10, 150, 200, 10, TRUE);

  // The channel's transparent rows let the mouse through to the form.
  UpdateWindow(w);
  POINT inside = {100, 5}, above = {100, 0};
  ClientToScreen(w, &inside);
  ClientToScreen(w, &above);
  SendMessageW(w, TBM_SETPOS, 1, 0);
  EXPECT_EQ(SendMessageW(w, WM_NCHITTEST, 0, MAKELPARAM(inside.x, inside.y)), HTCLIENT);
  EXPECT_EQ(SendMessageW(w, WM_NCHITTEST, 0, MAKELPARAM(above.x, above.y)), HTTRANSPARENT);
}

TEST_F(MoreControlsTest, AScrollBarAnswersScrollInfoAndReportsItsParts) {
  UIScrollBar* bar = Control<UIScrollBar>(3305);
  ASSERT_TRUE(bar);
  HWND w = bar->Handle();
  EXPECT_FALSE(GetClassLongW(w, GCL_STYLE) & CS_DBLCLKS);  // a quick second click is a second press
  RECT wr;
  GetWindowRect(w, &wr);
  EXPECT_EQ(wr.bottom - wr.top, 16);
  EXPECT_EQ(bar->TrackStart(), 16);
  EXPECT_EQ(bar->TrackLength(), 168);
  EXPECT_EQ(bar->RightArrow().x, 184);

  // Range 0: the thumb fills the track and stands at its start.
  EXPECT_EQ(bar->ThumbLength(), 168);
  EXPECT_EQ(bar->ThumbX(), 16);
  SCROLLINFO si = {sizeof(si), SIF_RANGE | SIF_PAGE | SIF_POS, 0, 100, 20, 30};
  SetScrollInfo(w, SB_CTL, &si, TRUE);
  EXPECT_EQ(GetScrollPos(w, SB_CTL), 30);
  EXPECT_EQ(bar->ThumbLength(), 33);  // 168 x 0.2
  EXPECT_EQ(bar->ThumbX(), 16 + 50);  // 168 x 0.3
  SCROLLINFO got = {sizeof(got), SIF_ALL};
  EXPECT_TRUE(GetScrollInfo(w, SB_CTL, &got));
  EXPECT_EQ(got.nPage, 20u);
  EXPECT_EQ(got.nMax, 100);
  SCROLLINFO bad = {sizeof(bad) - 4, SIF_POS, 0, 0, 0, 70};
  EXPECT_EQ(SendMessageW(w, SBM_SETSCROLLINFO, 0, LPARAM(&bad)), 0);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_BAD_ARGUMENTS));
  struct {
    UINT msg;
    WPARAM wParam;
    LPARAM lParam;
    LRESULT result;
    int pos;
  } const kMessages[] = {
      {SBM_SETPOS, 30, 0, 0, 30},    // unchanged: 0
      {SBM_SETPOS, 95, 0, 30, 80},   // at most maximum - page
      {SBM_SETPOS, WPARAM(-4), 0, 80, 0},
      {SBM_SETRANGE, 0, 10, 0, 0},   // a page larger than the range: 0
      {SBM_SETRANGE, 5, 100, 0, 5},
  };
  for (const auto& m : kMessages) {
    EXPECT_EQ(SendMessageW(w, m.msg, m.wParam, m.lParam), m.result) << m.msg << " " << m.wParam;
    EXPECT_EQ(SendMessageW(w, SBM_GETPOS, 0, 0), m.pos);
  }
  SendMessageW(w, SBM_SETRANGE, 0, 100);
  SendMessageW(w, SBM_SETPOS, 0, 1);

  struct HitCase {
    int x;
    int part;
  } const kHits[] = {{0, UIScrollBar::kLeftArrow},  {16, UIScrollBar::kLeftArrow}, {17, UIScrollBar::kThumb},
                     {49, UIScrollBar::kThumb},    {50, UIScrollBar::kPageAfter}, {183, UIScrollBar::kPageAfter},
                     {184, UIScrollBar::kRightArrow}, {199, UIScrollBar::kRightArrow}};
  for (const auto& h : kHits) EXPECT_EQ(bar->HitTest(POINT{h.x, 5}), h.part) << h.x;

  auto press = [w](int x) { SendMessageW(w, WM_LBUTTONDOWN, MK_LBUTTON, At(x, 5)); };
  auto move = [w](int x) { SendMessageW(w, WM_MOUSEMOVE, MK_LBUTTON, At(x, 5)); };
  auto release = [w](int x) { SendMessageW(w, WM_LBUTTONUP, 0, At(x, 5)); };
  struct Case {
    const char* what;
    std::function<void()> act;
    int pos;
    Notes heard;
  };
  const Case kCases[] = {
      // The page under the click is centred on it: (100 - 16) x 100 / 168 - 10 = 40.
      {"track right of the thumb, then on as a drag", [&] { press(100); move(142); release(142); }, 65,
       {{SB_THUMBPOSITION, 40}, {SB_THUMBTRACK, 65}, {SB_THUMBPOSITION, 65}, {SB_ENDSCROLL, 65}}},
      {"thumb press and release in place", [&] { press(142); release(142); }, 65, {{SB_ENDSCROLL, 65}}},
      {"left arrow", [&] { press(5); release(5); }, 65, {{SB_LINELEFT, 0}}},
      {"right arrow", [&] { press(190); release(190); }, 65, {{SB_LINERIGHT, 0}}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    form.scrolls.clear();
    c.act();
    EXPECT_EQ(bar->Position(), c.pos);
    EXPECT_EQ(form.scrolls, c.heard);
    EXPECT_EQ(bar->State(), UIScrollBar::kNone);
    EXPECT_EQ(bar->LeftArrow().current, 0);
  }

  // A scroll bar narrower than its two arrows has no track to drag along.
  MoveWindow(w, 10, 190, 30, 16, TRUE);
  form.scrolls.clear();
  press(16);
  move(20);
  release(20);
  EXPECT_EQ(bar->Position(), 65);
}

TEST_F(MoreControlsTest, AHeldArrowRepeatsItsLineCode) {
  UIScrollBar* bar = Control<UIScrollBar>(3305);
  HWND w = bar->Handle();
  const UINT delay = UIScrollBar::FirstDelay(), period = UIScrollBar::RepeatPeriod();
  ASSERT_GT(period, 0u);
  const DWORD hold = delay + 10 * period;
  form.scrolls.clear();
  SendMessageW(w, WM_LBUTTONDOWN, MK_LBUTTON, At(190, 5));
  EXPECT_EQ(bar->RightArrow().current, 2);  // pressed
  DWORD start = GetTickCount();
  uitest::Pump(hold);
  size_t held = form.scrolls.size();
  DWORD elapsed = GetTickCount() - start;
  // Off the arrow: shown unpressed and no more codes.
  SendMessageW(w, WM_MOUSEMOVE, MK_LBUTTON, At(100, 5));
  EXPECT_EQ(bar->RightArrow().current, 0);
  uitest::Pump(4 * period);
  size_t off = form.scrolls.size();
  SendMessageW(w, WM_LBUTTONUP, 0, At(100, 5));
  for (const auto& n : form.scrolls) EXPECT_EQ(n, std::make_pair(int(SB_LINERIGHT), 0));
  // One at once, then one per period after the first delay, within a loose tolerance for
  // a loaded machine.
  double expected = 1 + double(elapsed > delay ? elapsed - delay : 0) / period;
  EXPECT_GE(double(held), 1 + 0.5 * (expected - 1)) << "delay " << delay << " period " << period << " over " << elapsed;
  EXPECT_LE(double(held), expected + 2);
  EXPECT_LE(off, held + 1);
}

TEST_F(MoreControlsTest, AComboBoxIsChosenFromByMouseAndKeyboard) {
  UIComboBox* combo = Control<UIComboBox>(3306);
  ASSERT_TRUE(combo);
  HWND box = combo->Handle();
  HWND list = combo->List().Handle();
  ASSERT_TRUE(list);
  RECT wr;
  GetWindowRect(box, &wr);
  EXPECT_EQ(wr.bottom - wr.top, 20);  // the button image's height + 2
  EXPECT_EQ(GetWindow(list, GW_OWNER), form.Handle());
  EXPECT_FALSE(IsWindowVisible(list));
  GetWindowRect(list, &wr);
  EXPECT_EQ(wr.bottom - wr.top, 30);  // empty
  for (const wchar_t* name : {L"DVD writer", L"Second drive", L"Image file"})
    SendMessageW(box, CB_ADDSTRING, 0, LPARAM(name));
  int h = combo->List().TextHeight() + 2;
  GetWindowRect(list, &wr);
  EXPECT_EQ(wr.bottom - wr.top, 3 * h + 4);
  EXPECT_EQ(SendMessageW(box, CB_GETCOUNT, 0, 0), 3);
  EXPECT_EQ(SendMessageW(box, CB_SETCURSEL, 5, 0), CB_ERR);
  EXPECT_EQ(SendMessageW(box, CB_GETCURSEL, 0, 0), -1);
  EXPECT_EQ(SendMessageW(box, CB_SETCURSEL, 0, 0), 0);
  SendMessageW(box, CB_SETITEMDATA, 2, 77);
  EXPECT_EQ(SendMessageW(box, CB_GETITEMDATA, 2, 0), 77);

  // Points of the open list in its own client coordinates: the middle of item i.
  auto item = [&](int i) { return At(20, i * h + h / 2); };
  auto open = [&] { SendMessageW(box, WM_LBUTTONDOWN, MK_LBUTTON, At(10, 10)); };
  auto listMouse = [&](UINT msg, LPARAM at) { SendMessageW(list, msg, msg == WM_LBUTTONUP ? 0 : MK_LBUTTON, at); };
  auto key = [&](WPARAM vk) { SendMessageW(box, WM_KEYDOWN, vk, 0); };
  const int kDrop = CBN_DROPDOWN, kSel = CBN_SELCHANGE, kOk = CBN_SELENDOK, kCancel = CBN_SELENDCANCEL,
            kClose = CBN_CLOSEUP;
  struct Case {
    const char* what;
    std::function<void()> act;
    int selection;
    Notes heard;
  };
  const Case kCases[] = {
      {"move over the items and click one",
       [&] {
         open();
         SendMessageW(list, WM_LBUTTONUP, 0, At(-30, -10));  // the release of the opening press
         listMouse(WM_MOUSEMOVE, item(1));
         listMouse(WM_MOUSEMOVE, item(1));
         listMouse(WM_MOUSEMOVE, At(-1, 5));  // the border: no item
         listMouse(WM_MOUSEMOVE, item(2));
         listMouse(WM_LBUTTONDOWN, item(2));
         listMouse(WM_LBUTTONUP, item(2));
       },
       2, {{3306, kDrop}, {3306, kSel}, {3306, kSel}, {3306, kOk}, {3306, kClose}}},
      {"press inside, release outside",
       [&] {
         open();
         listMouse(WM_MOUSEMOVE, item(0));
         listMouse(WM_LBUTTONDOWN, item(0));
         listMouse(WM_LBUTTONUP, At(500, 500));
       },
       2, {{3306, kDrop}, {3306, kSel}, {3306, kCancel}, {3306, kClose}}},
      {"press outside", [&] { open(); listMouse(WM_MOUSEMOVE, item(1)); listMouse(WM_LBUTTONDOWN, At(-50, 5)); },
       2, {{3306, kDrop}, {3306, kSel}, {3306, kClose}}},
      {"keyboard: down, up, enter", [&] { open(); key(VK_UP); key(VK_UP); key(VK_DOWN); key(VK_RETURN); },
       1, {{3306, kDrop}, {3306, kSel}, {3306, kSel}, {3306, kSel}, {3306, kOk}, {3306, kClose}}},
      {"keyboard: escape", [&] { open(); key(VK_DOWN); key(VK_ESCAPE); }, 1,
       {{3306, kDrop}, {3306, kSel}, {3306, kCancel}, {3306, kClose}}},
      {"focus lost while open", [&] { open(); SetFocus(form.Handle()); }, 1,
       {{3306, kDrop}, {3306, kCancel}, {3306, kClose}}},
      {"keyboard on the closed box", [&] { SetFocus(box); key(VK_DOWN); key(VK_DOWN); key(VK_UP); }, 1,
       {{3306, kSel}, {3306, kSel}}},  // the last item has nothing below it
      {"F4 opens", [&] { key(VK_F4); key(VK_ESCAPE); }, 1, {{3306, kDrop}, {3306, kCancel}, {3306, kClose}}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    form.notes.clear();
    c.act();
    EXPECT_EQ(form.notes, c.heard);
    EXPECT_EQ(SendMessageW(box, CB_GETCURSEL, 0, 0), c.selection);
    EXPECT_FALSE(combo->IsOpen());
    EXPECT_FALSE(IsWindowVisible(list));
  }
  // Emptied and refilled, an opening that is cancelled leaves no selection.
  SendMessageW(box, CB_RESETCONTENT, 0, 0);
  SendMessageW(box, CB_ADDSTRING, 0, LPARAM(L"Only"));
  open();
  listMouse(WM_MOUSEMOVE, item(0));
  key(VK_ESCAPE);
  EXPECT_EQ(SendMessageW(box, CB_GETCURSEL, 0, 0), -1);
  // The list goes with the box.
  DestroyWindow(box);
  EXPECT_FALSE(IsWindow(list));
}
