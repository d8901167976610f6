/*
 * Builds small menus in memory and checks what their preparation yields: button groups, the merged
 * pixel map with its crop, neighbour names and refusals. ReadMenu turns a TestMenu (three images
 * and a button list) into a record, and PrepareMenuRecord then works on that record in place.
 * Tests that expect a log line take a LogMark before the preparation, so that only later lines
 * count. ButtonDirection and AutoNavigate are also called directly, on buttons filled in by hand.
 */
#include <gtest/gtest.h>

#include "ButtonLayout.h"
#include "CcTestStream.h"
#include "MenuPreparation.h"

using namespace lorimtest;

namespace {

// Both colours have alpha 0 and differ only in RGB, which lets the tests tell a slot used by a
// transparent colour (black) from a slot without a key (white).
const CcColour kClear = {0, 0, 0, 0};
const CcColour kFree = {255, 255, 255, 0};

// A menu of w x h frames whose three images start all transparent (one palette entry).
TestMenu ClearMenu(int w, int h) {
  TestMenu m;
  for (TestImage* im : {&m.plain, &m.activated, &m.selected}) {
    im->palette = {kClear};
    im->Resize(w, h, 0);
  }
  return m;
}

// Gives image `im` the visible colours 1..n (index i: red 10*i, alpha 255).
void AddColours(TestImage& im, int n, uint8_t green) {
  // The colours are appended, so they get index 1..n only if the palette holds just its
  // transparent entry. Different greens keep equal reds of two images apart in the shared colour
  // table.
  for (int i = 1; i <= n; ++i) im.palette.push_back(CcColour{(uint8_t)(10 * i), green, 0, 255});
}

int Value(const CcMenuRecord& r, int x, int y) {
  // Takes frame coordinates, so the point must lie inside the crop. With the crop at (100,50) and
  // 300 wide, (102,52) reads entry 2 * 300 + 2 = 602.
  return r.merged[(size_t)(y - r.cropY) * r.cropWidth + (x - r.cropX)];
}

}  // namespace

TEST(PaletteIndex, RegistersVisibleColoursUpToSixteen) {
  CcMenuRecord rec;
  struct Case {
    CcColour colour;
    int index;
  } cases[] = {
      {{1, 2, 3, 0}, 0},      // transparent: index 0, not registered
      {{9, 9, 9, 255}, 0},    // first visible colour
      {{9, 9, 9, 16}, 0},     // alpha is not compared
      {{8, 9, 9, 255}, 1},
  };
  for (const Case& c : cases) EXPECT_EQ(PaletteIndex(rec, c.colour), c.index);
  // Indexes 0 and 1 are taken above, so these fourteen new colours get 2 to 15 and fill the table.
  for (int i = 2; i < 16; ++i) EXPECT_EQ(PaletteIndex(rec, CcColour{(uint8_t)i, 0, 0, 255}), i);
  EXPECT_EQ(PaletteIndex(rec, CcColour{200, 0, 0, 255}), -1);  // the table is full
  EXPECT_EQ(PaletteIndex(rec, CcColour{9, 9, 9, 255}), 0);     // known colours still found
  EXPECT_EQ(rec.subpicturePalette.size(), 16u);
}

