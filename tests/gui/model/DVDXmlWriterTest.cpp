/*
 * Builds DVD descriptions in memory, saves them through CDVDInfo::SaveToXML and parses the text
 * again with DomQuery, so the checks concern names, order, attributes and text, not layout. The
 * WriterTest fixture initialises COM, which the parsing needs, and its Save method hands over the
 * text. Tables drive the cases where codes turn into words or unset values leave out elements. The
 * test for an unexpected clip aspect looks in the log file instead.
 */
#include <gtest/gtest.h>

#include "DVDInfo.h"
#include "DomQuery.h"
#include "Nollex.h"
#include "TestEnv.h"

namespace {

using Names = std::vector<std::wstring>;

// Google Test builds a new fixture object for each test, so COM is initialised before the body
// runs and outlives the DomQuery objects that are local to it.
struct WriterTest : ::testing::Test {
  com::Initializer init;
  std::wstring Save(const CDVDInfo& info) {
    std::wstring text;
    EXPECT_TRUE(info.SaveToXML(text));
    return text;
  }
};

// An action of a kind no writer knows.
class StrangeAction : public CDVDAction {
public:
  DvdActionType GetType() const override { return (DvdActionType)7; }
  void SaveToNode(IXMLDOMElement*) const override {}
  void LoadFromNode(IXMLDOMElement*) override {}
  std::unique_ptr<CDVDAction> Clone() const override { return std::make_unique<StrangeAction>(); }
};

// Returns the whole log, including anything that was in it before the test, so a search needs a
// text peculiar to its test, such as an unusual clip name.
std::string LogText() {
  std::string bytes;
  orvtest::ReadWholeFile(LogGetLogPathW(), bytes);
  return bytes;
}

}  // namespace

TEST_F(WriterTest, EmptyDescription) {
  CDVDInfo info;
  std::wstring text = Save(info);
  EXPECT_EQ(text.find(L"<?xml"), std::wstring::npos);
  DomQuery q(text);
  ASSERT_TRUE(q.Loaded()) << orvtest::ToUtf8(text);
  // No splash element appears here because the test never calls GetSplash(true); the splash test
  // below does, and finds it between general and clipList.
  EXPECT_EQ(q.Children(L"dvd"), (Names{L"general", L"clipList", L"menuList"}));
  EXPECT_EQ(q.Children(L"dvd/general"), (Names{L"tvType", L"videoSystem", L"tmpFolder"}));
  EXPECT_EQ(q.Children(L"dvd/clipList"), Names{});
  EXPECT_EQ(q.Children(L"dvd/menuList"), Names{});
  // Text gives "<missing>" for an absent node, so an empty string also proves that the element was
  // written.
  EXPECT_EQ(q.Text(L"dvd/general/tmpFolder"), L"");
}

TEST_F(WriterTest, GeneralCodes) {
  // A code without a name still gets its element, with empty text: tvType 7 and 0 and videoSystem
  // 0 and 3 are such codes here.
  const struct {
    uint32_t tv, system;
    const wchar_t *tvText, *systemText;
  } cases[] = {{2, 1, L"4x3", L"NTSC"}, {3, 2, L"16x9", L"PAL"}, {7, 0, L"", L""}, {0, 3, L"", L""}};
  for (const auto& c : cases) {
    CDVDInfo info;
    info.general.tvType = c.tv;
    info.general.videoSystem = c.system;
    // The ampersand and angle brackets are markup in XML, so the path survives only if the writer
    // escapes it.
    info.general.tmpFolder = L"C:\\Temp & <x>\\";
    DomQuery q(Save(info));
    EXPECT_EQ(q.Text(L"dvd/general/tvType"), c.tvText) << c.tv;
    EXPECT_EQ(q.Text(L"dvd/general/videoSystem"), c.systemText) << c.system;
    EXPECT_EQ(q.Text(L"dvd/general/tmpFolder"), L"C:\\Temp & <x>\\");
  }
}

TEST_F(WriterTest, SplashWritesOnlyThePathsThatAreSet) {
  const struct {
    const wchar_t *image, *audio;
    Names children;
  } cases[] = {{L"", L"C:\\defs.dat", {L"SplashAudio"}},
               {L"C:\\s.bmp", L"", {L"SplashImage"}},
               {L"C:\\s.bmp", L"C:\\defs.dat", {L"SplashImage", L"SplashAudio"}},
               {L"", L"", {}}};
  for (const auto& c : cases) {
    CDVDInfo info;
    info.GetSplash(true)->imagePath = c.image;
    info.GetSplash(true)->audioPath = c.audio;
    DomQuery q(Save(info));
    // The splash element is expected even in the last row, where both paths are empty and it has
    // no children.
    EXPECT_EQ(q.Children(L"dvd"), (Names{L"general", L"splash", L"clipList", L"menuList"}));
    EXPECT_EQ(q.Children(L"dvd/splash"), c.children);
  }
}

