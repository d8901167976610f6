/*
 * Loads skins through UIResManager and compares what it hands out with fixed values. FixtureSkin
 * reads the test skin into a fresh manager before each of its tests, so these look at different
 * sides of the same data: counts, strings, fonts and bitmaps, forms, then the controls inside the
 * forms. SkinFailure loads nothing itself; it gives its tests a scratch folder for files that are
 * broken, empty, absent or start with a byte order mark. The log captured during a load is part of
 * the expected result, along with the HRESULT.
 */
#include <gtest/gtest.h>

#include "SkinTestSupport.h"
#include "TestEnv.h"
#include "UIResButton.h"
#include "UIResColorPicker.h"
#include "UIResCombobox.h"
#include "UIResEdit.h"
#include "UIResGroupbox.h"
#include "UIResListView.h"
#include "UIResManager.h"
#include "UIResManualCtrl.h"
#include "UIResPanel.h"
#include "UIResProgressBar.h"
#include "UIResPropertyList.h"
#include "UIResScrollbar.h"
#include "UIResSlider.h"
#include "UIResStatic.h"
#include "UiTestData.h"

using uitest::Control;
using uitest::ExpectLog;

namespace {

// SetUp does not assert on the load, only LoadsWithoutALogLine checks its result. If the skin
// stops loading, read that test's failure first: the others then fail merely because the items
// they look up are absent.
struct FixtureSkin : uitest::ComTest {
  void SetUp() override {
    // The trailing backslash matters, because the expected image paths are built by appending a
    // file name directly.
    folder = uitest::DataDir() + L"skin\\";
    load = uitest::LoadSkinFilePath(res, folder + L"UIResInfo.xml");
  }
  std::wstring folder;
  UIResManager res;
  uitest::SkinLoad load{};
};

// Reads back the LOGFONTW a font was created from, so the tests see the requested values and not
// the metrics of the face the system picked. The structure is zeroed first: if GetObjectW fails,
// the comparisons work on zeros and an empty face name.
LOGFONTW FontOf(HFONT font) {
  LOGFONTW lf = {};
  GetObjectW(font, sizeof(lf), &lf);
  return lf;
}

}  // namespace

TEST_F(FixtureSkin, LoadsWithoutALogLine) {
  EXPECT_EQ(load.hr, S_OK);
  ExpectLog(load.log, {});
  // These totals follow the skin's XML, so an entry added there has to be counted here too.
  EXPECT_EQ(res.StringCount(), 8u);
  EXPECT_EQ(res.FontCount(), 2u);
  EXPECT_EQ(res.DibCount(), 2u);
  EXPECT_EQ(res.FormCount(), 5u);
}

TEST_F(FixtureSkin, StringsByIdWithTheFallbackForMissingOnes) {
  struct {
    int id;
    const wchar_t* text;
  } const kCases[] = {
      {15, L"The picture cannot be imported \u2013 sorry."},
      {46, L"The build failed (0x%08X)."},
      {55, L"The disc in drive %s is not blank.\nErase it?"},
      {70, L"Dvd f\u00fcr K\u00f6ln \u4e2d"},
      {16, L"----"},
      {0, L"----"},
      {-1, L"----"},
  };
  for (const auto& c : kCases) EXPECT_EQ(res.GetString(c.id), c.text) << c.id;
  // Equal text would not show that the object is shared, so the addresses are compared. That works
  // because GetString returns a reference.
  EXPECT_EQ(&res.GetString(16), &res.GetString(9999));  // one shared fallback text
}

TEST_F(FixtureSkin, FontsAndBitmapsById) {
  ASSERT_TRUE(res.GetFont(5000));
  LOGFONTW caption = FontOf(res.GetFont(5000));
  // The sign has to survive loading: a negative lfHeight asks for a character height, a positive
  // one, like the 14 of font 5001, for a cell height.
  EXPECT_EQ(caption.lfHeight, -12);
  EXPECT_EQ(caption.lfWeight, FW_BOLD);
  EXPECT_FALSE(caption.lfItalic);
  EXPECT_EQ(std::wstring(caption.lfFaceName), L"Arial");
  LOGFONTW other = FontOf(res.GetFont(5001));
  EXPECT_EQ(other.lfHeight, 14);
  EXPECT_EQ(other.lfWeight, FW_NORMAL);
  EXPECT_TRUE(other.lfItalic);
  EXPECT_TRUE(other.lfUnderline);
  // Unlike strings, fonts and bitmaps have no fallback object. An unknown id gives null, which
  // callers have to expect.
  EXPECT_EQ(res.GetFont(5002), nullptr);

  ASSERT_TRUE(res.GetDib(3000));
  EXPECT_EQ(res.GetDib(3000)->Width(), 16);
  EXPECT_EQ(res.GetDib(3000)->Format(), kDibFormat24);
  ASSERT_TRUE(res.GetDib(3001));
  EXPECT_EQ(res.GetDib(3001)->Format(), kDibFormat8);
  EXPECT_EQ(res.GetDib(3002), nullptr);
}