TEST(MenuPreparation, BuilderStyleImagesGiveOneGroup) {
  TestMenu m = BuilderStyleMenu(720, 576, {RectButton("1", 100, 50, 200, 90), RectButton("2", 300, 50, 400, 90)});
  CcMenuRecordPtr rec = ReadMenu(m);
  ASSERT_TRUE(rec);
  ASSERT_EQ(PrepareMenuRecord(*rec), StepResult::kOk);
  EXPECT_EQ(rec->groupCount, 1);
  EXPECT_EQ(rec->buttons[0].group, 1);
  EXPECT_EQ(rec->buttons[1].group, 1);
  // Slot 0: the transparent background; slot 1: the outline (plain 1, selected 3, activated 2).
  EXPECT_EQ(rec->groupKeys[0][0], 0);
  // A key packs three palette indexes: plain from bit 16, selected from bit 8, activated from bit
  // 0. Here that is 65536 + 768 + 2 = 66306. A slot without a key holds -1.
  EXPECT_EQ(rec->groupKeys[0][1], (1 << 16) | (3 << 8) | 2);
  EXPECT_EQ(rec->groupKeys[0][2], -1);
  ASSERT_EQ(rec->subpicturePalette.size(), 2u);  // the activation and the highlight colour
  EXPECT_EQ(rec->subpicturePalette[0].r, 255);
  EXPECT_EQ(rec->subpicturePalette[1].b, 255);
  // Slot 1 is in use and still transparent, because the outline does not show in the plain state.
  // Slots 2 and 3 have no key.
  EXPECT_TRUE(rec->baseColours[0] == kClear);
  EXPECT_TRUE(rec->baseColours[1] == kClear);
  EXPECT_TRUE(rec->baseColours[2] == kFree);
  EXPECT_TRUE(rec->baseColours[3] == kFree);
  EXPECT_EQ(rec->cropX, 100);
  EXPECT_EQ(rec->cropY, 50);
  EXPECT_EQ(rec->cropWidth, 300);
  EXPECT_EQ(rec->cropHeight, 40);
  // The points probe both sides of the two-pixel outline. Button 1 ends before x 200, so columns
  // 198 and 199 are outline and 197 is inside; x 250 lies between the buttons.
  struct Px {
    int x, y, value;
  } pixels[] = {{100, 50, 1}, {101, 51, 1}, {102, 52, 0}, {199, 89, 1}, {198, 70, 1},
                {197, 70, 0}, {250, 70, 0}, {300, 60, 1}, {350, 88, 1}, {350, 87, 0}};
  for (const Px& p : pixels) EXPECT_EQ(Value(*rec, p.x, p.y), p.value) << p.x << "," << p.y;
  // Neighbours came from the positions.
  EXPECT_EQ(rec->buttons[0].right, "2");
  // A direction without a neighbour names the button itself and is not left empty.
  EXPECT_EQ(rec->buttons[0].left, "1");
  EXPECT_EQ(rec->buttons[1].left, "1");
  EXPECT_EQ(rec->buttons[1].up, "2");
}

TEST(MenuPreparation, ColourGroupsFollowTheEnumerationOrder) {
  // Button i has four colour combinations of its own, so no two buttons share a group.
  struct Case {
    // Assignments are counted like a number with one digit per button, button 0 being the lowest.
    // With three buttons, the first number with three different digits is 2 + 1 * 3 + 0 * 9 = 5,
    // which puts buttons 0, 1 and 2 in groups 3, 2 and 1.
    int buttons;
    StepResult result;
    std::vector<int> groups;
  } cases[] = {
      {1, StepResult::kOk, {1}},
      {2, StepResult::kOk, {2, 1}},        // assignment 1: button 0 in group 2
      {3, StepResult::kOk, {3, 2, 1}},     // the first with three different digits
      {4, StepResult::kDropped, {}},
  };
  for (const Case& c : cases) {
    TestMenu m = ClearMenu(64, 4);
    // Four buttons need 16 colours, which just fit the colour table, so that case fails on the
    // number of groups and not on the colours.
    AddColours(m.selected, 4 * c.buttons, 0);
    for (int b = 0; b < c.buttons; ++b) {
      // Each column has its own colour: in button 1, column 8 + 2 gets index 4 + 2 + 1 = 7. No
      // pixel of a button stays transparent, so four combinations fill its group exactly.
      for (int x = 0; x < 4; ++x) m.selected.FillRect(8 * b + x, 0, 8 * b + x + 1, 4, (uint8_t)(4 * b + x + 1));
      m.buttons.push_back(RectButton(std::to_string(b + 1), 8 * b, 0, 8 * b + 4, 4));
    }
    CcMenuRecordPtr rec = ReadMenu(m);
    size_t mark = LogMark();
    ASSERT_EQ(PrepareMenuRecord(*rec), c.result) << c.buttons;
    if (c.result != StepResult::kOk) {
      EXPECT_TRUE(LoggedSince(mark, "Lorim - no button info detected"));
      continue;
    }
    std::vector<int> groups;
    for (const CcButton& b : rec->buttons) groups.push_back(b.group);
    EXPECT_EQ(groups, c.groups) << c.buttons;
    EXPECT_EQ(rec->groupCount, c.buttons);
  }
}

