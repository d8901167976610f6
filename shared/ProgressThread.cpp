/*
 * Turns the running operation's position into one overall figure out of 1000. Init must supply the
 * record and the block before Run starts. Run publishes its own record, then on each pass reads
 * the operation's record afresh and updates the published position through WholePosition. Stop
 * ends the loop through an event.
 */
#include "ProgressThread.h"

#include <stdio.h>

#include "BuilderShare.h"
#include "ProgressShare.h"
#include "SMLayer.h"

CProgressThread::CProgressThread() : m_stopEvent(CreateEventW(nullptr, FALSE, FALSE, nullptr)) {}

CProgressThread::~CProgressThread() {
  if (m_stopEvent) CloseHandle(m_stopEvent);
}

void CProgressThread::Init(CBuilderShare* record, CSMLayer* block, int32_t operationCount) {
  m_record = record;
  m_block = block;
  m_count = operationCount;
}

void CProgressThread::Stop() {
  if (m_stopEvent) SetEvent(m_stopEvent);
}

int64_t CProgressThread::WholePosition(int32_t op, int32_t count, bool haveRecord, uint64_t position,
                                       uint64_t total) {
  if (count == 0) return 0;  // the thread leaves the figure as it was
  // The words come from other processes; the arithmetic wraps instead of trapping
  // whatever they hold.
  int32_t base = (int32_t)(uint32_t)((int64_t)op * 1000 / count);
  if (!haveRecord || total == 0) return base;
  // For example, op 2 of 3 at 50 of 100 has base 666 and step 333; 333 * 50 / 100 gives 166, so
  // the result is 832.
  int32_t step = 1000 / count;
  int64_t product = (int64_t)((uint64_t)(int64_t)step * position);
  int64_t divisor = (int64_t)total;
  // Dividing the lowest int64 value by -1 overflows, so that divisor is handled as a wrapping
  // negation.
  int64_t quotient = divisor == -1 ? (int64_t)(0 - (uint64_t)product) : product / divisor;
  return (int64_t)((uint64_t)base + (uint64_t)quotient);
}

uint32_t CProgressThread::Run(uint32_t, CWorkerThreadBase*) {
  if (!m_record || !m_block) return 0;
  const wchar_t* name = m_record->GetWholeProgressName();
  if (!name || !name[0]) return 0;
  CProgressShare whole(name, 1);
  whole.SetPosition(0);
  whole.SetTotal(1000);
  if (!m_block->WriteObject(whole)) return 0;

  // The wait is both timer and stop signal: a timeout means another pass, and any other result, a
  // failed wait included, ends the loop.
  while (WaitForSingleObject(m_stopEvent, kPeriodMs) == WAIT_TIMEOUT) {
    int32_t op = m_record->GetCurrentOp();
    if (op == -1 || m_count == 0) continue;
    wchar_t opName[16];
    _snwprintf(opName, 16, L"op%d", op);
    opName[15] = 0;
    CProgressShare record(opName, 1);
    bool have = m_block->ReadObject(record);
    uint64_t position = have ? (uint64_t)record.GetPosition() : 0;
    uint64_t total = have ? (uint64_t)record.GetTotal() : 0;
    whole.SetPosition((uint64_t)WholePosition(op, m_count, have, position, total));
  }
  return 0;
}
