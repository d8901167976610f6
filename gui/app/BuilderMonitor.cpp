/*
 * Follows a Builder process from a worker thread and reports to the form by posted messages, so it
 * never waits for the window. mainProc waits on the process, the shared record's event and the
 * stop event, posting the current operation on changes and ticks. Stop, called from outside, ends
 * the following but not Builder itself. The last message is kBuildFinished with the resulting
 * code.
 */
#include "BuilderMonitor.h"

#include "BuilderShare.h"
#include "Nollex.h"

CBuilderMonitor::CBuilderMonitor() : stopEvent_(CreateEventW(nullptr, FALSE, FALSE, nullptr)) {}

CBuilderMonitor::~CBuilderMonitor() {
  if (stopEvent_) CloseHandle(stopEvent_);
  if (process_) CloseHandle(process_);
}

// Ownership passes to the caller: with the member cleared, neither the destructor nor mainProc
// closes the handle.
HANDLE CBuilderMonitor::TakeProcess() {
  HANDLE process = process_;
  process_ = nullptr;
  return process;
}

void CBuilderMonitor::Stop() {
  // The flag is set as well as the event because the event may not exist, and FollowProcessAlone
  // looks only at the flag.
  InterlockedExchange(&stopRequested_, 1);
  if (stopEvent_) SetEvent(stopEvent_);
}

uint32_t CBuilderMonitor::Run(uint32_t, CWorkerThreadBase*) { return mainProc(); }

int32_t CBuilderMonitor::CurrentOp() const { return record_ ? record_->GetCurrentOp() : -1; }

void CBuilderMonitor::Post(UINT message, LPARAM value) const { PostMessageW(form_, message, 0, value); }

// True when the process has ended, false when a stop was requested; a stop is noticed after at
// most about one tick.
bool CBuilderMonitor::FollowProcessAlone() {
  for (;;) {
    if (stopRequested_) return false;
    DWORD r = WaitForSingleObject(process_, kTickMs);
    if (r == WAIT_OBJECT_0) return true;
    if (r != WAIT_TIMEOUT) {
      // Nothing is left to wait on; whether Builder still runs is read from its exit code.
      DWORD code = 0;
      if (!GetExitCodeProcess(process_, &code) || code != STILL_ACTIVE) return true;
      // A failed wait returns at once, so the pause keeps this loop from spinning.
      Sleep(kTickMs);
    }
    Post(kProgressTick, CurrentOp());
  }
}

uint32_t CBuilderMonitor::mainProc() {
  // Stays the result when following ends by a stop.
  uint32_t code = kStoppedCode;
  if (!process_) {
    LogMsgW(L"CBuilderMonitor::mainProc - no builder process to follow\n");
    code = 0x8000FFFF;
  } else {
    // Only handles that exist are waited on: the process first, then the record's
    // event and the stop event when there are such.
    HANDLE handles[3] = {process_};
    DWORD count = 1, eventIndex = MAXDWORD, stopIndex = MAXDWORD;
    HANDLE event = record_ ? record_->GetEvent() : nullptr;
    if (event) {
      eventIndex = count;
      handles[count++] = event;
    }
    if (stopEvent_) {
      stopIndex = count;
      handles[count++] = stopEvent_;
    }
    bool ended = false;
    for (;;) {
      if (stopRequested_) break;
      // When several handles are signalled the lowest index is returned, so the end of the process
      // wins over a change or a stop.
      DWORD r = WaitForMultipleObjects(count, handles, FALSE, kTickMs);
      int32_t op = CurrentOp();
      if (r == WAIT_OBJECT_0 + eventIndex) {
        Post(kCurrentOpChanged, op);
        continue;
      }
      if (r == WAIT_TIMEOUT) {
        Post(kProgressTick, op);
        continue;
      }
      if (r == WAIT_OBJECT_0 + stopIndex) break;
      if (r == WAIT_OBJECT_0) {
        ended = true;
        break;
      }
      LogMsgW(L"CBuilderMonitor::mainProc - wait failed, err: %d; following the process alone\n", int(GetLastError()));
      ended = FollowProcessAlone();
      break;
    }
    // The last figures before the end.
    Post(kProgressTick, CurrentOp());
    if (ended) {
      DWORD exitCode = 0;
      if (GetExitCodeProcess(process_, &exitCode)) {
        code = exitCode;
      } else {
        LogMsgW(L"CBuilderMonitor::mainProc - failed to get exit code, err: %d\n", int(GetLastError()));
        code = 0x8000FFFF;
      }
    } else {
      LogMsgW(L"CBuilderMonitor::mainProc - got stop signal");
    }
    // Closes only this handle; a Builder still running after a stop goes on.
    CloseHandle(process_);
    process_ = nullptr;
  }
  // Posted on every path, even without a process, so the form can rely on it to learn that
  // following is over.
  Post(kBuildFinished, LPARAM(code));
  return 0;
}
