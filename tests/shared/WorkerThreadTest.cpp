#include <gtest/gtest.h>

#include <windows.h>

#include "WorkerThread.h"

namespace {

volatile LONG g_destroyed = 0;

// A runnable that ends when asked to (or not, when it is told to ignore Stop).
class TestRunnable : public CWorkerRunnable {
public:
  explicit TestRunnable(bool honoursStop = true, DWORD runMs = INFINITE)
      : running(CreateEventW(nullptr, TRUE, FALSE, nullptr)),
        m_honours(honoursStop),
        m_runMs(runMs),
        m_stop(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {}
  ~TestRunnable() override {
    CloseHandle(m_stop);
    CloseHandle(running);
    InterlockedIncrement(&g_destroyed);
  }
  void Stop() override {
    if (m_honours) SetEvent(m_stop);
  }
  void BeforeTerminate() override { beforeTerminate = true; }
  uint32_t Run(uint32_t argument, CWorkerThreadBase* holder) override {
    SetEvent(running);
    if (shutdownFromInside) insideResult = holder->Shutdown(1000, true);
    if (m_honours) {
      WaitForSingleObject(m_stop, m_runMs);
    } else {
      for (;;) Sleep(10);  // ignores Stop; only termination ends it
    }
    return argument + 7;
  }

  bool shutdownFromInside = false;
  volatile uint32_t insideResult = 0;
  volatile bool beforeTerminate = false;
  // Set once the thread is inside Run. A thread terminated while it is still starting
  // may hold the loader's lock, and the process would then hang at its exit.
  HANDLE running;

private:
  bool m_honours;
  DWORD m_runMs;
  HANDLE m_stop;
};

using Holder = CWorkerThread<TestRunnable>;

// Gives the test a way to put a broken handle where the thread's handle is.
class BrokenWaitHolder : public Holder {
public:
  BrokenWaitHolder() : Holder(false) {}
  HANDLE SwapHandle(HANDLE h) {
    HANDLE old = m_thread;
    m_thread = h;
    return old;
  }
};

bool ThreadAlive(HANDLE copy) { return WaitForSingleObject(copy, 0) == WAIT_TIMEOUT; }

HANDLE CopyOf(HANDLE h) {
  HANDLE copy = nullptr;
  DuplicateHandle(GetCurrentProcess(), h, GetCurrentProcess(), &copy, 0, FALSE, DUPLICATE_SAME_ACCESS);
  return copy;
}

}  // namespace

TEST(WorkerThread, BoundedShutdown) {
  struct Case {
    const char* what;
    bool honoursStop;
    bool force;
    uint32_t expected;
    DWORD minMs, maxMs;
    bool aliveAfter;
  } cases[] = {
      {"stops when asked", true, false, 0, 0, 900, false},
      {"ignores stop, forced", false, true, 0, 900, 3000, false},
      {"ignores stop, not forced", false, false, 1460, 900, 3000, true},
  };
  for (const Case& c : cases) {
    LONG destroyedBefore = g_destroyed;
    auto* holder = new Holder(false, c.honoursStop);
    ASSERT_TRUE(holder->Start(5)) << c.what;
    HANDLE copy = CopyOf(holder->GetThreadHandle());
    ASSERT_EQ(WaitForSingleObject(holder->GetRunnable()->running, 10000), WAIT_OBJECT_0);
    DWORD t0 = GetTickCount();
    uint32_t result = holder->Shutdown(1000, c.force);
    DWORD took = GetTickCount() - t0;
    EXPECT_EQ(result, c.expected) << c.what;
    EXPECT_GE(took, c.minMs) << c.what;
    EXPECT_LE(took, c.maxMs) << c.what;
    if (!c.aliveAfter) WaitForSingleObject(copy, 2000);
    EXPECT_EQ(ThreadAlive(copy), c.aliveAfter) << c.what;
    if (c.aliveAfter) {
      EXPECT_NE(holder->GetThreadHandle(), nullptr) << "the handle is kept for another try";
      EXPECT_EQ(holder->Shutdown(1000, true), 0u);
      WaitForSingleObject(copy, 2000);
      EXPECT_FALSE(ThreadAlive(copy));
    }
    EXPECT_EQ(holder->GetThreadHandle(), nullptr) << c.what;
    EXPECT_EQ(holder->GetResult(), c.honoursStop ? 12u : 0u) << c.what;
    CloseHandle(copy);
    holder->Release();
    EXPECT_EQ(g_destroyed, destroyedBefore + 1) << c.what << ": the holder goes exactly once";
  }
}

TEST(WorkerThread, ForcedTerminationCallsTheHookFirst) {
  auto* holder = new Holder(false, false);
  ASSERT_TRUE(holder->Start());
  ASSERT_EQ(WaitForSingleObject(holder->GetRunnable()->running, 10000), WAIT_OBJECT_0);
  ASSERT_EQ(holder->Shutdown(200, true), 0u);
  EXPECT_TRUE(holder->GetRunnable()->beforeTerminate);
  holder->Release();
}

TEST(WorkerThread, ShutdownFromInsideRunReturns215AtOnce) {
  // Many rounds: the new thread often runs before Start has returned, and the inside call
  // must be recognised then too.
  for (int round = 0; round < 200; ++round) {
    auto* holder = new Holder(false, true);
    holder->GetRunnable()->shutdownFromInside = true;
    ASSERT_TRUE(holder->Start());
    // The inside call only asks the runnable to stop, so the thread ends by itself.
    ASSERT_EQ(WaitForSingleObject(holder->GetThreadHandle(), 3000), WAIT_OBJECT_0);
    ASSERT_EQ(holder->GetRunnable()->insideResult, 215u) << "round " << round;
    EXPECT_EQ(holder->Shutdown(1000, false), 0u);
    holder->Release();
  }
}

TEST(WorkerThread, AFailedWaitIsNotReportedAsSuccess) {
  auto* holder = new BrokenWaitHolder();
  ASSERT_TRUE(holder->Start());
  ASSERT_EQ(WaitForSingleObject(holder->GetRunnable()->running, 10000), WAIT_OBJECT_0);
  HANDLE real = holder->SwapHandle(reinterpret_cast<HANDLE>(0x7FF0));
  uint32_t result = holder->Shutdown(1000, true);
  EXPECT_NE(result, 0u);
  EXPECT_EQ(holder->GetThreadHandle(), reinterpret_cast<HANDLE>(0x7FF0)) << "kept for another try";
  holder->SwapHandle(real);
  EXPECT_EQ(holder->Shutdown(1000, true), 0u);
  holder->Release();
}

// Whichever side lets go last deletes the holder and its runnable, once.
TEST(WorkerThread, HolderIsDeletedOnceWhicheverSideEndsLast) {
  for (bool threadEndsFirst : {true, false}) {
    LONG before = g_destroyed;
    auto* holder = new Holder(false, true, threadEndsFirst ? 0u : 300u);
    ASSERT_TRUE(holder->Start());
    HANDLE copy = CopyOf(holder->GetThreadHandle());
    if (threadEndsFirst) {
      ASSERT_EQ(WaitForSingleObject(copy, 3000), WAIT_OBJECT_0);
      EXPECT_EQ(g_destroyed, before) << "the owner still holds it";
      holder->Release();
    } else {
      holder->Release();  // the thread still runs and holds its own reference
      EXPECT_EQ(g_destroyed, before);
      ASSERT_EQ(WaitForSingleObject(copy, 3000), WAIT_OBJECT_0);
    }
    EXPECT_EQ(g_destroyed, before + 1) << threadEndsFirst;
    CloseHandle(copy);
  }
}

TEST(WorkerThread, ThreadProcWithoutHolderGives160) {
  EXPECT_EQ(CWorkerThreadBase::ThreadProc(nullptr), 160u);
}

TEST(WorkerThread, OwnStopEvent) {
  auto* with = new Holder(true, true);
  HANDLE ev = with->GetStopEvent();
  ASSERT_NE(ev, nullptr);
  EXPECT_EQ(WaitForSingleObject(ev, 0), (DWORD)WAIT_TIMEOUT);
  EXPECT_TRUE(with->SignalStop());
  EXPECT_EQ(WaitForSingleObject(ev, 0), WAIT_OBJECT_0) << "the thread's duplicate sees the signal";
  EXPECT_TRUE(with->IsStopSignalled());
  EXPECT_TRUE(with->SignalStop()) << "a second call has nothing left to signal";
  with->Release();

  auto* without = new Holder(false, true);
  EXPECT_EQ(without->GetStopEvent(), nullptr);
  EXPECT_TRUE(without->SignalStop());
  EXPECT_FALSE(without->IsStopSignalled());
  without->Release();
}
