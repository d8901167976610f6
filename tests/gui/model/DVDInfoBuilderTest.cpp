// The project as a DVD description: clips in the clip order, one menu per page with
// buttons, the button groups of each picture shape, the buttons' ids and actions, the
// rendered page pictures, and a text that Builder's reader and checks accept.
#include "DVDInfoBuilder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "ComUtil.h"
#include "DescriptionCheck.h"
#include "DomQuery.h"
#include "MenuButton.h"
#include "ModelTestSupport.h"
#include "TestEnv.h"

namespace {

using modeltest::AddImage;
using modeltest::AddVideo;
using modeltest::SolidPicture;

// Keeps ok false and the numbers at zero unless a whole header was read, so callers check ok
// first.
struct BmpHeader {
  bool ok = false;
  int width = 0, height = 0, bits = 0;
};

// Reads the size and depth straight from the file, independently of the bitmap class that the
// program uses. 54 bytes are the 14-byte file header plus the 40-byte info header, which covers
// each offset read below.
BmpHeader ReadBmpHeader(const std::wstring& path) {
  BmpHeader h;
  std::string bytes;
  if (!orvtest::ReadWholeFile(path, bytes) || bytes.size() < 54 || bytes.compare(0, 2, "BM") != 0) return h;
  // Assembles a little-endian number: the bytes D0 02 00 00 give 0xD0 + 2 * 256 = 720. The uint8_t
  // casts keep bytes from 0x80 up from being sign-extended, and the top byte is shifted as
  // unsigned so that it can reach the sign bit.
  auto i32 = [&](size_t at) { return int32_t(uint8_t(bytes[at]) | uint8_t(bytes[at + 1]) << 8 |
                                             uint8_t(bytes[at + 2]) << 16 | uint32_t(uint8_t(bytes[at + 3])) << 24); };
  h.width = i32(18);
  // A bitmap stored top row first has a negative height, so the sign is dropped.
  h.height = std::abs(i32(22));
  h.bits = uint8_t(bytes[28]) | uint8_t(bytes[29]) << 8;
  h.ok = true;
  return h;
}

// Returns the action only when the list holds exactly one and it is a cursor move; the type is
// checked before the cast. An empty, longer or different list gives null, which the tests assert
// on. The pointer refers to the list's own action and must not outlive it.
const CDVDActionMoveCursor* Move(const CDVDActionList& list) {
  const CDVDAction* a = list.GetAt(0);
  return list.GetCount() == 1 && a && a->GetType() == DvdActionMoveCursor ? static_cast<const CDVDActionMoveCursor*>(a)
                                                                          : nullptr;
}

class DVDInfoBuilderTest : public modeltest::ProjectTest {
 protected:
  // A root page with two clip buttons, a second top-level page with one, a chapter page
  // under the first clip button, and an empty third top-level page.
  void BuildMenus() {
    // Both folders have to be known before Build, which passes the temporary one on in the general
    // settings and forms the sound paths from the program folder.
    project.InitTempFolder();
    project.InitProgramFolder();
    // Times are in units of 100 nanoseconds, 10000000 to the second, so this clip lasts 60
    // seconds.
    AddVideo(project, 11, L"C:\\clips\\a.mpg", 60 * 10000000LL);
    AddVideo(project, 12, L"C:\\clips\\b.mpg", 30 * 10000000LL, false, 0x00AA00);
    AddImage(project, 13, SolidPicture(32, 24, 0x123456));
    // The order differs from both the id order and the order of adding, so the clip test can tell
    // which one Build follows.
    project.SetAssetsOrder({12, 13, 11, 99});
    root = project.Menus().GetFirstMenu();
    // Makes a page below root that refers to clip 11. AddPageAfter, in contrast, adds a page on
    // the same level, which gives left and right links.
    chapters = project.AddMenu(root, 11);
    second = project.Menus().AddPageAfter(root);
    empty = project.Menus().AddPageAfter(second);
    root->buttons.selectionColor = 0x00112233;
    root->buttons.activationColor = 0x00445566;
    a = root->buttons.NewButton(11);
    a->refMenu = chapters->Id();
    a->playPos = MediaPosition(5 * 10000000LL, -1);  // the target page wins over the clip
    // The corners are fractions of the frame, so the same button can be placed in frames of
    // different sizes.
    a->x0 = 0.1f, a->y0 = 0.2f, a->x1 = 0.4f, a->y1 = 0.5f;
    b = root->buttons.NewButton(12);
    b->x0 = 0.5f, b->y0 = 0.2f, b->x1 = 0.8f, b->y1 = 0.5f;
    // Called once both buttons have their corners, because the links between neighbours are
    // checked later against what this sets.
    root->buttons.ComputeNavigation();
    for (int i = 0; i < 2; ++i) {
      CMenuButton* c = chapters->buttons.NewButton(11);
      // The second button starts at 1 * 20 * 10000000 + 5000000 = 205000000, that is 20.5 seconds,
      // and appears in the text as 00:00:20.500. The first starts at half a second.
      c->playPos = MediaPosition(int64_t(i) * 20 * 10000000LL + 5000000, 3);
      c->x0 = 0.1f + 0.4f * i, c->y0 = 0.1f, c->x1 = 0.4f + 0.4f * i, c->y1 = 0.4f;
    }
    chapters->buttons.ComputeNavigation();
    lone = second->buttons.NewButton(12);  // no play position, links to itself
    lone->x0 = 0.25f, lone->y0 = 0.25f, lone->x1 = 0.75f, lone->y1 = 0.75f;
  }

