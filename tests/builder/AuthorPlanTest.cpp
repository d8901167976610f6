// The two author managers: which jobs they plan with which operations and progress
// items, how they link the pages of the root chain, and what they refuse before any
// job exists.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BuilderJobVMGM.h"
#include "BuilderJobVTS.h"
#include "BuilderTestKit.h"
#include "DVDInfo.h"
#include "DefAuthorMgr.h"
#include "DiscRecipe.h"
#include "NoMenuAuthorMgr.h"
#include "NoMenuJobVMGM.h"
#include "NoMenuJobVTS.h"
#include "ProgressShare.h"
#include "TestEnv.h"

namespace {

constexpr int64_t kSecond = 10000000;

// A root chain of `pages` pages (mids 1, 2, ...), each with one button per clip that
// it leads to, and one chapter page (mid 100 + clip) per clip with two chapters.
disc::Disc MenuDisc(int pages, int clipsPerPage, uint32_t tvType = 2, uint32_t videoSystem = 2) {
  disc::Disc d;
  d.tvType = tvType;
  d.videoSystem = videoSystem;
  d.menuSound = L"C:\\Apps\\defs.dat";
  int clip = 1;
  for (int p = 1; p <= pages; ++p) {
    disc::Page page;
    page.mid = p;
    page.leftId = p > 1 ? p - 1 : -1;
    page.rightId = p < pages ? p + 1 : -1;
    page.buttons = disc::Row(clipsPerPage, 0, 100, 160, 120);
    for (auto& b : page.buttons) {
      disc::Clip c;
      c.cid = clip;
      c.path = L"C:\\Clips\\clip" + std::to_wstring(clip) + L".mp4";
      d.clips.push_back(c);
      b.showMenu = 100 + clip;
      disc::Page chapters;
      chapters.mid = 100 + clip;
      chapters.parentId = p;
      chapters.refClipId = clip;
      chapters.buttons = disc::Row(2, 0, 300, 200, 150);
      chapters.buttons[0].start = 0;
      chapters.buttons[1].start = 5 * kSecond;
      d.pages.push_back(chapters);
      ++clip;
    }
    d.pages.insert(d.pages.begin() + (p - 1), page);
  }
  return d;
}

struct Plan {
  bkit::TestBuild build;
  std::unique_ptr<bkit::WorkerFolder> folder;
  std::unique_ptr<CBuildContext> context;
  std::unique_ptr<CAuthorMgr> manager;
  JobList jobs;
  HRESULT init = 0;
  uint32_t total = 0;

  Plan(const std::wstring& xml, bool menus) {
    folder = std::make_unique<bkit::WorkerFolder>(L"plan", false);
    build.record.SetDVDDescription(xml.c_str());
    build.record.hasMenus = menus;
    build.WriteRecord();
    context = folder->Context(build);
    if (menus) manager = std::make_unique<CDefAuthorMgr>(*context);
    else manager = std::make_unique<CNoMenu_AuthorMgr>(*context);
    init = manager->Initialize();
    if (init >= 0) total = manager->CreateJobs(jobs, 0);
  }
  bool Progress(int op, CProgressShare& p) {
    p.SetName((L"op" + std::to_wstring(op)).c_str());
    return build.block.ReadObject(p);
  }
};

const CDVDMenuInfo& MenuOf(Plan& plan, int32_t mid) { return *plan.manager->GetDescription()->FindMenu(mid); }

}  // namespace

