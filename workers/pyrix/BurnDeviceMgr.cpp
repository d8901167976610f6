#include "BurnDeviceMgr.h"

#include "BurnDeviceEnum.h"
#include "Nollex.h"
#include "StarBurn.h"
#include "WorkerThread.h"

CBurnDeviceMgr::CBurnDeviceMgr() {
  STARBURN_EXCEPTION ex = StarBurn_UpStartEx();
  if (ex != STARBURN_EXCEPTION_NONE) {
    LogMsgW(L"CBurnDeviceMgr::CBurnDeviceMgr - failed to initialize StarBurn, err: %d\n", int(ex));
  } else {
    m_sdkStarted = true;
    StarBurn_SetEjectAfterFail(0);
    if (StarBurn_GetEjectAfterFail())
      LogMsgW(L"CBurnDeviceMgr::CBurnDeviceMgr - failed to suppress ejection after failures.");
  }
  m_thread = new CWorkerThread<CBurnDeviceEnum>(false);
  m_thread->Start();
}

CBurnDeviceMgr::~CBurnDeviceMgr() {
  if (m_thread) {
    // The scan thread may be inside a probe that holds a device's lock and the SDK's
    // device object: terminating it there would leave the lock owned for good and
    // the SDK shut down under a running call. It stops at the next device, so it is
    // waited for, as long as that takes.
    while (m_thread->Shutdown(1000, false) == ERROR_TIMEOUT)
      LogMsgW(L"CBurnDeviceMgr::~CBurnDeviceMgr - waiting for the drive scan to stop.\n");
    m_thread->Release();
    m_thread = nullptr;
  }
  StarBurn_DownShut();
}

bool CBurnDeviceMgr::IsReady() const { return m_thread && m_thread->GetRunnable()->IsReady(); }

CBurnDevice* CBurnDeviceMgr::FindDevice(const wchar_t* drive) {
  return m_thread ? m_thread->GetRunnable()->FindDevice(drive) : nullptr;
}

bool CBurnDeviceMgr::GetDevices(std::vector<CBurnDevice*>& devices) {
  return m_thread && m_thread->GetRunnable()->CopyDevices(devices);
}

void CBurnDeviceMgr::RefreshMedia(const wchar_t* drive) {
  if (m_thread) m_thread->GetRunnable()->QueueRefresh(drive);
}
