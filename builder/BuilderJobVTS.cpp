/*
 * Builds one title set by connecting three processes with two pipes. Run starts Tessel on the read
 * ends first, then the menu encode and the title encode on the write ends, and MonitorTransaction
 * follows them until the set is done. SetOpBase has to come before Run, because m_first numbers
 * the progress items, the current operation and the process names. Once Tessel runs, a failed or
 * cancelled end also removes the files of the title set.
 */
#include "BuilderJobVTS.h"

#include "AmbrelCmd.h"
#include "AmbrelJobItems.h"
#include "AmbrelJobShare.h"
#include "BuildContext.h"
#include "BuilderShare.h"
#include "CaptionFormat.h"
#include "DVDInfo.h"
#include "DefVtsItem.h"
#include "MenuEncode.h"
#include "Nollex.h"
#include "OutputFiles.h"
#include "PipeBuilder.h"
#include "TesselCmd.h"
#include "DvdCodes.h"

// A missing clip is only logged here, so the object still exists with a null m_clip. SetOpBase
// then writes captions with an empty path, and Run returns kWorkerNotStarted before it creates a
// pipe.
CBuilderJobVTS::CBuilderJobVTS(CBuildContext& context, const CDVDInfo& info, const CDVDMenuInfo& menu,
                               int parentPage)
    : CBuilderJob(context), m_info(info), m_menu(menu), m_clip(info.FindClip(menu.refClipId)),
      m_parentPage(parentPage) {
  if (!m_clip)
    LogMsgW(L"CBuilderJobVTS::CBuilderJobVTS - clip info not found menu=%d clip:%d!\n", (int)menu.mid,
            (int)menu.refClipId);
}

CBuilderJobVTS::~CBuilderJobVTS() = default;

bool CBuilderJobVTS::SetOpBase(uint32_t firstOperation) {
  m_first = firstOperation;
  const bool ntsc = m_info.general.videoSystem == kDvdNtsc;
  const wchar_t* path = m_clip ? m_clip->clipPath.c_str() : L"";
  bool ok = WriteProgressItem(m_first, 1, FormatCaption(m_ctx.record.GetTitlesetMenuCaption(), path),
                              ntsc ? 252 : 301, true);
  // The call stands before "&& ok" so that the second item is written even when the first one
  // failed.
  return WriteProgressItem(m_first + 1, 2, FormatCaption(m_ctx.record.GetTitleCaption(), path), 0, true) && ok;
}

// The tag is the operation to switch to. The menu encode is registered with m_first + 1, so with
// m_first 4 its success makes 5 the current operation; Tessel and the title encode carry 0 and
// change nothing. A negative code ends all the processes and is passed on.
HRESULT CBuilderJobVTS::OnObjectFinished(HRESULT exitCode, JobTag tag) {
  if (exitCode < 0) {
    TerminateAll();
    return exitCode;
  }
  if (tag) {
    LogMsgW(L"CBuilderJobVTS::OnObjectFinished - menu build finished(0x%08X), change op. to %d", (unsigned)exitCode,
            (int)tag);
    m_ctx.record.SetCurrentOp((int32_t)tag);
  }
  return 0;
}

