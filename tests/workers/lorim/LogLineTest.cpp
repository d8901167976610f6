/*
 * Checks how LogPrintf turns pieces of text into log lines: text stays pending until a piece ends
 * with a line feed, and then all that is pending is split at its line feeds and logged. A test
 * takes a mark first and reads back the lines logged after it. Pending text outlives the call that
 * wrote it, so a test has to finish with a line feed, or its rest would lead the next test's first
 * line.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LogLine.h"
#include "Nollex.h"
#include "TestEnv.h"

using orvtest::LogLinesSince;

size_t Mark() { return orvtest::LogMark(); }

std::vector<std::string> LinesSince(size_t mark) { return LogLinesSince(mark); }

TEST(LogLine, PiecesGatherIntoOneLine) {
  size_t mark = Mark();
  LogPrintf(stderr, "abc");
  LogPrintf(stderr, "%s\n", "def");
  EXPECT_EQ(LinesSince(mark), std::vector<std::string>{"abcdef"});
}

TEST(LogLine, InnerLineFeedStaysPendingUntilAPieceEndsWithOne) {
  size_t mark = Mark();
  LogPrintf(stderr, "one\ntwo");
  EXPECT_TRUE(LinesSince(mark).empty());
  LogPrintf(stderr, "");  // an empty piece changes nothing
  LogPrintf(stderr, "\n");
  EXPECT_EQ(LinesSince(mark), (std::vector<std::string>{"one", "two"}));
}

TEST(LogLine, LoneLineFeedWithNothingPending) {
  size_t mark = Mark();
  LogPrintf(stderr, "\n");
  EXPECT_EQ(LinesSince(mark), std::vector<std::string>{""});
}

TEST(LogLine, APieceOf2048CharactersOrMoreIsDroppedAndThePendingLineKept) {
  const struct {
    size_t length;  // of the piece, its line feed included
    bool kept;
  } cases[] = {{2046, true}, {2047, true}, {2048, false}, {5000, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.length);
    size_t mark = Mark();
    LogPrintf(stderr, "pending ");
    // The format adds the line feed: a length of 2047 is 2046 characters and the feed, the longest
    // piece kept.
    std::string piece(c.length - 1, 'x');
    LogPrintf(stderr, "%s\n", piece.c_str());
    auto lines = LinesSince(mark);
    if (c.kept) {
      ASSERT_EQ(lines.size(), 1u);
      EXPECT_EQ(lines[0], "pending " + piece);
    } else {
      EXPECT_TRUE(lines.empty());
      LogPrintf(stderr, "end\n");  // what was pending is still there
      EXPECT_EQ(LinesSince(mark), std::vector<std::string>{"pending end"});
    }
  }
}

TEST(LogLine, FormatsFollowMsvcrtMeaning) {
  size_t mark = Mark();
  LogPrintf(stderr, "Tessel - detected %d (%s)\n", 7, "bad attribute");
  EXPECT_EQ(LinesSince(mark), std::vector<std::string>{"Tessel - detected 7 (bad attribute)"});
}