TEST_F(FixtureSkin, OneFormOfEachKind) {
  struct {
    int id;
    int type;
    size_t controls;
  } const kForms[] = {
      {100, UIResForm::kContainer, 3}, {101, UIResForm::kLinerX, 4}, {102, UIResForm::kLinerY, 0},
      {103, UIResForm::kRect, 4},      {104, UIResForm::kBrush, 6},
  };
  for (const auto& f : kForms) {
    const UIResForm* form = res.FindForm(f.id);
    ASSERT_TRUE(form) << f.id;
    // GetType is the same for all five forms; what tells them apart is formType.
    EXPECT_EQ(form->GetType(), kResForm);
    EXPECT_EQ(form->formType, f.type) << f.id;
    EXPECT_EQ(form->controls.size(), f.controls) << f.id;
  }
  EXPECT_EQ(res.FindForm(105), nullptr);

  const UIResForm* main = res.FindForm(100);
  EXPECT_EQ(main->caption, L"Orvelantrix");
  EXPECT_EQ(main->rect.right, 650);
  EXPECT_EQ(main->rect.bottom, 500);
  // The controls are keyed by id, not by position: form 100 has three entries, yet 102 is a valid
  // key. The entry shares its number with the top-level form 102 but is a record of its own, with
  // its own visibility.
  const UIResRecord* hidden = main->controls.at(102).get();
  EXPECT_EQ(hidden->GetType(), kResFormRef);
  EXPECT_FALSE(hidden->IsVisible());
  EXPECT_EQ(main->controls.at(101)->rect.right, 640);

  const UIResForm* liner = res.FindForm(101);
  EXPECT_EQ(liner->liner.separator, 4);
  EXPECT_EQ(liner->liner.tColor.Value(), 0x00FF00FFu);
  EXPECT_EQ(liner->liner.imageFile, folder + L"frame.bmp");
  const UIResForm* rect = res.FindForm(103);
  EXPECT_EQ(rect->rectInfo.centerX, 4);
  EXPECT_EQ(rect->rectInfo.bkColor.Value(), 0x00202020u);
  EXPECT_EQ(rect->rectInfo.imageFile, folder + L"frame.bmp");
  EXPECT_EQ(rect->caption, L"Clip properties");
  const UIResForm* brush = res.FindForm(104);
  // Putting the folder in front of an empty name would give a path that looks like a configured
  // image.
  EXPECT_EQ(brush->brush.imageFile, L"");  // an empty brush image stays empty
  EXPECT_EQ(brush->brush.bkColor.Value(), 0x00303030u);
}

