// The texts of the burn step: an operation's caption shortened to its label (only the
// path it names), the per cent text and the bar positions with their limits, and the
// disc's default label.
#include <gtest/gtest.h>

#include <windows.h>

#include <climits>
#include <string>
#include <vector>

#include "BurnTestKit.h"
#include "TestEnv.h"
#include "UIShell.h"
#include "WindowDriver.h"

namespace {

// A memory DC with one font selected, handed to the shortening and used for measuring its result,
// so that both work with the same widths.
class CaptionDc {
 public:
  CaptionDc()
      : dc_(CreateCompatibleDC(nullptr)),
        font_(CreateFontW(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, L"DejaVu Sans")) {
    old_ = SelectObject(dc_, font_);
  }
  ~CaptionDc() {
    // The old font goes back first, because a font should not be deleted while it is selected into
    // a DC.
    SelectObject(dc_, old_);
    DeleteObject(font_);
    DeleteDC(dc_);
  }
  HDC Get() const { return dc_; }
  int Width(const std::wstring& text) const {
    RECT r = {0, 0, 0, 0};
    // DT_CALCRECT measures without drawing, and DT_NOPREFIX counts an & as a character instead of
    // taking it as an underline mark.
    DrawTextW(dc_, text.c_str(), int(text.size()), &r, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    return r.right;
  }

 private:
  HDC dc_;
  HFONT font_;
  HGDIOBJ old_;
};

TEST(BurnCaption, OnlyThePathIsShortened) {
  CaptionDc dc;
  // The middle folder's 400 letters alone exceed MAX_PATH (260), so this path does not fit a
  // buffer of that size.
  const std::wstring longPath = L"C:\\Videos\\" + std::wstring(400, L'x') + L"\\holiday.mpg";
  struct Case {
    const char* name;
    std::wstring text;
    int narrower;         // width: the text's own width minus this
    std::wstring before;  // kept whole before the path (empty: the text stays as it is)
    std::wstring after;   // kept whole after it
  } cases[] = {
      {"no path", L"Making the main menu 40%", 60, L"", L""},
      {"fits", L"Encoding 'C:\\Clips\\clip1.mpg' 25%", 0, L"", L""},
      {"quoted path", L"Encoding 'C:\\Clips\\Summer holidays\\clip1.mpg' 25% (fps: 25)", 60, L"Encoding '",
       L"' 25% (fps: 25)"},
      {"path longer than MAX_PATH", L"Encoding '" + longPath + L"' 7%", 2000, L"Encoding '", L"' 7%"},
      {"double quotes", L"Burning \"E:\\Discs\\Summer holidays\\VIDEO_TS\" 3%", 60, L"Burning \"", L"\" 3%"},
      {"drive letter to the next blank", L"Burning to E:\\Discs\\Summer_holidays\\VIDEO_TS now", 60, L"Burning to ",
       L" now"},
      {"network path", L"Reading \\\\server\\share\\Summer_holidays\\clip1.mpg now", 60, L"Reading ", L" now"},
      {"a colon at the start names no drive", L":\\Discs\\Summer_holidays\\VIDEO_TS", 40, L"", L""},
      {"no room beside the other parts", L"A long text before 'C:\\a\\b.mpg' and a long text after it", 10000, L"",
       L""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int width = dc.Width(c.text) - c.narrower;
    // The "no room" case takes 10000 off the text's width, which gives a negative number and so 1:
    // too little even for the words round the path, and the whole caption is expected back.
    if (width < 0) width = 1;
    std::wstring shown = CBurnForm::CompactCaptionPath(dc.Get(), c.text, width);
    if (c.before.empty()) {
      EXPECT_EQ(c.text, shown);
      continue;
    }
    EXPECT_NE(c.text, shown);
    EXPECT_EQ(0u, shown.find(c.before)) << orvtest::ToUtf8(shown);
    // Stops here if the result is shorter than the tail, since the size difference below would
    // wrap round and substr would throw.
    ASSERT_GE(shown.size(), c.after.size());
    EXPECT_EQ(c.after, shown.substr(shown.size() - c.after.size())) << orvtest::ToUtf8(shown);
    EXPECT_NE(std::wstring::npos, shown.find(L"...")) << orvtest::ToUtf8(shown);
    EXPECT_LE(dc.Width(shown), width) << orvtest::ToUtf8(shown);
  }
}

// The per cent is position * 100 / total, so 50 of 200 gives 25, held between 0 and 100; a total
// of 0 gives 0 instead of a division. An fps of 0 leaves the fps part out of the text.
TEST(BurnCaption, PerCentAndBarsStayWithinTheirLimits) {
  struct TextCase {
    int64_t position, total;
    uint32_t fps;
    const wchar_t* text;
  } texts[] = {
      {50, 200, 25, L"Encoding 'a.mpg' 25% (fps: 25)"},
      {30, 40, 0, L"Encoding 'a.mpg' 75%"},
      {-1, 200, 0, L"Encoding 'a.mpg' 0%"},  // a failed seek
      {300, 200, 0, L"Encoding 'a.mpg' 100%"},
      {5, 0, 0, L"Encoding 'a.mpg' 0%"},
  };
  for (const TextCase& c : texts)
    EXPECT_EQ(c.text, CBurnForm::ProgressText(L"Encoding 'a.mpg'", c.position, c.total, c.fps)) << c.position;

  // The bar is the same share of the width: 400 * 50 / 200 is 100. In the last case width times
  // position does not fit into 64 bits, and the exact share lies just below 200, so neither a
  // plain integer product nor cutting off the fraction gives the expected 200.
  struct BarCase {
    int width;
    int64_t position, total;
    int bar;
  } bars[] = {
      {400, 50, 200, 100}, {400, -1, 200, 0}, {400, 300, 200, 400},
      {400, 5, 0, 0},      {0, 5, 10, 0},     {400, INT64_MAX / 2, INT64_MAX, 200},
  };
  for (const BarCase& c : bars)
    EXPECT_EQ(c.bar, CBurnForm::BarPosition(c.width, c.position, c.total)) << c.width << " " << c.position;
}

// The date's parts keep their order and the separators become underscores. With the prefix these
// labels have 14 characters, one below the edit's limit of fifteen.
TEST(BurnCaption, TheDefaultDiscLabelIsTheDateInDigits) {
  struct Case {
    const wchar_t* date;
    const wchar_t* label;
  } cases[] = {
      {L"12/31/2008", L"DVD_12_31_2008"}, {L"31.12.2008", L"DVD_31_12_2008"}, {L"2008-12-31", L"DVD_2008_12_31"}};
  for (const Case& c : cases) EXPECT_EQ(c.label, CBurnForm::DefaultVolumeLabel(c.date));
}

class BurnLabel : public burntest::BurnFixture {};

TEST_F(BurnLabel, TheLabelEditStartsWithTodaysDateAndTakesFifteenCharacters) {
  wchar_t date[80] = {};
  // The expected label is built from the user's own short date format, so the test does not depend
  // on the locale. The length 79 leaves the last of the 80 zeroed characters as a terminator.
  GetDateFormatW(LOCALE_USER_DEFAULT, DATE_SHORTDATE, nullptr, nullptr, date, 79);
  EXPECT_EQ(CBurnForm::DefaultVolumeLabel(date), Text(CBurnForm::kLabelEdit));
  // Typed into: the sixteenth character is refused. The edit is enabled with the burn
  // choice, which this prefix (without burners) takes away: it is enabled here alone.
  HWND edit = Control(CBurnForm::kLabelEdit);
  EnableWindow(edit, TRUE);
  // Emptied first, because the date label already there would count towards the limit.
  SetWindowTextW(edit, L"");
  drive::WhilePumping([&] {
    ASSERT_TRUE(drive::Click(edit));
    drive::TypeText(L"ABCDEFGHIJKLMNOP");
  });
  drive::Pump(200);
  EXPECT_EQ(L"ABCDEFGHIJKLMNO", Text(CBurnForm::kLabelEdit));
}

}  // namespace

namespace {

using burntest::UiString;

class BurnChoices : public burntest::BurnFixture {};

TEST_F(BurnChoices, TheOutputFolderFollowsTheEditTheBrowserAndANewProject) {
  std::wstring typed = orvtest::TempDir() + L"typed";
  HWND edit = Control(CBurnForm::kFolderEdit);
  drive::WhilePumping([&] {
    ASSERT_TRUE(drive::TypeOver(edit, typed));
  });
  ASSERT_TRUE(PumpUntil([&] { return Text(CBurnForm::kFolderEdit) == typed; }));
  // The project's folder ends in a backslash, while the edit keeps the text as it was typed.
  EXPECT_EQ(typed + L"\\", Project().GetDvdFolder());
  EXPECT_TRUE(Project().IsModified());

  struct Case {
    const char* name;
    bool chosen;
  } cases[] = {{"a folder chosen", true}, {"the browser cancelled", false}};
  std::wstring chosen = orvtest::MakeScratchDir(L"chosen");
  chosen.pop_back();  // as the shell gives it, without the backslash
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::wstring before = Project().GetDvdFolder();
    // Cleared in each round, so that entry 0 is this round's request and no earlier choice is left
    // over. With no choice queued the prompt answers as a cancelled browser.
    prompt.folderRequests.clear();
    prompt.folderChoices.clear();
    if (c.chosen) prompt.folderChoices.push_back(chosen);
    ASSERT_TRUE(Click(CBurnForm::kBrowse));
    ASSERT_TRUE(PumpUntil([&] { return !prompt.folderRequests.empty(); }));
    EXPECT_EQ(UiString(48), prompt.folderRequests[0].title);
    EXPECT_EQ(before, prompt.folderRequests[0].initialFolder);
    EXPECT_EQ(Burn().Handle(), prompt.folderOwners[0]);
    // On cancel the folder from before the click must stay, which in the second round is the one
    // chosen in the first.
    std::wstring now = c.chosen ? chosen + L"\\" : before;
    EXPECT_EQ(now, Project().GetDvdFolder());
    EXPECT_EQ(now, Text(CBurnForm::kFolderEdit));
  }

