// One device object of a virtual recorder: the recorder's settings, what the
// caller set on this object (speeds, BUP, callback), and the disc, which is the
// recorder's image file. A disc whose image file does not exist has the blocks
// the settings give; once the file exists (written or blanked) its size is the
// recorded part. Every operation appends a line to "<image>.log", so that a test
// can see what happened to the disc.
#pragma once

#include "RecorderSettings.h"
#include "SdkResult.h"
#include "StarBurn.h"

#include <windows.h>

#include <atomic>
#include <string>

class CDiscImage;

class CVirtualRecorder {
public:
  static const uint32_t kMark = 0x56524543;  // "CERV"

  CVirtualRecorder(const CRecorderSettings& settings, STARBURN_CALLBACK callback, void* context, bool readOnly);
  ~CVirtualRecorder();
  CVirtualRecorder(const CVirtualRecorder&) = delete;
  CVirtualRecorder& operator=(const CVirtualRecorder&) = delete;

  static CVirtualRecorder* From(void* p) {
    CVirtualRecorder* r = static_cast<CVirtualRecorder*>(p);
    return r && r->m_mark == kMark ? r : nullptr;
  }

  // Serialises the calls on this object (Cancel excepted).
  void Lock() { EnterCriticalSection(&m_lock); }
  void Unlock() { LeaveCriticalSection(&m_lock); }

  // An injected failure or a cancelled object ends the call before it starts.
  SdkResult Enter(unsigned call) const;

  SdkResult DeviceInformation(char* vendor, char* product, char* revision) const;
  const uint8_t* MediaFormats() const { return m_settings.formats; }
  const uint8_t* MediaFormatsEx() const { return m_settings.formatsEx; }
  bool DiscPresent() const { return m_settings.discType != STARBURN_DISC_NONE; }
  unsigned long DiscType() const { return m_settings.discType; }
  SdkResult Toc(uint8_t* record) const;
  SdkResult Track(uint8_t* record) const;
  SdkResult WriteModes(uint8_t* tao, uint8_t* sao, uint8_t* daoPQ, uint8_t* daoRaw) const;
  SdkResult SetSpeeds(unsigned long read, unsigned long write);
  SdkResult GetSpeeds(unsigned long* maxRead, unsigned long* read, unsigned long* write, unsigned long* maxWrite) const;
  SdkResult TestUnitReady() const;
  SdkResult Eject();
  SdkResult SendOPC();
  SdkResult CloseSession();
  SdkResult GetBup(uint8_t* enabled, uint8_t* supported) const;
  SdkResult SetBup(bool enable);
  SdkResult Blank(bool quick);
  SdkResult TrackAtOnce(const CDiscImage& image, bool testWrite, bool padding);

  void Cancel() { m_cancel = true; }

private:
  uint32_t UsedBlocks() const;
  uint32_t Capacity() const { return m_settings.usedBlocks + m_settings.freeBlocks; }
  SdkResult NeedDisc() const;
  SdkResult NeedWriteAccess() const;
  SdkResult Cancelled() const;
  void Notify(unsigned long code, void* a, void* b) const;
  // Waits ms milliseconds in short steps; false when the object was cancelled meanwhile.
  bool Pause(unsigned long ms) const;
  void Journal(const std::string& line) const;

  uint32_t m_mark = kMark;
  CRecorderSettings m_settings;
  STARBURN_CALLBACK m_callback;
  void* m_context;
  bool m_readOnly;
  std::atomic<bool> m_cancel{false};
  unsigned long m_readSpeed = 0xFFFF;
  unsigned long m_writeSpeed = 0;
  bool m_bupEnabled = false;
  CRITICAL_SECTION m_lock;
};
