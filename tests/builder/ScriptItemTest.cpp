// The authoring-script items: the exact body each writes for a description, and the
// descriptions a writer refuses. The items own the pipe descriptors they name, so the
// tests give them real ones; "$0", "$1" ... in an expected body stand for their
// numbers, "$S" for the splash's.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <io.h>

#include <string>
#include <vector>

#include "DVDInfo.h"
#include "DefVmgmItem.h"
#include "DefVtsItem.h"
#include "NoMenuVmgmItem.h"
#include "NoMenuVtsItem.h"

namespace {

// Start times are counted in units of 100 ns, so 90 * kSecond is expected in the chapter text as
// 00:01:30.
constexpr int64_t kSecond = 10000000;

// Narrows each wide character to one char, which keeps the text right only for ASCII. The scripts
// compared here hold nothing else; a case with other characters would need a true UTF-8
// conversion.
std::string U8(const std::wstring& w) { return std::string(w.begin(), w.end()); }

// The target alone decides what line is expected for such a button: the menu of a title set gives
// "jump titleset N menu entry ptt", another page of the main menu gives "jump menu N".
CDVDButtonInfo ShowButton(int32_t bid, int32_t menu) {
  CDVDButtonInfo b(bid);
  b.navigation.enter.AddShowMenu(menu, -1);
  return b;
}

// The clip id is fixed at 1, so a description that uses these buttons has to hold a clip with id
// 1. The start is in 100 ns units; INT64_MIN stands for an unset one.
CDVDButtonInfo PlayButton(int32_t bid, int64_t start) {
  CDVDButtonInfo b(bid);
  b.navigation.enter.AddPlayClip(1, start);
  return b;
}

// Sets autoAction on top of a plain show-menu button. The expected script line has no trace of
// that flag: Link(12, 2) on page 1 gives just "jump menu 2", because menu 2 is a page.
CDVDButtonInfo Link(int32_t bid, int32_t target) {
  CDVDButtonInfo b = ShowButton(bid, target);
  b.navigation.autoAction = true;
  return b;
}

// Each mode yields one group with its own copy of the same buttons. Modes {1, 2} make the
// widescreen and letterbox pair, yet the expected bodies list each button once, not once per
// group. With no modes the buttons are dropped and the menu has no group at all, which the refusal
// tests rely on.
CDVDMenuInfo Menu(int32_t mid, std::vector<uint32_t> modes, std::vector<CDVDButtonInfo> buttons) {
  CDVDMenuInfo menu(mid);
  for (uint32_t mode : modes) {
    CDVDButtonGroup group(mode);
    for (auto& b : buttons) group.buttons.push_back(b);
    menu.groups.push_back(group);
  }
  return menu;
}

// Looks the ids up in info, so the menus must already be there. The order of mids is kept and
// matters: the writer numbers pages and title sets by their place in these lists, not by id.
std::vector<const CDVDMenuInfo*> Ptrs(const CDVDInfo& info, std::vector<int32_t> mids) {
  std::vector<const CDVDMenuInfo*> out;
  for (int32_t mid : mids) out.push_back(info.FindMenu(mid));
  return out;
}

// A pipe read end (its write end closed) for an item to own and close.
int Fd() {
  // No data goes through the pipe, so its small buffer is enough. The tests need just an open
  // descriptor whose number shows up in the script and whose closing can be checked afterwards.
  int fds[2];
  if (_pipe(fds, 64, _O_BINARY) != 0) return -1;
  _close(fds[1]);
  return fds[0];
}

// Replaces the highest index first, since "$1" is also the start of "$10" and would otherwise eat
// into it. Each search starts again at the front and still ends, because the digits put in contain
// no "$". A body without "$S" is left as it is, so callers without a splash can pass -1.
std::string Expand(std::string text, const std::vector<int>& fds, int splash) {
  for (size_t i = fds.size(); i-- > 0;) {
    std::string key = "$" + std::to_string(i);
    for (size_t at; (at = text.find(key)) != std::string::npos;) text.replace(at, key.size(), std::to_string(fds[i]));
  }
  for (size_t at; (at = text.find("$S")) != std::string::npos;) text.replace(at, 2, std::to_string(splash));
  return text;
}

// The common start of the PAL 4:3 bodies without a splash: first play goes straight to menu 1, the
// first page.
const char* const kPalHead = "<vmgm>\n<fpc>jump vmgm menu 1;\n</fpc>\n<menus>\n<video format=\"pal\" aspect=\"4:3\" />\n";
// The common end of a page whose only group has mode 0. A 16:9 page can't use it, as it needs two
// subpicture streams.
const char* const kNormal = "<post>jump program 1;</post>\n<subpicture>\n<stream id=\"0\" mode=\"normal\"/>\n"
                            "</subpicture>\n</pgc>\n";

}  // namespace

