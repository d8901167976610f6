/*
 * Runs one burn from command line to exit code. The command line gives the shared block's name and
 * the first operation number, the block gives the build record, and the record names the drive
 * that the device manager must have found. Folder and label are checked before the disc is
 * touched. The monitor thread runs only around the erase and the burn, and passes the record's
 * stop request on to the device.
 */
#include "Pyrix.h"

#include "BurnDevice.h"
#include "BurnDeviceMgr.h"
#include "Nollex.h"
#include "ProgressShare.h"
#include "SplitCommandLine.h"

#include <process.h>
#include <stdlib.h>

#include <memory>
#include <vector>

namespace {

const DWORD kScanPollMs = 500;
const int kScanPolls = 240;  // two minutes

const wchar_t* OrEmpty(const wchar_t* s) { return s ? s : L""; }

}  // namespace

std::wstring Pyrix::GetVideoTsPath(const wchar_t* outputFolder) {
  std::wstring path = OrEmpty(outputFolder);
  // "D:\out" and "D:\out\" both give "D:\out\VIDEO_TS".
  if (path.empty() || path.back() != L'\\') path += L'\\';
  return path + L"VIDEO_TS";
}

HRESULT Pyrix::Run(const wchar_t* commandLine) {
  std::vector<std::wstring> words;
  if (SplitCommandLine(words, OrEmpty(commandLine)) == 0) {
    LogMsgW(L"Pyrix - failed to parse cmd line.");
    return kNoCommandLine;
  }
  if (!m_block.Attach(words[0].c_str())) {
    LogMsgW(L"Pyrix - failed to activate share.");
    return kNoShare;
  }
  if (words.size() < 2) {
    LogMsgW(L"Pyrix - operation base no. is missing.");
    return kNoOperationBase;
  }
  int op = _wtoi(words[1].c_str());
  m_record.SetName(L"builder.xml");
  if (!m_block.ReadObject(m_record)) {
    LogMsgW(L"Pyrix - builder object not found.");
    return kNoBuildRecord;
  }

  // m_device will point to a device this manager's scan created, so it may be used only while the
  // manager lives.
  std::unique_ptr<CBurnDeviceMgr> devices(new CBurnDeviceMgr);
  for (int i = 0; i < kScanPolls && !devices->IsReady(); ++i) Sleep(kScanPollMs);
  if (!devices->IsReady()) {
    LogMsgW(L"Pyrix - devices are not ready within 2 minutes.");
    return kDevicesNotReady;
  }
  const wchar_t* target = m_record.GetBurnDrive();
  m_device = (target && *target) ? devices->FindDevice(target) : nullptr;
  if (!m_device) {
    LogMsgW(L"Pyrix - target device '%s' not found.", OrEmpty(target));
    return kNoTargetDevice;
  }
  HRESULT r = CheckBurnInputs();
  if (r < 0) return r;

  StartCancelMonitor();
  if (m_record.eraseFirst) {
    r = EraseDisc(op);
    // The burn reports under the number after the erase: with base 5 the erase uses op5 and the
    // burn op6. A failed erase returns its own code and the burn is not tried.
    ++op;
    if (r >= 0) r = BurnDisc(op);
  } else {
    r = BurnDisc(op);
  }
  // The monitor thread may call SetCancel through m_device, so it must have ended before the
  // pointer is cleared and the manager destroyed.
  StopCancelMonitor();
  m_device = nullptr;
  devices.reset();
  return r;
}

HRESULT Pyrix::CheckBurnInputs() {
  const wchar_t* folder = m_record.GetOutputFolder();
  if (!folder || !*folder) {
    // The path would become "\VIDEO_TS", the root of whatever drive is current.
    LogMsgW(L"Pyrix - the output folder is empty.");
    return CBurnDevice::kImageFailed;
  }
  // Only the success of the conversions counts here; the converted text is not used.
  std::string ansi;
  std::wstring path = GetVideoTsPath(folder);
  if (!CBurnDevice::ToAnsi(path.c_str(), ansi)) {
    LogMsgW(L"Pyrix - the folder '%s' cannot be named in the ANSI code page.", path.c_str());
    return CBurnDevice::kImageFailed;
  }
  if (!CBurnDevice::ToAnsi(m_record.GetVolumeLabel(), ansi)) {
    LogMsgW(L"Pyrix - the volume label '%s' cannot be written in the ANSI code page.", m_record.GetVolumeLabel());
    return CBurnDevice::kImageFailed;
  }
  return 0;
}