TEST(MenuPreparation, RefusedRecords) {
  struct Case {
    const char* what;
    void (*build)(TestMenu&);
    StepResult result;
    const char* line;
  } cases[] = {
      {"five combinations in one button",
       [](TestMenu& m) {
         // Column 5 of the button stays transparent and adds a combination to the five colours,
         // while a group has only four slots.
         AddColours(m.selected, 5, 0);
         for (int x = 0; x < 5; ++x) m.selected.FillRect(x, 0, x + 1, 2, (uint8_t)(x + 1));
         m.buttons.push_back(RectButton("1", 0, 0, 6, 2));
       },
       StepResult::kDropped, "Lorim - no button info detected"},
      {"overlap with different values",
       [](TestMenu& m) {
         // Each button alone has four colours and fits a group, but together they have six and
         // need two groups. The shared columns 2 and 3 are the last two colours of button 1 and
         // the first two of button 2.
         AddColours(m.selected, 6, 0);
         for (int x = 0; x < 6; ++x) m.selected.FillRect(x, 0, x + 1, 4, (uint8_t)(x + 1));
         m.buttons.push_back(RectButton("1", 0, 0, 4, 4));
         m.buttons.push_back(RectButton("2", 2, 0, 6, 4));
       },
       StepResult::kDropped, "Lorim - button info corrupted (2)"},
      {"rectangle outside the frame",
       [](TestMenu& m) { m.buttons.push_back(RectButton("1", 10, 0, 20, 2)); },
       StepResult::kFatal, "Lorim - incorrect button info - (10,0)-(20,2)"},
      {"negative rectangle",
       [](TestMenu& m) { m.buttons.push_back(RectButton("1", -4, 0, 2, 2)); },
       StepResult::kFatal, "Lorim - incorrect button info - (-4,0)-(2,2)"},
      {"seventeen colours",
       [](TestMenu& m) {
         // No pixel uses these colours: the palette entries alone count. The green values 0 and 1
         // keep all 9 + 8 entries distinct.
         AddColours(m.selected, 9, 0);
         AddColours(m.activated, 8, 1);
       },
       StepResult::kDropped, "Lorim - more than 16 colours in the menu images"},
      {"images of different sizes", [](TestMenu& m) { m.activated.Resize(8, 2); }, StepResult::kDropped,
       nullptr},
      {"five plain colours outside the buttons",
       [](TestMenu& m) {
         // The menu has no button, so what fails is fitting the five plain colours into the four
         // base slots.
         AddColours(m.plain, 5, 0);
         for (int x = 0; x < 5; ++x) m.plain.FillRect(x, 0, x + 1, 2, (uint8_t)(x + 1));
       },
       StepResult::kDropped, "Lorim - button info corrupted (2)"},
  };
  for (const Case& c : cases) {
    TestMenu m = ClearMenu(8, 4);
    c.build(m);
    CcMenuRecordPtr rec = ReadMenu(m);
    ASSERT_TRUE(rec) << c.what;
    size_t mark = LogMark();
    EXPECT_EQ(PrepareMenuRecord(*rec), c.result) << c.what;
    if (c.line) EXPECT_TRUE(LoggedSince(mark, c.line)) << c.what;
  }
}

TEST(MenuPreparation, TransparentRecordIsNotCropped) {
  TestMenu m = ClearMenu(720, 576);
  TestButton a;
  a.name = "12";
  a.autoFlag = true;
  m.buttons = {a};
  CcMenuRecordPtr rec = ReadMenu(m);
  ASSERT_EQ(PrepareMenuRecord(*rec), StepResult::kOk);
  EXPECT_EQ(rec->cropX, 0);
  EXPECT_EQ(rec->cropY, 0);
  EXPECT_EQ(rec->cropWidth, 720);
  EXPECT_EQ(rec->cropHeight, 576);
  EXPECT_EQ(rec->merged.size(), 720u * 576u);
  // The automatic button has no keys, fits group 1 and keeps its empty rectangle.
  EXPECT_EQ(rec->buttons[0].group, 1);
  EXPECT_EQ(rec->buttons[0].x0, -1);
  EXPECT_EQ(rec->buttons[0].y1, -1);
}

TEST(MenuPreparation, PlainWithMoreThanFourEntriesUsesTheSearchWithoutPlain) {
  TestMenu m = BuilderStyleMenu(64, 16, {RectButton("1", 4, 4, 20, 12)});
  // No pixel uses these transparent entries; they only bring the plain palette above four.
  m.plain.palette.push_back(CcColour{1, 2, 3, 0});
  m.plain.palette.push_back(CcColour{1, 2, 4, 0});
  CcMenuRecordPtr rec = ReadMenu(m);
  ASSERT_EQ(PrepareMenuRecord(*rec), StepResult::kOk);
  EXPECT_EQ(rec->groupCount, 1);
  EXPECT_EQ(rec->groupKeys[0][0], 0);
  EXPECT_EQ(rec->groupKeys[0][1], (3 << 8) | 2);  // no plain part
  EXPECT_EQ(Value(*rec, 4, 4), 1);
}