// Compares whole scripts, so a changed line break or attribute order fails too. The menu number in
// the first-play jump follows from the page count: with a splash it is the entry after the last
// page, menu 2 for one page and menu 4 for three, and that entry then jumps to menu 1.
TEST(VmgmScript, Bodies) {
  const struct {
    const char* name;
    uint32_t tvType, videoSystem;
    std::vector<CDVDMenuInfo> menus;
    // Menu ids, not numbers. With title sets {20, 21}, a button that shows menu 21 is expected to
    // jump to titleset 2.
    std::vector<int32_t> pages, titleSets;
    // One descriptor per page, in page order. The last case gives two pages a single descriptor,
    // and just the first page may appear in the script.
    size_t fdCount;
    bool splash;
    std::string body;
  } cases[] = {
      {"one page, two title sets, no splash (PAL 4:3)", 2, 2,
       {Menu(10, {0}, {ShowButton(0, 20), ShowButton(1, 21)}), Menu(20, {0}, {}), Menu(21, {0}, {})},
       {10}, {20, 21}, 1, false,
       std::string(kPalHead) + "<pgc>\n<pre>s8=1024;</pre>\n<vob file=\"&amp;$0\" pause=\"inf\"/>\n"
       "<button name=\"0\">jump titleset 1 menu entry ptt;</button>\n"
       "<button name=\"1\">jump titleset 2 menu entry ptt;</button>\n" + kNormal + "</menus>\n</vmgm>\n"},
      {"NTSC 16:9 with a splash: first play starts the splash, which comes after the page", 3, 1,
       {Menu(10, {1, 2}, {ShowButton(1, 20), ShowButton(2, 21)}), Menu(20, {1, 2}, {}), Menu(21, {1, 2}, {})},
       {10}, {20, 21}, 1, true,
       "<vmgm>\n<fpc>jump vmgm menu 2;\n</fpc>\n<menus>\n"
       "<video format=\"ntsc\" aspect=\"16:9\" widescreen=\"nopanscan\"/>\n"
       "<pgc>\n<pre>s8=1024;</pre>\n<vob file=\"&amp;$0\" pause=\"inf\"/>\n"
       "<button name=\"1\">jump titleset 1 menu entry ptt;</button>\n"
       "<button name=\"2\">jump titleset 2 menu entry ptt;</button>\n"
       "<post>jump program 1;</post>\n<subpicture>\n<stream id=\"0\" mode=\"widescreen\"/>\n"
       "<stream id=\"1\" mode=\"letterbox\"/>\n</subpicture>\n</pgc>\n"
       "<pgc>\n<vob file=\"&amp;$S\"/>\n<post>jump menu 1;</post>\n</pgc>\n</menus>\n</vmgm>\n"},
      {"three pages: links jump to pages, title sets are numbered in menu-list order", 2, 2,
       {Menu(30, {0}, {}), Menu(1, {0}, {ShowButton(0, 30), Link(12, 2)}),
        Menu(2, {0}, {ShowButton(0, 31), Link(11, 1), Link(12, 3)}), Menu(31, {0}, {}),
        Menu(3, {0}, {ShowButton(4, 32), Link(11, 2)}), Menu(32, {0}, {})},
       {1, 2, 3}, {30, 31, 32}, 3, true,
       "<vmgm>\n<fpc>jump vmgm menu 4;\n</fpc>\n<menus>\n<video format=\"pal\" aspect=\"4:3\" />\n"
       "<pgc>\n<pre>s8=1024;</pre>\n<vob file=\"&amp;$0\" pause=\"inf\"/>\n"
       "<button name=\"0\">jump titleset 1 menu entry ptt;</button>\n<button name=\"12\">jump menu 2;</button>\n" +
           std::string(kNormal) +
           "<pgc>\n<pre>s8=1024;</pre>\n<vob file=\"&amp;$1\" pause=\"inf\"/>\n"
           "<button name=\"0\">jump titleset 2 menu entry ptt;</button>\n<button name=\"11\">jump menu 1;</button>\n"
           "<button name=\"12\">jump menu 3;</button>\n" + kNormal +
           "<pgc>\n<pre>s8=1024;</pre>\n<vob file=\"&amp;$2\" pause=\"inf\"/>\n"
           "<button name=\"4\">jump titleset 3 menu entry ptt;</button>\n<button name=\"11\">jump menu 2;</button>\n" +
           kNormal + "<pgc>\n<vob file=\"&amp;$S\"/>\n<post>jump menu 1;</post>\n</pgc>\n</menus>\n</vmgm>\n"},
      {"a page without a descriptor is left out", 2, 2, {Menu(1, {0}, {}), Menu(2, {0}, {})}, {1, 2}, {}, 1, false,
       std::string(kPalHead) + "<pgc>\n<pre>s8=1024;</pre>\n<vob file=\"&amp;$0\" pause=\"inf\"/>\n" + kNormal +
           "</menus>\n</vmgm>\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CDVDInfo info;
    info.general.tvType = c.tvType;
    info.general.videoSystem = c.videoSystem;
    for (const auto& m : c.menus) info.menus.push_back(m);
    std::vector<int> fds;
    for (size_t i = 0; i < c.fdCount; ++i) fds.push_back(Fd());
    // -1 tells the writer that there is no splash.
    int splash = c.splash ? Fd() : -1;
    {
      // The inner block ends the item's life before the descriptors are probed, so it makes no
      // difference here whether the item closes them in Write or when it is destroyed.
      CDefVmgmItem item;
      ASSERT_TRUE(item.Write(info, splash, fds, Ptrs(info, c.pages), Ptrs(info, c.titleSets)));
      EXPECT_EQ(U8(item.GetScript()), Expand(c.body, fds, splash));
    }
    // The item closed the menu descriptors; the splash descriptor is the caller's.
    for (int fd : fds) EXPECT_EQ(_close(fd), -1) << fd;
    // A result of 0 proves that the item left the splash descriptor open, and closes it for the
    // next case.
    if (splash != -1) EXPECT_EQ(_close(splash), 0);
  }
}

// Page 1 is the only page and menu 20 the only title set, so 20 is a valid target and 99 is in
// neither list. In the first case button 0 is valid, which shows that one bad button is enough to
// refuse the whole page.
TEST(VmgmScript, PagesThatCannotBeWritten) {
  CDVDButtonInfo empty(3);  // no enter action
  const struct {
    const char* name;
    CDVDMenuInfo page;
  } cases[] = {
      {"a button that plays a clip", Menu(1, {0}, {ShowButton(0, 20), PlayButton(1, 0)})},
      {"a button without an enter action", Menu(1, {0}, {empty})},
      {"a button showing a menu that is neither page nor title set", Menu(1, {0}, {ShowButton(0, 99)})},
      {"a page without a button group", Menu(1, {}, {})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CDVDInfo info;
    info.menus.push_back(c.page);
    info.menus.push_back(Menu(20, {0}, {}));
    CDefVmgmItem item;
    EXPECT_FALSE(item.Write(info, -1, {Fd()}, Ptrs(info, {1}), Ptrs(info, {20})));
  }
}

// Starts are cut to whole seconds, equal ones share a chapter, and buttons are written by time,
// then by bid. For 90 s, 0 s and 90 s the chapters are 0 and 90 s; button 2 gets chapter 1,
// buttons 1 and 3 get chapter 2. Starts of 59.9 and 59.2 s both become 00:00:59. When no button
// starts at 0, the title's beginning still counts as chapter 1 though it isn't in the text, so 30
// and 60 s become chapters 2 and 3.
TEST(VtsScript, ChaptersFollowTheButtonsStartTimes) {
  const struct {
    const char* name;
    std::vector<int64_t> starts;  // of the buttons with bids 1, 2, 3 ...
    const char* chapters;
    std::vector<std::pair<int, int>> buttons;  // (bid, chapter) in the order written
  } cases[] = {
      {"two equal times and an earlier one", {90 * kSecond, 0, 90 * kSecond}, "00:00:00,00:01:30",
       {{2, 1}, {1, 2}, {3, 2}}},
      {"all at the same time", {0, 0}, "00:00:00", {{1, 1}, {2, 1}}},
      {"fractions of a second are dropped", {599 * kSecond / 10, 592 * kSecond / 10, 0}, "00:00:00,00:00:59",
       {{3, 1}, {1, 2}, {2, 2}}},
      {"an unset start is the clip's beginning", {INT64_MIN, 5 * kSecond}, "00:00:00,00:00:05", {{1, 1}, {2, 2}}},
      {"no button at the start: the title's start is chapter 1 of its own", {30 * kSecond, 60 * kSecond},
       "00:00:30,00:01:00", {{1, 2}, {2, 3}}},
      {"hours are not wrapped", {(int64_t)25 * 3600 * kSecond, 0}, "00:00:00,25:00:00", {{2, 1}, {1, 2}}},
      {"no buttons", {}, "", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CDVDInfo info;
    CDVDClipInfo clip(1);
    info.clips.push_back(clip);
    std::vector<CDVDButtonInfo> buttons;
    for (size_t i = 0; i < c.starts.size(); ++i) buttons.push_back(PlayButton((int32_t)i + 1, c.starts[i]));
    CDVDMenuInfo menu = Menu(5, {0}, buttons);
    menu.parentId = 1;
    // Must name the clip added above; a menu whose clip is not in the description is refused.
    menu.refClipId = 1;
    info.menus.push_back(menu);
    CDefVtsItem item;
    // The first descriptor feeds the menu's vob, the second the title's, and the last argument is
    // the page to go back to.
    ASSERT_TRUE(item.Write(info, info.menus[0], Fd(), Fd(), 1));
    EXPECT_EQ(U8(item.GetChaptersText()), c.chapters);
    std::string lines;
    for (auto [bid, chapter] : c.buttons)
      lines += "<button name=\"" + std::to_string(bid) + "\">jump title 1 chapter " + std::to_string(chapter) +
               ";</button>\n";
    std::string body = U8(item.GetScript());
    // The button lines are searched together with the text before and after them, so an extra,
    // missing or reordered button fails. In the case without buttons this proves that nothing
    // stands between the vob and the post command.
    EXPECT_NE(body.find("pause=\"inf\"/>\n" + lines + "<post>jump program 1;</post>"), std::string::npos) << body;
    // The same text must appear in the title's vob; without buttons the attribute is still
    // written, but empty.
    EXPECT_NE(body.find(std::string("chapters=\"") + c.chapters + "\"/>"), std::string::npos) << body;
  }
}

// The menu's video line follows the disc's tvType and the title's follows the clip's aspect. The
// second case sets them apart: a 16:9 menu over a 4:3 title.
TEST(VtsScript, Bodies) {
  const struct {
    const char* name;
    uint32_t tvType, videoSystem, clipAspect;
    int parentPage;
    std::string body;
  } cases[] = {
      {"PAL 4:3, back to page 1", 2, 2, 2, 1,
       "<titleset>\n<menus>\n<video format=\"pal\" aspect=\"4:3\" />\n<pgc entry=\"root\">\n"
       "<pre>jump vmgm menu 1;</pre>\n</pgc>\n<pgc entry=\"ptt\">\n<vob file=\"&amp;$0\" pause=\"inf\"/>\n"
       "<button name=\"0\">jump title 1 chapter 1;</button>\n<button name=\"1\">jump title 1 chapter 2;</button>\n"
       "<post>jump program 1;</post>\n<subpicture>\n<stream id=\"0\" mode=\"normal\"/>\n</subpicture>\n</pgc>\n"
       "</menus>\n<titles>\n<video format=\"pal\" aspect=\"4:3\"/>\n<pgc>\n"
       "<vob file=\"&amp;$1\" chapters=\"00:00:00,00:00:10\"/>\n<post>call menu entry root;</post>\n</pgc>\n"
       "</titles>\n</titleset>\n"},
      {"NTSC 16:9 menu of a 4:3 clip, back to page 3", 3, 1, 2, 3,
       "<titleset>\n<menus>\n<video format=\"ntsc\" aspect=\"16:9\" widescreen=\"nopanscan\"/>\n<pgc entry=\"root\">\n"
       "<pre>jump vmgm menu 3;</pre>\n</pgc>\n<pgc entry=\"ptt\">\n<vob file=\"&amp;$0\" pause=\"inf\"/>\n"
       "<button name=\"0\">jump title 1 chapter 1;</button>\n<button name=\"1\">jump title 1 chapter 2;</button>\n"
       "<post>jump program 1;</post>\n<subpicture>\n<stream id=\"0\" mode=\"widescreen\"/>\n"
       "<stream id=\"1\" mode=\"letterbox\"/>\n</subpicture>\n</pgc>\n"
       "</menus>\n<titles>\n<video format=\"ntsc\" aspect=\"4:3\"/>\n<pgc>\n"
       "<vob file=\"&amp;$1\" chapters=\"00:00:00,00:00:10\"/>\n<post>call menu entry root;</post>\n</pgc>\n"
       "</titles>\n</titleset>\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CDVDInfo info;
    info.general.tvType = c.tvType;
    info.general.videoSystem = c.videoSystem;
    CDVDClipInfo clip(1);
    clip.aspect = c.clipAspect;
    info.clips.push_back(clip);
    // The groups have to match the disc: a 16:9 one gets modes 1 and 2, a 4:3 one mode 0.
    std::vector<uint32_t> modes = c.tvType == 3 ? std::vector<uint32_t>{1, 2} : std::vector<uint32_t>{0};
    CDVDMenuInfo menu = Menu(5, modes, {PlayButton(0, 0), PlayButton(1, 10 * kSecond)});
    menu.parentId = 1;
    menu.refClipId = 1;
    info.menus.push_back(menu);
    std::vector<int> fds = {Fd(), Fd()};
    {
      CDefVtsItem item;
      // The root entry's jump comes from the page number passed here, not from parentId: the
      // second case keeps parentId at 1 and expects "jump vmgm menu 3".
      ASSERT_TRUE(item.Write(info, info.menus[0], fds[0], fds[1], c.parentPage));
      EXPECT_EQ(U8(item.GetScript()), Expand(c.body, fds, -1));
    }
    for (int fd : fds) EXPECT_EQ(_close(fd), -1) << "the item closes its descriptors";
  }
}

// In the last case the button itself names clip 1, which exists; it is the menu's refClipId of 7
// that has to be refused.
TEST(VtsScript, MenusThatCannotBeWritten) {
  CDVDButtonInfo empty(2);
  const struct {
    const char* name;
    CDVDMenuInfo menu;
    int32_t refClip;
  } cases[] = {
      {"a chapter button that shows a menu", Menu(5, {0}, {PlayButton(0, 0), ShowButton(1, 3)}), 1},
      {"a button without an enter action", Menu(5, {0}, {empty}), 1},
      {"no button group", Menu(5, {}, {}), 1},
      {"a clip the description does not hold", Menu(5, {0}, {PlayButton(0, 0)}), 7},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CDVDInfo info;
    info.clips.push_back(CDVDClipInfo(1));
    CDVDMenuInfo menu = c.menu;
    menu.parentId = 1;
    menu.refClipId = c.refClip;
    info.menus.push_back(menu);
    CDefVtsItem item;
    EXPECT_FALSE(item.Write(info, info.menus[0], Fd(), Fd(), 1));
    // After a refusal the script must be an empty string, neither null nor the part written before
    // the bad button was met.
    EXPECT_STREQ(item.GetScript(), L"");
  }
}

// The two items work as a chain. A title that ends calls the vmgm menu with the next title set's
// number, and that menu's only command jumps to the title of the same number; the last title gets
// -1 and exits.
TEST(NoMenuScript, TitlesPlayOneAfterAnother) {
  const struct {
    const char* name;
    uint32_t videoSystem, aspect;
    int next;
    const char* post;
    const char* video;
  } cases[] = {
      {"a title followed by title set 2", 2, 2, 2, "call vmgm menu 2;", "format=\"pal\" aspect=\"4:3\""},
      {"the last title ends the disc", 1, 3, -1, "exit;", "format=\"ntsc\" aspect=\"16:9\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CDVDInfo info;
    info.general.videoSystem = c.videoSystem;
    // Set to 16:9 in both cases, so the 4:3 line expected in the first shows that the aspect is
    // taken from the clip.
    info.general.tvType = 3;
    CDVDClipInfo clip(4);
    clip.aspect = c.aspect;
    int fd = Fd();
    CNoMenu_VtsItem item;
    ASSERT_TRUE(item.Write(info, clip, fd, c.next));
    EXPECT_EQ(U8(item.GetScript()), std::string("<titleset>\n<titles>\n<video ") + c.video + "/>\n<pgc>\n<vob file=\"&amp;" +
                                        std::to_string(fd) + "\"/>\n<post>" + c.post +
                                        "</post>\n</pgc>\n</titles>\n</titleset>\n");
  }

  CDVDInfo three;
  // Ids 10 to 12 are expected as titles 1 to 3: titles are numbered by position, not by clip id.
  for (int i = 0; i < 3; ++i) three.clips.push_back(CDVDClipInfo(i + 10));
  CNoMenu_VmgmItem vmgm;
  ASSERT_TRUE(vmgm.Write(three));
  EXPECT_EQ(U8(vmgm.GetScript()),
            "<vmgm>\n<fpc>jump vmgm menu 1;</fpc>\n<menus>\n<pgc><pre>jump title 1;</pre></pgc>\n"
            "<pgc><pre>jump title 2;</pre></pgc>\n<pgc><pre>jump title 3;</pre></pgc>\n</menus>\n</vmgm>");
}
