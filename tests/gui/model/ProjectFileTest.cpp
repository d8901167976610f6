// The project file: a whole project saved and opened again (clips made at test time,
// pages in a chain and under it, captions, fonts, colours, backgrounds), the bytes on
// disc, the value forms, files that are refused without touching the open project, and
// saves that fail without losing anything.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ComUtil.h"
#include "DomQuery.h"
#include "MenuPageXml.h"
#include "MenuStyle.h"
#include "ModelTestSupport.h"
#include "ProjectFile.h"
#include "ProjectXml.h"
#include "ScriptedPrompt.h"
#include "TestEnv.h"
#include "VideoAsset.h"

namespace {

using orvtest::ReadWholeFile;
using orvtest::WriteWholeFile;

std::wstring ClipDir() {
  std::wstring dir = orvtest::EnvDir(L"ORV_MODEL_CLIPS");
  return dir;
}

std::wstring ToWide(const std::string& utf8) { return orvtest::FromUtf8(utf8); }

class ProjectFileTest : public modeltest::ProjectTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(com_.Ok());
    project.SetFileFormat(&format_);
    project.SetPrompt(&prompt_);
    dir_ = orvtest::MakeScratchDir(L"projectfile_" + std::to_wstring(counter_++));
  }

  // Two clips, a picture, three top-level pages, a chapter page under the first, every
  // kind of value set away from its default.
  void BuildRichProject() {
    ASSERT_FALSE(ClipDir().empty()) << "ORV_MODEL_CLIPS is not set";
    CMediaAsset* pal = nullptr;
    CMediaAsset* ntsc = nullptr;
    CMediaAsset* still = nullptr;
    ASSERT_EQ(0, project.AddVideoAsset((ClipDir() + L"pal169.mpg").c_str(), &pal));
    ASSERT_EQ(0, project.AddVideoAsset((ClipDir() + L"ntsc43.mpg").c_str(), &ntsc));
    ASSERT_EQ(0, project.AddImageAsset((ClipDir() + L"still.jpg").c_str(), &still));
    palId_ = pal->GetId();
    ntscId_ = ntsc->GetId();
    stillId_ = still->GetId();
    project.MoveAsset(ntscId_, -1);
    project.SetVideoSystem(kVideoSystemPal);
    project.SetTvType(kTvType4x3);
    project.SetDvdFolder(L"C:\\DVD out\\");
    project.needBurn = false;
    project.SetCurrentTemplate(7);

    CMenuStyle& style = CMenuStyle::Instance();
    style.backgroundType = 1;
    style.pictureAssetId = stillId_;
    style.fillColor = 0x00050607;
    style.selectionColor = 0x00AA0000;
    style.activationColor = 0x0000BB00;

    CMenuPage* root = project.Menus().GetFirstMenu();
    CMenuPage* chapters = project.AddMenu(root, palId_);
    CMenuPage* second = project.Menus().AddPageAfter(root);
    CMenuPage* third = project.Menus().AddPageAfter(second);
    ASSERT_TRUE(root && chapters && second && third);

    root->background.type = 1;
    root->background.assetId = stillId_;
    root->background.inherit = false;
    root->buttons.selectionColor = 0x00FF0000;
    root->buttons.activationColor = 0x000000FF;
    root->buttons.inheritColors = false;
    CMenuButton* one = root->buttons.NewButton(palId_);
    one->playPos = MediaPosition(10 * 10000000LL, -1);
    one->thumbPos = MediaPosition(10400000, 26);  // 1.04 s, a frame time at 25 frames a second
    one->caption.text = L"Clip <one> & \x00e9t\x00e9";
    one->caption.textColor = 0x0000FFFF;
    one->caption.bkColor = 0x00123456;
    LOGFONTW font = {};
    font.lfHeight = -20;
    font.lfWeight = 700;
    font.lfItalic = 1;
    font.lfCharSet = 204;
    font.lfQuality = 5;
    wcscpy(font.lfFaceName, L"Tahoma");
    one->caption.SetLogFont(font);
    one->SetFontHeightRatio(1.0f / 3.0f);
    one->showThumb = false;
    one->useTimeAsCaption = false;
    one->refMenu = chapters->Id();
    one->x0 = 0.125f, one->y0 = 0.25f, one->x1 = 0.5f, one->y1 = 0.625f;
    one->state = 2;
    CMenuButton* two = root->buttons.NewButton(ntscId_);
    two->x0 = 0.5f, two->y0 = 0.25f, two->x1 = 0.875f, two->y1 = 0.625f;
    two->showCaption = false;
    two->state = 1;
    root->buttons.selected = one->Id();
    root->buttons.ComputeNavigation();

    chapters->background.type = 0;
    chapters->background.fillColor = 0x00102030;
    chapters->background.inherit = false;
    for (int i = 0; i < 3; ++i) {
      CMenuButton* b = chapters->buttons.NewButton(palId_);
      b->playPos = MediaPosition(int64_t(i) * 10000000LL, -1);
      // Thumbnails past the first group of pictures: the decoder of this build lands a
      // seek into the first group on the start of the second (reported to the media code).
      b->thumbPos = MediaPosition(int64_t(i) * 10000000LL + 5200000, i * 25 + 13);
      b->x0 = 0.25f * i, b->y0 = 0.1f, b->x1 = 0.25f * i + 0.2f, b->y1 = 0.3f;
    }
    chapters->buttons.ComputeNavigation();
    CMenuButton* last = third->buttons.NewButton(ntscId_);
    last->x0 = 0.1f, last->y0 = 0.1f, last->x1 = 0.9f, last->y1 = 0.9f;

    project.SetCurrentMenu(second->Id());
    project.SetCurrentAsset(ntscId_);
    rootId_ = root->Id();
    chaptersId_ = chapters->Id();
    secondId_ = second->Id();
    thirdId_ = third->Id();
    oneId_ = one->Id();
  }

  std::wstring SaveText(const std::wstring& name) {
    std::wstring path = dir_ + name;
    EXPECT_TRUE(project.SaveProject(path.c_str()));
    std::string bytes;
    EXPECT_TRUE(ReadWholeFile(path, bytes));
    bytes_ = bytes;
    return ToWide(bytes);
  }

  com::Initializer com_;
  CProjectFile format_;
  ScriptedPrompt prompt_;
  std::wstring dir_;
  std::string bytes_;
  int32_t palId_ = -1, ntscId_ = -1, stillId_ = -1;
  int32_t rootId_ = -1, chaptersId_ = -1, secondId_ = -1, thirdId_ = -1, oneId_ = -1;
  static int counter_;
};
int ProjectFileTest::counter_ = 0;