TEST_F(FixtureSkin, EveryControlElementBecomesItsRecord) {
  struct {
    int form, id, type;
  } const kControls[] = {
      {100, 1016, kResManualCtrl}, {101, 1001, kResButton},   {101, 1002, kResButton},
      {101, 1003, kResStatic},     {101, 1004, kResProgressBar}, {103, 1061, kResSlider},
      {103, 1062, kResScrollbar},  {103, 1105, kResEdit},     {103, 1127, kResCombobox},
      {104, 1200, kResListView},   {104, 1201, kResPropertyList}, {104, 1157, kResPanel},
      {104, 1210, kResGroupbox},   {104, 1211, kResColorPicker}, {104, 1023, kResManualCtrl},
  };
  for (const auto& c : kControls) {
    // Looked up as the base type, so a record of the wrong kind is reported by its GetType value.
    // The typed lookups below dereference their results unchecked and rely on this loop having
    // found every id, so a new control belongs in the table first.
    const UIResRecord* r = Control<UIResRecord>(res, c.form, c.id);
    ASSERT_TRUE(r) << c.id;
    EXPECT_EQ(r->GetType(), c.type) << c.id;
  }

  const UIResButton* hover = Control<UIResButton>(res, 101, 1001);
  EXPECT_EQ(hover->kind, UIResButton::kHover);
  EXPECT_EQ(hover->maskColor, 0x00FF00FFu);
  EXPECT_EQ(hover->textColor, 0x0000FF00u);
  EXPECT_EQ(hover->tooltip, L"Play");
  EXPECT_EQ(hover->skinImage, folder + L"strip90.bmp");
  const UIResButton* radio = Control<UIResButton>(res, 101, 1002);
  EXPECT_EQ(radio->kind, UIResButton::kRadio);
  EXPECT_TRUE(radio->startsGroup);
  // The same handle, not just an equal font: the button refers to the manager's font 5000.
  EXPECT_EQ(radio->font, res.GetFont(5000));
  EXPECT_EQ(radio->text, L"PAL");
  EXPECT_EQ(radio->disabledTextColor, 0x00404040u);
  EXPECT_EQ(radio->maskColor, UIResRecord::kNoColor);

  const UIResStatic* label = Control<UIResStatic>(res, 101, 1003);
  EXPECT_EQ(label->text, L"Title");
  EXPECT_EQ(label->textColor.Value(), 0x0000FFFFu);
  // "No colour" has two forms: plain colour fields hold kNoColor, like the radio button's
  // maskColor, while colour objects set none. Zero cannot serve for it, since it is black, as in
  // the progress bar's backColor below.
  EXPECT_TRUE(label->backColor.none);
  const UIResProgressBar* bar = Control<UIResProgressBar>(res, 101, 1004);
  EXPECT_EQ(bar->barColor, 0x0000FF00u);
  EXPECT_EQ(bar->backColor, 0u);
  EXPECT_EQ(bar->textColor, 0x00FFFFFFu);
  EXPECT_EQ(bar->skinImage, folder + L"frame.bmp");

  const UIResSlider* slider = Control<UIResSlider>(res, 103, 1061);
  EXPECT_EQ(slider->channel.separator, 3);
  // The three offsets are 2, 1 and 3, all different, so attributes read into each other's fields
  // would show.
  EXPECT_EQ(slider->fillVertPos, 2);
  EXPECT_EQ(slider->fillLShift, 1);
  EXPECT_EQ(slider->thumbRShift, 3);
  EXPECT_EQ(slider->thumb.imageFile, folder + L"strip90.bmp");
  EXPECT_EQ(slider->thumb.tColor.Value(), 0x00FF00FFu);
  const UIResScrollbar* scroll = Control<UIResScrollbar>(res, 103, 1062);
  EXPECT_EQ(scroll->pieces.channelX, 16);
  EXPECT_EQ(scroll->pieces.channelY, 1);
  EXPECT_EQ(scroll->pieces.leftImage, folder + L"strip90.bmp");
  EXPECT_EQ(scroll->pieces.thumbImage, folder + L"frame.bmp");
  EXPECT_EQ(scroll->channel.separator, 2);
  const UIResEdit* edit = Control<UIResEdit>(res, 103, 1105);
  EXPECT_EQ(edit->boxColor, 0x00808080u);
  EXPECT_EQ(edit->font, res.GetFont(5000));
  const UIResCombobox* combo = Control<UIResCombobox>(res, 103, 1127);
  EXPECT_EQ(combo->boxHoverColor, 0x00C0C0C0u);
  EXPECT_EQ(combo->tooltip, L"Burner");
  EXPECT_EQ(combo->skinImage, folder + L"strip90.bmp");

  const UIResListView* list = Control<UIResListView>(res, 104, 1200);
  EXPECT_EQ(list->GetViewType(), UIResListView::kReport);
  EXPECT_EQ(list->selTextBackColor, 0x00000080u);
  ASSERT_TRUE(list->font);
  // This font sits in an owning wrapper, so its height is read back instead of comparing the
  // handle with one of the manager's.
  EXPECT_EQ(FontOf(list->font.Get()).lfHeight, -11);
  const UIResPropertyList* props = Control<UIResPropertyList>(res, 104, 1201);
  EXPECT_EQ(props->colors.selTextBack.Value(), 0x00FF0000u);
  EXPECT_EQ(props->colors.readOnlyText.Value(), 0x00808080u);
  EXPECT_TRUE(props->colors.text.none);
  EXPECT_TRUE(props->font);
  const UIResPanel* panel = Control<UIResPanel>(res, 104, 1157);
  EXPECT_EQ(panel->brush.imageFile, folder + L"frame.bmp");
  EXPECT_EQ(panel->brush.bkColor.Value(), 0u);
  const UIResGroupbox* group = Control<UIResGroupbox>(res, 104, 1210);
  EXPECT_EQ(group->look, UIResGroupbox::kNormal);
  EXPECT_EQ(group->text, L"Options");
  EXPECT_EQ(group->boxColor, 0x00C0C0C0u);
  const UIResColorPicker* picker = Control<UIResColorPicker>(res, 104, 1211);
  EXPECT_EQ(picker->boxColor, 0x00FFFFFFu);
  EXPECT_EQ(picker->rect.right, 240);
  const UIResManualCtrl* video = Control<UIResManualCtrl>(res, 100, 1016);
  EXPECT_EQ(video->font, res.GetFont(5001));
  EXPECT_EQ(video->colors.background.Value(), 0x00101010u);
  EXPECT_EQ(video->colors.textBack.Value(), 0u);
  EXPECT_EQ(video->colors.highlight.Value(), 0x00FF0000u);
  EXPECT_TRUE(video->colors.border.none);
  EXPECT_EQ(video->rect.bottom, 400);
  const UIResManualCtrl* screen = Control<UIResManualCtrl>(res, 104, 1023);
  // A manual control may come without a size or a font; the record then holds zero and null.
  EXPECT_EQ(screen->rect.right, 0);
  EXPECT_EQ(screen->font, nullptr);
}

