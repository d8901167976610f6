// The body of the burn-device manager's scan thread: one look at the drives C: to
// Z: (keeping those that write DVDs), then refreshes on request until told to stop.
// The list lock guards the device list and the refresh queue; the first scan holds
// it throughout, so that a caller that only tries it learns the list is not ready.
#pragma once

#include "BurnDevice.h"
#include "WorkerRunnable.h"

#include <windows.h>

#include <atomic>
#include <string>
#include <vector>

class CBurnDeviceEnum : public CWorkerRunnable {
public:
  CBurnDeviceEnum();
  ~CBurnDeviceEnum() override;
  CBurnDeviceEnum(const CBurnDeviceEnum&) = delete;
  CBurnDeviceEnum& operator=(const CBurnDeviceEnum&) = delete;

  void Stop() override { RequestStop(); }
  uint32_t Run(uint32_t argument, CWorkerThreadBase* holder) override { return EnumThreadRun(); }

  void RequestStop();
  uint32_t EnumThreadRun();

  bool IsReady() const { return m_ready; }
  // Without waiting: false while the list lock is held.
  bool CopyDevices(std::vector<CBurnDevice*>& out);
  // Waits for the list lock.
  CBurnDevice* FindDevice(const wchar_t* drive);
  void QueueRefresh(const wchar_t* drive);

private:
  std::atomic<bool> m_stop{false};
  HANDLE m_wake;
  CRITICAL_SECTION m_lock;
  std::vector<CBurnDevice*> m_devices;
  std::vector<CBurnDevice*> m_queue;
  std::atomic<bool> m_ready{false};
};
