// The skinned controls in a dialog made from the form test skin: synthetic mouse and
// keyboard input on buttons and the notifications the dialog hears, in order; what the
// static, group box, progress bar and colour picker paint and answer.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "FormTestSupport.h"
#include "UIButton.h"
#include "UIColorPicker.h"
#include "UIGroupbox.h"
#include "UIProgressBar.h"
#include "UIRectSkin.h"
#include "UIResManager.h"
#include "UIStatic.h"

using uitest::Notes;

namespace {

using ControlsForm = uitest::TestForm<310, UIRectSkin, WS_POPUP | 0x80>;

template <class T>
T* ControlOf(const ControlsForm& form, uint32_t id) {
  return dynamic_cast<T*>(UIWindow::FromHandle(form.GetControlWnd(id)));
}

using uitest::SendKey;
using uitest::SendMouse;

struct ControlsTest : ::testing::Test {
  void SetUp() override {
    uitest::LoadFormSkin();
    ASSERT_TRUE(form.CreateForm(nullptr, false));
    ShowWindow(form.Handle(), SW_SHOW);
    SetForegroundWindow(form.Handle());
    uitest::Pump(50);
  }
  // (Under a display without a window manager, the system waits up to two seconds for
  // an active window to go.)
  void TearDown() override { form.Destroy(); }

  // The centre of a control in screen coordinates, moved by the jitter: clicks of
  // different jitter are too far apart to make a double click.
  POINT Centre(uint32_t id) const {
    RECT r;
    GetWindowRect(form.GetControlWnd(id), &r);
    return POINT{(r.left + r.right) / 2 + jitter, (r.top + r.bottom) / 2};
  }
  int jitter = 0;
  void MoveTo(POINT p) { SendMouse(MOUSEEVENTF_MOVE, p.x, p.y); }
  void MoveOff() { SendMouse(MOUSEEVENTF_MOVE, 5, 5); }  // outside the dialog
  void Down() { SendMouse(MOUSEEVENTF_LEFTDOWN); }
  void Up() { SendMouse(MOUSEEVENTF_LEFTUP); }

  ControlsForm form;
};

const int kClicked = BN_CLICKED, kDouble = BN_DOUBLECLICKED;

}  // namespace

