// The chapter list behind the chapter dialog: where an added chapter starts, which
// chapter a delete takes and where the current row goes, the order of the rows, and
// what OK hands to the page, down to a page at its twelve-button limit.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "ChapterList.h"
#include "MenuPage.h"
#include "ModelTestSupport.h"
#include "TestEnv.h"

namespace {

constexpr int64_t kSecond = 10000000;
constexpr int64_t kMinute = 60 * kSecond;
constexpr int64_t kUnset = MediaPosition::kUnsetTime;

std::unique_ptr<CChapterItem> Chapter(int32_t button, int64_t time, int32_t frame = -1) {
  return std::make_unique<CChapterItem>(button, MediaPosition(time, frame), L"c", true);
}

std::vector<int64_t> RowTimes(const CChapterList& list) {
  std::vector<int64_t> times;
  for (const CChapterItem* item : list.Rows()) times.push_back(item->position.time);
  return times;
}

TEST(ChapterList, AnAddedChapterStartsATwelfthOfTheClipAfterTheLastOne) {
  struct Case {
    const char* what;
    std::vector<int64_t> starts;  // chapters already there
    std::vector<bool> deleted;
    int64_t duration;
    MediaPosition want;
  } cases[] = {
      {"after the start", {0}, {false}, 60 * kMinute, {5 * kMinute, -1}},
      {"reaches the end exactly", {0, 55 * kMinute}, {false, false}, 60 * kMinute, {60 * kMinute, -1}},
      {"would pass the end: the last start", {0, 58 * kMinute}, {false, false}, 60 * kMinute, {58 * kMinute, 87000}},
      {"at the end already", {0, 60 * kMinute}, {false, false}, 60 * kMinute, {60 * kMinute, 90000}},
      {"an unset start counts as none", {kUnset}, {false}, 60 * kMinute, {5 * kMinute, -1}},
      {"a deleted chapter does not count", {0, 50 * kMinute}, {false, true}, 60 * kMinute, {5 * kMinute, -1}},
      {"the latest, not the last in the list", {40 * kMinute, 10 * kMinute}, {false, false}, 60 * kMinute,
       {45 * kMinute, -1}},
      {"a clip without length", {0, 7 * kSecond}, {false, false}, kUnset, {7 * kSecond, 175}},
  };
  for (const Case& c : cases) {
    CChapterList list;
    for (size_t i = 0; i < c.starts.size(); ++i) {
      // Frames as a 25 fps clip numbers them, so that a kept start shows its frame.
      const int32_t frame = c.starts[i] == kUnset ? -1 : int32_t(c.starts[i] / (kSecond / 25));
      list.Insert(Chapter(int32_t(i + 1), c.starts[i], frame));
      if (c.deleted[i]) list.DeleteRow(list.RowCount() - 1);
    }
    const MediaPosition got = list.NextStart(MediaPosition(c.duration, -1));
    EXPECT_EQ(got.time, c.want.time) << c.what;
    EXPECT_EQ(got.frame, c.want.frame) << c.what;
  }
}

TEST(ChapterList, RowsRunInTimeOrderAndShowTimeToTheMillisecond) {
  CChapterList list;
  EXPECT_EQ(list.Insert(Chapter(1, 30 * kSecond)), 0);
  EXPECT_EQ(list.Insert(Chapter(2, 10 * kSecond)), 0);
  EXPECT_EQ(list.Insert(Chapter(3, 30 * kSecond)), 2);  // after the one of the same time
  EXPECT_EQ(list.Insert(Chapter(4, kUnset)), 0);        // an unset start is the clip's start
  EXPECT_EQ(RowTimes(list), (std::vector<int64_t>{kUnset, 10 * kSecond, 30 * kSecond, 30 * kSecond}));
  EXPECT_EQ(list.RowItem(2)->buttonId, 1);

  struct Case {
    int64_t time;
    const wchar_t* caption;
    const wchar_t* row;
  } rows[] = {
      {12345678, L"Intro", L"00:00:01.234 - Intro"},
      {3725 * kSecond + 4 * kSecond / 10, L"", L"01:02:05.400 - "},
      {kUnset, L"Start", L"00:00:00.000 - Start"},
      {100 * 3600 * kSecond, L"x", L"100:00:00.000 - x"},
  };
  for (const auto& r : rows) EXPECT_EQ(CChapterItem(-1, {r.time, -1}, r.caption, false).RowText(), r.row);
}

TEST(ChapterList, DeleteTakesTheChosenChapterThenMovesTheRow) {
  struct Case {
    const char* what;
    int row;
    std::vector<int64_t> left;  // start times of the rows afterwards
    int current;
  } cases[] = {
      {"the first", 0, {20, 30}, 0},
      {"a middle one", 1, {10, 30}, 1},
      {"the last: the row above becomes current", 2, {10, 20}, 1},
      {"a row beyond the list: nothing", 3, {10, 20, 30}, 3},
  };
  for (const Case& c : cases) {
    CChapterList list;
    for (int i = 0; i < 3; ++i) list.Insert(Chapter(10 + i, (i + 1) * 10));
    EXPECT_EQ(list.DeleteRow(c.row), c.current) << c.what;
    EXPECT_EQ(RowTimes(list), c.left) << c.what;
  }

  // A button's chapter is only marked (OK deletes its button); one made here goes.
  CChapterList list;
  list.Insert(Chapter(7, 10));
  list.Insert(Chapter(-1, 20));
  list.Insert(Chapter(-1, 30));
  EXPECT_EQ(list.DeleteRow(0), 0);
  EXPECT_EQ(list.DeleteRow(1), 0);
  ASSERT_EQ(list.Items().size(), 2u);
  EXPECT_TRUE(list.Items()[0]->deleted);
  EXPECT_EQ(list.Items()[1]->position.time, 20);
  // The last row stays.
  EXPECT_FALSE(list.CanDelete());
  EXPECT_EQ(list.DeleteRow(0), 0);
  EXPECT_EQ(list.RowCount(), 1);
}

class ChapterPage : public modeltest::ProjectTest {
 protected:
  void SetUp() override {
    project.SetClipItemSize(160, 100);
    modeltest::AddVideo(project, 5, L"C:\\clips\\long.mpg", 60 * kMinute);
    page = project.AddMenu(project.Menus().GetFirstMenu(), 5);
    ASSERT_TRUE(page);
  }
  CMenuButton* AddButton(int64_t time) {
    CMenuButton* b = page->buttons.NewButton(5);
    b->playPos = MediaPosition(time, -1);
    return b;
  }
  std::vector<int64_t> PageTimes() const {
    std::vector<int64_t> times;
    for (const auto& b : page->buttons.Buttons()) times.push_back(b->playPos.time);
    std::sort(times.begin(), times.end());
    return times;
  }
  CMenuPage* page = nullptr;
};

// Eleven chapters: one added (the twelfth), one of the page's deleted, one more added.
// OK's edits take the deleted button off before the new ones come, so both new
// chapters find room on the page.
TEST_F(ChapterPage, AFullPageTakesANewChapterAfterOneWasDeleted) {
  std::vector<int32_t> ids;
  for (int i = 0; i < 11; ++i) ids.push_back(AddButton(i * 4 * kMinute)->Id());
  CChapterList list;
  list.FillFromPage(*page);
  ASSERT_EQ(list.RowCount(), 11);
  ASSERT_TRUE(list.CanAdd());

  const MediaPosition first = list.NextStart(MediaPosition(60 * kMinute, -1));  // 40 + 5 minutes
  list.Insert(std::make_unique<CChapterItem>(-1, first, L"", true));
  EXPECT_EQ(list.RowCount(), 12);
  EXPECT_FALSE(list.CanAdd());

  list.DeleteRow(3);  // the chapter at 12:00
  EXPECT_TRUE(list.CanAdd());
  const MediaPosition second = list.NextStart(MediaPosition(60 * kMinute, -1));  // 45 + 5 minutes
  list.Insert(std::make_unique<CChapterItem>(-1, second, L"", true));
  EXPECT_FALSE(list.CanAdd());

  std::vector<ClipButtonEdit> edits = list.TakeEdits();
  ASSERT_EQ(edits.size(), 13u);
  EXPECT_TRUE(edits.front().remove);
  EXPECT_EQ(edits.front().buttonId, ids[3]);
  project.AddClipButtons(page, edits);

  EXPECT_EQ(page->buttons.Count(), 12u);
  EXPECT_FALSE(page->buttons.FindButton(ids[3]));
  std::vector<int64_t> want;
  for (int i = 0; i < 11; ++i)
    if (i != 3) want.push_back(i * 4 * kMinute);
  want.push_back(45 * kMinute);
  want.push_back(50 * kMinute);
  EXPECT_EQ(PageTimes(), want);
  for (const auto& b : page->buttons.Buttons()) EXPECT_EQ(b->caption.text, FormatPlayTime(b->playPos.time));
}

// Kept chapters carry their edits; a deleted one of the page's goes with its button.
TEST_F(ChapterPage, OkHandsEveryChapterToThePage) {
  CMenuButton* a = AddButton(0);
  CMenuButton* b = AddButton(10 * kMinute);
  CMenuButton* c = AddButton(20 * kMinute);
  CChapterList list;
  list.FillFromPage(*page);
  CChapterItem* kept = list.RowItem(1);
  kept->caption = L"Second part";
  kept->timeAsCaption = false;
  kept->position = MediaPosition(12 * kMinute, 18000);
  kept->thumbnail = modeltest::SolidPicture(16, 9, RGB(1, 2, 3));
  list.Replace(kept);
  list.DeleteRow(2);
  std::vector<ClipButtonEdit> edits = list.TakeEdits();
  project.AddClipButtons(page, edits);

  ASSERT_EQ(page->buttons.Count(), 2u);
  EXPECT_TRUE(page->buttons.FindButton(a->Id()));
  EXPECT_FALSE(page->buttons.FindButton(c->Id()));
  ASSERT_EQ(page->buttons.FindButton(b->Id()), b);
  EXPECT_EQ(b->caption.text, L"Second part");
  EXPECT_FALSE(b->useTimeAsCaption);
  EXPECT_EQ(b->playPos, MediaPosition(12 * kMinute, 18000));
  EXPECT_EQ(b->thumbPos, MediaPosition(12 * kMinute, 18000));
  ASSERT_TRUE(b->Thumbnail());
  EXPECT_EQ(uint32_t(b->Thumbnail()->GetPixel(0, 0)) & 0xFFFFFF, uint32_t(RGB(1, 2, 3)));
}

}  // namespace
