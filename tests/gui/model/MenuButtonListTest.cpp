// The button list: arrangement, automatic navigation, numbering and selection, the
// 36-button table and play positions.
#include <gtest/gtest.h>

#include "ModelTestSupport.h"

namespace {

using modeltest::ProjectTest;

// Builds button lists in memory and checks the links, order, numbers, selection and rectangles
// that the list operations leave behind. The navigation tests put buttons at known centres with
// Place, call ComputeNavigation and compare the result through ExpectLinks. Three values must be
// kept apart: the id, by which buttons are selected and deleted; the number, which links store;
// and the position in the list, which sorting changes.
const RECT kVirtual = {0, 0, 1000, 1000};

// A button whose centre lies at (cx, cy) of the 1000 x 1000 navigation frame.
CMenuButton* Place(CMenuButtonList& list, int cx, int cy) {
  CMenuButton* b = list.NewButton(1);
  RECT r = {cx - 10, cy - 10, cx + 10, cy + 10};
  b->SetPixelRect(kVirtual, r);
  return b;
}

// Holds button numbers, not ids. A button's own number means there is nothing to move to in that
// direction.
struct Links {
  int up, down, left, right;
};

Links LinksOf(const CMenuButton* b) {
  return {b->up, b->down, b->left, b->right};
}

// Entry i belongs to the i-th button in list order, which is also number i while nothing has been
// sorted or deleted. A count mismatch leaves only this function, since ASSERT_EQ returns from the
// function it stands in; the calling test goes on.
void ExpectLinks(const CMenuButtonList& list, const std::vector<Links>& expected) {
  ASSERT_EQ(expected.size(), list.Count());
  size_t i = 0;
  for (const auto& b : list.Buttons()) {
    SCOPED_TRACE("button " + std::to_string(i));
    Links l = LinksOf(b.get());
    EXPECT_EQ(expected[i].up, l.up);
    EXPECT_EQ(expected[i].down, l.down);
    EXPECT_EQ(expected[i].left, l.left);
    EXPECT_EQ(expected[i].right, l.right);
    ++i;
  }
}

TEST_F(ProjectTest, ArrangedRectanglesOnTheDefaultFrame) {
  CMenuButtonList list;
  for (int i = 0; i < 6; ++i) list.NewButton(1);
  // Four columns leave gaps of 37: 51 + 160 + 37 = 248 for the second button, and the fourth ends
  // at 802, 52 short of the right edge. Rows are 166 apart, at 29 and 195.
  ASSERT_TRUE(list.ArrangeButtons({854, 480}, {160, 90}));
  const RECT frame = {0, 0, 854, 480};
  struct Case {
    int index;
    RECT rect;
  } cases[] = {
      {0, {51, 29, 211, 119}}, {1, {248, 29, 408, 119}}, {3, {642, 29, 802, 119}},
      {4, {51, 195, 211, 285}},  // the fifth button starts the second row
      {5, {248, 195, 408, 285}},
  };
  std::vector<const CMenuButton*> buttons;
  for (const auto& b : list.Buttons()) buttons.push_back(b.get());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    RECT r;
    buttons[c.index]->GetPixelRect(frame, r);
    EXPECT_EQ(c.rect.left, r.left);
    EXPECT_EQ(c.rect.top, r.top);
    EXPECT_EQ(c.rect.right, r.right);
    EXPECT_EQ(c.rect.bottom, r.bottom);
  }
}

TEST_F(ProjectTest, ArrangeSortsByPlayPositionWithUnsetLast) {
  CMenuButtonList list;
  int64_t times[] = {300000000, MediaPosition::kUnsetTime, 100000000};
  for (int64_t t : times) list.NewButton(1)->playPos = MediaPosition(t, 0);
  ASSERT_TRUE(list.ArrangeButtons({854, 480}, {160, 90}));
  std::vector<int64_t> order;
  std::vector<int32_t> numbers;
  for (const auto& b : list.Buttons()) {
    order.push_back(b->playPos.time);
    numbers.push_back(b->Number());
  }
  EXPECT_EQ((std::vector<int64_t>{100000000, 300000000, MediaPosition::kUnsetTime}), order);
  // The 10 s button was created third, so it comes first but is still number 2. Links name numbers
  // and would otherwise point at other buttons after the sort.
  EXPECT_EQ((std::vector<int32_t>{2, 0, 1}), numbers);  // the sort keeps the numbers
}

TEST_F(ProjectTest, ArrangeRefusesAFrameWithoutSize) {
  CMenuButtonList list;
  CMenuButton* b = list.NewButton(1);
  // A marker: a refused call must leave the button as it was, and 0.25 is exact in a float, so it
  // can be compared with ==.
  b->x0 = 0.25f;
  EXPECT_FALSE(list.ArrangeButtons({0, 0}, {160, 90}));
  EXPECT_FALSE(list.ArrangeButtons({854, 480}, {0, 90}));
  EXPECT_EQ(0.25f, b->x0);
}

