#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "BuilderShare.h"
#include "ProgressShare.h"
#include "ProgressThread.h"
#include "SMLayer.h"

TEST(WholeProgress, Formula) {
  struct Case {
    int32_t op, count;
    bool haveRecord;
    uint64_t position, total;
    int64_t expected;
  } cases[] = {
      {2, 4, true, 500, 2000, 562},   // 500 + (250 * 500) / 2000
      {0, 1, true, 1, 3, 333},
      {2, 3, true, 2000, 2000, 999},  // step 333: the figure never passes 999
      {2, 3, true, 0, 100, 666},
      {1, 4, true, 7, 0, 250},        // total 0: the base
      {1, 4, false, 0, 0, 250},       // no record: the base
      {3, 4, true, 1000, 1000, 1000},
      {0, 4, true, 0xFFFFFFFFFFFFFFFFull, 0xFFFFFFFFFFFFFFFFull, 250},  // -1 / -1 from a forged record
      {0, 125, true, 1ull << 60, 0xFFFFFFFFFFFFFFFFull, (int64_t)0x8000000000000000ull},  // no trap
  };
  for (const Case& c : cases)
    EXPECT_EQ(CProgressThread::WholePosition(c.op, c.count, c.haveRecord, c.position, c.total), c.expected)
        << c.op << "/" << c.count << " " << c.position << "/" << c.total;
}

namespace {

struct Build : ::testing::Test {
  void SetUp() override {
    ASSERT_EQ(block.Create(), 0u);
    record.SetWholeProgressName(L"wholeProg");
    ASSERT_TRUE(block.WriteObject(record));
  }
  void TearDown() override { record.StopProgress(); }

  void AddOp(int op, uint64_t position, uint64_t total) {
    CProgressShare p((L"op" + std::to_wstring(op)).c_str(), 2);
    p.SetTotal(total);
    p.SetPosition(position);
    ASSERT_TRUE(block.WriteObject(p));
  }
  // Reads the published item, waiting up to 3 s for the thread to publish it: soon after
  // it starts, within 100 ms on a quiet machine, later under load (not yet after 100 ms
  // under a load of 54 on 15 cores).
  bool ReadWhole(CProgressShare& whole) {
    for (int i = 0; i < 300; ++i, Sleep(10))
      if (block.ReadObject(whole)) return true;
    return false;
  }
  // Reads the published figure until it equals `expected` or 3 s have passed.
  int64_t WaitForWhole(int64_t expected) {
    CProgressShare whole(L"wholeProg");
    ReadWhole(whole);
    for (int i = 0; i < 300 && whole.GetPosition() != expected; ++i) Sleep(10);
    return whole.GetPosition();
  }

  CSMLayer block;
  CBuilderShare record{L"builder.xml"};
};

}  // namespace

TEST_F(Build, PublishesTheRunningOperationsShare) {
  AddOp(0, 1, 3);
  AddOp(2, 500, 2000);
  record.StartProgress(4, &block);
  CProgressShare whole(L"wholeProg");
  ASSERT_TRUE(ReadWhole(whole));
  EXPECT_EQ(whole.GetTotal(), 1000);
  EXPECT_EQ(whole.GetMode(), 1u);
  Sleep(500);
  EXPECT_EQ(whole.GetPosition(), 0) << "stays 0 while the current operation is -1";

  struct Step {
    int op;
    int64_t expected;
  } steps[] = {{2, 562}, {0, 83}, {1, 250} /* no record op1: the base */, {3, 750}};
  for (const Step& s : steps) {
    record.SetCurrentOp(s.op);
    EXPECT_EQ(WaitForWhole(s.expected), s.expected) << "op " << s.op;
  }
  DWORD t0 = GetTickCount();
  record.StopProgress();
  EXPECT_LT(GetTickCount() - t0, 1000u) << "the thread ends when told";
}

TEST_F(Build, OneOperationAtOneThirdPublishes333) {
  AddOp(0, 1, 3);
  record.SetCurrentOp(0);
  record.StartProgress(1, &block);
  EXPECT_EQ(WaitForWhole(333), 333);
}

TEST(WholeProgressThread, NoItemWithoutAName) {
  CSMLayer block;
  ASSERT_EQ(block.Create(), 0u);
  CBuilderShare record(L"builder.xml");
  ASSERT_TRUE(block.WriteObject(record));
  record.StartProgress(2, &block);
  Sleep(400);
  record.StopProgress();
  uint32_t size;
  void* at;
  EXPECT_FALSE(block.FindChunk(L"", size, at));
  // Only the record itself is in the directory.
  EXPECT_EQ(*(const uint16_t*)(block.GetView() + CSMLayer::kEntrySize), 0u);
}
