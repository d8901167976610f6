/*
 * Checks how the XML reader of the disc description treats odd, incomplete and complete input, and
 * that saving and loading agree. Small helpers wrap a fragment in the elements around it, and a
 * table drives each text through LoadFromXML and then inspects the filled description. For the
 * round trip a full description is built, saved and loaded, and Describe turns both sides into
 * strings that can be compared. COM has to be initialised before a test touches the XML document,
 * which the fixture sees to.
 */
#include <gtest/gtest.h>

#include <functional>
#include <sstream>

#include "ComUtil.h"
#include "DVDInfo.h"
#include "Nollex.h"
#include "TestEnv.h"

namespace {

constexpr int64_t kSecond = 10000000;

// A description around one menu, one group and one button, with the pieces a case
// changes spliced in.
std::wstring Doc(const std::wstring& dvdChildren) { return L"<dvd>" + dvdChildren + L"</dvd>"; }

// menuAttributes lands directly behind mid="1", so it has to begin with a blank, and it must not
// repeat mid, since a duplicate attribute makes the XML malformed.
std::wstring MenuDoc(const std::wstring& menuChildren, const std::wstring& menuAttributes = L"") {
  return Doc(L"<menuList><menuInfo mid=\"1\"" + menuAttributes + L">" + menuChildren + L"</menuInfo></menuList>");
}

// An empty autoAttribute leaves the auto attribute out altogether, which is a different case from
// auto="": the first makes the load fail, the second reads as false.
std::wstring BehaviorDoc(const std::wstring& autoAttribute, const std::wstring& children) {
  return MenuDoc(L"<buttonGroup mode=\"normal\"><buttonInfo bid=\"0\"><behavior" + autoAttribute + L">" + children +
                 L"</behavior></buttonInfo></buttonGroup>");
}

std::wstring ClipDoc(const std::wstring& clipChildren) {
  return Doc(L"<clipList><clipInfo cid=\"4\">" + clipChildren + L"</clipInfo></clipList>");
}

// Goes to the one button that BehaviorDoc creates. at() throws when a level is missing, so a
// reader that dropped the menu, group or button fails the test instead of reading past a
// container's end.
const CDVDNavigation& Nav(const CDVDInfo& i) { return i.menus.at(0).groups.at(0).buttons.at(0).navigation; }

// Gives -999 for a null entry or another kind of action, a value no case uses as a button id, so
// the mistake shows up in the comparison.
int Move(const CDVDActionList& list, size_t k) {
  auto* a = list.GetAt(k);
  return a && a->GetType() == DvdActionMoveCursor ? static_cast<CDVDActionMoveCursor*>(a)->buttonId : -999;
}

struct ReadCase {
  const char* name;
  std::wstring xml;
  bool ok;
  std::function<void(const CDVDInfo&)> check;
};

std::string LogText() {
  std::string bytes;
  orvtest::ReadWholeFile(LogGetLogPathW(), bytes);
  return bytes;
}

// gtest builds a new fixture object for each test, so this member is constructed before the body
// runs and destroyed after the body's own locals are gone.
struct ReaderTest : ::testing::Test {
  com::Initializer init;
};

}  // namespace