TEST_F(WriterTest, ClipElementsInOrder) {
  // Aspect 2 becomes 4x3, while 3 and 5 both become 16x9. FieldOrder is written for order 1 as TFF
  // and for 2 as BFF; the rows with 0 and 3, which are not interlaced, get no such element.
  const struct {
    uint32_t aspect;
    bool interlaced;
    int32_t fieldOrder;
    const wchar_t *aspectText, *ilText, *fieldText;
  } cases[] = {
      {2, false, 0, L"4x3", L"false", nullptr}, {3, true, 1, L"16x9", L"true", L"TFF"},
      {3, true, 2, L"16x9", L"true", L"BFF"},   {5, false, 3, L"16x9", L"false", nullptr},
  };
  for (const auto& c : cases) {
    CDVDInfo info;
    CDVDClipInfo clip(-12);
    clip.clipPath = L"C:\\Video\\a&b.avi";
    clip.codecName = L"mpeg4";
    clip.demuxerName = L"avi";
    clip.videoStream = 0;
    clip.audioStream = -1;
    clip.aspect = c.aspect;
    clip.lbTop = 60;
    clip.lbBottom = 61;
    clip.lbLeft = 2;
    clip.lbRight = -3;
    clip.interlaced = c.interlaced;
    clip.fieldOrder = c.fieldOrder;
    info.clips.push_back(clip);
    DomQuery q(Save(info));
    Names expected{L"clipPath", L"AudioTrack", L"CodecName", L"DemuxerName", L"VideoStream",
                   L"AudioStream", L"clipAspect", L"lbTop", L"lbBottom", L"lbLeft", L"lbRight", L"IL"};
    if (c.fieldText) expected.push_back(L"FieldOrder");
    const std::wstring p = L"dvd/clipList/clipInfo";
    EXPECT_EQ(q.Children(p), expected);
    EXPECT_EQ(q.Attributes(p), Names{L"cid"});
    EXPECT_EQ(q.Text(p + L"/@cid"), L"-12");
    EXPECT_EQ(q.Text(p + L"/clipPath"), L"C:\\Video\\a&b.avi");
    EXPECT_EQ(q.Text(p + L"/AudioTrack"), L"");
    EXPECT_EQ(q.Text(p + L"/CodecName"), L"mpeg4");
    EXPECT_EQ(q.Text(p + L"/DemuxerName"), L"avi");
    EXPECT_EQ(q.Text(p + L"/VideoStream"), L"0");
    EXPECT_EQ(q.Text(p + L"/AudioStream"), L"-1");
    EXPECT_EQ(q.Text(p + L"/clipAspect"), c.aspectText);
    EXPECT_EQ(q.Text(p + L"/lbTop"), L"60");
    EXPECT_EQ(q.Text(p + L"/lbBottom"), L"61");
    EXPECT_EQ(q.Text(p + L"/lbLeft"), L"2");
    EXPECT_EQ(q.Text(p + L"/lbRight"), L"-3");
    EXPECT_EQ(q.Text(p + L"/IL"), c.ilText);
    if (c.fieldText) {
      EXPECT_EQ(q.Text(p + L"/FieldOrder"), c.fieldText);
    }
  }
}

TEST_F(WriterTest, UnexpectedClipAspectIsLogged) {
  CDVDInfo info;
  CDVDClipInfo clip(1);
  clip.clipPath = L"C:\\odd-aspect-clip.avi";
  clip.aspect = 9;
  info.clips.push_back(clip);
  // Save still expects success: an odd aspect is reported in the log but does not stop the
  // writing.
  Save(info);
  EXPECT_NE(LogText().find("CDVDClipInfo::SaveToNode - unexpected aspect ratio for 'C:\\odd-aspect-clip.avi'"),
            std::string::npos);
}