TEST_F(ProjectFileTest, SavedProjectOpensWithTheSameValues) {
  BuildRichProject();
  std::wstring first = SaveText(L"first.orvproj");
  ASSERT_FALSE(first.empty());

  // Something else in between, so that what is checked afterwards was read, not kept.
  project.NewProject();
  ASSERT_NE(kVideoSystemPal, project.GetVideoSystem());
  ASSERT_TRUE(project.LoadProject((dir_ + L"first.orvproj").c_str())) << format_.kComment;
  EXPECT_TRUE(prompt_.shown.empty());

  EXPECT_EQ(L"first.orvproj", project.GetFileName());
  EXPECT_FALSE(project.IsModified());
  EXPECT_EQ(L"C:\\DVD out\\", project.GetDvdFolder());
  EXPECT_EQ(kVideoSystemPal, project.GetVideoSystem());
  EXPECT_EQ(kTvType4x3, project.GetTvType());
  EXPECT_FALSE(project.needBurn);
  EXPECT_EQ(secondId_, project.GetCurrentMenu());
  EXPECT_EQ(ntscId_, project.GetCurrentAsset());
  EXPECT_EQ(7, project.GetCurrentTemplate());
  std::list<int32_t> order;
  project.GetAssetsOrder(order);
  EXPECT_EQ((std::list<int32_t>{ntscId_, palId_}), order);

  CVideoAsset* pal = project.GetVideoAsset(palId_);
  CVideoAsset* ntsc = project.GetVideoAsset(ntscId_);
  ASSERT_TRUE(pal && ntsc);
  EXPECT_EQ(AspectPair(16, 9), pal->GetDisplayAspect());
  EXPECT_EQ(AspectPair(4, 3), ntsc->GetDisplayAspect());
  ASSERT_TRUE(project.GetAsset(stillId_));
  EXPECT_EQ(kAssetTypeImage, project.GetAsset(stillId_)->GetType());

  const CMenuStyle& style = CMenuStyle::Instance();
  EXPECT_EQ(1, style.backgroundType);
  EXPECT_EQ(stillId_, style.pictureAssetId);
  EXPECT_EQ(0x00050607u, style.fillColor);
  EXPECT_EQ(0x00AA0000u, style.selectionColor);
  EXPECT_EQ(0x0000BB00u, style.activationColor);

  CMenuPage* root = project.GetMenu(rootId_);
  CMenuPage* chapters = project.GetMenu(chaptersId_);
  CMenuPage* second = project.GetMenu(secondId_);
  CMenuPage* third = project.GetMenu(thirdId_);
  ASSERT_TRUE(root && chapters && second && third);
  EXPECT_EQ(rootId_, project.Menus().RootId());
  EXPECT_EQ(root, chapters->parent);
  EXPECT_EQ(palId_, chapters->refAsset);
  EXPECT_EQ(second, root->right);
  EXPECT_EQ(third, second->right);
  EXPECT_EQ(second, third->left);
  EXPECT_EQ(1, root->pageNumber);
  EXPECT_EQ(2, second->pageNumber);
  EXPECT_EQ(3, third->pageNumber);

  EXPECT_EQ(1, root->background.type);
  EXPECT_EQ(stillId_, root->background.assetId);
  EXPECT_FALSE(root->background.inherit);
  EXPECT_EQ(0x00102030u, chapters->background.fillColor);
  EXPECT_EQ(0x00FF0000u, root->buttons.selectionColor);
  EXPECT_EQ(0x000000FFu, root->buttons.activationColor);
  EXPECT_FALSE(root->buttons.inheritColors);
  EXPECT_EQ(oneId_, root->buttons.selected);

  CMenuButton* one = root->buttons.FindButton(oneId_);
  ASSERT_TRUE(one);
  EXPECT_EQ(L"Clip <one> & \x00e9t\x00e9", one->caption.text);
  EXPECT_EQ(0x0000FFFFu, one->caption.textColor);
  EXPECT_EQ(0x00123456u, one->caption.bkColor);
  LOGFONTW font;
  one->caption.GetLogFont(font);
  EXPECT_EQ(-20, font.lfHeight);
  EXPECT_EQ(700, font.lfWeight);
  EXPECT_EQ(1, font.lfItalic);
  EXPECT_EQ(204, font.lfCharSet);
  EXPECT_EQ(5, font.lfQuality);
  EXPECT_STREQ(L"Tahoma", font.lfFaceName);
  EXPECT_FLOAT_EQ(1.0f / 3.0f, one->FontHeightRatio());
  EXPECT_EQ(MediaPosition(10 * 10000000LL, -1), one->playPos);
  EXPECT_EQ(10400000, one->thumbPos.time);
  EXPECT_FALSE(one->showThumb);
  EXPECT_FALSE(one->useTimeAsCaption);
  EXPECT_TRUE(one->showCaption);
  EXPECT_EQ(chaptersId_, one->refMenu);
  EXPECT_EQ(palId_, one->refAsset);
  EXPECT_EQ(0.125f, one->x0);
  EXPECT_EQ(0.625f, one->y1);
  EXPECT_EQ(2, one->state);
  // The thumbnail was renewed from the clip at its position: a picture of the clip's
  // frame size carrying the clip's display aspect.
  ASSERT_TRUE(one->Thumbnail());
  EXPECT_EQ(720, one->Thumbnail()->Width());
  EXPECT_EQ(16, one->Thumbnail()->AspectX());
  EXPECT_EQ(9, one->Thumbnail()->AspectY());
  EXPECT_EQ(3u, chapters->buttons.Count());

  // Everything the file holds comes back: saving again gives the same text.
  std::wstring again = SaveText(L"again.orvproj");
  EXPECT_EQ(first, again);
}

