/*
 * Lists the DVD-writing optical drives on a worker thread, which then sleeps on an event until a
 * refresh or a stop is asked for. Callers look devices up and queue them; the worker takes the
 * queue and does the refreshing itself. This object owns the devices, so pointers handed out or
 * queued are good only while it lives.
 */
#include "BurnDeviceEnum.h"

#include <wctype.h>

CBurnDeviceEnum::CBurnDeviceEnum() {
  m_wake = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  InitializeCriticalSection(&m_lock);
}

CBurnDeviceEnum::~CBurnDeviceEnum() {
  if (m_wake) CloseHandle(m_wake);
  for (CBurnDevice* d : m_devices) delete d;
  DeleteCriticalSection(&m_lock);
}

void CBurnDeviceEnum::RequestStop() {
  // The flag is set before the event, so the woken thread sees it and leaves instead of taking the
  // queue.
  m_stop = true;
  if (m_wake) SetEvent(m_wake);
}

uint32_t CBurnDeviceEnum::EnumThreadRun() {
  EnterCriticalSection(&m_lock);
  for (wchar_t letter = L'C'; letter <= L'Z' && !m_stop; ++letter) {
    wchar_t root[4] = {letter, L':', L'\\', 0};
    if (GetDriveTypeW(root) != DRIVE_CDROM) continue;
    wchar_t drive[3] = {letter, L':', 0};
    CBurnDevice* device = new CBurnDevice;
    if (device->Init(drive) && device->CanWriteDVD())
      m_devices.push_back(device);
    else
      delete device;
  }
  LeaveCriticalSection(&m_lock);
  m_ready = true;

  while (!m_stop) {
    WaitForSingleObject(m_wake, INFINITE);
    if (m_stop) break;
    EnterCriticalSection(&m_lock);
    std::vector<CBurnDevice*> work;
    // The whole queue is taken under the lock and worked off after its release, so a refresh does
    // not block callers. Requests added meanwhile set the event again and are handled in the next
    // pass.
    work.swap(m_queue);
    LeaveCriticalSection(&m_lock);
    for (CBurnDevice* d : work) {
      if (m_stop) break;
      d->Refresh(nullptr);
    }
  }
  return 0;
}

bool CBurnDeviceEnum::CopyDevices(std::vector<CBurnDevice*>& out) {
  if (!TryEnterCriticalSection(&m_lock)) return false;
  out = m_devices;
  LeaveCriticalSection(&m_lock);
  return true;
}

CBurnDevice* CBurnDeviceEnum::FindDevice(const wchar_t* drive) {
  if (!drive || !*drive) return nullptr;
  // The drive letter names the burner: only the first character is compared.
  CBurnDevice* found = nullptr;
  EnterCriticalSection(&m_lock);
  for (CBurnDevice* d : m_devices) {
    if (!d->GetDrive().empty() && d->GetDrive()[0] == drive[0]) {
      found = d;
      break;
    }
  }
  LeaveCriticalSection(&m_lock);
  return found;
}

void CBurnDeviceEnum::QueueRefresh(const wchar_t* drive) {
  EnterCriticalSection(&m_lock);
  if (drive) {
    for (CBurnDevice* d : m_devices) {
      if (!d->GetDrive().empty() && d->GetDrive()[0] == drive[0]) {
        m_queue.push_back(d);
        break;
      }
    }
  } else {
    m_queue.insert(m_queue.end(), m_devices.begin(), m_devices.end());
  }
  LeaveCriticalSection(&m_lock);
  if (m_wake) SetEvent(m_wake);
}