TEST_F(WriterTest, MenuAttributesAndColours) {
  // For the ids -1 means unset and the attribute is left out, while 0 is a real value, as
  // refClipId in the last row shows. For the colours 0xFFFFFFFF means unset, while 0 is written as
  // 00000000.
  const struct {
    int32_t parent, left, right, ref;
    uint32_t hlt, act;
    Names attributes, children;
  } cases[] = {
      {-1, -1, -1, -1, 0xFFFFFFFF, 0xFFFFFFFF, {L"mid"}, {L"backImage", L"backSound"}},
      {3, -1, 4, -1, 0x0000FF00, 0xFFFFFFFF, {L"mid", L"parentId", L"rightId"},
       {L"backImage", L"backSound", L"hltColor"}},
      {3, 5, 4, 9, 0x00112233, 0x00000000, {L"mid", L"parentId", L"leftId", L"rightId", L"refClipId"},
       {L"backImage", L"backSound", L"hltColor", L"actColor"}},
      {-1, -1, -1, 0, 0xFFFFFFFF, 0x00ABCDEF, {L"mid", L"refClipId"}, {L"backImage", L"backSound", L"actColor"}},
  };
  for (const auto& c : cases) {
    CDVDInfo info;
    CDVDMenuInfo menu(8);
    menu.parentId = c.parent;
    menu.leftId = c.left;
    menu.rightId = c.right;
    menu.refClipId = c.ref;
    menu.hltColor = c.hlt;
    menu.actColor = c.act;
    menu.backSound = L"C:\\defs.dat";
    info.menus.push_back(menu);
    DomQuery q(Save(info));
    const std::wstring p = L"dvd/menuList/menuInfo";
    EXPECT_EQ(q.Attributes(p), c.attributes);
    EXPECT_EQ(q.Children(p), c.children);
    EXPECT_EQ(q.Text(p + L"/@mid"), L"8");
    // Unlike the ids and colours, backImage is written even when it is empty.
    EXPECT_EQ(q.Text(p + L"/backImage"), L"");
    EXPECT_EQ(q.Text(p + L"/backSound"), L"C:\\defs.dat");
    if (c.parent != -1) {
      EXPECT_EQ(q.Text(p + L"/@parentId"), std::to_wstring(c.parent));
    }
    if (c.ref != -1) {
      EXPECT_EQ(q.Text(p + L"/@refClipId"), std::to_wstring(c.ref));
    }
    // Colours are eight upper-case hex digits with leading zeros, so 0x0000FF00 becomes 0000FF00
    // and not FF00.
    if (c.hlt == 0x0000FF00) {
      EXPECT_EQ(q.Text(p + L"/hltColor"), L"0000FF00");
    }
    if (c.act == 0x00ABCDEF) {
      EXPECT_EQ(q.Text(p + L"/actColor"), L"00ABCDEF");
    }
    if (c.act == 0) {
      EXPECT_EQ(q.Text(p + L"/actColor"), L"00000000");
    }
  }
}

TEST_F(WriterTest, GroupModes) {
  const std::pair<uint32_t, const wchar_t*> cases[] = {
      {0, L"normal"}, {1, L"widescreen"}, {2, L"letterbox"}, {3, L"panscan"}, {4, L""}, {0xFFFFFFFF, L""}};
  CDVDInfo info;
  CDVDMenuInfo menu(0);
  for (const auto& c : cases) menu.groups.push_back(CDVDButtonGroup(c.first));
  info.menus.push_back(menu);
  DomQuery q(Save(info));
  ASSERT_EQ(q.Count(L"dvd/menuList/menuInfo/buttonGroup"), 6u);
  int i = 1;
  for (const auto& c : cases) {
    std::wstring p = L"dvd/menuList/menuInfo/buttonGroup[" + std::to_wstring(i++) + L"]";
    // Codes 4 and 0xFFFFFFFF have no name, but the attribute must still be present, with an empty
    // value.
    EXPECT_TRUE(q.Has(p + L"/@mode")) << c.first;
    EXPECT_EQ(q.Text(p + L"/@mode"), c.second) << c.first;
  }
}

TEST_F(WriterTest, ButtonWithEmptyListsHasFiveEmptyDirections) {
  CDVDInfo info;
  CDVDMenuInfo menu(0);
  menu.groups.push_back(CDVDButtonGroup(0));
  CDVDButtonInfo button(3);
  button.x0 = 100;
  button.y0 = 50;
  button.x1 = 200;
  button.y1 = 90;
  menu.groups[0].buttons.push_back(button);
  info.menus.push_back(menu);
  DomQuery q(Save(info));
  const std::wstring p = L"dvd/menuList/menuInfo/buttonGroup/buttonInfo";
  EXPECT_EQ(q.Attributes(p), Names{L"bid"});
  EXPECT_EQ(q.Text(p + L"/@bid"), L"3");
  EXPECT_EQ(q.Children(p), (Names{L"x0", L"y0", L"x1", L"y1", L"behavior"}));
  EXPECT_EQ(q.Text(p + L"/x0") + L"," + q.Text(p + L"/y0") + L"," + q.Text(p + L"/x1") + L"," + q.Text(p + L"/y1"),
            L"100,50,200,90");
  EXPECT_EQ(q.Attributes(p + L"/behavior"), Names{L"auto"});
  EXPECT_EQ(q.Text(p + L"/behavior/@auto"), L"0");
  EXPECT_EQ(q.Children(p + L"/behavior"), (Names{L"enter", L"up", L"down", L"left", L"right"}));
  // Children gives {"<missing>"} for an absent element, so the empty result means that each
  // direction exists without actions.
  for (const wchar_t* d : {L"enter", L"up", L"down", L"left", L"right"})
    EXPECT_EQ(q.Children(p + L"/behavior/" + d), Names{}) << d;
}

