// The burners of one process: constructing the manager starts the StarBurn layer
// and the scan thread; destroying it stops the thread and shuts the layer down.
#pragma once

#include "BurnDevice.h"

#include <vector>

class CBurnDeviceEnum;
template <class R>
class CWorkerThread;

class CBurnDeviceMgr {
public:
  CBurnDeviceMgr();
  ~CBurnDeviceMgr();
  CBurnDeviceMgr(const CBurnDeviceMgr&) = delete;
  CBurnDeviceMgr& operator=(const CBurnDeviceMgr&) = delete;

  bool IsReady() const;
  // The first listed burner whose drive text begins with the given text's first
  // character; none for none or an empty text.
  CBurnDevice* FindDevice(const wchar_t* drive);
  // Without waiting: false while the scan thread holds the list.
  bool GetDevices(std::vector<CBurnDevice*>& devices);
  // Asks the scan thread to refresh the burner of that drive letter, or all of them.
  void RefreshMedia(const wchar_t* drive);
  bool IsSdkStarted() const { return m_sdkStarted; }

private:
  bool m_sdkStarted = false;
  CWorkerThread<CBurnDeviceEnum>* m_thread = nullptr;
};
