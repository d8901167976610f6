// One optical drive seen through the StarBurn layer: identity and write abilities,
// the disc in it (type, label, sizes, whether this system writes it), the speeds the
// drive grants, and the erase and burn of a DVD-Video folder. Built into Pyrix and
// into Orvelantrix's burn form.
//
// The device lock guards the disc fields and the speed map: Init and Refresh hold it
// for their whole probe, GetInfo only tries it (the UI thread never waits for a
// drive), and the burn and the erase take it only for a moment to read the speed map.
// The cancel flag is a single byte that other threads set and the running burn or
// erase polls.
#pragma once

#include <windows.h>

#include <stdint.h>

#include <atomic>
#include <map>
#include <string>

// Progress of an erase or a burn: (device, position, total, the caller's context).
class CBurnDevice;
typedef void (*BurnProgressCallback)(CBurnDevice* device, int64_t position, int64_t total, void* context);

// What Orvelantrix reads of a burner without waiting.
struct BurnDeviceInfo {
  uint32_t speedMask;
  wchar_t discType[100];
  wchar_t volumeLabel[100];
  uint32_t usedSize;
  uint32_t secondSize;
};

class CBurnDeviceDesc {
public:
  void SetVendor(const char* text);
  void SetProduct(const char* text);
  void SetRevision(const char* text);
  void SetDrive(const wchar_t* text);
  const std::wstring& GetVendor() const { return m_vendor; }
  const std::wstring& GetProduct() const { return m_product; }
  const std::wstring& GetRevision() const { return m_revision; }
  const std::wstring& GetDrive() const { return m_drive; }
  uint32_t GetCapabilities() const { return m_capabilities; }

protected:
  uint32_t m_capabilities = 0;
  std::wstring m_vendor, m_product, m_revision, m_drive;
};

// The SDK's callback for device objects opened without one of their own.
void DefStartBurnCallback(unsigned long code, void* context, void* arg1, void* arg2);

class CBurnDevice : public CBurnDeviceDesc {
public:
  typedef void (*SdkCallback)(unsigned long code, void* context, void* arg1, void* arg2);

  CBurnDevice();
  ~CBurnDevice();
  CBurnDevice(const CBurnDevice&) = delete;
  CBurnDevice& operator=(const CBurnDevice&) = delete;

  bool Init(const wchar_t* drive);
  void Refresh(BurnDeviceInfo* snapshot);
  bool GetInfo(BurnDeviceInfo* snapshot);
  bool CanBurn(bool noRewritable);
  bool IsFolderHasDvdVideo(const wchar_t* folder);
  void Eject();
  void SetCancel() { m_cancel = true; }
  bool IsCancelled() const { return m_cancel; }

  // Result codes of BurnDVDVideo and EraseDisc.
  static const HRESULT kCancelled = HRESULT(0x80004004);
  static const HRESULT kNoDeviceObject = HRESULT(0x80040220);
  static const HRESULT kEraseFailed = HRESULT(0x80040221);
  static const HRESULT kImageFailed = HRESULT(0x80040222);
  static const HRESULT kNotReady = HRESULT(0x80040223);
  static const HRESULT kProbeFailed = HRESULT(0x80040224);
  static const HRESULT kNoTrackAtOnce = HRESULT(0x80040225);
  static const HRESULT kWriteFailed = HRESULT(0x80040226);
  static const HRESULT kCloseFailed = HRESULT(0x80040227);
  static const HRESULT kTestWriteRefused = HRESULT(0x8004022E);

  HRESULT BurnDVDVideo(const wchar_t* videoTsPath, const wchar_t* label, uint32_t speedFlag, bool patch,
                       bool padding, bool multisession, bool testWrite, BurnProgressCallback callback,
                       void* context);
  HRESULT EraseDisc(bool full, uint32_t speedFlag, BurnProgressCallback callback, void* context);
  int EstimateEraseTime(bool full, uint32_t speedFlag);

  // Text for the SDK in the thread's ANSI code page; false when some character has
  // no 8-bit form there (the SDK would then be handed another path or label).
  static bool ToAnsi(const wchar_t* text, std::string& out);

  const std::wstring& GetDisplayName() const { return m_displayName; }
  bool CanWriteDVD() const { return m_canWriteDvd; }
  uint32_t GetMediaType();
  bool IsWritableMedium();
  uint32_t GetSpeedMask();
  // The KB/s granted for a speed flag, 0 when the drive granted none for it.
  int GetSpeedKBps(uint32_t speedFlag);

  // What the burn's SDK callback knows: one per burn.
  struct BurnContext {
    bool simulation;         // the burn is a test write
    bool simulationRefused;  // the drive said it cannot test-write
    bool cancelSent;         // the SDK's cancel was called (once per burn)
    void* object;            // the burn's device object, once open
    CBurnDevice* device;
    BurnProgressCallback callback;
    void* context;
    bool totalKnown;
    uint64_t total;          // of the current phase
  };
  // The writing part of a burn (the image is ready, the object open for writing).
  HRESULT BurnDVDVideoInternal(void* object, void* image, uint32_t speedFlag, bool multisession, BurnContext* ctx);
  static void BurnDVDVideoCallback(unsigned long code, void* context, void* arg1, void* arg2);
  static unsigned __stdcall EraseMonitorThreadProc(void* context);

private:
  struct EraseMonitorContext;
  static void EraseMonitorThread(EraseMonitorContext* ctx);

  void* CreateDeviceHandle(const wchar_t* drive, bool forWriting, SdkCallback callback, void* context);
  bool TestUnitReady(void* object);
  void UpdateMediaType(void* object);
  void GetMediaSize(void* object, uint64_t& used, uint64_t& second);
  void ProbeWriteSpeeds(void* object);
  int GetMaxWriteSpeed(void* object, int kbps);

  std::wstring m_displayName;
  bool m_canWriteDvd = false;
  CRITICAL_SECTION m_lock;
  bool m_writable = false;
  const wchar_t* m_discType = nullptr;
  uint32_t m_mediaType = 14;
  uint32_t m_speedMask = 0;
  std::wstring m_volumeLabel;
  bool m_hasVolumeLabel = false;
  uint32_t m_usedSize = 0;
  uint32_t m_secondSize = 0;
  bool m_trackAtOnce = false;
  std::map<uint32_t, int> m_speedMap;
  std::atomic<bool> m_cancel{false};
};
