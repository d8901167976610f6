/*
 * Watches a group of worker processes until it has ended and reduces their exit codes to one
 * result. Derived jobs fill m_objects through AddObject, then MonitorTransaction waits in short
 * slices, removes each finished process and hands its code to OnObjectFinished, which may add
 * further workers. Failures and stop requests empty the list through AbortObject. The handles
 * belong to the command objects behind the tags, so a process must be terminated or asked for its
 * exit code before its tag is given back.
 */
#include "BuilderJob.h"

#include "BuildContext.h"
#include "BuilderShare.h"
#include "Nollex.h"
#include "ProgressShare.h"
#include "SMLayer.h"

CBuilderJob::CBuilderJob(CBuildContext& context) : m_ctx(context) {}

CBuilderJob::~CBuilderJob() = default;

HRESULT CBuilderJob::OnObjectFinished(HRESULT, JobTag) { return 0; }

void CBuilderJob::AbortObject(JobTag) {}

bool CBuilderJob::AddObject(HANDLE process, const wchar_t* name, JobTag tag, bool final, bool watchesStop) {
  if (!process) {
    LogMsgW(L"CBuilderJob::AddObject - '%s' has no process, the transaction fails\n", name);
    // The failure is only remembered here; MonitorTransaction acts on it, so a job can go on
    // adding workers and still have them all ended together.
    m_startFailed = true;
    AbortObject(tag);
    return false;
  }
  m_objects.push_back(CTransactionObject{process, name, final, tag, watchesStop});
  return true;
}

void CBuilderJob::TerminateAll() {
  for (const CTransactionObject& object : m_objects) TerminateProcess(object.process, (UINT)kTerminated);
}

void CBuilderJob::Abandon() {
  // Terminating comes first because AbortObject may destroy the command that owns the handle. The
  // list is emptied before the callbacks, so none of them finds an abandoned process still in it.
  TerminateAll();
  std::vector<CTransactionObject> objects;
  objects.swap(m_objects);
  for (const CTransactionObject& object : objects) AbortObject(object.tag);
}

namespace {

DWORD ExitCodeOf(HANDLE process) {
  DWORD code = 0;
  GetExitCodeProcess(process, &code);
  return code;
}

}  // namespace

void CBuilderJob::EndOnStop(const wchar_t* transactionName, const CTransactionObject* ended) {
  LogMsgW(L"CBuilderJob::MonitorTransaction - '%s' stop requested, the workers that watch it get %d ms to end...",
          transactionName, (int)kStopGraceMs);
  if (ended) {
    LogMsgW(L"CBuilderJob::MonitorTransaction - '%s:%s' ended by itself with 0x%08X", transactionName,
            ended->name.c_str(), (unsigned)ExitCodeOf(ended->process));
    AbortObject(ended->tag);
  }
  // One deadline covers all the watching workers: if the first takes 1000 of the 3000 ms, the
  // others have 2000 left.
  const ULONGLONG until = GetTickCount64() + kStopGraceMs;
  for (;;) {
    std::vector<size_t> watchers;
    std::vector<HANDLE> handles;
    for (size_t i = 0; i < m_objects.size(); ++i)
      if (m_objects[i].watchesStop) {
        watchers.push_back(i);
        handles.push_back(m_objects[i].process);
      }
    const ULONGLONG now = GetTickCount64();
    if (handles.empty() || now >= until || handles.size() > MAXIMUM_WAIT_OBJECTS) break;
    DWORD wait = WaitForMultipleObjects((DWORD)handles.size(), handles.data(), FALSE, (DWORD)(until - now));
    // The timeout and failure codes both lie above the handle indexes, so one comparison catches
    // them.
    if (wait >= WAIT_OBJECT_0 + handles.size()) break;  // the grace is over, or the wait failed
    // The wait index counts only the watchers and has to be mapped back: with a non-watching
    // process at 0 and watchers at 1 and 2, wait index 1 means m_objects[2].
    CTransactionObject object = m_objects[watchers[wait - WAIT_OBJECT_0]];
    m_objects.erase(m_objects.begin() + watchers[wait - WAIT_OBJECT_0]);
    LogMsgW(L"CBuilderJob::MonitorTransaction - '%s:%s' ended by itself with 0x%08X", transactionName,
            object.name.c_str(), (unsigned)ExitCodeOf(object.process));
    AbortObject(object.tag);
  }
  for (const CTransactionObject& object : m_objects)
    LogMsgW(L"CBuilderJob::MonitorTransaction - terminating '%s:%s'%s", transactionName, object.name.c_str(),
            object.watchesStop ? L", still running after the grace" : L"");
  Abandon();
}