  // Finds the description of a page by its id, or null when the page produced none, as for the
  // empty page. The pointer leads into info.menus, so it is good only until the builder is reset,
  // rebuilt or destroyed.
  const CDVDMenuInfo* Menu(const CDVDInfo& info, const CMenuPage* page) {
    for (const CDVDMenuInfo& m : info.menus)
      if (m.mid == page->Id()) return &m;
    return nullptr;
  }

  com::Initializer com_;
  // These pointers belong to the project and are not freed here. They stay null in a test that
  // does not call BuildMenus.
  CMenuPage* root = nullptr;
  CMenuPage* chapters = nullptr;
  CMenuPage* second = nullptr;
  CMenuPage* empty = nullptr;
  CMenuButton* a = nullptr;
  CMenuButton* b = nullptr;
  CMenuButton* lone = nullptr;
};

TEST_F(DVDInfoBuilderTest, ButtonGroupsFollowThePictureShape) {
  BuildMenus();
  // In a widescreen project the buttons are needed twice: for the full frame, and for a 4:3 set
  // that shows the picture between bars. There the picture takes three quarters of the height: 576
  // * 3/4 = 432, leaving (576 - 432) / 2 = 72 above, so it runs from 72 to 504. With 480 lines it
  // runs from 60 to 420. The unknown type 5 gives no groups.
  struct Case {
    int32_t videoSystem, tvType;
    std::vector<uint32_t> modes;
    std::vector<std::wstring> words;
    RECT second;  // the frame of the second group
  } const cases[] = {
      {kVideoSystemPal, kTvType4x3, {0}, {L"normal"}, {}},
      {kVideoSystemNtsc, kTvType4x3, {0}, {L"normal"}, {}},
      {kVideoSystemPal, kTvType16x9, {1, 2}, {L"widescreen", L"letterbox"}, {0, 72, 720, 504}},
      {kVideoSystemNtsc, kTvType16x9, {1, 2}, {L"widescreen", L"letterbox"}, {0, 60, 720, 420}},
      {kVideoSystemPal, 5, {}, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.videoSystem) + "/" + std::to_string(c.tvType));
    project.SetVideoSystem(c.videoSystem);
    project.SetTvType(c.tvType);
    // Created and built after the two setters, since Build reads the system and shape the project
    // has at that moment.
    CDVDInfoBuilder builder(project);
    builder.Build();
    const CDVDMenuInfo* menu = Menu(builder, root);
    ASSERT_TRUE(menu);
    ASSERT_EQ(c.modes.size(), menu->groups.size());
    RECT frame;
    project.GetFrameRect(frame);
    for (size_t g = 0; g < c.modes.size(); ++g) {
      const CDVDButtonGroup& group = menu->groups[g];
      EXPECT_EQ(c.modes[g], group.mode);
      ASSERT_EQ(2u, group.buttons.size());
      RECT expected;
      // The first group uses the project's whole frame. The second, present only for 16:9, uses
      // the letterbox frame from the table.
      a->GetHighlightRect(g == 0 ? frame : c.second, expected);
      const CDVDButtonInfo& info = group.buttons[0];
      // Clearing the lowest bit rounds down to an even number, 217 to 216 for example. All four
      // edges go down, the right and bottom ones too.
      EXPECT_EQ(expected.left & ~1L, info.x0);
      EXPECT_EQ(expected.top & ~1L, info.y0);
      EXPECT_EQ(expected.right & ~1L, info.x1);
      EXPECT_EQ(expected.bottom & ~1L, info.y1);
      for (const CDVDButtonInfo& button : group.buttons)
        for (int32_t v : {button.x0, button.y0, button.x1, button.y1}) EXPECT_EQ(0, v & 1);
    }
    DomQuery q(*builder.GetXmlText());
    ASSERT_TRUE(q.Loaded());
    std::wstring menuPath = L"dvd/menuList/menuInfo[@mid='" + std::to_wstring(root->Id()) + L"']";
    // The text must agree with the structure, including no groups at all for the unknown type.
    ASSERT_EQ(c.words.size(), q.Count(menuPath + L"/buttonGroup"));
    for (size_t g = 0; g < c.words.size(); ++g)
      EXPECT_EQ(c.words[g], q.Text(menuPath + L"/buttonGroup[" + std::to_wstring(g + 1) + L"]/@mode"));
    // Each Build writes its own page pictures, so they are removed before the next case builds
    // again.
    builder.DeleteTempFiles();
  }
}

