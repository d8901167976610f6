// The burning worker: reads the build record, waits for the drive scan, erases the
// target disc first when the build asks for it, burns the output folder's VIDEO_TS
// as a DVD-Video disc, and reports each operation into its progress item. A
// cancel-watch thread turns the build's stop word into the burner's cancel flag.
#pragma once

#include "BuilderShare.h"
#include "SMLayer.h"

#include <windows.h>

#include <stdint.h>

#include <string>

class CBurnDevice;
class CProgressShare;

class Pyrix {
public:
  // Exit codes of the entry.
  static const HRESULT kNoCommandLine = HRESULT(0x80040228);
  static const HRESULT kNoShare = HRESULT(0x80040229);
  static const HRESULT kNoOperationBase = HRESULT(0x8004022A);
  static const HRESULT kNoBuildRecord = HRESULT(0x8004022B);
  static const HRESULT kDevicesNotReady = HRESULT(0x8004022C);
  static const HRESULT kNoTargetDevice = HRESULT(0x8004022D);

  Pyrix() = default;
  Pyrix(const Pyrix&) = delete;
  Pyrix& operator=(const Pyrix&) = delete;

  // The whole run for the command line (without the program path); the exit code.
  HRESULT Run(const wchar_t* commandLine);

  HRESULT EraseDisc(int op);
  HRESULT BurnDisc(int op);

  struct ProgressContext {
    CProgressShare* progress;
    bool totalSet;
  };
  static void EraseProgressCallback(CBurnDevice* device, int64_t position, int64_t total, void* context);
  static void BurnProgressCallback(CBurnDevice* device, int64_t position, int64_t total, void* context);

  // The output folder, one backslash, "VIDEO_TS".
  static std::wstring GetVideoTsPath(const wchar_t* outputFolder);

private:
  static unsigned __stdcall CancelMonitorThread(void* self);
  bool StartCancelMonitor();
  void StopCancelMonitor();
  bool InitProgShare(CProgressShare& progress, int op);
  // The folder and label must reach the SDK unchanged; checked before anything is erased.
  HRESULT CheckBurnInputs();

  CSMLayer m_block;
  CBuilderShare m_record;
  CBurnDevice* m_device = nullptr;
  HANDLE m_cancelEvent = nullptr;
  HANDLE m_cancelThread = nullptr;
};