bool Pyrix::InitProgShare(CProgressShare& progress, int op) {
  wchar_t name[32];
  _snwprintf(name, 32, L"op%d", op);
  // _snwprintf writes no terminator when the text fills the buffer, so the last place is set by
  // hand.
  name[31] = 0;
  progress.SetName(name);
  if (m_block.ReadObject(progress)) return true;
  LogMsgW(L"Pyrix::InitProgShare failed to get progress object - %s", name);
  return false;
}

HRESULT Pyrix::BurnDisc(int op) {
  CProgressShare progress;
  InitProgShare(progress, op);
  ProgressContext ctx = {&progress, false};
  m_record.SetCurrentOp(op);
  const wchar_t* label = m_record.GetVolumeLabel();
  // An empty label is passed as null, so the device sees one form of "no label".
  if (label && !*label) label = nullptr;
  std::wstring path = GetVideoTsPath(m_record.GetOutputFolder());
  HRESULT r = m_device->BurnDVDVideo(path.c_str(), label, m_record.writeSpeed, m_record.patchIfo,
                                     m_record.dvdPadding, m_record.multisession, m_record.testWrite,
                                     &Pyrix::BurnProgressCallback, &ctx);
  // The position goes to 100 whatever the burn returned; success or failure is told by the result
  // alone.
  progress.SetPosition(100);
  if (m_record.ejectAfterBurn) m_device->Eject();
  return r;
}

HRESULT Pyrix::EraseDisc(int op) {
  m_device->Refresh(nullptr);
  CProgressShare progress;
  InitProgShare(progress, op);
  ProgressContext ctx = {&progress, false};
  m_record.SetCurrentOp(op);
  return m_device->EraseDisc(m_record.fullErase, m_record.writeSpeed, &Pyrix::EraseProgressCallback, &ctx);
}

void Pyrix::BurnProgressCallback(CBurnDevice*, int64_t position, int64_t total, void* context) {
  ProgressContext* ctx = static_cast<ProgressContext*>(context);
  if (!ctx->totalSet) {
    ctx->progress->SetTotal(100);
    ctx->totalSet = true;
  }
  // A report without a total says nothing about the share done.
  if (total <= 0 || position < 0) return;
  // Position 30 of 120 becomes 25. A position at or past the total counts as 100.
  int64_t percent = position >= total ? 100 : position * 100 / total;
  ctx->progress->SetPosition(uint64_t(percent));
}

void Pyrix::EraseProgressCallback(CBurnDevice*, int64_t position, int64_t total, void* context) {
  ProgressContext* ctx = static_cast<ProgressContext*>(context);
  if (!ctx->totalSet) {
    // Unlike the burn, the erase keeps the device's own units: the total of the first report
    // becomes the item's total and later totals are ignored. Negative values become 0 because the
    // unsigned conversion would make them huge.
    ctx->progress->SetTotal(uint64_t(total > 0 ? total : 0));
    ctx->totalSet = true;
  }
  ctx->progress->SetPosition(uint64_t(position > 0 ? position : 0));
}

bool Pyrix::StartCancelMonitor() {
  m_cancelEvent = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  if (!m_cancelEvent) return false;
  m_cancelThread =
      reinterpret_cast<HANDLE>(_beginthreadex(nullptr, 0, &Pyrix::CancelMonitorThread, this, 0, nullptr));
  return m_cancelThread != nullptr;
}

unsigned __stdcall Pyrix::CancelMonitorThread(void* self) {
  Pyrix* p = static_cast<Pyrix*>(self);
  if (WaitForSingleObject(p->m_cancelEvent, 500) == WAIT_OBJECT_0) return 0;
  // The stop request is looked at after each half-second wait that times out, so a cancel is
  // noticed within about that time. A signalled event ends the thread without cancelling the
  // device.
  while (!p->m_record.IsStopRequested()) {
    if (WaitForSingleObject(p->m_cancelEvent, 500) == WAIT_OBJECT_0) return 0;
  }
  p->m_device->SetCancel();
  return 0;
}

void Pyrix::StopCancelMonitor() {
  // The event stays signalled until a wait consumes it, so a stop that comes before the thread's
  // first wait is not lost.
  if (m_cancelEvent) SetEvent(m_cancelEvent);
  if (m_cancelThread) {
    // The watch only waits on the event in half-second steps: it ends on its own
    // and is never terminated.
    while (WaitForSingleObject(m_cancelThread, 2000) == WAIT_TIMEOUT)
      LogMsgW(L"Pyrix - waiting for the cancel monitor.");
    CloseHandle(m_cancelThread);
    m_cancelThread = nullptr;
  }
  if (m_cancelEvent) {
    CloseHandle(m_cancelEvent);
    m_cancelEvent = nullptr;
  }
}