TEST(MenuPreparation, SearchCostStaysBounded) {
  // 36 buttons over 13 shared colour combinations: each group holds 4, so nothing fits,
  // and an exhaustive search would try 3^36 assignments.
  TestMenu m = ClearMenu(144, 4);
  AddColours(m.selected, 4, 0);
  AddColours(m.activated, 4, 1);
  for (int b = 0; b < 36; ++b) {
    // The number splits into two colours: combo 6 gives selected 2 + 1 = 3 and activated 1 + 1 =
    // 2. Eight colours in all stay well below the limit of 16.
    int combo = b % 13;
    m.selected.FillRect(4 * b, 0, 4 * b + 4, 4, (uint8_t)(combo % 4 + 1));
    m.activated.FillRect(4 * b, 0, 4 * b + 4, 4, (uint8_t)(combo / 4 + 1));
    m.buttons.push_back(RectButton(std::to_string(b + 1), 4 * b, 0, 4 * b + 4, 4));
  }
  CcMenuRecordPtr rec = ReadMenu(m);
  size_t mark = LogMark();
  EXPECT_EQ(PrepareMenuRecord(*rec), StepResult::kDropped);
  EXPECT_TRUE(LoggedSince(mark, "Lorim - no button info detected"));
}

TEST(MenuPreparation, SearchThatWouldExplodeStopsAtItsBudget) {
  // Twelve colour combinations fill the three groups in 34650 ways; 23 repeats follow,
  // and the first button brings a thirteenth that fits none of them.
  TestMenu m = ClearMenu(144, 4);
  AddColours(m.selected, 4, 0);
  AddColours(m.activated, 4, 1);
  for (int b = 0; b < 36; ++b) {
    // Read from the last button back, buttons 35 to 24 carry combinations 0 to 11, buttons 23 to 1
    // repeat them, and button 0 brings number 12. The misfit thus sits in the lowest digit of the
    // count.
    int combo = b == 0 ? 12 : (35 - b) % 12;
    m.selected.FillRect(4 * b, 0, 4 * b + 4, 4, (uint8_t)(combo % 4 + 1));
    m.activated.FillRect(4 * b, 0, 4 * b + 4, 4, (uint8_t)(combo / 4 + 1));
    m.buttons.push_back(RectButton(std::to_string(b + 1), 4 * b, 0, 4 * b + 4, 4));
  }
  CcMenuRecordPtr rec = ReadMenu(m);
  size_t mark = LogMark();
  EXPECT_EQ(PrepareMenuRecord(*rec), StepResult::kDropped);
  EXPECT_TRUE(LoggedPrefixSince(mark, "Lorim - colour-group search for 3 groups stopped after"));
  EXPECT_TRUE(LoggedSince(mark, "Lorim - no button info detected"));
}

TEST(ButtonLayout, Directions) {
  CcButton a = {};
  a.x0 = 100, a.y0 = 100, a.x1 = 200, a.y1 = 150;
  struct Case {
    int x0, y0, x1, y1;
    bool found;
    // Angles run clockwise from straight above. On a diagonal both offsets are the gap plus 1: the
    // fifth case has 210 - 200 + 1 = 11 across and 100 - 80 + 1 = 21 up, so the angle 27.6 and the
    // distance 23.7 are cut to 27 and 23.
    int angle, distance;
  } cases[] = {
      {120, 20, 180, 80, true, 0, 20},       // straight above: the gap
      {120, 170, 180, 190, true, 180, 20},   // straight below
      {20, 110, 80, 140, true, 270, 20},     // left, sharing rows
      {230, 110, 280, 140, true, 90, 30},    // right
      {210, 20, 260, 80, true, 27, 23},      // above and right: off 11, gap+1 21
      {20, 20, 80, 80, true, -45, 29},       // above and left: off -21; not reduced modulo 360
      {20, 170, 80, 190, true, 225, 29},     // below and left
      {150, 120, 250, 130, false, 0, 0},     // overlapping
  };
  for (const Case& c : cases) {
    CcButton b = {};
    b.x0 = c.x0, b.y0 = c.y0, b.x1 = c.x1, b.y1 = c.y1;
    ButtonDirectionResult d = ButtonDirection(a, b);
    EXPECT_EQ(d.found, c.found) << c.x0 << "," << c.y0;
    if (!c.found) continue;
    EXPECT_EQ(d.angle, c.angle) << c.x0 << "," << c.y0;
    EXPECT_EQ(d.distance, c.distance) << c.x0 << "," << c.y0;
  }
}

