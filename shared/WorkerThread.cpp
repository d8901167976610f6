#include "WorkerThread.h"

#include <process.h>

CWorkerThreadBase::CWorkerThreadBase(CWorkerRunnable* runnable, bool withOwnEvent)
    : m_runnable(runnable), m_withOwnEvent(withOwnEvent) {
  if (!withOwnEvent) return;
  m_ownEvent = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  if (m_ownEvent && !DuplicateHandle(GetCurrentProcess(), m_ownEvent, GetCurrentProcess(), &m_threadEvent, 0, FALSE,
                                     DUPLICATE_SAME_ACCESS)) {
    CloseHandle(m_ownEvent);
    m_ownEvent = nullptr;
    m_threadEvent = nullptr;
  }
}

CWorkerThreadBase::~CWorkerThreadBase() {
  if (m_ownEvent) CloseHandle(m_ownEvent);
  if (m_threadEvent) CloseHandle(m_threadEvent);
  delete m_runnable;
}

void CWorkerThreadBase::AddRef() { InterlockedIncrement(&m_refs); }

void CWorkerThreadBase::Release() {
  if (InterlockedDecrement(&m_refs) == 0) delete this;
}

bool CWorkerThreadBase::Start(uint32_t argument) {
  if (m_thread) return false;
  m_argument = argument;
  AddRef();  // the thread's reference
  m_threadRef = 1;
  unsigned id = 0;
  uintptr_t handle = _beginthreadex(nullptr, 0, &CWorkerThreadBase::ThreadProc, this, 0, &id);
  if (!handle) {
    m_threadRef = 0;
    InterlockedDecrement(&m_refs);
    return false;
  }
  m_thread = reinterpret_cast<HANDLE>(handle);
  InterlockedExchange(reinterpret_cast<volatile LONG*>(&m_threadId), LONG(id));
  return true;
}

unsigned __stdcall CWorkerThreadBase::ThreadProc(void* param) {
  CWorkerThreadBase* holder = static_cast<CWorkerThreadBase*>(param);
  if (!holder || !holder->m_runnable) return ERROR_BAD_ARGUMENTS;
  // The thread may run before Start has stored what _beginthreadex returned: it records
  // its own id, so a Shutdown from inside Run is recognised from the first instruction.
  InterlockedExchange(reinterpret_cast<volatile LONG*>(&holder->m_threadId), LONG(GetCurrentThreadId()));
  uint32_t result = holder->m_runnable->Run(holder->m_argument, holder);
  holder->m_result = result;
  if (InterlockedExchange(&holder->m_threadRef, 0) == 1) holder->Release();
  return result;
}

bool CWorkerThreadBase::SignalStop() {
  if (!m_withOwnEvent || !m_ownEvent) return true;
  SetEvent(m_ownEvent);
  CloseHandle(m_ownEvent);
  m_ownEvent = nullptr;
  InterlockedCompareExchange(&m_stopped, 1, 0);
  return true;
}

uint32_t CWorkerThreadBase::Shutdown(uint32_t timeoutMs, bool force) {
  if (m_threadId && GetCurrentThreadId() == m_threadId) {
    if (m_runnable) m_runnable->Stop();
    return ERROR_NESTING_NOT_ALLOWED;  // 215
  }
  if (!m_runnable) return 0;
  m_runnable->Stop();
  if (!m_thread) return 0;  // never started: nothing to wait for

  DWORD wait = WaitForSingleObject(m_thread, timeoutMs);
  if (wait == WAIT_FAILED) {
    // The thread's state is unknown: saying 0 here would let the caller free what the
    // thread may still be using.
    DWORD err = GetLastError();
    return err ? err : ERROR_INVALID_HANDLE;
  }
  if (wait == WAIT_TIMEOUT) {
    if (!force) return ERROR_TIMEOUT;
    m_runnable->BeforeTerminate();
    if (!TerminateThread(m_thread, 0)) {
      DWORD err = GetLastError();
      if (err) return err;
    }
    m_result = 0;
    // Termination is asynchronous; once the thread is really gone it can no longer
    // drop its own reference, so the holder drops it here (else it would never be
    // freed). The flag makes sure that only one side drops it.
    if (WaitForSingleObject(m_thread, 5000) == WAIT_OBJECT_0 && InterlockedExchange(&m_threadRef, 0) == 1)
      InterlockedDecrement(&m_refs);
  }
  CloseHandle(m_thread);
  m_thread = nullptr;
  m_threadId = 0;
  m_argument = 0;
  return 0;
}
