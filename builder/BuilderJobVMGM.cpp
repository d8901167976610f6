/*
 * Builds the video manager by feeding encoded menu pages, and a splash if there is one, through
 * pipes into one Tessel process. Run makes all the pipes first, because the script given to Tessel
 * needs every read end, then starts Tessel and the first encode. From there the encodes run one at
 * a time: each successful ending reaches OnObjectFinished, which starts the next task from
 * m_tasks. Encode commands travel as transaction tags and are deleted when they end or are
 * aborted, while Tessel stays owned by Run.
 */
#include "BuilderJobVMGM.h"

#include <string>

#include "AmbrelCmd.h"
#include "AmbrelJobItems.h"
#include "AmbrelJobShare.h"
#include "BuildContext.h"
#include "BuilderShare.h"
#include "CaptionFormat.h"
#include "DVDInfo.h"
#include "DefVmgmItem.h"
#include "MenuEncode.h"
#include "Nollex.h"
#include "OutputFiles.h"
#include "PipeBuilder.h"
#include "TesselCmd.h"
#include "DvdCodes.h"

// Clearing m_tasks therefore also releases the pipe ends of tasks that were never started.
CVmgmTask::~CVmgmTask() {
  CPipeBuilder::CloseFd(readFd);
  CPipeBuilder::CloseFd(writeFd);
}

CBuilderJobVMGM::CBuilderJobVMGM(CBuildContext& context, const CDVDInfo& info,
                                 const std::vector<const CDVDMenuInfo*>& pages,
                                 const std::vector<const CDVDMenuInfo*>& titleSetMenus)
    : CBuilderJob(context), m_info(info), m_splash(info.splash.get()), m_pages(pages),
      m_titleSetMenus(titleSetMenus) {
  // Orvelantrix always writes a splash record, with a sound and no picture.
  if (m_splash && m_splash->imagePath.empty()) {
    LogMsgW(L"CBuilderJobVMGM::CBuilderJobVMGM - the splash has no picture, the disc starts at its first menu\n");
    // From here on a null m_splash means no splash task, no splash descriptor and no share in the
    // progress total. The pointer is borrowed from info, which must outlive the job.
    m_splash = nullptr;
  }
}

CBuilderJobVMGM::~CBuilderJobVMGM() = default;

bool CBuilderJobVMGM::SetOpBase(uint32_t firstOperation) {
  m_first = firstOperation;
  const bool ntsc = m_info.general.videoSystem == kDvdNtsc;
  uint64_t total = (uint64_t)m_pages.size() * (ntsc ? 252 : 301);
  // Three pages and a splash give 3 * 252 + 504 = 1260 for NTSC and 3 * 301 + 602 = 1505
  // otherwise.
  if (m_splash) total += ntsc ? 504 : 602;
  return WriteProgressItem(m_first, 1, FormatCaption(m_ctx.record.GetVideoManagerCaption()), total, true);
}

HRESULT CBuilderJobVMGM::OnObjectFinished(HRESULT exitCode, JobTag tag) {
  // Encodes carry their command as the tag; Tessel, which the job keeps, carries 0.
  delete reinterpret_cast<CWorkerCmd*>(tag);
  if (exitCode < 0) {
    // The base class only aborts the tags after a negative result, so the processes still running
    // have to be terminated here.
    TerminateAll();
    return exitCode;
  }
  // Tag 0 means Tessel has ended, and its end must not start another encode.
  if (!tag) return 0;
  // A stream that cannot be made would leave Tessel waiting for it, and for every
  // stream after it, without end.
  HRESULT next = ExecuteHeadTask();
  if (next < 0) {
    TerminateAll();
    return next;
  }
  return 0;
}

// For Tessel's tag 0 this deletes a null pointer, which does nothing.
void CBuilderJobVMGM::AbortObject(JobTag tag) { delete reinterpret_cast<CWorkerCmd*>(tag); }

HRESULT CBuilderJobVMGM::Run() {
  LogMsgW(L"CBuilderJobVMGM::Run - executing transcation...");
  m_ctx.record.SetCurrentOp((int32_t)m_first);
  m_tasks.clear();
  for (const CDVDMenuInfo* page : m_pages) {
    CPipeBuilder pipe;
    if (!pipe.CreatePipe()) {
      LogMsgW(L"CBuilderJobVMGM::Run - failed to create pipe for vmgm\n");
      m_tasks.clear();
      return kPipeFailed;
    }
    auto task = std::make_unique<CVmgmTask>();
    task->readFd = pipe.TakeReadEnd();
    task->writeFd = pipe.TakeWriteEnd();
    task->page = page;
    m_tasks.push_back(std::move(task));
  }
  if (m_splash) {
    CPipeBuilder pipe;
    if (!pipe.CreatePipe()) {
      LogMsgW(L"CBuilderJobVMGM::Run - failed to create pipe for vmgm 1\n");
      m_tasks.clear();
      return kPipeFailed;
    }
    auto task = std::make_unique<CVmgmTask>();
    task->readFd = pipe.TakeReadEnd();
    task->writeFd = pipe.TakeWriteEnd();
    task->splash = m_splash;
    // The splash is queued behind all the pages, so it is encoded last.
    m_tasks.push_back(std::move(task));
  }

  COutputFiles output(m_ctx.record.GetOutputFolder());
  std::unique_ptr<CTesselCmd> tessel = WriteScript();
  if (!tessel) {
    m_tasks.clear();
    return kTesselNotStarted;
  }
  // Tessel is the final process, so its exit code becomes the transaction's result. If it did not
  // start, the null handle is refused here and MonitorTransaction ends the group.
  AddObject(tessel->GetProcess(), L"vmgm:tessel", 0, true);

  HRESULT result = ExecuteHeadTask();
  if (result < 0) {
    TerminateAll();
    output.RemoveVideoManager(tessel->GetProcess());
    m_tasks.clear();
    return result;
  }
  result = MonitorTransaction(L"VMGM");
  const bool stop = m_ctx.record.IsStopRequested();
  // The files are also removed when the stop word was set after a successful end, since the job
  // then reports kCancelled. Tessel's command must still exist here because its process handle is
  // passed on.
  if (result < 0 || stop) output.RemoveVideoManager(tessel->GetProcess());
  m_tasks.clear();
  LogMsgW(L"CBuilderJobVMGM::Run - transcation finished, code 0x%08X, cancel flag %d.", (unsigned)result,
          stop ? 1 : 0);
  return stop ? kCancelled : result;
}

