/*
 * Checks the rules the in-memory disc description keeps while it is built, copied and searched,
 * with no XML involved. The copy tests fill a record, copy or assign it, then change or destroy
 * one side and look at the other, so a shared action would show as a lost or altered entry.
 * Further tests fix what a reset keeps, which record a lookup returns and what new records start
 * with.
 */
#include <gtest/gtest.h>

#include "DVDInfo.h"

namespace {

// Flattens a list to integers so that order, kind and target are compared at once. The cast comes
// after the type check; another kind becomes -100 minus its type number, so a show-menu action
// (type 1) reads as -101.
std::vector<int> MoveTargets(const CDVDActionList& list) {
  std::vector<int> ids;
  for (const auto& a : list) {
    if (a->GetType() == DvdActionMoveCursor) ids.push_back(static_cast<CDVDActionMoveCursor*>(a.get())->buttonId);
    else ids.push_back(-100 - a->GetType());
  }
  return ids;
}

}  // namespace

TEST(DVDModel, ResetKeepsSplashAndGeneralButEmptiesLists) {
  CDVDInfo info;
  info.general.tmpFolder = L"C:\\tmp\\";
  info.GetSplash(true)->audioPath = L"C:\\defs.dat";
  info.clips.push_back(CDVDClipInfo(1));
  info.menus.push_back(CDVDMenuInfo(2));
  CDVDSplash* before = info.GetSplash(false);
  info.Reset();
  EXPECT_TRUE(info.clips.empty());
  EXPECT_TRUE(info.menus.empty());
  EXPECT_EQ(info.GetSplash(true), before);
  EXPECT_EQ(info.GetSplash(true)->audioPath, L"C:\\defs.dat");
  EXPECT_EQ(info.general.tmpFolder, L"C:\\tmp\\");
}

TEST(DVDModel, GetSplashWithoutCreateMakesNothing) {
  CDVDInfo info;
  EXPECT_EQ(info.GetSplash(false), nullptr);
  // This second call would return a record if the first had created one as a side effect.
  EXPECT_EQ(info.GetSplash(false), nullptr);
  ASSERT_NE(info.GetSplash(true), nullptr);
  EXPECT_TRUE(info.GetSplash(false)->imagePath.empty());
}

TEST(DVDModel, CopiedButtonOwnsClonesOfTheActions) {
  CDVDButtonInfo source(4);
  source.navigation.enter.AddPlayClip(7, 1234);
  source.navigation.up.AddMoveCursor(3);
  {
    // The copy is destroyed at the end of this block; the checks after it would read freed actions
    // if both buttons shared them.
    CDVDButtonInfo copy = source;
    ASSERT_EQ(copy.navigation.enter.GetCount(), 1u);
    EXPECT_NE(copy.navigation.enter.GetAt(0), source.navigation.enter.GetAt(0));
  }
  ASSERT_EQ(source.navigation.enter.GetCount(), 1u);
  auto* play = static_cast<CDVDActionPlayClip*>(source.navigation.enter.GetAt(0));
  EXPECT_EQ(play->clipId, 7);
  EXPECT_EQ(play->start, 1234);
  EXPECT_EQ(MoveTargets(source.navigation.up), std::vector<int>{3});
}

TEST(DVDModel, AssigningActionListReplacesWithClonesInOrder) {
  CDVDActionList target, other;
  target.AddMoveCursor(1);
  target.AddMoveCursor(2);
  other.AddMoveCursor(9);
  other.AddShowMenu(5, -1);
  other.AddMoveCursor(8);
  target = other;
  EXPECT_EQ(MoveTargets(target), (std::vector<int>{9, -101, 8}));
  EXPECT_NE(target.GetAt(0), other.GetAt(0));
  other.RemoveAll();
  EXPECT_EQ(MoveTargets(target), (std::vector<int>{9, -101, 8}));
}