TEST_F(DVDInfoBuilderTest, ButtonsCarryTheirNumbersAndExplicitActions) {
  BuildMenus();
  // Unique ids far from the numbers, as after a few edits.
  ASSERT_NE(a->Id(), a->Number());
  // With 4:3 there is a single button group, so index 0 is enough in the checks below.
  project.SetTvType(kTvType4x3);
  CDVDInfoBuilder builder(project);
  builder.Build();

  const CDVDMenuInfo* rootMenu = Menu(builder, root);
  ASSERT_TRUE(rootMenu && rootMenu->groups.size() == 1);
  const CDVDButtonGroup& group = rootMenu->groups[0];
  ASSERT_EQ(2u, group.buttons.size());
  const CMenuButton* buttons[] = {a, b};
  for (size_t i = 0; i < 2; ++i) {
    const CDVDButtonInfo& info = group.buttons[i];
    const CMenuButton& button = *buttons[i];
    // The description numbers buttons by their place on the page, not by their unique id. The move
    // actions use the same numbers, so mixing the two would send the cursor to a button that is
    // not there.
    EXPECT_EQ(button.Number(), info.bid);
    EXPECT_FALSE(info.navigation.autoAction);
    const CDVDActionList* lists[] = {&info.navigation.up, &info.navigation.down, &info.navigation.left,
                                     &info.navigation.right};
    // Has to list the directions in the same order as the array above, because both are read with
    // the same index.
    const int32_t links[] = {button.up, button.down, button.left, button.right};
    for (int d = 0; d < 4; ++d) {
      const CDVDActionMoveCursor* move = Move(*lists[d]);
      ASSERT_TRUE(move) << d;
      EXPECT_EQ(links[d], move->buttonId) << d;
    }
  }
  // A target page: showMenu without a highlighted button, although the button has a clip.
  const CDVDAction* enter = group.buttons[0].navigation.enter.GetAt(0);
  ASSERT_TRUE(enter && enter->GetType() == DvdActionShowMenu);
  EXPECT_EQ(chapters->Id(), static_cast<const CDVDActionShowMenu*>(enter)->menuId);
  EXPECT_EQ(-1, static_cast<const CDVDActionShowMenu*>(enter)->hltBtnId);
  EXPECT_EQ(1u, group.buttons[0].navigation.enter.GetCount());
  // No target page: the clip from its play position.
  const CDVDMenuInfo* chapterMenu = Menu(builder, chapters);
  ASSERT_TRUE(chapterMenu);
  // Button 1 of the chapter page is the one that starts at 20.5 seconds.
  const CDVDAction* play = chapterMenu->groups[0].buttons[1].navigation.enter.GetAt(0);
  ASSERT_TRUE(play && play->GetType() == DvdActionPlayClip);
  EXPECT_EQ(11, static_cast<const CDVDActionPlayClip*>(play)->clipId);
  EXPECT_EQ(20 * 10000000LL + 5000000, static_cast<const CDVDActionPlayClip*>(play)->start);

  // A button whose links all lead to itself moves to itself; without a play position it
  // plays from the start, written as a time the reader takes.
  const CDVDMenuInfo* lonely = Menu(builder, second);
  ASSERT_TRUE(lonely);
  const CDVDButtonInfo& only = lonely->groups[0].buttons[0];
  // As the only button on its page it has number 0, so the four moves below must name 0 as well.
  EXPECT_EQ(0, only.bid);
  for (const CDVDActionList* list : {&only.navigation.up, &only.navigation.down, &only.navigation.left,
                                     &only.navigation.right}) {
    ASSERT_TRUE(Move(*list));
    EXPECT_EQ(0, Move(*list)->buttonId);
  }
  DomQuery q(*builder.GetXmlText());
  std::wstring path = L"dvd/menuList/menuInfo[@mid='" + std::to_wstring(second->Id()) +
                      L"']/buttonGroup/buttonInfo/behavior/enter/playClip/@start";
  EXPECT_EQ(L"00:00:00", q.Text(path));
  // Read through the XML as well, because the fraction of a second has to survive the conversion
  // to text.
  EXPECT_EQ(L"00:00:20.500", q.Text(L"dvd/menuList/menuInfo[@mid='" + std::to_wstring(chapters->Id()) +
                                L"']/buttonGroup/buttonInfo[@bid='1']/behavior/enter/playClip/@start"));
  builder.DeleteTempFiles();
}

