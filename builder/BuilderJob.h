// A job is one step of a build (a title set, the video manager, the burn). Most run a
// transaction: worker processes started together, connected by pipes, watched until
// the group has ended. The final process (Tessel) gives the transaction's result;
// what outlives it by 2000 ms is terminated. A worker failure, a process that could
// not be started and a failed wait each end the transaction with every process still
// in it terminated. The build's stop word ends it too, but the workers that watch the
// word themselves (Ambrel) first get a grace period to end with their own code; what
// still runs after it, and the workers that never read the word, are terminated.
//
// A job of the author managers derives from this class: it writes its progress items
// in SetOpBase, starts its workers in Run, adds each to the transaction with
// AddObject, calls MonitorTransaction and turns the stop word into 0x80004004.
#pragma once

#include <windows.h>

#include <stdint.h>

#include <memory>
#include <string>
#include <vector>

class CBuildContext;

// What a job gets back for each of its processes: an operation number or a pointer to
// its own command object, as the job chooses.
using JobTag = uintptr_t;

struct CTransactionObject {
  HANDLE process;  // owned by the command object that started it, never by the job
  std::wstring name;
  bool final;
  JobTag tag;
  bool watchesStop;  // ends by itself once the stop word is set (Ambrel)
};

class CBuilderJob {
public:
  static constexpr HRESULT kTerminated = (HRESULT)0x8000FFFF;  // exit code of terminated workers
  static constexpr HRESULT kCancelled = (HRESULT)0x80004004;
  static constexpr HRESULT kPipeFailed = (HRESULT)0x80040210;
  static constexpr HRESULT kTesselNotStarted = (HRESULT)0x80040211;
  static constexpr HRESULT kPyrixNotStarted = (HRESULT)0x80040212;
  static constexpr HRESULT kWorkerNotStarted = (HRESULT)0x80040213;
  // After the final process, each wait for the rest is this long.
  static constexpr DWORD kLingerMs = 2000;
  // The stop word is looked at this often while a transaction runs.
  static constexpr DWORD kStopPollMs = 100;
  // How long the workers that watch the stop word have to end by themselves.
  static constexpr DWORD kStopGraceMs = 3000;

  explicit CBuilderJob(CBuildContext& context);
  virtual ~CBuilderJob();
  CBuilderJob(const CBuilderJob&) = delete;
  CBuilderJob& operator=(const CBuilderJob&) = delete;

  // Called for each process of the transaction when it has ended; a negative result
  // aborts the transaction (the job terminates the others first). The base returns 0.
  virtual HRESULT OnObjectFinished(HRESULT exitCode, JobTag tag);
  // Called for each process still in the transaction when it is abandoned.
  virtual void AbortObject(JobTag tag);
  virtual HRESULT Run() = 0;
  // Remembers the first operation and writes the job's progress items "op%d".
  virtual bool SetOpBase(uint32_t firstOperation) = 0;
  virtual uint32_t GetOpCount() const = 0;

  // Adds a started process. A null process (the worker did not start) is refused with
  // a log line: its tag is aborted at once and the transaction will fail with
  // 0x8000FFFF, terminating whatever it holds.
  bool AddObject(HANDLE process, const wchar_t* name, JobTag tag, bool final, bool watchesStop = false);
  HRESULT MonitorTransaction(const wchar_t* transactionName);
  // TerminateProcess(0x8000FFFF) on every process of the transaction; nothing waits.
  void TerminateAll();
  size_t GetObjectCount() const { return m_objects.size(); }

protected:
  // One "op%d" item; the caption is written as given.
  bool WriteProgressItem(uint32_t operation, uint32_t mode, const std::wstring& caption, uint64_t total,
                         bool pausable);

  CBuildContext& m_ctx;

private:
  // Terminates the processes, aborts their tags and empties the transaction.
  void Abandon();
  // The stop word is set: waits up to kStopGraceMs for the workers that watch it, then
  // abandons what is left. `ended` (may be null) has just ended and is logged first.
  void EndOnStop(const wchar_t* transactionName, const CTransactionObject* ended);

  std::vector<CTransactionObject> m_objects;
  bool m_startFailed = false;
};

using JobList = std::vector<std::unique_ptr<CBuilderJob>>;