TEST(DVDModel, MenuAndGroupCopiesAreDeep) {
  CDVDMenuInfo menu(3);
  menu.groups.push_back(CDVDButtonGroup(1));
  menu.groups[0].buttons.push_back(CDVDButtonInfo(0));
  menu.groups[0].buttons[0].navigation.enter.AddShowMenu(4, 2);
  CDVDMenuInfo copy(9);
  copy.groups.push_back(CDVDButtonGroup(0));
  // Two groups are there beforehand, so a size of 1 after the assignment shows replacement rather
  // than appending.
  copy.groups.push_back(CDVDButtonGroup(0));
  copy = menu;
  ASSERT_EQ(copy.groups.size(), 1u);
  EXPECT_EQ(copy.mid, 3);
  EXPECT_EQ(copy.groups[0].mode, 1u);
  menu.groups[0].buttons[0].navigation.enter.RemoveAll();
  ASSERT_EQ(copy.groups[0].buttons[0].navigation.enter.GetCount(), 1u);
  auto* show = static_cast<CDVDActionShowMenu*>(copy.groups[0].buttons[0].navigation.enter.GetAt(0));
  EXPECT_EQ(show->menuId, 4);
  EXPECT_EQ(show->hltBtnId, 2);
}

TEST(DVDModel, FindReturnsFirstMatchAndNeverMatchesMinusOneMenu) {
  CDVDInfo info;
  CDVDClipInfo a(5), b(5);
  a.clipPath = L"first";
  b.clipPath = L"second";
  info.clips.push_back(a);
  info.clips.push_back(b);
  // -1 is also the preset of the link fields, meaning no menu, so following an unset link must not
  // find this record.
  info.menus.push_back(CDVDMenuInfo(-1));
  info.menus.push_back(CDVDMenuInfo(6));
  ASSERT_NE(info.FindClip(5), nullptr);
  EXPECT_EQ(info.FindClip(5)->clipPath, L"first");
  EXPECT_EQ(info.FindClip(6), nullptr);
  EXPECT_EQ(info.FindMenu(-1), nullptr);
  EXPECT_EQ(info.FindMenu(6), &info.menus[1]);
}

TEST(DVDModel, DefaultsOfNewRecords) {
  CDVDMenuInfo menu(1);
  EXPECT_EQ(menu.hltColor, 0xFFFFFFFFu);
  EXPECT_EQ(menu.actColor, 0xFFFFFFFFu);
  EXPECT_EQ(menu.parentId, -1);
  EXPECT_EQ(menu.leftId, -1);
  EXPECT_EQ(menu.rightId, -1);
  EXPECT_EQ(menu.refClipId, -1);
  CDVDButtonInfo button(2);
  EXPECT_EQ(button.x0, -1);
  EXPECT_EQ(button.y1, -1);
  EXPECT_FALSE(button.navigation.autoAction);
  CDVDClipInfo clip(3);
  EXPECT_EQ(clip.aspect, 3u);
  clip.aspect = 7;  // unknown codes are carried as they are
  EXPECT_EQ(CDVDClipInfo(clip).aspect, 7u);
  CDVDActionPlayClip play;
  // 0 is a real start time, so an unset one needs a value outside the range of times.
  EXPECT_EQ(play.start, INT64_MIN);
  EXPECT_EQ(play.clipId, -1);
}

TEST(DVDModel, RecordsAppendedLaterDoNotMoveEarlierOnes) {
  // Jobs keep plain pointers into the description while page-link buttons are added.
  CDVDInfo info;
  info.menus.push_back(CDVDMenuInfo(1));
  CDVDMenuInfo* first = &info.menus.front();
  // Adds 198 menus, enough that a contiguous array would normally have to reallocate and move menu
  // 1.
  for (int i = 2; i < 200; ++i) info.menus.push_back(CDVDMenuInfo(i));
  EXPECT_EQ(info.FindMenu(1), first);
}