TEST_F(ProjectFileTest, BytesOnDisc) {
  BuildRichProject();
  std::wstring text = SaveText(L"bytes.orvproj");
  ASSERT_GE(bytes_.size(), 4u);
  // UTF-8 without byte-order mark and without an XML declaration: the comment comes first.
  EXPECT_EQ("<!--", bytes_.substr(0, 4));
  EXPECT_NE(std::string::npos, bytes_.find("Clip &lt;one&gt; &amp; \xc3\xa9t\xc3\xa9"));
  std::wstring comment = L"<!--" + std::wstring(CProjectFile::kComment) + L"-->";
  ASSERT_EQ(0u, text.find(comment));
  std::wstring rest = text.substr(comment.size());
  rest.erase(0, rest.find_first_not_of(L"\r\n"));
  EXPECT_EQ(0u, rest.find(L"<DvdPrjInfo>"));

  DomQuery q(text);
  ASSERT_TRUE(q.Loaded());
  EXPECT_EQ((std::vector<std::wstring>{L"DestFolder", L"VideoSystem", L"TvType", L"NeedBurn", L"CurMenuId",
                                       L"CurAssetId", L"AssetsOrder", L"assets", L"TemplateId", L"TemplateInfo",
                                       L"menu"}),
            q.Children(L"DvdPrjInfo"));
  EXPECT_EQ(L"pal", q.Text(L"DvdPrjInfo/VideoSystem"));
  EXPECT_EQ(L"4:3", q.Text(L"DvdPrjInfo/TvType"));
  EXPECT_EQ(L"0", q.Text(L"DvdPrjInfo/NeedBurn"));
  EXPECT_EQ(std::to_wstring(ntscId_) + L"," + std::to_wstring(palId_), q.Text(L"DvdPrjInfo/AssetsOrder"));
  EXPECT_EQ((std::vector<std::wstring>{L"type", L"aid"}), q.Attributes(L"DvdPrjInfo/assets/AssetInfo"));
  EXPECT_EQ((std::vector<std::wstring>{L"Path", L"DAR", L"IL"}),
            q.Children(L"DvdPrjInfo/assets/AssetInfo[@type='video']"));
  EXPECT_EQ(L"16:9", q.Text(L"DvdPrjInfo/assets/AssetInfo[@aid='" + std::to_wstring(palId_) + L"']/DAR"));
  EXPECT_EQ((std::vector<std::wstring>{L"BackType", L"BtnClrSel", L"BtnClrAct", L"ClrFill", L"ImageId"}),
            q.Children(L"DvdPrjInfo/TemplateInfo"));
  EXPECT_EQ(L"00AA0000", q.Text(L"DvdPrjInfo/TemplateInfo/BtnClrSel"));
  EXPECT_EQ(L"00050607", q.Text(L"DvdPrjInfo/TemplateInfo/ClrFill"));

  std::wstring root = L"DvdPrjInfo/menu/MenuInfo[@mid='" + std::to_wstring(rootId_) + L"']";
  EXPECT_EQ((std::vector<std::wstring>{L"mid", L"right"}), q.Attributes(root));
  EXPECT_EQ((std::vector<std::wstring>{L"mid", L"parent"}),
            q.Attributes(L"DvdPrjInfo/menu/MenuInfo[@mid='" + std::to_wstring(chaptersId_) + L"']"));
  EXPECT_EQ((std::vector<std::wstring>{L"mid", L"left", L"right"}),
            q.Attributes(L"DvdPrjInfo/menu/MenuInfo[@mid='" + std::to_wstring(secondId_) + L"']"));
  EXPECT_EQ((std::vector<std::wstring>{L"BtnActColor", L"BtnSelColor", L"InheritColors", L"button", L"button"}),
            q.Children(root + L"/ButtonLayout"));
  EXPECT_EQ(L"000000FF", q.Text(root + L"/ButtonLayout/BtnActColor"));
  std::wstring one = root + L"/ButtonLayout/button[@bid='" + std::to_wstring(oneId_) + L"']";
  EXPECT_EQ((std::vector<std::wstring>{L"bid", L"bpos"}), q.Attributes(one));
  EXPECT_EQ((std::vector<std::wstring>{L"NavUp", L"NavDown", L"NavLeft", L"NavRight", L"PlayPos", L"ShowThumb",
                                       L"ThumbPos", L"ShowCaption", L"UseTSAsCaption", L"FontHeightPerc",
                                       L"CaptionInfo", L"RefAssetId", L"RefMenuId", L"X0", L"Y0", L"X1", L"Y1",
                                       L"BtnState"}),
            q.Children(one));
  EXPECT_EQ(L"00:00:10", q.Text(one + L"/PlayPos"));
  EXPECT_EQ(L"00:00:01.040", q.Text(one + L"/ThumbPos"));
  EXPECT_EQ(L"0.3333333433", q.Text(one + L"/FontHeightPerc"));
  EXPECT_EQ(L"0.125", q.Text(one + L"/X0"));
  EXPECT_EQ(L"00123456", q.Text(one + L"/CaptionInfo/BkColor"));
  EXPECT_EQ((std::vector<std::wstring>{L"text", L"TextColor", L"BkColor", L"FontDescr"}),
            q.Children(one + L"/CaptionInfo"));
  EXPECT_EQ((std::vector<std::wstring>{L"Height", L"Width", L"Esc", L"Orient", L"Weight", L"Italic", L"Under",
                                       L"Strike", L"CharSet", L"OutPrec", L"ClipPrec", L"Quality", L"PitchAndFamily",
                                       L"FaceName"}),
            q.Children(one + L"/CaptionInfo/FontDescr"));
  EXPECT_EQ(L"-20", q.Text(one + L"/CaptionInfo/FontDescr/Height"));
  EXPECT_EQ((std::vector<std::wstring>{L"BkAssetId", L"BkFillClr", L"BkType", L"InheritBk"}),
            q.Children(root + L"/Background"));
  // A button without a play position has no PlayPos; one without a target page no RefMenuId.
  std::wstring two = root + L"/ButtonLayout/button[2]";
  EXPECT_FALSE(q.Has(two + L"/PlayPos"));
  EXPECT_FALSE(q.Has(two + L"/RefMenuId"));
  // Pages without a parent come first.
  for (int i = 1; i <= 3; ++i) EXPECT_FALSE(q.Has(L"DvdPrjInfo/menu/MenuInfo[" + std::to_wstring(i) + L"]/@parent"));
  EXPECT_TRUE(q.Has(L"DvdPrjInfo/menu/MenuInfo[4]/@parent"));
}