TEST_F(DVDInfoBuilderTest, ClipsMenusAndSounds) {
  BuildMenus();
  project.SetVideoSystem(kVideoSystemPal);
  project.SetTvType(kTvType16x9);
  // b's picture is wider than 16:9: it gets bars above and below.
  project.GetVideoAsset(12)->SetDisplayAspect(235, 100);
  CDVDInfoBuilder builder(project);
  builder.Build();

  // The expected values are plain numbers rather than the project's constants, so the test pins
  // down what the description itself holds.
  EXPECT_EQ(3u, builder.general.tvType);
  EXPECT_EQ(2u, builder.general.videoSystem);
  EXPECT_EQ(project.GetTempFolder(), builder.general.tmpFolder);
  // The clip order, videos only: 13 is a picture and 99 names nothing.
  ASSERT_EQ(2u, builder.clips.size());
  EXPECT_EQ(12, builder.clips[0].cid);
  EXPECT_EQ(11, builder.clips[1].cid);
  const CDVDClipInfo& wide = builder.clips[0];
  EXPECT_EQ(L"C:\\clips\\b.mpg", wide.clipPath);
  EXPECT_EQ(L"mpeg2video", wide.codecName);
  EXPECT_EQ(L"mpeg", wide.demuxerName);
  EXPECT_EQ(0, wide.videoStream);
  // A clip without sound has stream -1 together with an empty track path.
  EXPECT_EQ(-1, wide.audioStream);
  EXPECT_EQ(L"", wide.audioTrack);
  EXPECT_EQ(3u, wide.aspect);
  AspectPair aspect;
  int left, top, right, bottom;
  // The expected bars come from the asset itself. The check that top is above 0 matters: without
  // it, the comparisons could pass with no bars at all.
  project.GetVideoAsset(12)->GetDvdFormat(aspect, kVideoSystemPal, left, top, right, bottom);
  EXPECT_GT(top, 0);
  EXPECT_EQ(top, wide.lbTop);
  EXPECT_EQ(bottom, wide.lbBottom);
  EXPECT_EQ(left, wide.lbLeft);
  EXPECT_EQ(right, wide.lbRight);

  // Pages with buttons only; their links and colours.
  ASSERT_EQ(3u, builder.menus.size());
  EXPECT_FALSE(Menu(builder, empty));
  const CDVDMenuInfo* rootMenu = Menu(builder, root);
  const CDVDMenuInfo* chapterMenu = Menu(builder, chapters);
  const CDVDMenuInfo* secondMenu = Menu(builder, second);
  ASSERT_TRUE(rootMenu && chapterMenu && secondMenu);
  // -1 stands for no page: root has no parent and nothing to its left.
  EXPECT_EQ(-1, rootMenu->parentId);
  EXPECT_EQ(-1, rootMenu->leftId);
  EXPECT_EQ(second->Id(), rootMenu->rightId);
  EXPECT_EQ(root->Id(), secondMenu->leftId);
  // The link follows the project's page order, even though the empty page got no menu of its own.
  EXPECT_EQ(empty->Id(), secondMenu->rightId);
  EXPECT_EQ(root->Id(), chapterMenu->parentId);
  EXPECT_EQ(11, chapterMenu->refClipId);
  EXPECT_EQ(-1, rootMenu->refClipId);
  EXPECT_EQ(0x00112233u, rootMenu->hltColor);
  EXPECT_EQ(0x00445566u, rootMenu->actColor);
  std::wstring sound = project.GetProgramFolder() + L"defs.dat";
  // The menus and the splash share one sound file from the program folder.
  for (const CDVDMenuInfo& m : builder.menus) EXPECT_EQ(sound, m.backSound);
  ASSERT_TRUE(builder.splash);
  EXPECT_EQ(sound, builder.splash->audioPath);
  EXPECT_EQ(L"", builder.splash->imagePath);
}