TEST_F(WriterTest, Actions) {
  CDVDInfo info;
  CDVDMenuInfo menu(0);
  menu.groups.push_back(CDVDButtonGroup(0));
  CDVDButtonInfo button(1);
  button.navigation.autoAction = true;
  CDVDNavigation& n = button.navigation;
  // The start time is in 100-ns units, 10000000 to the second, and the expected text below is
  // 01:00:00.900.
  n.enter.AddPlayClip(4, 3600LL * 10000000 + 9000000);  // 3600.9 s
  // With -1 as the button the writer leaves out hltBtnId, whereas the 2 in the later call is
  // written.
  n.enter.AddShowMenu(6, -1);
  // Placed between two known actions to show that the writer skips it and carries on with the
  // next.
  n.enter.Add(std::make_unique<StrangeAction>());
  n.enter.AddShowMenu(7, 2);
  n.up.AddMoveCursor(5);
  n.down.AddPlayClip(3, 0);
  n.left.AddMoveCursor(-1);
  // push_back stores a copy, and n refers to the local button, so every action has to be added
  // before this line.
  menu.groups[0].buttons.push_back(button);
  info.menus.push_back(menu);
  DomQuery q(Save(info));
  const std::wstring b = L"dvd/menuList/menuInfo/buttonGroup/buttonInfo/behavior";
  EXPECT_EQ(q.Text(b + L"/@auto"), L"1");
  EXPECT_EQ(q.Children(b + L"/enter"), (Names{L"playClip", L"showMenu", L"showMenu"}));
  EXPECT_EQ(q.Attributes(b + L"/enter/playClip"), Names{L"start"});
  EXPECT_EQ(q.Text(b + L"/enter/playClip/@start"), L"01:00:00.900");
  EXPECT_EQ(q.Text(b + L"/enter/playClip"), L"4");
  EXPECT_EQ(q.Attributes(b + L"/enter/showMenu[1]"), Names{});
  EXPECT_EQ(q.Text(b + L"/enter/showMenu[1]"), L"6");
  EXPECT_EQ(q.Attributes(b + L"/enter/showMenu[2]"), Names{L"hltBtnId"});
  EXPECT_EQ(q.Text(b + L"/enter/showMenu[2]/@hltBtnId"), L"2");
  EXPECT_EQ(q.Text(b + L"/enter/showMenu[2]"), L"7");
  EXPECT_EQ(q.Children(b + L"/up"), Names{L"moveCursor"});
  EXPECT_EQ(q.Text(b + L"/up/moveCursor"), L"5");
  EXPECT_EQ(q.Text(b + L"/down/playClip/@start"), L"00:00:00");
  // Here -1 is written out as it is, unlike the -1 of showMenu.
  EXPECT_EQ(q.Text(b + L"/left/moveCursor"), L"-1");
  EXPECT_EQ(q.Children(b + L"/right"), Names{});
}

TEST_F(WriterTest, ListsKeepTheirOrder) {
  CDVDInfo info;
  // The ids are not in numeric order, so a writer that sorted them would give 259 and 17 instead
  // of 529 and 71.
  for (int id : {5, 2, 9}) info.clips.push_back(CDVDClipInfo(id));
  for (int id : {7, 1}) info.menus.push_back(CDVDMenuInfo(id));
  DomQuery q(Save(info));
  EXPECT_EQ(q.Text(L"dvd/clipList/clipInfo[1]/@cid") + q.Text(L"dvd/clipList/clipInfo[2]/@cid") +
                q.Text(L"dvd/clipList/clipInfo[3]/@cid"),
            L"529");
  EXPECT_EQ(q.Text(L"dvd/menuList/menuInfo[1]/@mid") + q.Text(L"dvd/menuList/menuInfo[2]/@mid"), L"71");
}