TEST_F(ReaderTest, LenientAndStrictCases) {
  const ReadCase cases[] = {
      {"dvd inside another root", L"<project><x/><dvd><general><tmpFolder>T</tmpFolder></general></dvd></project>",
       true, [](const CDVDInfo& i) { EXPECT_EQ(i.general.tmpFolder, L"T"); }},
      {"tvType and videoSystem keywords",
       Doc(L"<general><tvType>4x3</tvType><videoSystem>NTSC</videoSystem></general>"), true,
       [](const CDVDInfo& i) {
         // 4x3 maps to 2 and NTSC to 1. The next case shows that the match is case-sensitive, with
         // 3 and 2 as the values for unknown words.
         EXPECT_EQ(i.general.tvType, 2u);
         EXPECT_EQ(i.general.videoSystem, 1u);
       }},
      {"unknown tvType and videoSystem", Doc(L"<general><tvType>16X9</tvType><videoSystem>ntsc</videoSystem></general>"),
       true,
       [](const CDVDInfo& i) {
         EXPECT_EQ(i.general.tvType, 3u);
         EXPECT_EQ(i.general.videoSystem, 2u);
       }},
      {"second general overwrites what it has",
       Doc(L"<general><tvType>4x3</tvType><tmpFolder>A</tmpFolder></general><general><tmpFolder>B</tmpFolder></general>"),
       true,
       [](const CDVDInfo& i) {
         // The second general block names no tvType, so the 2 from the first has to survive:
         // fields are overwritten one by one, not the record as a whole.
         EXPECT_EQ(i.general.tvType, 2u);
         EXPECT_EQ(i.general.tmpFolder, L"B");
       }},
      {"second splash replaces the first",
       Doc(L"<splash><SplashImage>a</SplashImage><SplashAudio>b</SplashAudio></splash><splash><SplashAudio>c</SplashAudio></splash>"),
       true,
       [](const CDVDInfo& i) {
         ASSERT_TRUE(i.splash);
         // Unlike general, the splash record starts afresh: the image path of the first element
         // must not remain when the second has none.
         EXPECT_EQ(i.splash->imagePath, L"");
         EXPECT_EQ(i.splash->audioPath, L"c");
       }},
      {"second clip list appends",
       Doc(L"<clipList><clipInfo cid=\"1\"/></clipList><clipList><clipInfo cid=\"2\"/><other cid=\"9\"/></clipList>"),
       true,
       [](const CDVDInfo& i) {
         ASSERT_EQ(i.clips.size(), 2u);
         EXPECT_EQ(i.clips[1].cid, 2);
       }},
      {"clip aspect 16X9 is unexpected", ClipDoc(L"<clipAspect>16X9</clipAspect>"), true,
       [](const CDVDInfo& i) { EXPECT_EQ(i.clips.at(0).aspect, 3u); }},
      {"clip aspect 4x3", ClipDoc(L"<clipAspect>4x3</clipAspect><IL>true</IL><FieldOrder>BFF</FieldOrder>"), true,
       [](const CDVDInfo& i) {
         EXPECT_EQ(i.clips.at(0).aspect, 2u);
         EXPECT_TRUE(i.clips.at(0).interlaced);
         EXPECT_EQ(i.clips.at(0).fieldOrder, 2);
       }},
      {"IL other than true, unknown field order", ClipDoc(L"<IL>TRUE</IL><FieldOrder>tff</FieldOrder>"), true,
       [](const CDVDInfo& i) {
         EXPECT_FALSE(i.clips.at(0).interlaced);
         EXPECT_EQ(i.clips.at(0).fieldOrder, 0);
       }},
      {"integers read from their start",
       ClipDoc(L"<VideoStream> 12abc</VideoStream><AudioStream>x</AudioStream><lbTop>-60</lbTop>"), true,
       [](const CDVDInfo& i) {
         EXPECT_EQ(i.clips.at(0).videoStream, 12);
         EXPECT_EQ(i.clips.at(0).audioStream, 0);
         EXPECT_EQ(i.clips.at(0).lbTop, -60);
       }},
      {"menu without colours", MenuDoc(L"<backImage>p.bmp</backImage>"), true,
       [](const CDVDInfo& i) {
         EXPECT_EQ(i.menus.at(0).hltColor, 0xFFFFFFFFu);
         EXPECT_EQ(i.menus.at(0).actColor, 0xFFFFFFFFu);
         EXPECT_EQ(i.menus.at(0).backImage, L"p.bmp");
       }},
      {"colours read from their last eight digits",
       MenuDoc(L"<hltColor>ff00</hltColor><actColor>123456789</actColor>"), true,
       [](const CDVDInfo& i) {
         EXPECT_EQ(i.menus.at(0).hltColor, 0xFF00u);
         // Nine digits are given; the leading 1 falls away and 23456789 is left. Fewer than eight,
         // as in ff00, count as if padded with zeros on the left.
         EXPECT_EQ(i.menus.at(0).actColor, 0x23456789u);
       }},
      {"colour with a non-digit is 0", MenuDoc(L"<hltColor>00GG0000</hltColor>"), true,
       [](const CDVDInfo& i) { EXPECT_EQ(i.menus.at(0).hltColor, 0u); }},
      {"menu id attributes", MenuDoc(L"", L" parentId=\"3\" refClipId=\"8\""), true,
       [](const CDVDInfo& i) {
         EXPECT_EQ(i.menus.at(0).parentId, 3);
         // leftId and rightId are not in the text, so -1 shows that an absent optional link keeps
         // its preset; a missing mid, by contrast, fails the load.
         EXPECT_EQ(i.menus.at(0).leftId, -1);
         EXPECT_EQ(i.menus.at(0).rightId, -1);
         EXPECT_EQ(i.menus.at(0).refClipId, 8);
       }},
      {"comment and unknown element among menu children",
       MenuDoc(L"<backSound>s</backSound><!-- note --><extra><hltColor>1</hltColor></extra><hltColor>2</hltColor>"),
       true,
       [](const CDVDInfo& i) {
         EXPECT_EQ(i.menus.at(0).backSound, L"s");
         // The direct child gives 2; neither the comment nor the unknown element before it stops
         // the reading of what follows.
         EXPECT_EQ(i.menus.at(0).hltColor, 2u);
       }},
      {"group modes",
       MenuDoc(L"<buttonGroup mode=\"normal\"/><buttonGroup mode=\"\"/><buttonGroup mode=\"Letterbox\"/>"
               L"<buttonGroup mode=\"letterbox\"/><buttonGroup mode=\"widescreen\"/><buttonGroup mode=\"panscan\"/>"),
       true,
       [](const CDVDInfo& i) {
         std::vector<uint32_t> modes;
         for (auto& g : i.menus.at(0).groups) modes.push_back(g.mode);
         // An empty mode and the capitalised Letterbox both end as 0, like normal. The attribute
         // has to be present, but its word need not be known.
         EXPECT_EQ(modes, (std::vector<uint32_t>{0, 0, 0, 2, 1, 3}));
       }},
      {"absent coordinates stay -1",
       MenuDoc(L"<buttonGroup mode=\"normal\"><buttonInfo bid=\"5\"><x0>10</x0></buttonInfo></buttonGroup>"), true,
       [](const CDVDInfo& i) {
         const CDVDButtonInfo& b = i.menus.at(0).groups.at(0).buttons.at(0);
         EXPECT_EQ(b.bid, 5);
         EXPECT_EQ(b.x0, 10);
         EXPECT_EQ(b.y0, -1);
         EXPECT_EQ(b.x1, -1);
         EXPECT_EQ(b.y1, -1);
       }},
      {"auto 2", BehaviorDoc(L" auto=\"2\"", L""), true, [](const CDVDInfo& i) { EXPECT_TRUE(Nav(i).autoAction); }},
      {"auto blank 1", BehaviorDoc(L" auto=\" 1\"", L""), true,
       [](const CDVDInfo& i) { EXPECT_TRUE(Nav(i).autoAction); }},
      {"auto 0", BehaviorDoc(L" auto=\"0\"", L""), true, [](const CDVDInfo& i) { EXPECT_FALSE(Nav(i).autoAction); }},
      {"auto x", BehaviorDoc(L" auto=\"x\"", L""), true, [](const CDVDInfo& i) { EXPECT_FALSE(Nav(i).autoAction); }},
      {"auto empty", BehaviorDoc(L" auto=\"\"", L""), true,
       [](const CDVDInfo& i) { EXPECT_FALSE(Nav(i).autoAction); }},
      {"directions in any order, one missing",
       BehaviorDoc(L" auto=\"0\"", L"<up><moveCursor>3</moveCursor></up><enter><showMenu>2</showMenu></enter>"
                                   L"<down><moveCursor>4</moveCursor></down><right><moveCursor>5</moveCursor></right>"),
       true,
       [](const CDVDInfo& i) {
         // The elements stand as up, enter, down, right, so the lists are matched by name and not
         // by position; left is absent and its list stays empty.
         EXPECT_EQ(Move(Nav(i).up, 0), 3);
         EXPECT_EQ(Move(Nav(i).down, 0), 4);
         EXPECT_EQ(Move(Nav(i).right, 0), 5);
         EXPECT_TRUE(Nav(i).left.IsEmpty());
         ASSERT_EQ(Nav(i).enter.GetCount(), 1u);
         auto* show = static_cast<CDVDActionShowMenu*>(Nav(i).enter.GetAt(0));
         EXPECT_EQ(show->menuId, 2);
         // No hltBtnId was given, so it stays -1 and the load still succeeds; a missing start on
         // playClip makes the load fail instead.
         EXPECT_EQ(show->hltBtnId, -1);
       }},
      {"second list element of a direction replaces the first",
       BehaviorDoc(L" auto=\"0\"", L"<up><moveCursor>3</moveCursor></up><up><moveCursor>6</moveCursor></up>"), true,
       [](const CDVDInfo& i) {
         ASSERT_EQ(Nav(i).up.GetCount(), 1u);
         EXPECT_EQ(Move(Nav(i).up, 0), 6);
       }},
      {"action elements: unknown ones skipped",
       BehaviorDoc(L" auto=\"0\"",
                   L"<enter><playClip start=\"00:01:00.250\">7</playClip><jump>1</jump>"
                   L"<showMenu hltBtnId=\"4\">9</showMenu><moveCursor> 2</moveCursor></enter>"),
       true,
       [](const CDVDInfo& i) {
         const CDVDActionList& e = Nav(i).enter;
         ASSERT_EQ(e.GetCount(), 3u);
         auto* play = static_cast<CDVDActionPlayClip*>(e.GetAt(0));
         EXPECT_EQ(play->clipId, 7);
         // 00:01:00.250 is 60 seconds plus a quarter: 600000000 + 2500000 = 602500000 units.
         EXPECT_EQ(play->start, 60 * kSecond + kSecond / 4);
         // jump is skipped without leaving a gap, so showMenu, third in the text, is at index 1.
         auto* show = static_cast<CDVDActionShowMenu*>(e.GetAt(1));
         EXPECT_EQ(show->menuId, 9);
         EXPECT_EQ(show->hltBtnId, 4);
         EXPECT_EQ(Move(e, 2), 2);
       }},
      {"start with 61 minutes stays unset",
       BehaviorDoc(L" auto=\"0\"", L"<enter><playClip start=\"00:61:00\">1</playClip></enter>"), true,
       [](const CDVDInfo& i) { EXPECT_EQ(static_cast<CDVDActionPlayClip*>(Nav(i).enter.GetAt(0))->start, INT64_MIN); }},
      {"start of seven characters stays unset",
       BehaviorDoc(L" auto=\"0\"", L"<enter><playClip start=\"1:00:00\">1</playClip></enter>"), true,
       [](const CDVDInfo& i) { EXPECT_EQ(static_cast<CDVDActionPlayClip*>(Nav(i).enter.GetAt(0))->start, INT64_MIN); }},
      {"not a document", L"<dvd><general></dvd>", false, nullptr},
      {"empty text", L"", false, nullptr},
      {"no dvd element", L"<dvdx><general/></dvdx>", false, nullptr},
      {"clipInfo without cid, others complete",
       Doc(L"<clipList><clipInfo cid=\"1\"/><clipInfo/><clipInfo cid=\"3\"/></clipList>"), false,
       [](const CDVDInfo& i) { EXPECT_EQ(i.clips.size(), 1u); }},  // what was read before stays
      {"menuInfo without mid", Doc(L"<menuList><menuInfo/></menuList>"), false, nullptr},
      {"buttonGroup without mode", MenuDoc(L"<buttonGroup/>"), false, nullptr},
      {"buttonInfo without bid", MenuDoc(L"<buttonGroup mode=\"normal\"><buttonInfo/></buttonGroup>"), false, nullptr},
      {"behavior without auto", BehaviorDoc(L"", L""), false, nullptr},
      {"playClip without start", BehaviorDoc(L" auto=\"0\"", L"<enter><playClip>1</playClip></enter>"), false,
       nullptr},
  };
  // check runs after failed loads too. In the case with three clips the second lacks its cid, so
  // clip 1 is present and clip 3 is never reached.
  for (const ReadCase& c : cases) {
    SCOPED_TRACE(c.name);
    CDVDInfo info;
    EXPECT_EQ(info.LoadFromXML(c.xml.c_str()), c.ok);
    if (c.check) c.check(info);
  }
}