// ---- value forms ----

TEST(ProjectXmlForms, Writing) {
  struct Case {
    std::wstring got, expected;
  } const cases[] = {
      {projxml::ColorText(0x00FF0000), L"00FF0000"},
      {projxml::ColorText(0xFFFFFFFF), L"FFFFFFFF"},
      {projxml::ColorText(0x000A0B0C), L"000A0B0C"},
      {projxml::DecimalText(0.25f), L"0.25"},
      {projxml::DecimalText(1.0f / 3.0f), L"0.3333333433"},
      {projxml::HmsText(MediaPosition(650400000, 3)), L"00:01:05"},
      {projxml::HmsMsText(MediaPosition(650400000, 3)), L"00:01:05.040"},
      {projxml::HmsMsText(MediaPosition((99LL * 3600 + 3599) * 10000000 + 9990000, 0)), L"99:59:59.999"},
      // Unset, negative and 100-hour positions are written as nothing, never as a
      // negative hour the time reading would refuse or misread.
      {projxml::HmsMsText(MediaPosition()), L""},
      {projxml::HmsText(MediaPosition()), L""},
      {projxml::HmsMsText(MediaPosition(-10000000, 0)), L""},
      {projxml::HmsMsText(MediaPosition(100LL * 3600 * 10000000, 0)), L""},
  };
  for (const Case& c : cases) EXPECT_EQ(c.expected, c.got);
}