// The other tests build managers of their own, so what they load does not end up in this shared
// one.
TEST(UIResManager, TheProgramHasOneManager) { EXPECT_EQ(&UIResManager::Instance(), &UIResManager::Instance()); }

struct SkinFailure : uitest::ComTest {
  void SetUp() override { folder = orvtest::MakeScratchDir(L"skinfail"); }
  std::wstring folder;
};

TEST_F(SkinFailure, MalformedSkinFailsWithTheLoaderLine) {
  UIResManager res;
  // The str element is not closed before its parent ends, so the XML is not well formed. The error
  // in the second log line, 0x80004005, is E_FAIL, the value returned.
  uitest::SkinLoad load = uitest::LoadSkinBody(res, folder, "<UIResStrings><str nID=\"1\">a</UIResStrings>");
  EXPECT_EQ(load.hr, E_FAIL);
  ExpectLog(load.log, {"UIResManager::LoadSkinInfo - loadXML failed",
                       "UIResManager::LoadSkinInfo - XML thrown an exception, err: 0x80004005, (*"});
}

TEST_F(SkinFailure, FilesThatCannotBeRead) {
  struct {
    const char* what;
    std::wstring path;
    // Failures inside LoadSkinFile carry the Win32 error in the low word: err 2 gives 0x80070002,
    // and err 87, hex 57, gives 0x80070057. The relative path is refused by LoadSkinInfo with a
    // plain E_FAIL.
    HRESULT hr;
    std::vector<std::string> log;
  } const kCases[] = {
      {"relative path", L"skin\\UIResInfo.xml", E_FAIL,
       {"UIResManager::LoadSkinInfo - relative path ('skin\\UIResInfo.xml') is not supported."}},
      {"missing file", folder + L"none.xml", HRESULT(0x80070002),
       {"UIResManager::LoadSkinFile - failed to open file '" + orvtest::ToUtf8(folder) + "none.xml', err: 2"}},
      {"empty file", folder + L"empty.xml", HRESULT(0x80070057),
       {"UIResManager::LoadSkinFile - MultiByteToWideChar failed (1), err: 87"}},
  };
  // Only empty.xml is written; none.xml has to stay absent for its case.
  orvtest::WriteWholeFile(folder + L"empty.xml", "");
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    UIResManager res;
    uitest::SkinLoad load = uitest::LoadSkinFilePath(res, c.path);
    EXPECT_EQ(load.hr, c.hr);
    ExpectLog(load.log, c.log);
  }
}

TEST_F(SkinFailure, LoadSkinFileGivesUtf16WithTheByteOrderMarkKept) {
  // A hex escape takes in every hex digit that follows it. Here each is followed by a backslash or
  // '<'; a letter such as 'a' directly after one would change the byte.
  orvtest::WriteWholeFile(folder + L"bom.xml", "\xEF\xBB\xBF<a>\xC3\xA4</a>");
  std::wstring text;
  ASSERT_EQ(UIResManager::LoadSkinFile((folder + L"bom.xml").c_str(), text), S_OK);
  // The three mark bytes become the single character U+FEFF, and C3 A4 becomes U+00E4. Whoever
  // parses this text has to accept the mark in front of the first '<'.
  EXPECT_EQ(text, L"\uFEFF<a>\u00e4</a>");
}