TEST_F(ControlsTest, MouseAndKeyboardOnButtonsGiveTheStandardNotificationsInOrder) {
  UIButton* sticky = ControlOf<UIButton>(form, 3101);
  UIButton* radio = ControlOf<UIButton>(form, 3102);
  ASSERT_TRUE(sticky && radio);
  struct Case {
    const char* what;
    std::function<void()> act;
    Notes heard;
  };
  const Case kCases[] = {
      {"click", [&] { MoveTo(Centre(2)); Down(); Up(); }, {{2, kClicked}}},
      {"double click", [&] { MoveTo(Centre(2)); Down(); Up(); Down(); Up(); },
       {{2, kClicked}, {2, kDouble}, {2, kClicked}}},
      {"released outside", [&] { MoveTo(Centre(2)); Down(); MoveOff(); Up(); }, {}},
      {"back inside before release", [&] { MoveTo(Centre(2)); Down(); MoveOff(); MoveTo(Centre(2)); Up(); },
       {{2, kClicked}}},
      {"a shaped button's cut corner is not the button", [&] {
         RECT r;
         GetWindowRect(form.GetControlWnd(1), &r);
         MoveTo(POINT{r.left, r.top});
         Down();
         Up();
       }, {}},
      {"disabled check box", [&] { MoveTo(Centre(3104)); Down(); Up(); }, {}},
      {"space on the focused button", [&] {
         SetFocus(form.GetControlWnd(2));
         SendKey(VK_SPACE, false);
         SendKey(VK_SPACE, true);
       }, {{2, kClicked}}},
      {"enter on the focused button", [&] {
         SetFocus(form.GetControlWnd(2));
         SendKey(VK_RETURN, false);
         SendKey(VK_RETURN, true);
       }, {{2, kClicked}}},
      {"sticky clicked twice", [&] {
         MoveTo(Centre(3101));
         Down();
         Up();
         jitter = -jitter;
         MoveTo(Centre(3101));
         Down();
         Up();
       },
       {{3101, kClicked}, {3101, kClicked}}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    MoveOff();
    jitter = jitter == 3 ? -3 : 3;  // no double click across cases
    form.notes.clear();
    c.act();
    EXPECT_EQ(form.notes, c.heard);
    EXPECT_FALSE(ControlOf<UIButton>(form, 2)->Pressed());
  }
  EXPECT_FALSE(sticky->Checked());  // toggled twice
  EXPECT_EQ(SendMessageW(sticky->Handle(), BM_GETCHECK, 0, 0), 0);

  // A radio button that is checked and clicked again stays checked.
  SendMessageW(radio->Handle(), BM_SETCHECK, 1, 0);
  EXPECT_EQ(SendMessageW(radio->Handle(), BM_GETCHECK, 0, 0), 1);
  MoveTo(Centre(3102));
  Down();
  Up();
  EXPECT_TRUE(radio->Checked());
}

TEST_F(ControlsTest, ButtonStatesChooseTheirImages) {
  UIButton* hover = ControlOf<UIButton>(form, 2);
  UIButton* sticky = ControlOf<UIButton>(form, 3101);
  UIButton* check = ControlOf<UIButton>(form, 3104);
  UIButton* group = ControlOf<UIButton>(form, 3105);
  EXPECT_EQ(hover->FrameWidth(), 40);
  EXPECT_EQ(sticky->FrameWidth(), 14);
  EXPECT_EQ(hover->CurrentImage(), 0);
  MoveTo(Centre(2));
  EXPECT_TRUE(hover->Hovering());
  EXPECT_EQ(hover->CurrentImage(), 1);
  Down();
  EXPECT_TRUE(hover->Pressed());
  EXPECT_EQ(hover->CurrentImage(), 2);
  MoveOff();
  EXPECT_FALSE(hover->Pressed());
  Up();
  // The system's leave tracking looks at the cursor on a timer of its own, late under load.
  for (DWORD start = GetTickCount(); hover->Hovering() && GetTickCount() - start < 5000;) uitest::Pump(50);
  EXPECT_FALSE(hover->Hovering());  // left: WM_MOUSELEAVE
  EXPECT_EQ(hover->CurrentImage(), 0);
  // Checked state of a hover button is kept, but its images stay the unchecked ones.
  SendMessageW(hover->Handle(), BM_SETCHECK, 1, 0);
  EXPECT_EQ(hover->CurrentImage(), 0);
  SendMessageW(sticky->Handle(), BM_SETCHECK, 1, 0);
  EXPECT_EQ(sticky->CurrentImage(), 4);
  EnableWindow(sticky->Handle(), FALSE);
  EXPECT_EQ(sticky->CurrentImage(), 7);
  EXPECT_EQ(check->CurrentImage(), 3);  // created disabled
  EXPECT_EQ(group->CurrentImage(), -1);
  EXPECT_FALSE(group->Images());
  // The tooltip: a window of the button, with the record's text as a tool.
  UIButton* accept = ControlOf<UIButton>(form, 1);
  ASSERT_TRUE(accept->Tooltip());
  EXPECT_EQ(SendMessageW(accept->Tooltip(), TTM_GETTOOLCOUNT, 0, 0), 1);
  EXPECT_EQ(SendMessageW(hover->Tooltip(), TTM_GETTOOLCOUNT, 0, 0), 0);

  // What a check box paints: its image, then its caption beside it.
  uitest::Capture cap(100, 16);
  SendMessageW(ControlOf<UIButton>(form, 3102)->Handle(), WM_PRINTCLIENT, WPARAM(cap.Dc()), 0);
  EXPECT_EQ(cap.At(0, 0), RGB(40, 40, 40));     // the box's frame
  EXPECT_EQ(cap.At(5, 5), RGB(255, 255, 255));  // unchecked, normal
}

TEST_F(ControlsTest, StaticsShowTheirCurrentText) {
  UIStatic* label = ControlOf<UIStatic>(form, 3106);
  UIStatic* plain = ControlOf<UIStatic>(form, 3107);
  HWND w = plain->Handle();
  EXPECT_EQ(SendMessageW(w, WM_NCHITTEST, 0, 0), HTTRANSPARENT);
  EXPECT_EQ(HFONT(SendMessageW(w, WM_GETFONT, 0, 0)), UIResManager::Instance().GetFont(5001));
  EXPECT_EQ(SendMessageW(w, WM_SETTEXT, 0, LPARAM(L"Changed")), 1);
  EXPECT_EQ(plain->Text(), L"Changed");
  wchar_t text[32];
  GetWindowTextW(w, text, 32);
  EXPECT_STREQ(text, L"Changed");
  SetWindowTextW(w, nullptr);
  EXPECT_EQ(plain->Text(), L"");

  // A background colour fills the static; without one nothing but the glyphs is drawn,
  // in the text colour, or the disabled colour when disabled.
  uitest::Capture back(120, 12);
  label->Paint(back.Dc());
  EXPECT_EQ(back.At(119, 11), RGB(0x3C, 0x50, 0xA0));
  SetWindowTextW(w, L"WWWW");
  struct {
    bool enabled;
    COLORREF glyph;
  } const kCases[] = {{true, RGB(0, 0, 0)}, {false, RGB(0x80, 0x80, 0x80)}};
  for (const auto& c : kCases) {
    EnableWindow(w, c.enabled);
    uitest::Capture cap(150, 14);
    RECT all = {0, 0, 150, 14};
    ui::GdiObject<HBRUSH> green(CreateSolidBrush(RGB(0, 255, 0)));
    FillRect(cap.Dc(), &all, green.Get());
    plain->Paint(cap.Dc());
    int glyph = 0, other = 0;
    for (int y = 0; y < 14; ++y)
      for (int x = 0; x < 150; ++x) {
        COLORREF p = cap.At(x, y);
        if (p == c.glyph) ++glyph;
        else if (p != RGB(0, 255, 0)) ++other;
      }
    EXPECT_GT(glyph, 10) << c.enabled;
    EXPECT_EQ(cap.At(149, 13), RGB(0, 255, 0)) << c.enabled;  // the parent shows through
  }
}

TEST_F(ControlsTest, GroupBoxesFrameTheirCaption) {
  UIGroupbox* square = ControlOf<UIGroupbox>(form, 3112);
  UIGroupbox* bevelled = ControlOf<UIGroupbox>(form, 3113);
  EXPECT_EQ(square->FontHeight(), 11);
  EXPECT_EQ(square->Caption(), L"System");
  EXPECT_EQ(SendMessageW(square->Handle(), WM_NCHITTEST, 0, 0), HTTRANSPARENT);
  SetWindowTextW(square->Handle(), L"Other");
  EXPECT_EQ(square->Caption(), L"System");  // the caption is the creation text

  const COLORREF white = RGB(255, 255, 255), box = RGB(0x40, 0x40, 0x40), bevel = RGB(0x80, 0x80, 0x80);
  uitest::Capture cap(120, 85);
  RECT all = {0, 0, 120, 85};
  FillRect(cap.Dc(), &all, HBRUSH(GetStockObject(WHITE_BRUSH)));
  square->Paint(cap.Dc());
  SIZE text;
  HGDIOBJ old = SelectObject(cap.Dc(), UIResManager::Instance().GetFont(5001));
  GetTextExtentPoint32W(cap.Dc(), L"System", 6, &text);
  SelectObject(cap.Dc(), old);
  int y = 11 / 2, gapEnd = 7 + 6 + text.cx;
  struct {
    int x, y;
    COLORREF c;
  } const kSquare[] = {{0, y, box}, {3, y, box}, {0, 84, box}, {119, 84, box}, {119, y, box},
                       {8, y, white}, {gapEnd - 1, y, white}, {gapEnd + 1, y, box}, {0, y - 1, white}};
  for (const auto& s : kSquare) EXPECT_EQ(cap.At(s.x, s.y), s.c) << s.x << "," << s.y;

  uitest::Capture cap2(100, 60);
  RECT all2 = {0, 0, 100, 60};
  FillRect(cap2.Dc(), &all2, HBRUSH(GetStockObject(WHITE_BRUSH)));
  bevelled->Paint(cap2.Dc());
  // No caption: the frame runs along the top edge without a gap (which closes the top
  // line over the corner), the other corners chamfered.
  const struct {
    int x, y;
    COLORREF c;
  } kBevel[] = {{0, 1, white}, {0, 0, bevel}, {1, 1, bevel}, {5, 0, bevel}, {50, 0, bevel}, {0, 30, bevel}, {99, 59, white}, {98, 58, bevel}};
  for (const auto& s : kBevel) EXPECT_EQ(cap2.At(s.x, s.y), s.c) << s.x << "," << s.y;
}

TEST_F(ControlsTest, ProgressBarsAnswerTheProgressMessages) {
  UIProgressBar* bar = ControlOf<UIProgressBar>(form, 3108);
  HWND w = bar->Handle();
  struct {
    UINT msg;
    WPARAM wParam;
    LPARAM lParam;
    LRESULT result;
    int pos;
  } const kCases[] = {
      {PBM_GETPOS, 0, 0, 0, 0},
      {PBM_SETRANGE, 0, MAKELPARAM(0, 100), 0x00640000, 0},
      {PBM_SETPOS, 150, 0, 0, 100},            // clamped to the maximum
      {PBM_DELTAPOS, WPARAM(-30), 0, 100, 70},
      {PBM_DELTAPOS, 500, 0, 70, 100},
      {PBM_SETPOS, WPARAM(-5), 0, 100, 0},     // clamped to the minimum
      {PBM_SETPOS, 50, 0, 0, 50},
      {PBM_GETRANGE, TRUE, 0, 0, 50},
      {PBM_GETRANGE, FALSE, 0, 100, 50},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(SendMessageW(w, c.msg, c.wParam, c.lParam), c.result) << std::hex << c.msg << " " << c.wParam;
    EXPECT_EQ(SendMessageW(w, PBM_GETPOS, 0, 0), c.pos);
  }
  PBRANGE range = {};
  SendMessageW(w, PBM_GETRANGE, 0, LPARAM(&range));
  EXPECT_EQ(range.iLow, 0);
  EXPECT_EQ(range.iHigh, 100);

  // Half of a 201-pixel bar is 100 pixels of the skin's pattern, then the background.
  EXPECT_EQ(bar->FilledWidth(201), 100);
  SetWindowTextW(w, L"50%");
  uitest::Capture cap(201, 14);
  bar->Paint(cap.Dc());
  COLORREF left = cap.At(99, 1);
  EXPECT_TRUE(left == RGB(40, 170, 60) || left == RGB(90, 210, 100));
  EXPECT_EQ(cap.At(100, 1), RGB(0x20, 0x20, 0x20));
  EXPECT_EQ(cap.At(200, 13), RGB(0x20, 0x20, 0x20));

  // A bar of one colour; with maximum equal to minimum only the background shows.
  UIProgressBar* plain = ControlOf<UIProgressBar>(form, 3109);
  EXPECT_FALSE(plain->HasSkinBitmap());
  SendMessageW(plain->Handle(), PBM_SETPOS, 50, 0);
  uitest::Capture half(201, 8);
  plain->Paint(half.Dc());
  EXPECT_EQ(half.At(0, 0), RGB(0xC0, 0x80, 0x00));
  EXPECT_EQ(half.At(150, 0), RGB(0x40, 0x40, 0x40));
  EXPECT_EQ(SendMessageW(plain->Handle(), PBM_SETRANGE32, 5, 5), 0x00640000);
  uitest::Capture none(201, 8);
  plain->Paint(none.Dc());
  EXPECT_EQ(none.At(0, 0), RGB(0x40, 0x40, 0x40));
}

TEST_F(ControlsTest, AProgressBarRepaintsWhenOnlyItsTextChanges) {
  // The disc-usage bar says how full the disc is in its text, also when the position
  // does not move.
  HWND w = form.GetControlWnd(3108);
  SendMessageW(w, PBM_SETPOS, 40, 0);
  UpdateWindow(form.Handle());
  RECT r;
  ASSERT_FALSE(GetUpdateRect(w, &r, FALSE));
  SetWindowTextW(w, L"1.2 GB of 4.7 GB");
  ASSERT_TRUE(GetUpdateRect(w, &r, FALSE));
  RECT client;
  GetClientRect(w, &client);
  EXPECT_TRUE(EqualRect(&r, &client));
  wchar_t text[32];
  GetWindowTextW(w, text, 32);
  EXPECT_STREQ(text, L"1.2 GB of 4.7 GB");
}

namespace {

// Answers the colour dialog that a click on a picker opens in this thread.
class DialogAnswer {
 public:
  explicit DialogAnswer(WORD command) : thread_([this, command, tid = GetCurrentThreadId()] {
      for (int i = 0; i < 500 && !done_; ++i) {
        HWND dialog = FindDialog(tid);
        if (dialog) {
          PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(command, BN_CLICKED), LPARAM(GetDlgItem(dialog, command)));
          found_ = true;
          return;
        }
        Sleep(20);
      }
    }) {}
  ~DialogAnswer() {
    done_ = true;
    thread_.join();
  }
  bool Found() const { return found_; }

 private:
  static HWND FindDialog(DWORD tid) {
    struct Search {
      DWORD tid;
      HWND found;
    } search = {tid, nullptr};
    EnumThreadWindows(tid, &Visit, LPARAM(&search));
    return search.found;
  }
  static BOOL CALLBACK Visit(HWND w, LPARAM p) {
    wchar_t name[16];
    GetClassNameW(w, name, 16);
    if (std::wstring(name) != L"#32770" || !IsWindowVisible(w)) return TRUE;
    *reinterpret_cast<HWND*>(p + sizeof(DWORD)) = w;
    return FALSE;
  }
  std::atomic<bool> done_{false};
  std::atomic<bool> found_{false};
  std::thread thread_;
};

}  // namespace