TEST_F(DVDInfoBuilderTest, PagePicturesAre24BitBitmapsOfTheDisplaySize) {
  BuildMenus();
  struct Case {
    int32_t videoSystem, tvType;
    int width, height;
  } const cases[] = {
      {kVideoSystemNtsc, kTvType4x3, 720, 540},
      {kVideoSystemNtsc, kTvType16x9, 854, 480},
      {kVideoSystemPal, kTvType4x3, 768, 576},
      {kVideoSystemPal, kTvType16x9, 1024, 576},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    project.SetVideoSystem(c.videoSystem);
    project.SetTvType(c.tvType);
    CDVDInfoBuilder builder(project);
    builder.Build();
    // One picture for each page with buttons; the empty page gets none.
    ASSERT_EQ(3u, builder.TempFiles().size());
    for (const CDVDMenuInfo& m : builder.menus) {
      ASSERT_FALSE(m.backImage.empty());
      // A picture missing from this list would be left on disk, since DeleteTempFiles works from
      // the list.
      EXPECT_NE(builder.TempFiles().end(),
                std::find(builder.TempFiles().begin(), builder.TempFiles().end(), m.backImage));
      BmpHeader h = ReadBmpHeader(m.backImage);
      ASSERT_TRUE(h.ok);
      EXPECT_EQ(c.width, h.width);
      EXPECT_EQ(c.height, h.height);
      EXPECT_EQ(24, h.bits);
    }
    // The chapter page's fill colour shows away from its buttons (bottom right corner).
    CDibBitmap picture;
    ASSERT_TRUE(picture.LoadFromFile(Menu(builder, chapters)->backImage.c_str()));
    // The chapter buttons end at 0.8 of the width and 0.4 of the height, so this corner shows only
    // background. The mask drops the top byte, which is not part of the colour.
    EXPECT_EQ(int32_t(chapters->background.fillColor), picture.GetPixel(c.width - 2, c.height - 2) & 0xFFFFFF);
    // A copy is needed because DeleteTempFiles empties the builder's own list.
    std::list<std::wstring> files = builder.TempFiles();
    builder.DeleteTempFiles();
    EXPECT_TRUE(builder.TempFiles().empty());
    for (const std::wstring& f : files) EXPECT_FALSE(orvtest::FileExists(f));
  }
}

