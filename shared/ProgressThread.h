// Builder's whole-progress thread: every 250 ms it turns the running operation's
// progress record "op%d" into one figure in thousandths and publishes it in the
// whole-progress item named by the build record.
#pragma once

#include <windows.h>

#include <stdint.h>

#include "WorkerRunnable.h"

class CBuilderShare;
class CSMLayer;

class CProgressThread : public CWorkerRunnable {
public:
  static constexpr DWORD kPeriodMs = 250;

  CProgressThread();
  ~CProgressThread() override;

  void Init(CBuilderShare* record, CSMLayer* block, int32_t operationCount);

  void Stop() override;
  uint32_t Run(uint32_t argument, CWorkerThreadBase* holder) override;

  // The whole position for operation `op` of `count` operations, whose record (when
  // `haveRecord`) stands at `position` of `total`: base = op * 1000 / count, plus
  // (1000 / count) * position / total when total is not 0; i32 steps, i64 product and
  // quotient, all truncating toward zero.
  static int64_t WholePosition(int32_t op, int32_t count, bool haveRecord, uint64_t position, uint64_t total);

private:
  CBuilderShare* m_record = nullptr;
  CSMLayer* m_block = nullptr;
  HANDLE m_stopEvent;
  int32_t m_count = 0;
};