TEST_F(ReaderTest, FailuresAndOddValuesAreLogged) {
  const struct {
    std::wstring xml;
    const char* line;
  } cases[] = {
      {L"<dvd><a></dvd>", "CDVDInfo::LoadFromXML - failed to load XML."},
      {L"<root/>", "CDVDInfo::LoadFromXML - no 'dvd' tag found in XML."},
      {Doc(L"<clipList><clipInfo/></clipList>"), "CDVDInfo::LoadFromXML - exception (attribute 'cid' missing in 'clipInfo')!"},
      {ClipDoc(L"<clipAspect>wide-ish</clipAspect>"), "CDVDClipInfo::LoadFromNode - unexpected aspect ratio - 'wide-ish'"},
      {ClipDoc(L"<FieldOrder>middle</FieldOrder>"), "CDVDClipInfo::LoadFromNode - unknown field order met - 'middle'"},
  };
  for (const auto& c : cases) {
    CDVDInfo info;
    // The first three loads fail and the last two succeed; the log line is under test here, so the
    // result is ignored.
    info.LoadFromXML(c.xml.c_str());
    EXPECT_NE(LogText().find(c.line), std::string::npos) << c.line;
  }
}

// ---- round trip -------------------------------------------------------------------

namespace {

// Turns a list into one string, such as play(11@0) or move(1), with several actions run together
// in list order. Each cast rests on the type from GetType; an unknown kind stays visible as "type"
// and its number, so it cannot vanish from a comparison.
std::wstring Describe(const CDVDActionList& list) {
  std::wostringstream s;
  for (const auto& a : list) {
    switch (a->GetType()) {
      case DvdActionPlayClip: {
        auto* p = static_cast<CDVDActionPlayClip*>(a.get());
        s << L"play(" << p->clipId << L"@" << p->start << L")";
        break;
      }
      case DvdActionShowMenu: {
        auto* m = static_cast<CDVDActionShowMenu*>(a.get());
        s << L"show(" << m->menuId << L"," << m->hltBtnId << L")";
        break;
      }
      case DvdActionMoveCursor:
        s << L"move(" << static_cast<CDVDActionMoveCursor*>(a.get())->buttonId << L")";
        break;
      default:
        s << L"type" << a->GetType();
    }
  }
  return s.str();
}

// Every field of the description, one line each, so that a difference shows where it is.
std::wstring Describe(const CDVDInfo& info) {
  // A field added to the description has to be added here too, or its loss in the round trip goes
  // unnoticed.
  std::wostringstream s;
  s << L"general " << info.general.tvType << L" " << info.general.videoSystem << L" [" << info.general.tmpFolder
    << L"]\n";
  // A null splash gives no line while an empty record gives "splash [] []", which keeps the two
  // apart in a comparison.
  if (info.splash) s << L"splash [" << info.splash->imagePath << L"] [" << info.splash->audioPath << L"]\n";
  for (const auto& c : info.clips)
    s << L"clip " << c.cid << L" [" << c.clipPath << L"] [" << c.audioTrack << L"] " << c.videoStream << L" "
      << c.audioStream << L" [" << c.codecName << L"] [" << c.demuxerName << L"] " << c.aspect << L" " << c.lbTop
      << L" " << c.lbBottom << L" " << c.lbLeft << L" " << c.lbRight << L" " << c.interlaced << L" " << c.fieldOrder
      << L"\n";
  for (const auto& m : info.menus) {
    // std::hex stays in force on the stream until it is changed, so std::dec has to follow the
    // colours, or the ids and coordinates after them would print in hex.
    s << L"menu " << m.mid << L" " << m.parentId << L" " << m.leftId << L" " << m.rightId << L" " << m.refClipId
      << L" [" << m.backImage << L"] [" << m.backSound << L"] " << std::hex << m.hltColor << L" " << m.actColor
      << std::dec << L"\n";
    for (const auto& g : m.groups) {
      s << L" group " << g.mode << L"\n";
      for (const auto& b : g.buttons) {
        const CDVDNavigation& n = b.navigation;
        s << L"  button " << b.bid << L" " << b.x0 << L"," << b.y0 << L"," << b.x1 << L"," << b.y1 << L" auto "
          << n.autoAction << L" enter " << Describe(n.enter) << L" up " << Describe(n.up) << L" down "
          << Describe(n.down) << L" left " << Describe(n.left) << L" right " << Describe(n.right) << L"\n";
      }
    }
  }
  return s.str();
}

// Builds a button 100 wide and 40 high with x, y as its first corner. The last four arguments are
// the ids of the buttons the cursor moves to; enter stays empty for the caller to fill.
CDVDButtonInfo Button(int bid, int x, int y, int up, int down, int left, int right) {
  CDVDButtonInfo b(bid);
  b.x0 = x;
  b.y0 = y;
  b.x1 = x + 100;
  b.y1 = y + 40;
  b.navigation.up.AddMoveCursor(up);
  b.navigation.down.AddMoveCursor(down);
  b.navigation.left.AddMoveCursor(left);
  b.navigation.right.AddMoveCursor(right);
  return b;
}

// A 16:9 PAL disc as the converter fills it: a root chain of two pages, two chapter
// pages, widescreen and letterbox groups, texts that need escaping.
void FillFull(CDVDInfo& info) {
  info.general.tvType = 3;
  info.general.videoSystem = 2;
  info.general.tmpFolder = L"C:\\Users\\Ann & Bob\\Temp <1>\\";
  info.GetSplash(true)->audioPath = L"C:\\Program Files\\Orvelantrix\\defs.dat";
  info.GetSplash(true)->imagePath = L"C:\\splash \"quoted\".bmp";
  // The two clips differ on purpose in what they carry: clip 11 has aspect 3 with lbLeft and
  // lbRight at 90, clip 12 has aspect 2 with lbTop and lbBottom at 72, and its audioStream of -1
  // goes with a separate audio file.
  for (int cid : {11, 12}) {
    CDVDClipInfo c(cid);
    // A hex escape runs on for as long as hex digits follow; the t and the blank end the two
    // escapes here, so the name can go on in the same literal.
    c.clipPath = L"D:\\Video\\clip \x00e9t\x00e9 " + std::to_wstring(cid) + L".mkv";
    c.audioTrack = cid == 12 ? L"D:\\Video\\sound.wav" : L"";
    c.videoStream = cid == 11 ? 0 : 1;
    c.audioStream = cid == 11 ? 1 : -1;
    c.codecName = L"h264";
    c.demuxerName = L"matroska,webm";
    c.aspect = cid == 11 ? 3 : 2;
    c.lbTop = c.lbBottom = cid == 11 ? 0 : 72;
    c.lbLeft = c.lbRight = cid == 11 ? 90 : 0;
    c.interlaced = cid == 12;
    c.fieldOrder = cid == 12 ? 1 : 0;
    info.clips.push_back(c);
  }
  CDVDMenuInfo root(1), second(2), chap11(3), chap12(4);
  root.rightId = 2;
  second.leftId = 1;
  chap11.parentId = 1;
  chap11.refClipId = 11;
  chap12.parentId = 2;
  chap12.refClipId = 12;
  // Works through pointers to the four locals. info.menus receives copies afterwards, so whatever
  // belongs to a menu has to be set before the push_back calls below.
  for (CDVDMenuInfo* m : {&root, &second, &chap11, &chap12}) {
    m->backImage = L"C:\\Temp\\dtf" + std::to_wstring(m->mid) + L".tmp";
    m->backSound = L"C:\\Program Files\\Orvelantrix\\defs.dat";
    m->hltColor = 0x0000FFFF;
    m->actColor = 0x00FF0000;
    for (uint32_t mode : {1u, 2u}) {
      CDVDButtonGroup g(mode);
      int y = mode == 1 ? 100 : 172;
      CDVDButtonInfo a = Button(0, 100, y, 0, 0, 0, 1), b = Button(1, 300, y, 1, 1, 0, 1);
      // A parentId of -1 marks the two root pages, whose buttons open menus: page 1 leads to menu
      // 3, page 2 to menu 4. One button leaves hltBtnId at -1 and the other names button 1, so
      // both forms pass through the text.
      if (m->parentId == -1) {
        a.navigation.enter.AddShowMenu(m->mid == 1 ? 3 : 4, -1);
        b.navigation.enter.AddShowMenu(m->mid == 1 ? 3 : 4, 1);
      } else {
        a.navigation.enter.AddPlayClip(m->refClipId, 0);
        // 446347 seconds and 333 ms make 4463473330000 units. That exceeds 32 bits and 99 hours,
        // so the three-digit hour form is covered as well.
        b.navigation.enter.AddPlayClip(m->refClipId, 123LL * 3600 * kSecond + 59 * 60 * kSecond + 7 * kSecond +
                                                         kSecond * 333 / 1000);  // 123:59:07.333
      }
      g.buttons.push_back(a);
      g.buttons.push_back(b);
      m->groups.push_back(g);
    }
  }
  info.menus.push_back(root);
  info.menus.push_back(second);
  info.menus.push_back(chap11);
  info.menus.push_back(chap12);
}

}  // namespace

