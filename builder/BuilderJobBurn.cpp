/*
 * Runs the burn as a single process outside the transaction machinery and returns its exit code as
 * the job's result, after SetOpBase has written one or two progress items.
 */
#include "BuilderJobBurn.h"

#include "BuildContext.h"
#include "BuilderShare.h"
#include "CaptionFormat.h"
#include "PyrixCmd.h"

CBuilderJobBurn::CBuilderJobBurn(CBuildContext& context)
    : CBuilderJob(context),
      m_drive(context.record.GetBurnDrive() ? context.record.GetBurnDrive() : L""),
      m_erase(context.record.eraseFirst) {}

bool CBuilderJobBurn::SetOpBase(uint32_t firstOperation) {
  m_first = firstOperation;
  bool ok = true;
  if (m_erase)
    ok = WriteProgressItem(m_first, 2, FormatCaption(m_ctx.record.GetEraseCaption(), m_drive.c_str()), 0, false);
  // The burn item is written even if the erase item failed, and ok is joined in last. With a first
  // operation of 7, erasing takes op7 and burning op8; without erasing the burn takes op7.
  return WriteProgressItem(m_erase ? m_first + 1 : m_first, 2,
                           FormatCaption(m_ctx.record.GetBurnCaption(), m_drive.c_str()), 0, false) &&
         ok;
}

HRESULT CBuilderJobBurn::Run() {
  CPyrixCmd pyrix(m_ctx);
  if (!pyrix.Execute(m_first)) return kPyrixNotStarted;
  if (!pyrix.GetProcess()) return kTerminated;
  WaitForSingleObject(pyrix.GetProcess(), INFINITE);
  DWORD code = 0;
  GetExitCodeProcess(pyrix.GetProcess(), &code);
  return (HRESULT)code;
}
