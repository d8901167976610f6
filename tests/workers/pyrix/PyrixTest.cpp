// Pyrix's own helpers: the VIDEO_TS path from the output folder, and the progress
// callbacks writing into an operation's item.
#include <gtest/gtest.h>

#include "ProgressShare.h"
#include "Pyrix.h"
#include "SMLayer.h"

TEST(Pyrix, VideoTsPath) {
  struct Case {
    const wchar_t* folder;
    const wchar_t* path;
  };
  // The separator is added only where the folder lacks one, and a null folder gives the same path
  // as an empty one.
  const Case cases[] = {
      {L"C:\\Out\\", L"C:\\Out\\VIDEO_TS"},
      {L"C:\\Out", L"C:\\Out\\VIDEO_TS"},
      {L"", L"\\VIDEO_TS"},
      {nullptr, L"\\VIDEO_TS"},
  };
  for (const Case& c : cases) EXPECT_EQ(Pyrix::GetVideoTsPath(c.folder), c.path);
}

// A burn report is stored as a percentage, position * 100 / total with 100 as the ceiling: 100 of
// 400 shows 25 and 500 of 400 shows 100. A total of 0 leaves nothing to divide by, so the item
// keeps its position. Erase reports go in unscaled, so 1 of 294 shows as 1 and 294.
TEST(Pyrix, ProgressCallbacks) {
  CSMLayer block;
  ASSERT_EQ(block.Create(), 0u);
  struct Step {
    int64_t position, total;
    int64_t itemPosition, itemTotal;  // what the item shows afterwards
  };
  struct Case {
    const char* what;
    bool burn;
    std::vector<Step> steps;
  };
  const Case cases[] = {
      {"burn: percent of the given total", true, {{0, 400, 0, 100}, {100, 400, 25, 100}, {400, 400, 100, 100}}},
      {"burn: a report without a total leaves the position", true, {{50, 0, 0, 100}, {50, 200, 25, 100}, {7, 0, 25, 100}}},
      {"burn: beyond the total", true, {{500, 400, 100, 100}}},
      {"burn: a new phase's total", true, {{1000, 1000, 100, 100}, {10, 40, 25, 100}}},
      {"erase: the monitor's own count", false, {{0, 294, 0, 294}, {1, 294, 1, 294}, {294, 294, 294, 294}}},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    wchar_t name[16];
    // Each case has an item under its own name in the one shared block, so a position left by one
    // case cannot show in the next; within a case the steps build on each other.
    _snwprintf(name, 16, L"op%d", n++);
    CProgressShare item(name, 2);
    ASSERT_TRUE(block.WriteObject(item));
    Pyrix::ProgressContext ctx = {&item, false};
    for (const Step& s : c.steps) {
      if (c.burn)
        Pyrix::BurnProgressCallback(nullptr, s.position, s.total, &ctx);
      else
        Pyrix::EraseProgressCallback(nullptr, s.position, s.total, &ctx);
      EXPECT_EQ(item.GetPosition(), s.itemPosition) << s.position << "/" << s.total;
      EXPECT_EQ(item.GetTotal(), s.itemTotal);
    }
  }
}
