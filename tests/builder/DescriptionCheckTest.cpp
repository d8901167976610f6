/*
 * Checks which authoring descriptions the managers accept when they initialize. FillValid builds a
 * small valid disc, a case's change spoils or stretches one part of it, and Text saves the result
 * as XML. The test puts that text into a build record, creates a manager on it and calls
 * Initialize. It then compares the result code, whether a description is held, and the lines
 * logged. A second test feeds in broken, empty and null text directly and also asks for jobs.
 */
#include <gtest/gtest.h>

#include <functional>

#include "BuilderTestKit.h"
#include "ComUtil.h"
#include "DVDInfo.h"
#include "DefAuthorMgr.h"
#include "NoMenuAuthorMgr.h"

namespace {

// Makes a button that opens menu `target` and whose four directions lead back to itself. The y
// range follows from the id, so buttons do not overlap: id 0 covers 100 to 140, id 1 covers 160 to
// 200.
CDVDButtonInfo Button(int bid, int target) {
  CDVDButtonInfo b(bid);
  b.x0 = 100;
  b.y0 = 100 + 60 * bid;
  b.x1 = 300;
  b.y1 = 140 + 60 * bid;
  b.navigation.enter.AddShowMenu(target, -1);
  for (CDVDActionList* l : {&b.navigation.up, &b.navigation.down, &b.navigation.left, &b.navigation.right})
    l->AddMoveCursor(bid);
  return b;
}

// Two root pages (1, 2) whose buttons open the chapter page (3) of clip 20 under page 1.
void FillValid(CDVDInfo& info) {
  info.general.tvType = 2;
  info.general.videoSystem = 2;
  // The cases reach into these vectors by index: clips[0] is clip 20 and clips[1] is clip 21,
  // while menus[0], menus[1] and menus[2] are menus 1, 2 and 3. Changing the order changes what
  // the cases spoil.
  info.clips.push_back(CDVDClipInfo(20));
  info.clips.push_back(CDVDClipInfo(21));
  CDVDMenuInfo root(1), second(2), chapters(3);
  root.rightId = 2;
  second.leftId = 1;
  chapters.parentId = 1;
  chapters.refClipId = 20;
  for (CDVDMenuInfo* m : {&root, &second, &chapters}) {
    m->groups.push_back(CDVDButtonGroup(0));
    m->groups[0].buttons.push_back(Button(0, 3));
    m->groups[0].buttons.push_back(Button(1, 3));
  }
  // The loop above gave the chapter page buttons that open menu 3, which is this page itself. A
  // chapter button has to play a clip, so the action is replaced; without RemoveAll the list would
  // hold both.
  for (CDVDButtonInfo& b : chapters.groups[0].buttons) {
    b.navigation.enter.RemoveAll();
    b.navigation.enter.AddPlayClip(20, 0);
  }
  info.menus.push_back(root);
  info.menus.push_back(second);
  info.menus.push_back(chapters);
}

// The last 100-ns tick the script can write as a chapter start (99:59:59.9999999).
constexpr int64_t kLastStart = (99LL * 3600 + 59 * 60 + 60) * 10000000 - 1;

// Replaces group `group` of the menu with `count` buttons that open menu `show` (when
// not -1) or else play clip `clip` from `start`.
void Fill(CDVDMenuInfo& menu, int count, int show, int clip, int64_t start, size_t group = 0) {
  // The group must already exist, since only its buttons are replaced. Ids run from 0 to count - 1
  // and so never repeat, which keeps the repeated-id check out of the button-count cases.
  menu.groups[group].buttons.clear();
  for (int k = 0; k < count; ++k) {
    CDVDButtonInfo b = Button(k, 3);
    // Button always adds a show-menu action; it is dropped so that the one chosen below is the
    // only enter action.
    b.navigation.enter.RemoveAll();
    if (show != -1) b.navigation.enter.AddShowMenu(show, -1);
    else b.navigation.enter.AddPlayClip(clip, start);
    menu.groups[group].buttons.push_back(b);
  }
}

// Applies the change to a valid description before saving, so the defect reaches the manager
// through the XML, as a real description would. A null change gives the valid text.
std::wstring Text(const std::function<void(CDVDInfo&)>& change) {
  CDVDInfo info;
  FillValid(info);
  if (change) change(info);
  std::wstring text;
  EXPECT_TRUE(info.SaveToXML(text));
  return text;
}

}  // namespace