  Project().NewProject();
  drive::Pump(100);
  EXPECT_EQ(Project().GetDvdFolder(), Text(CBurnForm::kFolderEdit));
}

// The opener is replaced by one that records its target, so no real folder window appears. Both
// clicks must succeed: the button stays usable for a missing folder, and only the opening is left
// out.
TEST_F(BurnChoices, OpenFolderOpensOnlyAFolderThatExists) {
  std::vector<std::wstring> opened;
  UIShell::Opener previous = UIShell::SetOpener([&](const std::wstring& target) -> INT_PTR {
    opened.push_back(target);
    // Above 32, which is how ShellExecute reports success.
    return 42;
  });
  std::wstring existing = orvtest::MakeScratchDir(L"existing");
  std::wstring missing = orvtest::TempDir() + L"missing\\";
  // Takes away an empty folder of that name left from before; if there is none, the call fails and
  // nothing changes.
  RemoveDirectoryW(missing.c_str());
  for (const std::wstring& folder : {existing, missing}) {
    Project().SetDvdFolder(folder);
    ASSERT_TRUE(Click(CBurnForm::kOpenFolder));
    // Gives an opening that should not happen time to be recorded before the list is compared.
    drive::Pump(200);
  }
  UIShell::SetOpener(previous);
  EXPECT_EQ(std::vector<std::wstring>{existing}, opened);
}

}  // namespace
