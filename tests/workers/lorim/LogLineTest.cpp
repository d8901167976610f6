#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LogLine.h"
#include "Nollex.h"
#include "TestEnv.h"

namespace {

// The raw lines of this program's log written since the mark.
std::vector<std::string> LinesSince(size_t mark) {
  std::string log;
  orvtest::ReadWholeFile(LogGetLogPathW(), log);
  std::vector<std::string> out;
  size_t pos = mark;
  while (pos < log.size()) {
    size_t end = log.find("\r\n", pos);
    if (end == std::string::npos) break;
    std::string line = log.substr(pos, end - pos);
    size_t text = line.find("] ");
    out.push_back(text == std::string::npos ? line : line.substr(text + 2));
    pos = end + 2;
  }
  return out;
}

size_t Mark() {
  std::string log;
  orvtest::ReadWholeFile(LogGetLogPathW(), log);
  return log.size();
}

}  // namespace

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