TEST(ProjectXmlForms, TimeReading) {
  struct Case {
    const wchar_t* text;
    bool ok;
    int64_t time;
  } const cases[] = {
      {L"00:01:05.040", true, 650400000},
      {L"00:01:05", true, 650000000},
      {L"01:00:00.5", true, 36000000000},  // 10 characters: no milliseconds
      {L"99:59:59.999", true, ((99LL * 3600 + 3599) * 1000 + 999) * 10000},
      {L"12-34-56", true, ((12LL * 3600 + 34 * 60 + 56) * 1000) * 10000},
      {L"1:00:00", false, 0},
      {L"00:60:00", false, 0},
      {L"00:00:61", false, 0},
      {L"-1:00:00.000", false, 0},
      {L"ab:cd:ef", false, 0},
      {L"", false, 0},
  };
  for (const Case& c : cases) {
    MediaPosition p(123, 4);
    EXPECT_EQ(c.ok, projxml::ReadTime(c.text, p)) << c.text;
    if (c.ok) {
      EXPECT_EQ(c.time, p.time) << c.text;
      EXPECT_EQ(-1, p.frame) << c.text;
    } else {
      EXPECT_EQ(MediaPosition(123, 4), p) << c.text;
    }
  }
}

TEST(ProjectXmlForms, IntegersInRange) {
  struct Case {
    const wchar_t* text;
    projxml::IntRange range;
    bool ok;
    int32_t value;
  } const cases[] = {
      {L"42", projxml::kAnyInt32, true, 42},
      {L"  -7x", projxml::kAnyInt32, true, -7},
      {L"abc", projxml::kAnyInt32, true, 0},
      {L"", projxml::kButtonNumber, true, 0},
      {L"35", projxml::kButtonNumber, true, 35},
      {L"36", projxml::kButtonNumber, false, 0},
      {L"-1", projxml::kButtonNumber, false, 0},
      {L"2147483647", projxml::kAnyInt32, true, 2147483647},
      {L"-2147483648", projxml::kAnyInt32, true, INT32_MIN},
      {L"2147483648", projxml::kAnyInt32, false, 0},
      {L"99999999999999999999999", projxml::kAnyInt32, false, 0},
      {L"2147483647", projxml::kPageId, false, 0},
      {L"0", projxml::kPageId, false, 0},
      {L"-1", projxml::kAssetRef, true, -1},
      {L"-2", projxml::kAssetRef, false, 0},
      {L"256", projxml::kFontByte, false, 0},
  };
  for (const Case& c : cases) {
    bool ok = true;
    int32_t value = 0;
    try {
      value = projxml::ReadInteger(c.text, c.range);
    } catch (const com::Error& e) {
      ok = false;
      EXPECT_EQ(projxml::kRefused, e.Code());
      EXPECT_FALSE(e.Text().empty());
    }
    EXPECT_EQ(c.ok, ok) << c.text;
    if (c.ok) EXPECT_EQ(c.value, value) << c.text;
  }
}