HRESULT CBuilderJob::MonitorTransaction(const wchar_t* transactionName) {
  LogMsgW(L"CBuilderJob::MonitorTransaction - start monitoring '%s' with %d objects.", transactionName,
          (int)m_objects.size());
  HRESULT result = 0;
  bool finalEnded = false;
  ULONGLONG lingerUntil = 0;

  if (m_startFailed) {
    LogMsgW(L"CBuilderJob::MonitorTransaction - '%s' lacks a worker that did not start, terminating objects...",
            transactionName);
    Abandon();
    result = kTerminated;
  }

  while (!m_objects.empty()) {
    if (m_ctx.record.IsStopRequested()) {
      EndOnStop(transactionName, nullptr);
      result = kCancelled;
      break;
    }
    DWORD slice = kStopPollMs;
    if (finalEnded) {
      ULONGLONG now = GetTickCount64();
      if (now >= lingerUntil) {
        LogMsgW(L"CBuilderJob::MonitorTransaction - '%s' timeout, terminating objects...", transactionName);
        Abandon();
        break;
      }
      // The last slice is cut to the deadline: with 40 ms left the wait lasts at most 40 ms
      // instead of 100.
      if (lingerUntil - now < slice) slice = (DWORD)(lingerUntil - now);
    }

    std::vector<HANDLE> handles;
    for (const CTransactionObject& object : m_objects) handles.push_back(object.process);
    // One wait takes at most MAXIMUM_WAIT_OBJECTS handles, so a larger group is treated as a
    // failed wait and abandoned.
    DWORD wait = handles.size() <= MAXIMUM_WAIT_OBJECTS
                     ? WaitForMultipleObjects((DWORD)handles.size(), handles.data(), FALSE, slice)
                     : WAIT_FAILED;
    DWORD err = GetLastError();

    if (wait < WAIT_OBJECT_0 + handles.size()) {
      // Copied and erased before the callback, because OnObjectFinished may add a new worker and
      // so change m_objects.
      CTransactionObject object = m_objects[wait - WAIT_OBJECT_0];
      m_objects.erase(m_objects.begin() + (wait - WAIT_OBJECT_0));
      // A worker that ended because of the stop word is no failure of the job's own:
      // nothing more is started, the others get their grace.
      if (m_ctx.record.IsStopRequested()) {
        EndOnStop(transactionName, &object);
        result = kCancelled;
        break;
      }
      DWORD code = ExitCodeOf(object.process);
      LogMsgW(L"CBuilderJob::MonitorTransaction - '%s:%s' finished with 0x%08X", transactionName,
              object.name.c_str(), code);
      HRESULT hr = OnObjectFinished((HRESULT)code, object.tag);
      if (hr < 0) {
        for (const CTransactionObject& rest : m_objects)
          LogMsgW(L"CBuilderJob::MonitorTransaction - aborting '%s:%s'", transactionName, rest.name.c_str());
        // Nothing is terminated on this path: an override that returns a negative result must have
        // called TerminateAll itself.
        std::vector<CTransactionObject> objects;
        objects.swap(m_objects);
        for (const CTransactionObject& rest : objects) AbortObject(rest.tag);
        result = hr;
        break;
      }
      // Once the final process has ended its code stands; a later worker can replace it only by a
      // negative callback result or a stop request.
      if (object.final) {
        result = (HRESULT)code;
        finalEnded = true;
      } else if (!finalEnded) {
        result = hr;
      }
      // Every later ending renews the deadline: with the final process ending at 10000 and another
      // at 11500, the rest have until 13500.
      if (finalEnded) lingerUntil = GetTickCount64() + kLingerMs;
    } else if (wait == WAIT_TIMEOUT) {
      continue;
    } else {
      LogMsgW(L"CBuilderJob::MonitorTransaction - '%s' unexpected wait result %d, err: %d, returning...",
              transactionName, (int)wait, (int)err);
      Abandon();
      result = kTerminated;
      break;
    }
  }
  // Reset so that the same job can monitor another transaction.
  m_startFailed = false;
  LogMsgW(L"CBuilderJob::MonitorTransaction - monitoring '%s' finished with code 0x%08X", transactionName,
          (unsigned)result);
  return result;
}

bool CBuilderJob::WriteProgressItem(uint32_t operation, uint32_t mode, const std::wstring& caption, uint64_t total,
                                    bool pausable) {
  std::wstring name = L"op" + std::to_wstring(operation);
  CProgressShare item(name.c_str(), mode);
  item.SetCaption(caption.c_str());
  item.SetTotal(total);
  item.SetPosition(0);
  item.SetPausable(pausable);
  return m_ctx.block.WriteObject(item);
}