TEST(ButtonLayout, GridNavigation) {
  CcMenuRecord rec;
  struct Place {
    const char* name;
    int x, y;
  } places[] = {{"a", 0, 0}, {"b", 100, 0}, {"c", 0, 100}, {"d", 100, 100}};
  for (const Place& p : places) {
    CcButton b;
    b.name = p.name;
    b.x0 = p.x, b.y0 = p.y, b.x1 = p.x + 50, b.y1 = p.y + 50;
    rec.buttons.push_back(b);
  }
  // A name set beforehand must survive; otherwise d would get b, the button above it.
  rec.buttons[3].up = "kept";
  AutoNavigate(rec);
  // The rows follow the buttons a, b, c, d. At the edge of the grid a button points at itself.
  struct Expect {
    const char *up, *down, *left, *right;
  } expect[] = {{"a", "c", "a", "b"}, {"b", "d", "a", "b"}, {"a", "c", "c", "d"}, {"kept", "d", "c", "d"}};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(rec.buttons[i].up, expect[i].up) << i;
    EXPECT_EQ(rec.buttons[i].down, expect[i].down) << i;
    EXPECT_EQ(rec.buttons[i].left, expect[i].left) << i;
    EXPECT_EQ(rec.buttons[i].right, expect[i].right) << i;
  }
}

TEST(ButtonLayout, DetectedRectangles) {
  struct Blob {
    int x0, y0, x1, y1;
  };
  struct Case {
    const char* what;
    // Columns 14 and 15 are empty between the two blobs, so gap 3 joins them and gap 1 does not.
    // Order 0 numbers by y, order 1 by x. An odd top row moves up to the even one, 5 to 4, while
    // columns stay as drawn.
    int gap, order;
    std::vector<Blob> blobs;
    std::vector<Blob> expected;  // in button order
  } cases[] = {
      {"3x3 from row 5 becomes rows 4 to 7", 0, 0, {{10, 5, 13, 8}}, {{10, 4, 13, 8}}},
      {"a gap of 2 is bridged by gap 3", 3, 0, {{10, 4, 14, 8}, {16, 4, 20, 8}}, {{10, 4, 20, 8}}},
      {"and not by gap 1", 1, 0, {{10, 4, 14, 8}, {16, 4, 20, 8}}, {{10, 4, 14, 8}, {16, 4, 20, 8}}},
      {"numbered from the top", 0, 0, {{40, 4, 44, 8}, {10, 20, 14, 24}}, {{40, 4, 44, 8}, {10, 20, 14, 24}}},
      {"numbered from the left", 0, 1, {{40, 4, 44, 8}, {10, 20, 14, 24}}, {{10, 20, 14, 24}, {40, 4, 44, 8}}},
  };
  for (const Case& c : cases) {
    TestMenu m = ClearMenu(64, 32);
    m.autoDetect = true;
    m.gap = c.gap;
    m.order = c.order;
    AddColours(m.selected, 1, 0);
    for (const Blob& b : c.blobs) m.selected.FillRect(b.x0, b.y0, b.x1, b.y1, 1);
    CcMenuRecordPtr rec = ReadMenu(m);
    ASSERT_EQ(PrepareMenuRecord(*rec), StepResult::kOk) << c.what;
    ASSERT_EQ(rec->buttons.size(), c.expected.size()) << c.what;
    for (size_t i = 0; i < c.expected.size(); ++i) {
      const CcButton& b = rec->buttons[i];
      EXPECT_EQ(b.x0, c.expected[i].x0) << c.what;
      EXPECT_EQ(b.y0, c.expected[i].y0) << c.what;
      EXPECT_EQ(b.x1, c.expected[i].x1) << c.what;
      EXPECT_EQ(b.y1, c.expected[i].y1) << c.what;
      EXPECT_EQ(b.name, std::to_string(i + 1)) << c.what;
    }
  }
}

TEST(ButtonLayout, TooManyDetectedButtonsDropTheRecord) {
  TestMenu m = ClearMenu(160, 8);
  m.autoDetect = true;
  AddColours(m.selected, 1, 0);
  // Each blob is 2 pixels wide with 2 empty columns after it, and the last ends at column 146 of
  // 160. That is one button over the limit.
  for (int b = 0; b < 37; ++b) m.selected.FillRect(4 * b, 2, 4 * b + 2, 4, 1);
  CcMenuRecordPtr rec = ReadMenu(m);
  size_t mark = LogMark();
  EXPECT_EQ(PrepareMenuRecord(*rec), StepResult::kDropped);
  EXPECT_TRUE(LoggedSince(mark, "Lorim - more than 36 buttons detected"));
}
