// A reference-counted holder of one background thread and the runnable it runs, with
// an optional stop event of its own and a bounded shutdown (wait, then terminate when
// the caller insists). The owner holds one reference, the running thread another;
// whichever side drops the last one deletes the holder and its runnable.
//
//   auto* holder = new CWorkerThread<CMyRunnable>(false, args...);
//   holder->GetRunnable()->...;            // fill the runnable
//   holder->Start();
//   ...
//   holder->Shutdown(1000, true);
//   holder->Release();
#pragma once

#include <windows.h>

#include <stdint.h>

#include <utility>

#include "WorkerRunnable.h"

class CWorkerThreadBase {
public:
  CWorkerThreadBase(CWorkerRunnable* runnable, bool withOwnEvent);
  CWorkerThreadBase(const CWorkerThreadBase&) = delete;
  CWorkerThreadBase& operator=(const CWorkerThreadBase&) = delete;

  // Sets, closes and forgets the own stop event; true (also without one).
  virtual bool SignalStop();

  // Starts the thread with `argument` for Run; false when it cannot be started.
  bool Start(uint32_t argument = 0);
  // 0 when the thread has ended (or was terminated with force); 215 when called from
  // the thread itself (the runnable is only asked to stop); 1460 on time-out without
  // force (the thread keeps running, Shutdown may be called again); otherwise the
  // Win32 error of the failed wait or termination, and the handle is kept.
  uint32_t Shutdown(uint32_t timeoutMs, bool force);

  void AddRef();
  // Drops one reference; the last one deletes the holder.
  void Release();

  uint32_t GetResult() const { return m_result; }
  void SetResult(uint32_t result) { m_result = result; }
  HANDLE GetThreadHandle() const { return m_thread; }
  DWORD GetThreadId() const { return m_threadId; }
  // The thread's handle to the own stop event (null without one).
  HANDLE GetStopEvent() const { return m_threadEvent; }
  bool IsStopSignalled() const { return m_stopped != 0; }
  CWorkerRunnable* GetRunnableBase() const { return m_runnable; }

  static unsigned __stdcall ThreadProc(void* holder);

protected:
  virtual ~CWorkerThreadBase();

  uint32_t m_argument = 0;
  CWorkerRunnable* m_runnable;
  volatile uint32_t m_result = STILL_ACTIVE;
  DWORD m_threadId = 0;
  HANDLE m_thread = nullptr;
  HANDLE m_ownEvent = nullptr;
  HANDLE m_threadEvent = nullptr;
  volatile LONG m_stopped = 0;
  bool m_withOwnEvent;
  volatile LONG m_refs = 1;
  volatile LONG m_threadRef = 0;  // 1 while the running thread still holds its reference
};

// The holder is made over the runnable's class; its constructor makes the runnable.
template <class R>
class CWorkerThread : public CWorkerThreadBase {
public:
  template <class... Args>
  explicit CWorkerThread(bool withOwnEvent, Args&&... args)
      : CWorkerThreadBase(new R(std::forward<Args>(args)...), withOwnEvent) {}

  R* GetRunnable() const { return static_cast<R*>(m_runnable); }
};