TEST(AuthorPlan, JobsOperationsAndProgressItems) {
  disc::Disc pal = MenuDisc(1, 2);
  disc::Disc palSplash = pal;
  palSplash.splashImage = L"C:\\Temp\\splash.bmp";
  disc::Disc ntsc = MenuDisc(2, 1, 3, 1);
  const struct {
    const char* name;
    disc::Disc disc;
    uint32_t total;
    int64_t menuTotal, vmgmTotal;
  } cases[] = {
      // The splash record Orvelantrix always writes carries no picture: no splash.
      {"PAL, splash without a picture", pal, 5, 301, 301},
      {"PAL with a splash picture", palSplash, 5, 301, 301 + 602},
      {"NTSC, two pages", ntsc, 5, 252, 2 * 252},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Plan plan(disc::Xml(c.disc), true);
    ASSERT_EQ(plan.init, 0);
    EXPECT_EQ(plan.total, c.total);
    ASSERT_EQ(plan.jobs.size(), 3u);
    EXPECT_TRUE(dynamic_cast<CBuilderJobVTS*>(plan.jobs[0].get()));
    EXPECT_TRUE(dynamic_cast<CBuilderJobVTS*>(plan.jobs[1].get()));
    auto* vmgm = dynamic_cast<CBuilderJobVMGM*>(plan.jobs[2].get());
    ASSERT_TRUE(vmgm);
    EXPECT_EQ(vmgm->HasSplash(), !c.disc.splashImage.empty());
    const struct {
      int op;
      uint32_t mode;
      const wchar_t* caption;
      int64_t total;
    } items[] = {
        {0, 1, L"Menu of 'C:\\Clips\\clip1.mp4'", c.menuTotal}, {1, 2, L"Title 'C:\\Clips\\clip1.mp4'", 0},
        {2, 1, L"Menu of 'C:\\Clips\\clip2.mp4'", c.menuTotal}, {3, 2, L"Title 'C:\\Clips\\clip2.mp4'", 0},
        {4, 1, L"Main menu", c.vmgmTotal},
    };
    for (const auto& i : items) {
      SCOPED_TRACE(i.op);
      CProgressShare p;
      ASSERT_TRUE(plan.Progress(i.op, p));
      EXPECT_EQ(p.GetMode(), i.mode);
      EXPECT_STREQ(p.GetCaption(), i.caption);
      EXPECT_EQ(p.GetTotal(), i.total);
      EXPECT_EQ(p.GetPosition(), 0);
      EXPECT_TRUE(p.IsPausable());
    }
    CProgressShare none;
    EXPECT_FALSE(plan.Progress(5, none));
  }
}

TEST(AuthorPlan, PagesOfTheRootChainAreLinkedBothWays) {
  // Pages 1, 2, 3 with one clip button each (bid 0); 16:9, so two groups per page.
  Plan plan(disc::Xml(MenuDisc(3, 1, 3)), true);
  ASSERT_EQ(plan.init, 0);
  const struct {
    int32_t mid;
    std::vector<std::pair<int32_t, int32_t>> links;  // (bid, target page) appended in order
    int32_t left, right;                             // the clip button's edge moves afterwards
  } cases[] = {
      {1, {{12, 2}}, 0, 12},
      {2, {{11, 1}, {12, 3}}, 11, 12},
      {3, {{11, 2}}, 11, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mid);
    const CDVDMenuInfo& page = MenuOf(plan, c.mid);
    ASSERT_EQ(page.groups.size(), 2u);
    for (const CDVDButtonGroup& group : page.groups) {
      ASSERT_EQ(group.buttons.size(), 1 + c.links.size());
      for (size_t i = 0; i < c.links.size(); ++i) {
        const CDVDButtonInfo& link = group.buttons[1 + i];
        EXPECT_EQ(link.bid, c.links[i].first);
        EXPECT_TRUE(link.navigation.autoAction);
        EXPECT_EQ(link.x0, -1);
        auto* show = dynamic_cast<CDVDActionShowMenu*>(link.navigation.enter.GetAt(0));
        ASSERT_TRUE(show);
        EXPECT_EQ(show->menuId, c.links[i].second);
      }
      const CDVDButtonInfo& clip = group.buttons[0];
      EXPECT_EQ(static_cast<CDVDActionMoveCursor*>(clip.navigation.left.GetAt(0))->buttonId, c.left);
      EXPECT_EQ(static_cast<CDVDActionMoveCursor*>(clip.navigation.right.GetAt(0))->buttonId, c.right);
    }
  }
  // The chapter pages are no pages of the chain and get no link.
  EXPECT_EQ(MenuOf(plan, 101).groups[0].buttons.size(), 2u);
  // Title sets are numbered in menu-list order; their parents are pages 1, 2, 3.
  ASSERT_EQ(plan.jobs.size(), 4u);
  EXPECT_EQ(plan.total, 7u);
}

