/*
 * Runs one Tessel process that writes the video manager and shows its progress as a single
 * operation. SetOpBase must come before Run, because it creates the progress item and sets the
 * number used in the item names. Run hands the command to the transaction as a tag, and the
 * callbacks delete it. After a failure or a stop request the unfinished video manager is removed.
 */
#include "NoMenuJobVMGM.h"

#include <string>

#include "BuildContext.h"
#include "BuilderShare.h"
#include "NoMenuVmgmItem.h"
#include "Nollex.h"
#include "OutputFiles.h"
#include "ProgressShare.h"
#include "SMLayer.h"
#include "TesselCmd.h"

CNoMenu_JobVMGM::CNoMenu_JobVMGM(CBuildContext& context, const CDVDInfo& info) : CBuilderJob(context), m_info(info) {}

CNoMenu_JobVMGM::~CNoMenu_JobVMGM() = default;

bool CNoMenu_JobVMGM::SetOpBase(uint32_t firstOperation) {
  m_first = firstOperation;
  std::wstring name = L"op" + std::to_wstring(m_first);
  m_progress = std::make_unique<CProgressShare>(name.c_str(), 1);
  m_progress->SetCaption(L"finalizing...");
  m_progress->SetTotal(100);
  m_progress->SetPosition(0);
  m_progress->SetPausable(false);
  return m_ctx.block.WriteObject(*m_progress);
}

HRESULT CNoMenu_JobVMGM::OnObjectFinished(HRESULT exitCode, JobTag tag) {
  // The tag is the command pointer that Run released, so it has to be deleted here; AbortObject
  // does the same for its tag.
  delete reinterpret_cast<CTesselCmd*>(tag);
  if (exitCode < 0) {
    TerminateAll();
    return exitCode;
  }
  return 0;
}

void CNoMenu_JobVMGM::AbortObject(JobTag tag) { delete reinterpret_cast<CTesselCmd*>(tag); }

HRESULT CNoMenu_JobVMGM::Run() {
  LogMsgW(L"CNoMenu_JobVMGM::Run - executing transcation...");
  m_ctx.record.SetCurrentOp((int32_t)m_first);
  std::unique_ptr<CTesselCmd> tessel = WriteScript();
  if (!tessel) return kTesselNotStarted;
  // The handle stays open while the command lives; the transaction deletes it when
  // Tessel has ended, so a copy is kept for removing an unfinished video manager.
  HANDLE process = nullptr;
  if (tessel->GetProcess())
    DuplicateHandle(GetCurrentProcess(), tessel->GetProcess(), GetCurrentProcess(), &process, SYNCHRONIZE, FALSE, 0);
  // Read before the call below, because the order in which arguments are evaluated is not fixed
  // and release() would leave tessel empty.
  HANDLE started = tessel->GetProcess();
  AddObject(started, L"vmgm:tessel", reinterpret_cast<JobTag>(tessel.release()), true);
  // Six steps of 200 ms, so about 1.2 seconds pass before the transaction is monitored.
  for (uint64_t position = 10; position <= 60; position += 10) {
    m_progress->SetPosition(position);
    Sleep(200);
  }
  HRESULT result = MonitorTransaction(L"VMGM");
  m_progress->SetPosition(100);
  // Read once, so that the cleanup, the log line and the return value agree on whether the build
  // was stopped.
  const bool stop = m_ctx.record.IsStopRequested();
  if (result < 0 || stop) COutputFiles(m_ctx.record.GetOutputFolder()).RemoveVideoManager(process);
  if (process) CloseHandle(process);
  LogMsgW(L"CNoMenu_JobVMGM::Run - transcation finished, code 0x%08X, cancel flag %d.", (unsigned)result,
          stop ? 1 : 0);
  return stop ? kCancelled : result;
}

std::unique_ptr<CTesselCmd> CNoMenu_JobVMGM::WriteScript() {
  CNoMenu_VmgmItem item;
  item.Write(m_info);
  auto tessel = std::make_unique<CTesselCmd>(m_ctx);
  const wchar_t* folder = m_ctx.record.GetOutputFolder();
  tessel->ExecuteScript(item, folder ? folder : L"", L"tessel_" + std::to_wstring(m_first));
  return tessel;
}