TEST_F(ReaderTest, FullRoundTripIsExact) {
  CDVDInfo info;
  FillFull(info);
  std::wstring text;
  ASSERT_TRUE(info.SaveToXML(text));
  CDVDInfo back;
  ASSERT_TRUE(back.LoadFromXML(text.c_str()));
  EXPECT_EQ(Describe(back), Describe(info));
  // A second pass changes nothing either.
  std::wstring again;
  ASSERT_TRUE(back.SaveToXML(again));
  CDVDInfo third;
  ASSERT_TRUE(third.LoadFromXML(again.c_str()));
  EXPECT_EQ(Describe(third), Describe(info));
}

TEST_F(ReaderTest, RoundTripLosesOnlyWhatTheTextCannotSay) {
  // The start cases cast without checking the type. This holds because menus[2] is chapter page 3,
  // where FillFull gives each button a play action on enter.
  const struct {
    const char* name;
    std::function<void(CDVDInfo&)> change;  // applied to the saved description
    std::function<void(CDVDInfo&)> expect;  // applied to the expectation
  } cases[] = {
      {"tvType outside 2-3 reads as 3", [](CDVDInfo& i) { i.general.tvType = 9; },
       [](CDVDInfo& i) { i.general.tvType = 3; }},
      {"videoSystem outside 1-2 reads as 2", [](CDVDInfo& i) { i.general.videoSystem = 0; },
       [](CDVDInfo& i) { i.general.videoSystem = 2; }},
      {"group mode outside 0-3 reads as 0", [](CDVDInfo& i) { i.menus[0].groups[1].mode = 8; },
       [](CDVDInfo& i) { i.menus[0].groups[1].mode = 0; }},
      {"clip aspect outside 2-3 reads as 3", [](CDVDInfo& i) { i.clips[1].aspect = 4; },
       [](CDVDInfo& i) { i.clips[1].aspect = 3; }},
      {"field order outside 1-2 reads as 0", [](CDVDInfo& i) { i.clips[1].fieldOrder = 5; },
       [](CDVDInfo& i) { i.clips[1].fieldOrder = 0; }},
      {"unset start reads as the clip's start",
       [](CDVDInfo& i) { static_cast<CDVDActionPlayClip*>(i.menus[2].groups[0].buttons[1].navigation.enter.GetAt(0))->start = INT64_MIN; },
       [](CDVDInfo& i) { static_cast<CDVDActionPlayClip*>(i.menus[2].groups[0].buttons[1].navigation.enter.GetAt(0))->start = 0; }},
      {"negative start reads as the clip's start",
       [](CDVDInfo& i) { static_cast<CDVDActionPlayClip*>(i.menus[2].groups[0].buttons[1].navigation.enter.GetAt(0))->start = -20; },
       [](CDVDInfo& i) { static_cast<CDVDActionPlayClip*>(i.menus[2].groups[0].buttons[1].navigation.enter.GetAt(0))->start = 0; }},
      {"an empty splash record stays a record", [](CDVDInfo& i) { *i.GetSplash(true) = CDVDSplash(); },
       [](CDVDInfo& i) { *i.GetSplash(true) = CDVDSplash(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CDVDInfo info, expected;
    // Both sides start from the same full description, so the one difference allowed is what
    // expect sets; damage to another described field still fails the comparison.
    FillFull(info);
    FillFull(expected);
    c.change(info);
    c.expect(expected);
    std::wstring text;
    ASSERT_TRUE(info.SaveToXML(text));
    CDVDInfo back;
    ASSERT_TRUE(back.LoadFromXML(text.c_str()));
    EXPECT_EQ(Describe(back), Describe(expected));
  }
}

TEST_F(ReaderTest, ActionOfUnknownKindIsNotWritten) {
  // Stands for a kind the save code does not know. Clone returns a real object because copying a
  // list clones its actions.
  class Strange : public CDVDAction {
  public:
    DvdActionType GetType() const override { return (DvdActionType)5; }
    void SaveToNode(IXMLDOMElement*) const override {}
    void LoadFromNode(IXMLDOMElement*) override {}
    std::unique_ptr<CDVDAction> Clone() const override { return std::make_unique<Strange>(); }
  };
  CDVDInfo info;
  FillFull(info);
  CDVDActionList& up = info.menus[0].groups[0].buttons[0].navigation.up;
  // The list takes ownership here. It already holds move(0), put there by Button, and the strange
  // action follows it.
  up.Add(std::make_unique<Strange>());
  std::wstring text;
  ASSERT_TRUE(info.SaveToXML(text));
  CDVDInfo back;
  ASSERT_TRUE(back.LoadFromXML(text.c_str()));
  // Saving still succeeds with the unknown action left out, and the known one before it survives.
  EXPECT_EQ(Describe(back.menus[0].groups[0].buttons[0].navigation.up), L"move(0)");
}
