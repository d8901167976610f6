/*
 * Makes one title set by running two processes joined by a pipe: Ambrel encodes the clip into it
 * and Tessel reads from it. SetOpBase must come before Run, since the operation number goes into
 * the item names. Run starts the reader first, then the encoder, and watches both until they
 * finish. Any failure or stop request removes the title set again.
 */
#include "NoMenuJobVTS.h"

#include <string>

#include "AmbrelCmd.h"
#include "AmbrelJobItems.h"
#include "AmbrelJobShare.h"
#include "BuildContext.h"
#include "BuilderShare.h"
#include "CaptionFormat.h"
#include "DVDInfo.h"
#include "NoMenuVtsItem.h"
#include "Nollex.h"
#include "OutputFiles.h"
#include "PipeBuilder.h"
#include "TesselCmd.h"

CNoMenu_JobVTS::CNoMenu_JobVTS(CBuildContext& context, const CDVDInfo& info, const CDVDClipInfo& clip,
                               int nextTitle)
    : CBuilderJob(context), m_info(info), m_clip(clip), m_nextTitle(nextTitle) {}

CNoMenu_JobVTS::~CNoMenu_JobVTS() = default;

bool CNoMenu_JobVTS::SetOpBase(uint32_t firstOperation) {
  m_first = firstOperation;
  return WriteProgressItem(m_first, 2, FormatCaption(m_ctx.record.GetTitleCaption(), m_clip.clipPath.c_str()), 0,
                           true);
}

// Both objects are added with tag 0 and their commands belong to Run, so nothing is deleted here.
HRESULT CNoMenu_JobVTS::OnObjectFinished(HRESULT exitCode, JobTag) {
  if (exitCode < 0) {
    TerminateAll();
    return exitCode;
  }
  return 0;
}

HRESULT CNoMenu_JobVTS::Run() {
  LogMsgW(L"CNoMenu_JobVTS::Run - executing transcation...");
  CPipeBuilder pipe;
  if (!pipe.CreatePipe()) {
    LogMsgW(L"CNoMenu_JobVTS::Run - failed to create pipe for title\n");
    return kPipeFailed;
  }
  m_ctx.record.SetCurrentOp((int32_t)m_first);
  COutputFiles output(m_ctx.record.GetOutputFolder());
  // Asked for before Tessel starts writing to the folder, so that the cleanup below names the set
  // this job was about to make.
  const int number = output.FindFreeTitleSetNumber();

  std::unique_ptr<CTesselCmd> tessel = WriteScript(pipe.DupReadEnd());
  if (!tessel) return kTesselNotStarted;
  AddObject(tessel->GetProcess(), L"VTS:Tessel", 0, true);

  std::unique_ptr<CAmbrelCmd> ambrel = ExecuteTitleAmbrel(pipe.DupWriteEnd());
  if (!ambrel) {
    // Tessel is already running at this point, so it is terminated before its title set is
    // removed.
    TerminateAll();
    output.RemoveTitleSet(number, tessel->GetProcess());
    return kWorkerNotStarted;
  }
  AddObject(ambrel->GetProcess(), L"VTS:Title", 0, false, true);

  HRESULT result = MonitorTransaction(L"VTS");
  const bool stop = m_ctx.record.IsStopRequested();
  // This has to come before the resets below, as it still uses Tessel's process handle.
  if (result < 0 || stop) output.RemoveTitleSet(number, tessel->GetProcess());
  ambrel.reset();
  tessel.reset();
  LogMsgW(L"CNoMenu_JobVTS::Run - transcation finished, code 0x%08X, cancel flag %d.", (unsigned)result, stop ? 1 : 0);
  // A stop request wins over the result, even when both processes ended well.
  return stop ? kCancelled : result;
}

std::unique_ptr<CTesselCmd> CNoMenu_JobVTS::WriteScript(int readFd) {
  CNoMenu_VtsItem item;
  // The item owns readFd from here and closes it when this method returns, after Tessel has been
  // started.
  item.Write(m_info, m_clip, readFd, m_nextTitle);
  auto tessel = std::make_unique<CTesselCmd>(m_ctx);
  const wchar_t* folder = m_ctx.record.GetOutputFolder();
  tessel->ExecuteScript(item, folder ? folder : L"", L"tessel_" + std::to_wstring(m_first));
  return tessel;
}

std::unique_ptr<CAmbrelCmd> CNoMenu_JobVTS::ExecuteTitleAmbrel(int writeFd) {
  if (writeFd == -1) {
    LogMsgW(L"CNoMenu_JobVTS::ExecuteTitleAmbrel - invalid write handle.");
    return nullptr;
  }
  // With first operation 3 the first name is "ambrel_3_0"; the counter keeps later names of this
  // job distinct.
  std::wstring name = L"ambrel_" + std::to_wstring(m_first) + L"_" + std::to_wstring(m_ambrelCounter++);
  CAmbrelJobShare item(name.c_str());
  if (!ambreljob::MakeTitle(m_info, m_clip, writeFd, item)) {
    LogMsgW(L"CNoMenu_JobVTS::ExecuteTitleAmbrel - failed to make the encoder job of clip %d\n", (int)m_clip.cid);
    CPipeBuilder::CloseFd(writeFd);
    return nullptr;
  }
  auto ambrel = std::make_unique<CAmbrelCmd>(m_ctx);
  ambrel->Execute(item, m_first);
  // The encoder has inherited its own copy. Tessel sees the end of the title only when no write
  // end is left open.
  CPipeBuilder::CloseFd(writeFd);
  return ambrel;
}
