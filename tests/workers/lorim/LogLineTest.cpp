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

TEST(LogLine, OverlongPieceIsCutNotDropped) {
  size_t mark = Mark();
  std::string big(5000, 'x');
  LogPrintf(stderr, "Tessel - %s\n", big.c_str());
  auto lines = LinesSince(mark);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].size(), (size_t)kLogPieceBuffer - 2);  // the buffer less NUL and line feed
  EXPECT_EQ(lines[0].substr(0, 9), "Tessel - ");
}

TEST(LogLine, FormatsFollowMsvcrtMeaning) {
  size_t mark = Mark();
  LogPrintf(stderr, "Tessel - detected %d (%s)\n", 7, "bad attribute");
  EXPECT_EQ(LinesSince(mark), std::vector<std::string>{"Tessel - detected 7 (bad attribute)"});
}
