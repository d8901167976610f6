// The thread that follows a running Builder for the burn form: it waits on the Builder
// process, on the build record's event (signalled at each new current operation) and on
// its own stop event, and tells the form by posted messages. It touches no window and
// no progress item: the form reads those on its own thread.
//
// The end of the build is told once, and only after Builder has ended (or the monitor
// was told to stop): a record without an event, or a handle the system refuses to wait
// on, leaves the monitor waiting on the process alone.
#pragma once

#include <windows.h>

#include <cstdint>

#include "WorkerRunnable.h"

class CBuilderShare;

class CBuilderMonitor : public CWorkerRunnable {
 public:
  // Posted to the form, wParam 0.
  static constexpr UINT kBuildFinished = WM_USER + 10;     // lParam: Builder's exit code
  static constexpr UINT kCurrentOpChanged = WM_USER + 11;  // lParam: the current operation
  static constexpr UINT kProgressTick = WM_USER + 12;      // lParam: the current operation
  // The end code when the monitor was told to stop before Builder ended.
  static constexpr uint32_t kStoppedCode = 0x962;
  static constexpr DWORD kTickMs = 250;

  CBuilderMonitor();
  ~CBuilderMonitor() override;
  CBuilderMonitor(const CBuilderMonitor&) = delete;
  CBuilderMonitor& operator=(const CBuilderMonitor&) = delete;

  // The monitor owns the process handle from here on and closes it when it ends.
  void SetProcess(HANDLE process) { process_ = process; }
  // Gives the handle back (a monitor whose thread never started).
  HANDLE TakeProcess();
  void SetFormWindow(HWND form) { form_ = form; }
  void SetRecord(const CBuilderShare* record) { record_ = record; }

  void Stop() override;
  uint32_t Run(uint32_t argument, CWorkerThreadBase* holder) override;
  uint32_t mainProc();

 private:
  int32_t CurrentOp() const;
  void Post(UINT message, LPARAM value) const;
  // After a failed wait: the process alone, with the stop request read as a flag.
  // True when the process ended, false when the monitor was told to stop.
  bool FollowProcessAlone();

  HANDLE process_ = nullptr;
  HWND form_ = nullptr;
  const CBuilderShare* record_ = nullptr;
  HANDLE stopEvent_ = nullptr;
  volatile LONG stopRequested_ = 0;
};