TEST_F(ProjectTest, NavigationOnAGrid) {
  // Two rows of three at x = 200, 500, 800 and y = 300, 700; numbers 0..5 row by row.
  CMenuButtonList list;
  for (int y : {300, 700})
    for (int x : {200, 500, 800}) Place(list, x, y);
  list.ComputeNavigation();
  // Links do not wrap round: button 2 ends its row and has itself as Right, and the whole first
  // row has itself as Up.
  ExpectLinks(list, {{0, 3, 0, 1}, {1, 4, 0, 2}, {2, 5, 1, 2}, {0, 3, 3, 4}, {1, 4, 3, 5}, {2, 5, 4, 5}});
}

// A candidate may not lie too far aside. For Up, the sideways offset divided by the vertical one
// is cut to a whole number: 100 / -60 gives -1 and counts, 130 / -60 gives -2 and does not.
// Distance then matters more than direction: in the last case button 0 goes Up to (560, 700), 100
// higher and 60 aside, not to (500, 100) straight above.
TEST_F(ProjectTest, NavigationOnIrregularLayouts) {
  struct Case {
    const char* name;
    std::vector<POINT> centres;
    std::vector<Links> links;
  } cases[] = {
      {"one button links to itself", {{500, 500}}, {{0, 0, 0, 0}}},
      {"side by side at one height", {{200, 500}, {700, 500}}, {{0, 0, 0, 1}, {1, 1, 0, 1}}},
      // C at dx = 100, dy = -60 from B: both B's Up and B's Right.
      {"up and right at once", {{400, 500}, {500, 440}}, {{1, 0, 0, 1}, {1, 0, 0, 1}}},
      // At dx = 130, dy = -60 the vertical quotient is -2: no Up candidate, only Right.
      {"too far aside to be above", {{400, 500}, {530, 440}}, {{0, 0, 0, 1}, {1, 1, 0, 1}}},
      // Two candidates above at equal cost: the earlier one wins.
      {"equal cost: the earlier wins", {{500, 800}, {400, 300}, {600, 300}}, {{1, 0, 0, 0}, {1, 0, 1, 2}, {2, 0, 1, 2}}},
      {"nearer beats straighter", {{500, 800}, {560, 700}, {500, 100}}, {{1, 0, 0, 1}, {2, 0, 0, 1}, {2, 1, 2, 2}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CMenuButtonList list;
    for (POINT p : c.centres) Place(list, p.x, p.y);
    list.ComputeNavigation();
    ExpectLinks(list, c.links);
  }
}

// The new selection depends on which button was deleted, not on which was selected. Deleting C
// selects B even if A was selected, and deleting the first button clears the selection to -1
// although C is still there.
TEST_F(ProjectTest, DeletionMovesTheSelectionToTheButtonBefore) {
  struct Case {
    const char* name;
    int selected, deleted;  // positions in [A, B, C]
    int expected;           // position, or -1
  } cases[] = {
      {"first deleted while C selected", 2, 0, -1},
      {"C deleted while A selected", 0, 2, 1},
      {"B deleted while B selected", 1, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CMenuButtonList list;
    int32_t ids[3];
    for (int32_t& id : ids) id = list.NewButton(1)->Id();
    list.SelectButton(ids[c.selected]);
    ASSERT_TRUE(list.DeleteButton(ids[c.deleted]));
    EXPECT_EQ(c.expected == -1 ? -1 : ids[c.expected], list.selected);
  }
}

TEST_F(ProjectTest, RemovingAnAssetsButtonsMovesTheSelectionToTheLastKeptBefore) {
  CMenuButtonList list;
  list.NewButton(1);
  list.NewButton(2);
  int32_t c = list.NewButton(1)->Id();
  list.NewButton(2);
  list.SelectButton(c);
  // Asset 2 owns positions 1 and 3. The last one removed is 3 and the nearest kept button before
  // it is c; the two kept buttons are then numbered 0 and 1.
  list.RemoveButtonsForAsset(2);
  EXPECT_EQ(c, list.selected);  // the kept button before the last removed one, not -1
  std::vector<int32_t> numbers;
  for (const auto& b : list.Buttons()) numbers.push_back(b->Number());
  EXPECT_EQ((std::vector<int32_t>{0, 1}), numbers);
  list.RemoveButtonsForAsset(1);
  EXPECT_EQ(-1, list.selected);
}

TEST_F(ProjectTest, RenumberKeepsLinksOnTheButtonsThatStay) {
  CMenuButtonList list;
  for (int i = 0; i < 3; ++i) list.NewButton(1);
  auto it = list.Buttons().begin();
  CMenuButton* a = it->get();
  CMenuButton* c = std::next(it, 2)->get();
  a->right = 1;
  a->down = 2;
  c->left = 0;
  c->up = 1;
  list.DeleteButton(std::next(it)->get()->Id());
  EXPECT_EQ(1, c->Number());
  EXPECT_EQ(1, a->down);   // followed C to its new number
  EXPECT_EQ(0, a->right);  // pointed at the deleted button: now a self-link
  EXPECT_EQ(0, c->left);
  // This link also named the deleted button. It turned into a self-link, and c's new number
  // happens to equal the old value.
  EXPECT_EQ(1, c->up);
}

TEST_F(ProjectTest, TheButtonTableNeverOverruns) {
  CMenuButtonList list;
  for (int i = 0; i < CMenuButton::kMaxButtons; ++i) ASSERT_NE(nullptr, list.NewButton(1));
  EXPECT_EQ(nullptr, list.NewButton(1));
  EXPECT_EQ(nullptr, list.AddButton(1, 99999, 35));
  CMenuButtonList read;
  struct Case {
    int32_t number;
    bool accepted;
  } cases[] = {{0, true}, {35, true}, {36, false}, {-1, false}, {0, false} /* taken */, {7, true}};
  int32_t id = 500000;
  // Numbers may come with gaps and out of order: 0, 35 and 7 are accepted. The id advances on
  // refused cases too, so a repeated id can't be the cause of a refusal.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.number);
    EXPECT_EQ(c.accepted, read.AddButton(1, id++, c.number) != nullptr);
  }
  // Links that name numbers outside the table fall back to the button itself.
  read.Buttons().front()->up = 400;
  read.Buttons().front()->down = -5;
  read.Renumber();
  EXPECT_EQ(0, read.Buttons().front()->up);
  EXPECT_EQ(0, read.Buttons().front()->down);
}

TEST_F(ProjectTest, LastPlayPositionIgnoresUnsetPositions) {
  struct Case {
    const char* name;
    std::vector<MediaPosition> positions;
    MediaPosition expected;
  } cases[] = {
      {"empty list", {}, {0, -1}},
      {"only unset", {{MediaPosition::kUnsetTime, -1}}, {0, -1}},
      {"unset never the largest", {{50000000, 12}, {MediaPosition::kUnsetTime, -1}, {20000000, 5}}, {50000000, 12}},
      {"first of equals", {{30000000, 1}, {30000000, 2}}, {30000000, 1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CMenuButtonList list;
    for (const MediaPosition& p : c.positions) list.NewButton(1)->playPos = p;
    MediaPosition got = list.GetLastPlayPos();
    EXPECT_EQ(c.expected.time, got.time);
    EXPECT_EQ(c.expected.frame, got.frame);
  }
}

// Rectangles are half open: left and top belong to the button, right and bottom do not. So x = 199
// hits, x = 200 misses, and a neighbour starting at 200 does not overlap.
TEST_F(ProjectTest, HitTestAndPlacement) {
  CMenuButtonList list;
  const RECT frame = {0, 0, 720, 576};
  CMenuButton* b = list.NewButton(1);
  b->SetPixelRect(frame, {100, 100, 200, 200});
  struct Case {
    POINT p;
    bool hit;
  } hits[] = {{{100, 100}, true}, {{199, 199}, true}, {{200, 150}, false}, {{150, 200}, false}, {{99, 150}, false}};
  for (const auto& c : hits) EXPECT_EQ(c.hit ? b->Id() : -1, list.HitTest(frame, c.p));
  EXPECT_TRUE(list.CanPlaceButton(frame, {200, 100, 300, 200}, -1));   // touching edges
  EXPECT_FALSE(list.CanPlaceButton(frame, {150, 150, 250, 250}, -1));  // overlapping
  // Passing the button's own id leaves it out of the overlap check, so it can move to a place that
  // overlaps its present one.
  EXPECT_TRUE(list.CanPlaceButton(frame, {150, 150, 250, 250}, b->Id()));
  EXPECT_FALSE(list.CanPlaceButton(frame, {650, 500, 730, 560}, -1));  // leaves the frame
}

TEST_F(ProjectTest, ChapterEditsMakeArrangedButtonsAndStopBelowTheFrame) {
  project.SetClipItemSize(160, 90);
  CMenuPage* page = project.Menus().AddPage(project.Menus().GetFirstMenu(), -1);
  ASSERT_NE(nullptr, page);
  std::vector<ClipButtonEdit> edits(14);
  // The positions are 3725.4 s apart in units of 100 ns; captions drop the fraction of a second.
  for (size_t i = 0; i < edits.size(); ++i) edits[i].position = MediaPosition(int64_t(i) * 37254000000, 0);
  edits[3].timeAsCaption = false;
  edits[3].caption = L"Intro";
  project.AddClipButtons(page, edits);
  EXPECT_EQ(size_t(CMenuButtonList::kMaxArrangedButtons), page->buttons.Count());  // the 13th and 14th refused
  std::vector<std::wstring> captions;
  for (const auto& b : page->buttons.Buttons()) captions.push_back(b->caption.text);
  EXPECT_EQ(L"00:00:00", captions[0]);
  EXPECT_EQ(L"01:02:05", captions[1]);  // 3 725.4 s
  EXPECT_EQ(L"Intro", captions[3]);
  RECT frame = {0, 0, 854, 480};
  // Twelve buttons make three rows of four. With rows 166 apart the third ends near 451, while a
  // fourth would start near 527, below the frame.
  for (const auto& b : page->buttons.Buttons()) {
    RECT r;
    b->GetPixelRect(frame, r);
    EXPECT_LE(r.bottom, 480);
    EXPECT_EQ(1, b->state);
  }
}

}  // namespace