TEST_F(DVDInfoBuilderTest, ResetForgetsPicturesWithoutDeletingThem) {
  BuildMenus();
  CDVDInfoBuilder builder(project);
  builder.Build();
  // Copied before Reset, which makes the builder forget the names.
  std::list<std::wstring> first = builder.TempFiles();
  builder.Reset();
  EXPECT_TRUE(builder.clips.empty());
  EXPECT_TRUE(builder.menus.empty());
  builder.Build();
  // Deletes only the pictures of the second Build. The first set must still exist, which also
  // requires that the second Build did not reuse its file names.
  builder.DeleteTempFiles();
  for (const std::wstring& f : first) {
    EXPECT_TRUE(orvtest::FileExists(f));
    // The builder no longer knows these files, so the test removes them itself.
    DeleteFileW(f.c_str());
  }
}

TEST_F(DVDInfoBuilderTest, TextPassesBuildersReaderAndChecks) {
  BuildMenus();
  // A root page's button that plays its clip directly cannot be authored (Builder
  // refuses it): here clip 12 gets its chapter page, as every clip button of a page has.
  CMenuPage* chaptersOfB = project.AddMenu(root, 12);
  CMenuButton* chapter = chaptersOfB->buttons.NewButton(12);
  chapter->x0 = 0.1f, chapter->y0 = 0.1f, chapter->x1 = 0.4f, chapter->y1 = 0.4f;
  // Both buttons that refer to clip 12 now lead to its chapter page, so neither of them plays the
  // clip directly from a top-level page.
  b->refMenu = lone->refMenu = chaptersOfB->Id();
  for (int32_t tvType : {kTvType4x3, kTvType16x9}) {
    SCOPED_TRACE(tvType);
    project.SetTvType(tvType);
    CDVDInfoBuilder builder(project);
    builder.Build();
    std::shared_ptr<const std::wstring> text = builder.GetXmlText();
    ASSERT_TRUE(text && !text->empty());
    // A fresh object filled from the text alone, so anything the writer left out cannot be hidden
    // by the builder's own data.
    CDVDInfo read;
    ASSERT_TRUE(read.LoadFromXML(text->c_str()));
    std::wstring problem;
    EXPECT_TRUE(CheckDescription(read, true, problem)) << std::string(problem.begin(), problem.end());
    // The sizes are asserted first because the loops below use the same index in both lists.
    ASSERT_EQ(builder.menus.size(), read.menus.size());
    ASSERT_EQ(builder.clips.size(), read.clips.size());
    for (size_t i = 0; i < read.menus.size(); ++i) {
      EXPECT_EQ(builder.menus[i].mid, read.menus[i].mid);
      EXPECT_EQ(builder.menus[i].backImage, read.menus[i].backImage);
      ASSERT_EQ(builder.menus[i].groups.size(), read.menus[i].groups.size());
      for (size_t g = 0; g < read.menus[i].groups.size(); ++g)
        EXPECT_EQ(builder.menus[i].groups[g].buttons.size(), read.menus[i].groups[g].buttons.size());
    }
    builder.DeleteTempFiles();
  }
}

TEST_F(DVDInfoBuilderTest, EmptyBuilderHasNoText) {
  CDVDInfoBuilder builder(project);
  // Before Build the pointer is already valid and leads to an empty string, so a caller can read
  // it without a null check.
  ASSERT_TRUE(builder.GetXmlText());
  EXPECT_TRUE(builder.GetXmlText()->empty());
  EXPECT_TRUE(builder.TempFiles().empty());
}

}  // namespace