TEST_F(ControlsTest, AColourPickerShowsItsColourAndTellsOfAPickedOne) {
  UIColorPicker* picker = ControlOf<UIColorPicker>(form, 3116);
  HWND w = picker->Handle();
  SendMessageW(w, UIColorPicker::kSetColor, 0, LPARAM(RGB(0x12, 0x34, 0x56)));
  EXPECT_EQ(COLORREF(SendMessageW(w, UIColorPicker::kGetColor, 0, 0)), RGB(0x12, 0x34, 0x56));
  uitest::Capture cap(20, 20);
  picker->Paint(cap.Dc(), RECT{0, 0, 20, 20});
  EXPECT_EQ(cap.At(0, 0), RGB(0, 0, 0));  // the frame
  EXPECT_EQ(cap.At(10, 10), RGB(0x12, 0x34, 0x56));

  // Cancelling the dialog changes nothing and tells nothing; confirming tells the parent.
  {
    DialogAnswer cancel(IDCANCEL);
    SendMessageW(w, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    EXPECT_TRUE(cancel.Found());
  }
  EXPECT_EQ(picker->Color(), RGB(0x12, 0x34, 0x56));
  EXPECT_TRUE(form.notifies.empty());
  {
    DialogAnswer ok(IDOK);
    SendMessageW(w, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    EXPECT_TRUE(ok.Found());
  }
  EXPECT_EQ(form.notifies, (Notes{{3116, UIColorPicker::kColorChanged}}));
}