// Each case differs from the valid disc in what its name says, and expects either success with an
// empty log or E_FAIL with one exact line. The limit of 36 buttons includes one page link for each
// neighbouring root page: menu 1 has only a right neighbour, so 35 buttons pass, while menu 2 with
// 36 buttons and its left link comes to 37 and fails. kLastStart is 360000 seconds less one tick,
// so one tick more is exactly 100:00:00.
TEST(DescriptionCheck, InitializeRefusesWhatThePlannersCannotWalk) {
  const struct {
    const char* name;
    bool menus;
    std::function<void(CDVDInfo&)> change;
    HRESULT result;
    const char* line;  // what the manager logs; null: nothing to look for
  } cases[] = {
      {"a valid description", true, nullptr, 0, nullptr},
      {"a menu without a button group", true, [](CDVDInfo& i) { i.menus[1].groups.clear(); }, E_FAIL,
       "CDefAuthorMgr::Initialize - invalid authoring info: menu 2 has no button group"},
      {"a button without an enter action", true,
       [](CDVDInfo& i) { i.menus[2].groups[0].buttons[1].navigation.enter.RemoveAll(); }, E_FAIL,
       "CDefAuthorMgr::Initialize - invalid authoring info: button 1 of menu 3 has no enter action"},
      {"a title-set menu whose clip is missing", true, [](CDVDInfo& i) { i.menus[2].refClipId = 99; }, E_FAIL,
       "CDefAuthorMgr::Initialize - invalid authoring info: title-set menu 3 refers to missing clip 99"},
      {"a root chain that returns to its start", true, [](CDVDInfo& i) { i.menus[1].rightId = 1; }, E_FAIL,
       "CDefAuthorMgr::Initialize - invalid authoring info: the chain of root pages returns to menu 1"},
      {"a title-set menu whose parent is no root page", true, [](CDVDInfo& i) { i.menus[2].parentId = 3; }, E_FAIL,
       "CDefAuthorMgr::Initialize - invalid authoring info: title-set menu 3 has parent 3, which is no page of the root chain"},
      {"no root menu", true, [](CDVDInfo& i) { i.menus[0].leftId = 2; }, E_FAIL,
       "CDefAuthorMgr::Initialize - invalid authoring info: no root menu"},
      {"no menus at all in a build with menus", true, [](CDVDInfo& i) { i.menus.clear(); }, E_FAIL,
       "CDefAuthorMgr::Initialize - invalid authoring info: no root menu"},
      {"a repeated menu id", true, [](CDVDInfo& i) { i.menus[2].mid = 2; }, E_FAIL,
       "CDefAuthorMgr::Initialize - invalid authoring info: menu id 2 is repeated"},
      {"a repeated clip id", true, [](CDVDInfo& i) { i.clips[1].cid = 20; }, E_FAIL,
       "CDefAuthorMgr::Initialize - invalid authoring info: clip id 20 is repeated"},
      {"a repeated button id in a group", true, [](CDVDInfo& i) { i.menus[0].groups[0].buttons[1].bid = 0; }, E_FAIL,
       "CDefAuthorMgr::Initialize - invalid authoring info: button id 0 is repeated in menu 1"},
      {"36 buttons on a chapter page", true, [](CDVDInfo& i) { Fill(i.menus[2], 36, -1, 20, 0); }, 0, nullptr},
      {"37 buttons on a chapter page", true, [](CDVDInfo& i) { Fill(i.menus[2], 37, -1, 20, 0); }, E_FAIL,
       "CDefAuthorMgr::Initialize - invalid authoring info: menu 3 has 37 buttons in button group 0, a menu holds at most 36"},
      {"37 buttons in a page's second group", true,
       [](CDVDInfo& i) {
         // The new group is built with 2 but sits at index 1, and the expected message names the
         // index.
         i.menus[2].groups.push_back(CDVDButtonGroup(2));
         Fill(i.menus[2], 37, -1, 20, 0, 1);
       },
       E_FAIL,
       "CDefAuthorMgr::Initialize - invalid authoring info: menu 3 has 37 buttons in button group 1, a menu holds at most 36"},
      {"35 buttons and a page link", true, [](CDVDInfo& i) { Fill(i.menus[0], 35, 3, -1, 0); }, 0, nullptr},
      {"36 buttons and a page link", true, [](CDVDInfo& i) { Fill(i.menus[1], 36, 3, -1, 0); }, E_FAIL,
       "CDefAuthorMgr::Initialize - invalid authoring info: menu 2 has 36 buttons and 1 page link in button group 0, a menu holds at most 36"},
      {"35 buttons and two page links", true,
       [](CDVDInfo& i) {
         // Extends the root chain to 1, 2, 4, which gives menu 2 a neighbour on both sides: 35
         // buttons and 2 links make 37. Both directions of the new link are set, as in the valid
         // pages.
         i.menus[1].rightId = 4;
         CDVDMenuInfo third(4);
         third.leftId = 2;
         third.groups.push_back(CDVDButtonGroup(0));
         i.menus.push_back(third);
         // Menu 4 gets one valid button, so that the count on menu 2 is the only thing to complain
         // about.
         Fill(i.menus[3], 1, 3, -1, 0);
         Fill(i.menus[1], 35, 3, -1, 0);
       },
       E_FAIL,
       "CDefAuthorMgr::Initialize - invalid authoring info: menu 2 has 35 buttons and 2 page links in button group 0, a menu holds at most 36"},
      {"a root page's button that plays a clip", true,
       [](CDVDInfo& i) {
         i.menus[1].groups[0].buttons[1].navigation.enter.RemoveAll();
         // Clip 21 exists, so the refusal comes from the kind of action and not from a missing
         // clip.
         i.menus[1].groups[0].buttons[1].navigation.enter.AddPlayClip(21, 0);
       },
       E_FAIL,
       "CDefAuthorMgr::Initialize - invalid authoring info: button 1 of menu 2, a page of the root menu, plays clip 21; "
       "a root page's buttons open a title's chapter menu"},
      {"a root page's button that shows another root page", true,
       [](CDVDInfo& i) {
         i.menus[0].groups[0].buttons[0].navigation.enter.RemoveAll();
         // Menu 2 exists too, but it is a root page and not a chapter menu.
         i.menus[0].groups[0].buttons[0].navigation.enter.AddShowMenu(2, -1);
       },
       E_FAIL,
       "CDefAuthorMgr::Initialize - invalid authoring info: button 0 of menu 1, a page of the root menu, opens no title's "
       "chapter menu"},
      {"a chapter button that shows a menu", true,
       [](CDVDInfo& i) {
         i.menus[2].groups[0].buttons[1].navigation.enter.RemoveAll();
         i.menus[2].groups[0].buttons[1].navigation.enter.AddShowMenu(1, -1);
       },
       E_FAIL, "CDefAuthorMgr::Initialize - invalid authoring info: button 1 of menu 3, a chapter menu, plays no clip"},
      {"a chapter start at 99:59:59.9", true, [](CDVDInfo& i) { Fill(i.menus[2], 2, -1, 20, kLastStart); }, 0, nullptr},
      {"a chapter start at 100:00:00", true, [](CDVDInfo& i) { Fill(i.menus[2], 2, -1, 20, kLastStart + 1); }, E_FAIL,
       "CDefAuthorMgr::Initialize - invalid authoring info: button 0 of menu 3 starts its chapter at 100:00:00, beyond "
       "99:59:59"},
      {"without menus, menu problems do not matter", false, [](CDVDInfo& i) { i.menus[0].leftId = 2; i.menus[1].groups.clear(); },
       0, nullptr},
      {"without menus, a repeated clip id does", false, [](CDVDInfo& i) { i.clips[1].cid = 20; }, E_FAIL,
       "CNoMenu_AuthorMgr::Initialize - invalid authoring info: clip id 20 is repeated"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    bkit::TestBuild build;
    build.record.SetDVDDescription(Text(c.change).c_str());
    CBuildContext ctx(build.block, build.record);
    std::unique_ptr<CAuthorMgr> mgr;
    if (c.menus) mgr = std::make_unique<CDefAuthorMgr>(ctx);
    else mgr = std::make_unique<CNoMenu_AuthorMgr>(ctx);
    // Lines of earlier cases may still be in the log. Remembering the count and looking only at
    // the lines after it keeps one case from being judged by another's output.
    size_t before = bkit::OwnLogLines().size();
    EXPECT_EQ((unsigned)mgr->Initialize(), (unsigned)c.result);
    // A description is held exactly when Initialize succeeds, so a refused one must not remain
    // available.
    EXPECT_EQ(mgr->GetDescription() != nullptr, c.result == 0);
    auto all = bkit::OwnLogLines();
    std::vector<std::string> log(all.begin() + before, all.end());
    if (c.line) {
      EXPECT_TRUE(bkit::HasLine(log, c.line)) << c.line;
    }
    else {
      // The message after << is evaluated only when the check fails, so front() is not called on
      // an empty vector.
      EXPECT_TRUE(log.empty()) << log.front();
    }
  }
}

// Text that is present but cannot be loaded is an error, whether the XML is cut off or a clipInfo
// is empty. Empty and null text both succeed, yet leave no description behind.
TEST(DescriptionCheck, UnreadableOrMissingText) {
  const struct {
    const wchar_t* text;
    HRESULT result;
    bool held;
    const char* line;
  } cases[] = {
      {L"<dvd><menuList>", E_FAIL, false, "CDefAuthorMgr::Initialize - failed to load authoring info."},
      {L"<dvd><clipList><clipInfo/></clipList></dvd>", E_FAIL, false,
       "CDefAuthorMgr::Initialize - failed to load authoring info."},
      {L"", 0, false, nullptr},  // a build that only burns
      {nullptr, 0, false, nullptr},
  };
  for (const auto& c : cases) {
    bkit::TestBuild build;
    build.record.SetDVDDescription(c.text);
    CBuildContext ctx(build.block, build.record);
    CDefAuthorMgr mgr(ctx);
    EXPECT_EQ((unsigned)mgr.Initialize(), (unsigned)c.result);
    EXPECT_EQ(mgr.GetDescription() != nullptr, c.held);
    if (c.line) {
      EXPECT_TRUE(bkit::HasLine(bkit::OwnLogLines(), c.line));
    }
    JobList jobs;
    // Without a description there is nothing to plan: CreateJobs gives back the 4 it was passed
    // and adds no job, after a failed Initialize as well as after a successful one.
    EXPECT_EQ(mgr.CreateJobs(jobs, 4), 4u);
    EXPECT_TRUE(jobs.empty());
  }
}