TEST(AuthorPlan, PageLinksNeverTakeTheIdOfARealButton) {
  // A page whose buttons already use 11 and 12 (and 0 to 3).
  disc::Disc d = MenuDisc(2, 1);
  d.pages[0].buttons = disc::Row(4, 0, 100, 100, 80);
  disc::Button b11 = d.pages[0].buttons[3], b12 = d.pages[0].buttons[3];
  b11.bid = 11;
  b12.bid = 12;
  b11.y0 = b12.y0 = 300;
  b11.y1 = b12.y1 = 380;
  for (auto* b : {&b11, &b12}) b->up = b->down = b->left = b->right = b->bid;
  d.pages[0].buttons.push_back(b11);
  d.pages[0].buttons.push_back(b12);
  for (auto& b : d.pages[0].buttons) b.showMenu = 101;
  Plan plan(disc::Xml(d), true);
  ASSERT_EQ(plan.init, 0);
  const CDVDButtonGroup& first = MenuOf(plan, 1).groups[0];
  ASSERT_EQ(first.buttons.size(), 7u);
  EXPECT_EQ(first.buttons[6].bid, 4);  // the smallest id no button of the page has
  EXPECT_TRUE(first.buttons[6].navigation.autoAction);
  // Buttons that had no right neighbour now lead to the link; the others keep theirs.
  const std::vector<int32_t> right = {1, 2, 3, 4, 4, 4};
  for (size_t i = 0; i < 6; ++i)
    EXPECT_EQ(static_cast<CDVDActionMoveCursor*>(first.buttons[i].navigation.right.GetAt(0))->buttonId, right[i]) << i;
  // The second page has no button 11: its link keeps the usual id.
  EXPECT_EQ(MenuOf(plan, 2).groups[0].buttons.back().bid, 11);
}

TEST(AuthorPlan, RefusedBeforeAnyJob) {
  disc::Disc many = MenuDisc(1, 1);
  // 100 chapter pages under the one root page.
  for (int i = 2; i <= 100; ++i) {
    disc::Clip c = many.clips[0];
    c.cid = i;
    many.clips.push_back(c);
    disc::Page p = many.pages[1];
    p.mid = 100 + i;
    p.refClipId = i;
    many.pages.push_back(p);
  }
  disc::Disc ninetyNine = many;
  ninetyNine.pages.pop_back();
  ninetyNine.clips.pop_back();
  const struct {
    const char* name;
    disc::Disc disc;
    bool menus;
    HRESULT init;
    const char* line;
  } cases[] = {
      {"100 title-set menus", many, true, E_FAIL,
       "CDefAuthorMgr::Initialize - 100 title sets asked for, a disc holds at most 99."},
      {"99 title-set menus", ninetyNine, true, 0, nullptr},
      {"100 clips without menus", many, false, E_FAIL,
       "CNoMenu_AuthorMgr::Initialize - 100 title sets asked for, a disc holds at most 99."},
      {"99 clips without menus", ninetyNine, false, 0, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Plan plan(disc::Xml(c.disc), c.menus);
    EXPECT_EQ(plan.init, c.init);
    if (c.line) {
      EXPECT_TRUE(bkit::HasLine(bkit::OwnLogLines(), c.line));
      EXPECT_EQ(plan.manager->GetDescription(), nullptr);
      EXPECT_TRUE(plan.jobs.empty());
    } else {
      EXPECT_EQ(plan.jobs.size(), 100u);
    }
  }
}

TEST(AuthorPlan, BuildsWithoutMenus) {
  disc::Disc three = MenuDisc(1, 3);
  Plan plan(disc::Xml(three), false);
  ASSERT_EQ(plan.init, 0);
  EXPECT_EQ(plan.total, 4u);
  ASSERT_EQ(plan.jobs.size(), 4u);
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(dynamic_cast<CNoMenu_JobVTS*>(plan.jobs[i].get()));
    CProgressShare p;
    ASSERT_TRUE(plan.Progress(i, p));
    EXPECT_EQ(p.GetMode(), 2u);
    EXPECT_EQ(orvtest::ToUtf8(p.GetCaption()), "Title 'C:\\Clips\\clip" + std::to_string(i + 1) + ".mp4'");
    EXPECT_TRUE(p.IsPausable());
  }
  EXPECT_TRUE(dynamic_cast<CNoMenu_JobVMGM*>(plan.jobs[3].get()));
  CProgressShare vmgm;
  ASSERT_TRUE(plan.Progress(3, vmgm));
  EXPECT_STREQ(vmgm.GetCaption(), L"finalizing...");
  EXPECT_EQ(vmgm.GetMode(), 1u);
  EXPECT_EQ(vmgm.GetTotal(), 100);
  EXPECT_FALSE(vmgm.IsPausable());
  // The menus of the description play no part.
  EXPECT_EQ(MenuOf(plan, 1).groups[0].buttons.size(), 3u);

  Plan empty(L"", false);
  EXPECT_EQ(empty.init, 0);
  EXPECT_TRUE(empty.jobs.empty());
  EXPECT_EQ(empty.total, 0u);
}
