// The web link on a form of the form skin, made by the form from its manualctrl
// records: its underlined font (the record's, or the default GUI font), the target as
// its tooltip, the hand cursor, and opening the target by mouse and keyboard through
// the shell's seam (nothing opens a browser here).
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>
#include <shellapi.h>

#include <functional>
#include <string>
#include <vector>

#include "FormTestSupport.h"
#include "SkinTestSupport.h"
#include "UIResManualCtrl.h"
#include "UIShell.h"
#include "UiTestData.h"

using uitest::StatesForm;

namespace {

// Each test gets a live form with its links and a recording opener in place of the shell. TearDown
// runs even when an assertion in SetUp fails, so the previous opener is put back in that case too.
struct LinkTest : ::testing::Test {
  void SetUp() override {
    uitest::LoadFormSkin();
    previous = UIShell::SetOpener([this](const std::wstring& target) {
      opened.push_back(target);
      // Read at each call through the captured fixture, so a test can change the shell's answer
      // after SetUp.
      return INT_PTR(shellResult);
    });
    ASSERT_TRUE(form.CreateForm(nullptr, false));
    ShowWindow(form.Handle(), SW_SHOW);
    SetForegroundWindow(form.Handle());
    uitest::Pump(50);
  }
  void TearDown() override {
    form.Destroy();
    // The recording opener captures this fixture, so it must not stay installed once the fixture
    // is gone. It is replaced only after the form's windows are destroyed.
    UIShell::SetOpener(previous);
  }

  UIShell::Opener previous;
  std::vector<std::wstring> opened;
  // ShellExecute reports success with a value above 32, so 42 counts as opened.
  int shellResult = 42;
  StatesForm form;
};

LOGFONTW FontOf(HFONT font) {
  LOGFONTW lf = {};
  GetObjectW(font, sizeof(lf), &lf);
  return lf;
}

// The tooltip finds a tool by the pair of owner window and id, here the link's parent and the
// link's own handle. If no tool matches, the text stays empty and the comparison fails.
std::wstring TipText(HWND tooltip, HWND tool) {
  wchar_t text[256] = L"";
  TOOLINFOW ti = {TTTOOLINFOW_V2_SIZE};
  ti.hwnd = GetParent(tool);
  ti.uId = UINT_PTR(tool);
  ti.lpszText = text;
  SendMessageW(tooltip, TTM_GETTEXTW, 256, LPARAM(&ti));
  return text;
}

}  // namespace

TEST_F(LinkTest, DrawsWithAnUnderlinedCopyOfTheRecordsFontOrOfTheDefaultGuiFont) {
  LOGFONTW gui = FontOf(HFONT(GetStockObject(DEFAULT_GUI_FONT)));
  const UIResManualCtrl* record = uitest::Control<UIResManualCtrl>(UIResManager::Instance(), 340, 3410);
  ASSERT_TRUE(record && record->font);
  struct {
    const char* what;
    UIHyperLink& link;
    std::wstring face;
    // A negative height asks for a character height, so -13 is 13 units without the internal
    // leading.
    LONG height;
  } const kCases[] = {
      {"the record's font", form.withFont, L"Arial", -13},
      {"no font in the record", form.withoutFont, gui.lfFaceName, gui.lfHeight},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(c.link.Font());
    LOGFONTW lf = FontOf(c.link.Font());
    EXPECT_TRUE(lf.lfUnderline);
    EXPECT_EQ(lf.lfFaceName, c.face);
    EXPECT_EQ(lf.lfHeight, c.height);
    EXPECT_EQ(HFONT(SendMessageW(c.link.Handle(), WM_GETFONT, 0, 0)), c.link.Font());
    EXPECT_EQ(HCURSOR(GetClassLongPtrW(c.link.Handle(), GCLP_HCURSOR)), LoadCursorW(nullptr, IDC_HAND));
  }
  // Checked once the links have their fonts: underlining the record's own font in place would show
  // here.
  EXPECT_FALSE(FontOf(record->font).lfUnderline);  // a copy: the record's font stays as it was
  wchar_t label[64];
  GetWindowTextW(form.withFont.Handle(), label, 64);
  EXPECT_STREQ(label, L"zanterel.example");
}

TEST_F(LinkTest, ItsTooltipShowsTheTarget) {
  HWND link = form.withFont.Handle();
  HWND tip = form.withFont.Tooltip();
  ASSERT_TRUE(tip);
  EXPECT_EQ(SendMessageW(tip, TTM_GETTOOLCOUNT, 0, 0), 1);
  EXPECT_EQ(TipText(tip, link), StatesForm::kTarget);
  form.withFont.SetTarget(L"https://zanterel.example/help/");
  // Still one tool: a new target changes the existing tool's text instead of adding a second tool.
  EXPECT_EQ(SendMessageW(tip, TTM_GETTOOLCOUNT, 0, 0), 1);
  EXPECT_EQ(TipText(tip, link), L"https://zanterel.example/help/");
}

TEST_F(LinkTest, AClickOrEnterOrSpaceOpensTheTargetThroughTheShell) {
  HWND link = form.withFont.Handle();
  RECT client;
  GetClientRect(link, &client);
  const POINT inside = {client.right / 2, client.bottom / 2}, outside = {client.right + 20, client.bottom / 2};
  const std::vector<std::wstring> once = {StatesForm::kTarget};
  struct {
    const char* what;
    std::function<void()> act;
    std::vector<std::wstring> opened;
  } const kCases[] = {
      {"a click", [&] { uitest::MessageClick(link, inside, inside); }, once},
      {"pressed on it, released elsewhere", [&] { uitest::MessageClick(link, inside, outside); }, {}},
      {"Enter while it has the focus", [&] { uitest::MessageKey(link, VK_RETURN); }, once},
      {"Space while it has the focus, on release", [&] {
         SendMessageW(link, WM_KEYDOWN, VK_SPACE, 1);
         // Checked between the two messages, because the final comparison could not tell whether
         // the press or the release opened the target.
         EXPECT_TRUE(opened.empty());
         // Bits 30 and 31 mark a key that was down and is now released; the low word is a repeat
         // count of 1.
         SendMessageW(link, WM_KEYUP, VK_SPACE, 0xC0000001);
       }, once},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    SetFocus(link);
    opened.clear();
    c.act();
    EXPECT_EQ(opened, c.opened);
    // Holds for the release outside the link as well: a capture left behind would keep drawing
    // mouse input to it.
    EXPECT_NE(GetCapture(), link);
  }
}

TEST_F(LinkTest, AShellThatCannotOpenTheTargetIsLogged) {
  // This is 31, within the shell's failure range of 32 and below, and it is the code expected in
  // the log line.
  shellResult = SE_ERR_NOASSOC;
  size_t mark = uitest::LogMark();
  EXPECT_FALSE(form.withoutFont.Open());
  EXPECT_EQ(opened, std::vector<std::wstring>{StatesForm::kTarget});
  uitest::ExpectLog(uitest::LogLinesSince(mark),
                    {"UIHyperLink::Open - failed to open 'https://zanterel.example/', code: 31"});
}