HRESULT CBuilderJobVTS::Run() {
  LogMsgW(L"CBuilderJobVTS::Run - executing transcation...");
  if (!m_clip) {
    LogMsgW(L"CBuilderJobVTS::Run - menu %d has no clip to author, nothing started\n", (int)m_menu.mid);
    return kWorkerNotStarted;
  }
  CPipeBuilder menuPipe, titlePipe;
  if (!menuPipe.CreatePipe()) {
    LogMsgW(L"CBuilderJobVTS::Run - failed to create pipe for menu\n");
    return kPipeFailed;
  }
  if (!titlePipe.CreatePipe()) {
    LogMsgW(L"CBuilderJobVTS::Run - failed to create pipe for title\n");
    return kPipeFailed;
  }
  m_ctx.record.SetCurrentOp((int32_t)m_first);
  // The number Tessel will give this title set, so that a build that ends here leaves
  // no half-written files of it behind.
  COutputFiles output(m_ctx.record.GetOutputFolder());
  const int number = output.FindFreeTitleSetNumber();

  int titleRead = titlePipe.DupReadEnd();
  int menuRead = menuPipe.DupReadEnd();
  std::unique_ptr<CTesselCmd> tessel = WriteScript(menuRead, titleRead);
  // Nothing is registered yet at this point, so there is no process to terminate.
  if (!tessel) return kTesselNotStarted;
  AddObject(tessel->GetProcess(), L"VTS:Tessel", 0, true);

  std::unique_ptr<CAmbrelCmd> menu = ExecuteMenuAmbrel(menuPipe.DupWriteEnd());
  if (!menu) {
    TerminateAll();
    output.RemoveTitleSet(number, tessel->GetProcess());
    return kWorkerNotStarted;
  }
  AddObject(menu->GetProcess(), L"VTS:Menu", m_first + 1, false, true);

  std::unique_ptr<CAmbrelCmd> title = ExecuteTitleAmbrel(titlePipe.DupWriteEnd());
  if (!title) {
    TerminateAll();
    output.RemoveTitleSet(number, tessel->GetProcess());
    return kWorkerNotStarted;
  }
  AddObject(title->GetProcess(), L"VTS:Title", 0, false, true);

  HRESULT result = MonitorTransaction(L"VTS");
  // Read once, so that the removal, the log and the return value agree. A stop outweighs the
  // result: even with result 0 the files are removed and kCancelled is returned.
  const bool stop = m_ctx.record.IsStopRequested();
  if (result < 0 || stop) output.RemoveTitleSet(number, tessel->GetProcess());
  // The resets come after the removal, which still needs Tessel's process handle.
  title.reset();
  menu.reset();
  tessel.reset();
  LogMsgW(L"CBuilderJobVTS::Run - transcation finished, code 0x%08X, cancel flag %d.", (unsigned)result, stop ? 1 : 0);
  return stop ? kCancelled : result;
}

std::unique_ptr<CTesselCmd> CBuilderJobVTS::WriteScript(int menuFd, int titleFd) {
  // The item takes over both descriptors and closes them when it leaves scope, which on success is
  // after ExecuteScript has started Tessel.
  CDefVtsItem item;
  if (!item.Write(m_info, m_menu, menuFd, titleFd, m_parentPage)) {
    LogMsgW(L"CBuilderJobVTS::WriteScript - failed to write the script of menu %d, nothing started\n",
            (int)m_menu.mid);
    return nullptr;
  }
  auto tessel = std::make_unique<CTesselCmd>(m_ctx);
  const wchar_t* folder = m_ctx.record.GetOutputFolder();
  tessel->ExecuteScript(item, folder ? folder : L"", L"tessel_" + std::to_wstring(m_first));
  return tessel;
}

std::unique_ptr<CAmbrelCmd> CBuilderJobVTS::ExecuteMenuAmbrel(int writeFd) {
  // Both encodes draw on m_ambrelCounter to keep their names apart: with m_first 4 the menu
  // becomes ambrel_4_0 and the title ambrel_4_1.
  MenuEncodeNames names{L"CBuilderJobVTS::ExecuteMenuAmbrel", m_first,
                        L"ambrel_" + std::to_wstring(m_first) + L"_" + std::to_wstring(m_ambrelCounter++),
                        &m_lorimCounter};
  return StartMenuEncode(m_ctx, m_info, m_menu, writeFd, names);
}

std::unique_ptr<CAmbrelCmd> CBuilderJobVTS::ExecuteTitleAmbrel(int writeFd) {
  if (writeFd == -1) {
    LogMsgW(L"CBuilderJobVTS::ExecuteTitleAmbrel - invalid write handle.");
    return nullptr;
  }
  std::wstring name = L"ambrel_" + std::to_wstring(m_first) + L"_" + std::to_wstring(m_ambrelCounter++);
  CAmbrelJobShare item(name.c_str());
  // Dereferences m_clip, relying on Run having returned already when it is null.
  if (!ambreljob::MakeTitle(m_info, *m_clip, writeFd, item)) {
    LogMsgW(L"CBuilderJobVTS::ExecuteTitleAmbrel - failed to make the encoder job of clip %d\n", (int)m_clip->cid);
    CPipeBuilder::CloseFd(writeFd);
    return nullptr;
  }
  auto ambrel = std::make_unique<CAmbrelCmd>(m_ctx);
  ambrel->Execute(item, m_first + 1);
  // The encoder has been started, so this process gives up its descriptor; a write end left open
  // would keep the reader of a pipe from seeing the end of the stream.
  CPipeBuilder::CloseFd(writeFd);
  return ambrel;
}
