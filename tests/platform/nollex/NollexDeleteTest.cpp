// Deleting the logs removes every program's log files in the folder, so this test runs
// alone (RUN_SERIAL): the other tests read their own logs.
#include <gtest/gtest.h>

#include "Nollex.h"
#include "TestEnv.h"

TEST(NollexDelete, DeletesLogAndRotatedFilesAndLoggingGoesOn) {
  std::wstring path = LogGetLogPathW();
  std::wstring rotated = path + L".1";
  LogMsgA("before delete\n");
  ASSERT_TRUE(orvtest::WriteWholeFile(rotated, "old\r\n"));
  ASSERT_TRUE(orvtest::FileExists(path));
  LogDeleteLogs();
  EXPECT_FALSE(orvtest::FileExists(path));
  EXPECT_FALSE(orvtest::FileExists(rotated));
  LogMsgA("after delete\n");
  std::string log;
  ASSERT_TRUE(orvtest::ReadWholeFile(path, log));
  EXPECT_EQ(log.find("before delete"), std::string::npos);
  EXPECT_NE(log.find("after delete"), std::string::npos);
}