TEST(ProjectXmlForms, OutputFolderFromAFile) {
  struct Case {
    const wchar_t* text;
    bool ok;
    const wchar_t* folder;
  } const cases[] = {
      {L"C:\\out", true, L"C:\\out\\"},  {L"C:\\out\\", true, L"C:\\out\\"},
      {L"\\\\srv\\dvd", true, L"\\\\srv\\dvd\\"}, {L"", false, L""},
      {L"out\\", false, L""},          {L"\\out", false, L""},
      {L"C:", false, L""},
  };
  for (const Case& c : cases) {
    std::wstring folder;
    EXPECT_EQ(c.ok, CProjectFile::NormaliseOutputFolder(c.text, folder)) << c.text;
    EXPECT_EQ(c.folder, folder) << c.text;
  }
}

// ---- reading a hand-written file ----

// A small valid project: one page with one button, one chapter page.
std::string SmallProject(const std::string& destFolder = "C:\\out", const std::string& menu = "") {
  std::string pages = menu.empty() ?
      "<MenuInfo mid=\"501\"><RefAsset>-1</RefAsset><ButtonLayout><BtnActColor>0000FF00</BtnActColor>"
      "<BtnSelColor>00FF0000</BtnSelColor><InheritColors>true</InheritColors>"
      "<button bid=\"901\" bpos=\"0\"><NavUp>0</NavUp><ShowThumb>1</ShowThumb><ThumbPos>00:01:05.040</ThumbPos>"
      "<CaptionInfo><text>A</text><FontDescr><FaceName>ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmn</FaceName>"
      "</FontDescr></CaptionInfo><RefAssetId>77</RefAssetId><X0>0.1</X0><Y0>0.1</Y0><X1>0.5</X1><Y1>0.5</Y1>"
      "<BtnState>2</BtnState></button></ButtonLayout></MenuInfo>"
      "<MenuInfo mid=\"502\" parent=\"501\"><ButtonLayout/></MenuInfo>"
      : menu;
  return "<!--x--><DvdPrjInfo><DestFolder>" + destFolder +
         "</DestFolder><VideoSystem>NTSC</VideoSystem><CurMenuId>999</CurMenuId>"
         "<AssetsOrder>3,1,2,</AssetsOrder><menu>" + pages + "</menu></DvdPrjInfo>";
}

TEST_F(ProjectFileTest, HandWrittenFileReadsAsTheFormatSays) {
  std::wstring path = dir_ + L"small.orvproj";
  ASSERT_TRUE(WriteWholeFile(path, SmallProject()));
  ASSERT_TRUE(project.LoadProject(path.c_str()));
  EXPECT_EQ(L"C:\\out\\", project.GetDvdFolder());
  EXPECT_EQ(kVideoSystemPal, project.GetVideoSystem());  // only "ntsc" is NTSC
  EXPECT_EQ(kTvType16x9, project.GetTvType());           // no TvType: 16:9
  EXPECT_EQ(501, project.GetCurrentMenu());              // 999 names no page: the root
  std::list<int32_t> order;
  project.GetAssetsOrder(order);
  EXPECT_EQ((std::list<int32_t>{3, 1, 2, 0}), order);
  CMenuPage* page = project.GetMenu(501);
  ASSERT_TRUE(page);
  EXPECT_FALSE(page->buttons.inheritColors);  // only "1" is true
  CMenuButton* button = page->buttons.FindButton(901);
  ASSERT_TRUE(button);
  EXPECT_FALSE(button->showThumb);  // only "true" is true
  EXPECT_EQ(650400000, button->thumbPos.time);  // no video 77: nothing renews it
  EXPECT_FALSE(button->Thumbnail());
  EXPECT_FALSE(button->playPos.HasTime());
  EXPECT_EQ(901, page->buttons.selected);
  LOGFONTW font;
  button->caption.GetLogFont(font);
  EXPECT_EQ(std::wstring(L"ABCDEFGHIJKLMNOPQRSTUVWXYZabcde"), font.lfFaceName);
  EXPECT_EQ(0, font.lfHeight);
  EXPECT_GE(CMenuCollection::PeekNextPageId(), 503);
  EXPECT_GE(CMenuButtonList::PeekNextButtonId(), 902);
}