std::unique_ptr<CTesselCmd> CBuilderJobVMGM::WriteScript() {
  std::vector<int> menuFds;
  int splashFd = -1;
  for (auto& task : m_tasks) {
    // The menu descriptors are collected in task order, which is the order of m_pages, so both
    // lists given to Write match index by index.
    if (task->page) menuFds.push_back(CPipeBuilder::DupAndClose(task->readFd));
    else if (task->splash) splashFd = CPipeBuilder::DupAndClose(task->readFd);
  }
  CDefVmgmItem item;
  bool written = item.Write(m_info, splashFd, menuFds, m_pages, m_titleSetMenus);
  std::unique_ptr<CTesselCmd> tessel;
  if (written) {
    tessel = std::make_unique<CTesselCmd>(m_ctx);
    const wchar_t* folder = m_ctx.record.GetOutputFolder();
    tessel->ExecuteScript(item, folder ? folder : L"", L"tessel_" + std::to_wstring(m_first));
  } else {
    LogMsgW(L"CBuilderJobVMGM::WriteScript - failed to write the video manager's script, nothing started\n");
  }
  // Closed whether or not Tessel was started; splashFd is still -1 when there is no splash.
  CPipeBuilder::CloseFd(splashFd);
  return tessel;  // the item closes the menu descriptors
}

HRESULT CBuilderJobVMGM::ExecuteHeadTask() {
  if (m_tasks.empty()) {
    LogMsgW(L"CBuilderJobVMGM::ExecuteHeadTask - no more task to execute.");
    return 0;
  }
  // Taken off the queue before anything can fail, so a task is never tried twice.
  std::unique_ptr<CVmgmTask> task = std::move(m_tasks.front());
  m_tasks.pop_front();
  // Encodes draw on the same counter for their item names: starting from 0, the first task is
  // "Vmgm:Pgc_0" with item number 1, and the next is "Vmgm:Pgc_2" with item number 3.
  std::wstring name = L"Vmgm:Pgc_" + std::to_wstring(m_taskCounter++);
  int writeFd = CPipeBuilder::DupAndClose(task->writeFd);
  std::unique_ptr<CAmbrelCmd> command;
  if (task->page) command = ExecuteMenuAmbrel(writeFd, *task->page);
  else if (task->splash) command = ExecuteSplashAmbrel(writeFd, *task->splash);
  else CPipeBuilder::CloseFd(writeFd);
  task.reset();
  if (!command || !command->GetProcess()) {
    LogMsgW(L"CBuilderJobVMGM::ExecuteHeadTask - failed to execute '%s'", name.c_str());
    return kWorkerNotStarted;
  }
  // Read before the AddObject call, whose arguments may be evaluated in any order, so release()
  // could otherwise empty command first.
  HANDLE process = command->GetProcess();
  // The transaction owns the command from here on. The cast to CWorkerCmd* comes before the
  // conversion to a tag because the deletes convert the tag back to exactly that type.
  AddObject(process, name.c_str(), reinterpret_cast<JobTag>(static_cast<CWorkerCmd*>(command.release())), false,
            true);
  return 0;
}

std::unique_ptr<CAmbrelCmd> CBuilderJobVMGM::ExecuteMenuAmbrel(int writeFd, const CDVDMenuInfo& page) {
  MenuEncodeNames names{L"CBuilderJobVMGM::ExecuteMenuAmbrel", m_first,
                        L"ambrel_" + std::to_wstring(m_first) + L"_" + std::to_wstring(m_taskCounter++),
                        &m_lorimCounter};
  return StartMenuEncode(m_ctx, m_info, page, writeFd, names);
}

std::unique_ptr<CAmbrelCmd> CBuilderJobVMGM::ExecuteSplashAmbrel(int writeFd, const CDVDSplash& splash) {
  std::wstring name = L"ambrel_" + std::to_wstring(m_first) + L"_" + std::to_wstring(m_taskCounter++);
  CAmbrelJobShare item(name.c_str());
  std::unique_ptr<CAmbrelCmd> ambrel;
  if (ambreljob::MakeSplash(m_info, splash, writeFd, item)) {
    ambrel = std::make_unique<CAmbrelCmd>(m_ctx);
    ambrel->Execute(item, m_first);
  } else {
    LogMsgW(L"CBuilderJobVMGM::ExecuteSplashAmbrel - failed to make the encoder job of the splash\n");
  }
  // The encoder writes through its own inherited copy. A write end left open here would keep the
  // pipe's reader from seeing the end of the stream.
  CPipeBuilder::CloseFd(writeFd);
  return ambrel;
}