TEST_F(ProjectFileTest, OutputFolderThatIsNoFullPathKeepsTheDefault) {
  project.NewProject();
  std::wstring defaultFolder = project.GetDvdFolder();
  const char* const folders[] = {"", "relative\\dvd", "\\rooted", "C:"};
  for (const char* folder : folders) {
    std::wstring path = dir_ + L"folder.orvproj";
    ASSERT_TRUE(WriteWholeFile(path, SmallProject(folder)));
    EXPECT_TRUE(project.LoadProject(path.c_str())) << folder;
    EXPECT_EQ(defaultFolder, project.GetDvdFolder()) << folder;
  }
}

TEST_F(ProjectFileTest, BadFilesAreRefusedAndTheOpenProjectStays) {
  std::string valid = SmallProject();
  auto replaced = [&](const std::string& from, const std::string& to) {
    std::string s = valid;
    size_t at = s.find(from);
    EXPECT_NE(std::string::npos, at) << from;
    if (at != std::string::npos) s.replace(at, from.size(), to);
    return s;
  };
  auto menu = [](const std::string& pages) { return SmallProject("C:\\out", pages); };
  const std::string button = "<button bid=\"9\" bpos=\"0\"/>";
  struct Case {
    const char* name;
    std::string file;
  } const cases[] = {
      {"empty file", ""},
      {"truncated", valid.substr(0, valid.size() / 2)},
      {"not XML", "just some text"},
      {"wrong root", "<Project><DestFolder>C:\\x</DestFolder></Project>"},
      {"links in a circle, no first page",
       menu("<MenuInfo mid=\"1\" left=\"2\" right=\"2\"/><MenuInfo mid=\"2\" left=\"1\" right=\"1\"/>")},
      {"a circle beside the first page",
       menu("<MenuInfo mid=\"1\"/><MenuInfo mid=\"2\" left=\"3\" right=\"3\"/><MenuInfo mid=\"3\" left=\"2\" right=\"2\"/>")},
      {"links that do not pair up", menu("<MenuInfo mid=\"1\" right=\"2\"/><MenuInfo mid=\"2\"/>")},
      {"no pages", menu("<Other/>")},
      {"repeated page id", menu("<MenuInfo mid=\"1\"/><MenuInfo mid=\"1\"/>")},
      {"dangling neighbour", menu("<MenuInfo mid=\"1\" right=\"7\"/>")},
      {"dangling parent", menu("<MenuInfo mid=\"1\"/><MenuInfo mid=\"2\" parent=\"8\"/>")},
      {"parent read after its child", menu("<MenuInfo mid=\"2\" parent=\"1\"/><MenuInfo mid=\"1\"/>")},
      {"child under a child",
       menu("<MenuInfo mid=\"1\"/><MenuInfo mid=\"2\" parent=\"1\"/><MenuInfo mid=\"3\" parent=\"2\"/>")},
      {"eleven top-level pages", menu([] {
         std::string p;
         for (int i = 1; i <= 11; ++i)
           p += "<MenuInfo mid=\"" + std::to_string(i) + "\"" + (i > 1 ? " left=\"" + std::to_string(i - 1) + "\"" : "") +
                (i < 11 ? " right=\"" + std::to_string(i + 1) + "\"" : "") + "/>";
         return p;
       }())},
      {"repeated button id",
       menu("<MenuInfo mid=\"1\"><ButtonLayout>" + button + "</ButtonLayout></MenuInfo><MenuInfo mid=\"2\" "
            "parent=\"1\"><ButtonLayout><button bid=\"9\" bpos=\"0\"/></ButtonLayout></MenuInfo>")},
      {"repeated button number",
       menu("<MenuInfo mid=\"1\"><ButtonLayout>" + button + "<button bid=\"10\" bpos=\"0\"/></ButtonLayout></MenuInfo>")},
      {"repeated asset id",
       replaced("<menu>", "<assets><AssetInfo type=\"image\" aid=\"4\"/><AssetInfo type=\"video\" aid=\"4\"/></assets><menu>")},
      {"repeated clip in the order", replaced("3,1,2,", "3,1,3")},
      {"page of a picture asset", [&] {
         std::string s = replaced("<RefAsset>-1</RefAsset>", "<RefAsset>4</RefAsset>");
         return s.replace(s.find("<menu>"), 6, "<assets><AssetInfo type=\"image\" aid=\"4\"/></assets><menu>");
       }()},
      {"missing mid", replaced("mid=\"501\"", "id=\"501\"")},
      {"missing bid", replaced("bid=\"901\"", "id=\"901\"")},
      {"missing aid", replaced("<menu>", "<assets><AssetInfo type=\"video\"/></assets><menu>")},
      {"huge page id", replaced("mid=\"501\"", "mid=\"4294967297\"")},
      {"huge button number", replaced("bpos=\"0\"", "bpos=\"99999999999\"")},
      {"button number 36", replaced("bpos=\"0\"", "bpos=\"36\"")},
      {"navigation number 40", replaced("<NavUp>0</NavUp>", "<NavUp>40</NavUp>")},
      {"button state 7", replaced("<BtnState>2</BtnState>", "<BtnState>7</BtnState>")},
      {"coordinate 1e30", replaced("<X1>0.5</X1>", "<X1>1e30</X1>")},
      {"swapped rectangle", replaced("<X0>0.1</X0>", "<X0>0.9</X0>")},
      {"font byte 300", replaced("<FontDescr>", "<FontDescr><Italic>300</Italic>")},
      {"background type 5", replaced("<ButtonLayout/>", "<ButtonLayout/><Background><BkType>5</BkType></Background>")},
      {"huge current menu", replaced("<CurMenuId>999</CurMenuId>", "<CurMenuId>88888888888</CurMenuId>")},
  };
  // The open project: something to lose.
  std::wstring keptPath = dir_ + L"kept.orvproj";
  ASSERT_TRUE(WriteWholeFile(keptPath, SmallProject("D:\\kept")));
  ASSERT_TRUE(project.LoadProject(keptPath.c_str()));
  project.SetModified(true);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::wstring path = dir_ + L"bad.orvproj";
    ASSERT_TRUE(WriteWholeFile(path, c.file));
    prompt_.shown.clear();
    EXPECT_FALSE(project.LoadProject(path.c_str()));
    EXPECT_EQ(1u, prompt_.shown.size());
    if (!prompt_.shown.empty())
      EXPECT_EQ(0u, prompt_.shown[0].text.find(L"The project file '" + path + L"' cannot be opened: "));
    EXPECT_EQ(L"kept.orvproj", project.GetFileName());
    EXPECT_EQ(L"D:\\kept\\", project.GetDvdFolder());
    EXPECT_TRUE(project.IsModified());
    CMenuPage* page = project.GetMenu(501);
    EXPECT_TRUE(page && page->buttons.FindButton(901));
    if (!project.GetMenu(501)) {  // a case that got through: the next one starts from the kept project again
      ASSERT_TRUE(project.LoadProject(keptPath.c_str()));
      project.SetModified(true);
    }
  }
}

// ---- saving ----

TEST_F(ProjectFileTest, FailedSaveLosesNothing) {
  std::wstring target = dir_ + L"target.orvproj";
  ASSERT_TRUE(WriteWholeFile(target, "previous content"));
  project.SetModified(true);
  struct Case {
    const char* name;
    std::wstring path;
    bool readOnly;
  } const cases[] = {
      {"missing folder", dir_ + L"no such folder\\p.orvproj", false},
      {"read-only target", target, true},
      {"target is a folder", dir_, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.readOnly) SetFileAttributesW(c.path.c_str(), FILE_ATTRIBUTE_READONLY);
    EXPECT_FALSE(project.SaveProject(c.path.c_str()));
    EXPECT_TRUE(project.IsModified());
    EXPECT_EQ(L"Untitled.orvproj", project.GetFileName());
    if (c.readOnly) SetFileAttributesW(c.path.c_str(), FILE_ATTRIBUTE_NORMAL);
  }
  std::string bytes;
  ASSERT_TRUE(ReadWholeFile(target, bytes));
  EXPECT_EQ("previous content", bytes);
  // No half-written files are left beside the target.
  WIN32_FIND_DATAW data;
  HANDLE find = FindFirstFileW((dir_ + L"*.tmp").c_str(), &data);
  EXPECT_EQ(INVALID_HANDLE_VALUE, find);
  if (find != INVALID_HANDLE_VALUE) FindClose(find);

  // A save that works replaces the old file whole and clears the flag.
  EXPECT_TRUE(project.SaveProject(target.c_str()));
  EXPECT_FALSE(project.IsModified());
  EXPECT_EQ(L"target.orvproj", project.GetFileName());
  ASSERT_TRUE(ReadWholeFile(target, bytes));
  EXPECT_EQ("<!--", bytes.substr(0, 4));
}

TEST_F(ProjectFileTest, SaveQuestionWithAFailingSaveKeepsTheProject) {
  project.SetModified(true);
  ScriptedPrompt prompt({IDYES});
  prompt.savePath = dir_ + L"no such folder\\p.orvproj";
  project.SetPrompt(&prompt);
  EXPECT_FALSE(project.AskSaveChanges(nullptr));
  EXPECT_TRUE(project.IsModified());
  ASSERT_EQ(2u, prompt.shown.size());  // the question, then the failure
  EXPECT_EQ(UINT(MB_OK | MB_ICONERROR), prompt.shown[1].type);
}

}  // namespace
