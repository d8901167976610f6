/*
 * Opens a new SDK device object for each probe, eject, erase or burn and destroys it on return, so
 * no handle is kept between calls. A probe runs UpdateMediaType before ProbeWriteSpeeds, because
 * speeds are asked only for a writable disc; the speed map it leaves later turns a speed flag into
 * KB/s. A burn builds an image from the folder, opens the drive with a callback and writes in
 * BurnDVDVideoInternal, while the callback reports progress and hands a cancel to the SDK. An
 * erase blocks inside the SDK, so a second thread does both jobs for it.
 */
#include "BurnDevice.h"

#include "BurnMedia.h"
#include "Nollex.h"
#include "StarBurn.h"

#include <process.h>
#include <stdio.h>
#include <string.h>

#include <vector>

namespace {

// The texts that go into both publisher and preparer fields of the disc's volume.
const char kImageText[] = "ORVELANTRIX";

// The error outputs that SDK calls fill, kept together so SDK_E can pass them as one. One object
// may serve several calls in a row, so log it before the next call overwrites it.
struct SdkError {
  char text[STARBURN_ERROR_TEXT_SIZE] = {};
  unsigned long status = 0;
  STARBURN_FAILURE_INFORMATION failure = {};
  // The SDK's 8-bit text for the wide log lines.
  std::wstring Text() const {
    // Each 8-bit character gives at most one wide character here, so a buffer of the same count
    // holds the whole text with its zero.
    wchar_t w[STARBURN_ERROR_TEXT_SIZE];
    int n = MultiByteToWideChar(CP_THREAD_ACP, 0, text, -1, w, STARBURN_ERROR_TEXT_SIZE);
    return n > 0 ? std::wstring(w) : std::wstring();
  }
};
// Expands to four arguments and names its parameter several times, so pass a plain variable.
#define SDK_E(e) (e).text, STARBURN_ERROR_TEXT_SIZE, &(e).status, &(e).failure

// Holds the critical section for a scope, so early returns release it too. The owning thread may
// enter again, which Refresh relies on when it calls GetInfo.
class CLockGuard {
public:
  explicit CLockGuard(CRITICAL_SECTION& cs) : m_cs(cs) { EnterCriticalSection(&m_cs); }
  ~CLockGuard() { LeaveCriticalSection(&m_cs); }
  // A copy would leave the section a second time for a single enter.
  CLockGuard(const CLockGuard&) = delete;
  CLockGuard& operator=(const CLockGuard&) = delete;

private:
  CRITICAL_SECTION& m_cs;
};

// Owner of an SDK device object.
class CSdkObject {
public:
  // Takes ownership of p. Null is accepted, because CreateDeviceHandle returns null on failure;
  // callers test Get() before use.
  explicit CSdkObject(void* p) : m_p(p) {}
  ~CSdkObject() {
    if (m_p) StarBurn_Destroy(&m_p);
  }
  CSdkObject(const CSdkObject&) = delete;
  CSdkObject& operator=(const CSdkObject&) = delete;
  void* Get() const { return m_p; }

private:
  void* m_p;
};

// Owner of an SDK disc image.
class CSdkImage {
public:
  CSdkImage() = default;
  ~CSdkImage() {
    if (m_p) StarBurn_DVDVideo_Destroy(m_p);
  }
  CSdkImage(const CSdkImage&) = delete;
  CSdkImage& operator=(const CSdkImage&) = delete;
  // The slot that StarBurn_DVDVideo_Create fills. Use it for one create per object: a second image
  // would replace the first pointer, which would then never be destroyed.
  void** Address() { return &m_p; }
  void* Get() const { return m_p; }

private:
  void* m_p = nullptr;
};

// Strips spaces and tabs at both ends. For two blanks, "DVD-RW" and two blanks, b is 2 and e is 7,
// so 6 characters are kept. An all-blank text returns early, since substr would throw for a start
// of npos.
std::wstring Trimmed(const std::wstring& s) {
  size_t b = s.find_first_not_of(L" \t");
  if (b == std::wstring::npos) return std::wstring();
  size_t e = s.find_last_not_of(L" \t");
  return s.substr(b, e - b + 1);
}

// Null and text that fails to convert both give an empty string. The first call only measures; its
// count includes the ending zero, so w.data() is a complete string after the second.
std::wstring FromAnsi(const char* text) {
  if (!text) return std::wstring();
  int n = MultiByteToWideChar(CP_THREAD_ACP, 0, text, -1, nullptr, 0);
  if (n <= 0) return std::wstring();
  std::vector<wchar_t> w(n);
  MultiByteToWideChar(CP_THREAD_ACP, 0, text, -1, w.data(), n);
  return std::wstring(w.data());
}

// The result is always zero-terminated, and a null source leaves it empty. With units at 100, a
// label of 120 characters is cut to 99. units must be at least 1.
void CopyCut(wchar_t* dst, size_t units, const wchar_t* src) {
  dst[0] = 0;
  if (src) lstrcpynW(dst, src, int(units));  // at most units - 1 characters and the zero
}

}  // namespace

// ---- CBurnDeviceDesc ----

void CBurnDeviceDesc::SetVendor(const char* text) { m_vendor = Trimmed(FromAnsi(text)); }
void CBurnDeviceDesc::SetProduct(const char* text) { m_product = Trimmed(FromAnsi(text)); }
void CBurnDeviceDesc::SetRevision(const char* text) { m_revision = Trimmed(FromAnsi(text)); }
// Null is replaced first, because a std::wstring cannot be built from a null pointer.
void CBurnDeviceDesc::SetDrive(const wchar_t* text) { m_drive = Trimmed(text ? text : L""); }

// Only logs, so an operation opened with this callback neither reports progress nor notices a
// cancel through it.
void DefStartBurnCallback(unsigned long code, void*, void*, void*) {
  LogMsgW(L"DefStartBurnCallback - code: %d\n", int(code));
}

// ---- CBurnDevice ----

struct CBurnDevice::EraseMonitorContext {
  // Read and written by the monitor thread alone once it runs, so it needs no lock; it limits the
  // SDK's cancel to one call per erase.
  bool cancelSent;
  // Borrowed from EraseDisc, which keeps the device object alive until the monitor thread has
  // ended.
  void* object;
  CBurnDevice* device;
  BurnProgressCallback callback;
  void* context;
  // In seconds; the monitor doubles it to count half-second steps.
  int estimate;
  // Signalled and closed by EraseDisc; the monitor only waits on it.
  HANDLE done;
};

CBurnDevice::CBurnDevice() { InitializeCriticalSection(&m_lock); }

CBurnDevice::~CBurnDevice() { DeleteCriticalSection(&m_lock); }

// Null or empty text succeeds with an empty out, so a caller that needs a real path must test for
// that as well. On failure out stays empty.
bool CBurnDevice::ToAnsi(const wchar_t* text, std::string& out) {
  out.clear();
  if (!text || !*text) return true;
  BOOL usedDefault = FALSE;
  // WC_NO_BEST_FIT_CHARS stops Windows from swapping a character for a lookalike, so one without
  // an exact form shows up in usedDefault instead of silently changing the name.
  int n = WideCharToMultiByte(CP_THREAD_ACP, WC_NO_BEST_FIT_CHARS, text, -1, nullptr, 0, nullptr, &usedDefault);
  if (n <= 0 || usedDefault) return false;
  std::vector<char> a(n);
  WideCharToMultiByte(CP_THREAD_ACP, WC_NO_BEST_FIT_CHARS, text, -1, a.data(), n, nullptr, &usedDefault);
  if (usedDefault) return false;
  // Only a text that reads back the same names the same folder.
  if (FromAnsi(a.data()) != text) return false;
  out = a.data();
  return true;
}

// Returns a device object that the caller must own, normally through CSdkObject, or null after
// logging. context comes back as the second argument of every callback, so it must outlive the
// object.
void* CBurnDevice::CreateDeviceHandle(const wchar_t* drive, bool forWriting, SdkCallback callback, void* context) {
  std::string drive8;
  ToAnsi(drive, drive8);
  SdkError e;
  void* object = nullptr;
  // The last argument is inverted: 0 opens for writing, 1 for probing or ejecting.
  STARBURN_EXCEPTION ex = StarBurn_CdvdBurnerGrabber_CreateEx(&object, SDK_E(e),
                                                              callback ? callback : DefStartBurnCallback, context,
                                                              drive8.c_str(), forWriting ? 0 : 1);
  if (ex != STARBURN_EXCEPTION_NONE || !object) {
    LogMsgW(L"CBurnDevice::CreateDeviceHandle - create device object failed.Err: %ld, status %ld, text '%S'", ex,
            e.status, e.text);
    return nullptr;
  }
  return object;
}

// Returns false, with all fields untouched, when the drive cannot be opened. The order matters
// further down: SetDrive must come before the display name and before UpdateMediaType, which
// builds the volume's root path from m_drive.
bool CBurnDevice::Init(const wchar_t* drive) {
  CLockGuard lock(m_lock);
  CSdkObject object(CreateDeviceHandle(drive, false, nullptr, nullptr));
  if (!object.Get()) return false;
  char vendor[STARBURN_DEVICE_TEXT_SIZE] = {}, product[STARBURN_DEVICE_TEXT_SIZE] = {},
       revision[STARBURN_DEVICE_TEXT_SIZE] = {};
  unsigned long unused = 0;
  SdkError e;
  StarBurn_CdvdBurnerGrabber_GetDeviceInformation(object.Get(), SDK_E(e), vendor, product, revision, &unused);
  // Zeroed first, so a format the SDK does not report counts as not supported.
  uint8_t f[10] = {}, x[6] = {};
  StarBurn_CdvdBurnerGrabber_GetSupportedMediaFormats(object.Get(), SDK_E(e), &f[0], &f[1], &f[2], &f[3], &f[4],
                                                      &f[5], &f[6], &f[7], &f[8], &f[9]);
  StarBurn_CdvdBurnerGrabber_GetSupportedMediaFormatsExEx(object.Get(), SDK_E(e), &x[0], &x[1], &x[2], &x[3], &x[4],
                                                          &x[5]);
  // Capability bit for each output, outputs counted from 1.
  static const uint32_t kFormatBits[10] = {0x0002, 0x0004, 0x0008, 0x0010, 0x0020,
                                           0x0001, 0x0200, 0x0400, 0x0800, 0x1000};
  // Together the two tables use each of the low 16 bits once, so no two outputs share a flag. Mind
  // that the order is not ascending: f[5] sets 0x0001, the bit CanBurn asks for.
  static const uint32_t kFormatExBits[6] = {0x0040, 0x0080, 0x0100, 0x2000, 0x4000, 0x8000};
  m_capabilities = 0;
  for (int i = 0; i < 10; ++i)
    if (f[i]) m_capabilities |= kFormatBits[i];
  for (int i = 0; i < 6; ++i)
    if (x[i]) m_capabilities |= kFormatExBits[i];
  SetVendor(vendor);
  SetProduct(product);
  SetRevision(revision);
  SetDrive(drive);
  wchar_t name[3 * STARBURN_DEVICE_TEXT_SIZE + 8];
  _snwprintf(name, sizeof name / sizeof name[0], L"%s %s [%s]", m_drive.c_str(), m_vendor.c_str(), m_product.c_str());
  // _snwprintf writes no ending zero when the text fills the buffer, so the last element is set by
  // hand.
  name[sizeof name / sizeof name[0] - 1] = 0;
  m_displayName = name;
  // 0xE800 is 0x0800, 0x2000, 0x4000 and 0x8000 together, that is f[8], x[3], x[4] and x[5]; one
  // of them is enough.
  m_canWriteDvd = (m_capabilities & 0xE800) != 0;
  UpdateMediaType(object.Get());
  ProbeWriteSpeeds(object.Get());
  return true;
}

// When the drive cannot be opened, the disc fields keep their previous values and the snapshot is
// filled from those.
void CBurnDevice::Refresh(BurnDeviceInfo* snapshot) {
  CLockGuard lock(m_lock);
  {
    // The inner scope destroys the device object before the snapshot is copied.
    CSdkObject object(CreateDeviceHandle(m_drive.c_str(), false, nullptr, nullptr));
    if (object.Get()) {
      UpdateMediaType(object.Get());
      ProbeWriteSpeeds(object.Get());
    }
  }
  // The lock is still held here, and its owner may enter it again, so the try inside GetInfo
  // succeeds.
  if (snapshot) GetInfo(snapshot);
}

// False means a null snapshot or a lock held by another thread; in the second case the snapshot is
// all zeros, not the previous data.
bool CBurnDevice::GetInfo(BurnDeviceInfo* snapshot) {
  if (!snapshot) return false;
  memset(snapshot, 0, sizeof *snapshot);
  if (!TryEnterCriticalSection(&m_lock)) return false;
  snapshot->speedMask = m_speedMask;
  // m_discType is null until the first UpdateMediaType; CopyCut turns that into an empty text.
  CopyCut(snapshot->discType, 100, m_discType);
  CopyCut(snapshot->volumeLabel, 100, m_hasVolumeLabel ? m_volumeLabel.c_str() : nullptr);
  snapshot->usedSize = m_usedSize;
  snapshot->secondSize = m_secondSize;
  LeaveCriticalSection(&m_lock);
  return true;
}

// Needs capability 0x0001 and a fitting disc: type 5 in either mode, types 7 and 8 only while
// noRewritable is false. Type 7 with noRewritable set therefore gives false.
bool CBurnDevice::CanBurn(bool noRewritable) {
  uint32_t t = m_mediaType;
  return (m_capabilities & 0x0001) && (t == 5 || (!noRewritable && (t == 7 || t == 8)));
}

uint32_t CBurnDevice::GetMediaType() {
  CLockGuard lock(m_lock);
  return m_mediaType;
}

bool CBurnDevice::IsWritableMedium() {
  CLockGuard lock(m_lock);
  return m_writable;
}

uint32_t CBurnDevice::GetSpeedMask() {
  CLockGuard lock(m_lock);
  return m_speedMask;
}

int CBurnDevice::GetSpeedKBps(uint32_t speedFlag) {
  CLockGuard lock(m_lock);
  // find is used because operator[] would add an entry of 0 for a flag the drive never granted.
  auto it = m_speedMap.find(speedFlag);
  return it == m_speedMap.end() ? 0 : it->second;
}

// Called with the lock held. It clears the fields of the previous disc first, so nothing of it
// survives a tray that is now empty or a query that fails.
void CBurnDevice::UpdateMediaType(void* object) {
  SdkError e;
  uint8_t present = 0, trayOpen = 0;
  StarBurn_CdvdBurnerGrabber_GetMediaTrayStatus(object, SDK_E(e), &present, &trayOpen);
  // The disc type is asked only when the tray reports a disc; otherwise kNoDisc stands for it.
  m_mediaType = present ? uint32_t(StarBurn_CdvdBurnerGrabber_GetInsertedDiscType(object)) : burn::kNoDisc;
  m_volumeLabel.clear();
  m_hasVolumeLabel = false;
  m_usedSize = m_secondSize = 0;
  m_trackAtOnce = false;
  if (m_mediaType == burn::kNoDisc) {
    m_writable = false;
  } else {
    wchar_t label[1024] = {};
    // The call needs a root path with its trailing backslash. A disc without a readable volume,
    // such as a blank one, makes it fail and simply has an empty label.
    if (!GetVolumeInformationW((m_drive + L"\\").c_str(), label, 1024, nullptr, nullptr, nullptr, nullptr, 0))
      label[0] = 0;
    m_volumeLabel = label;
    m_hasVolumeLabel = true;
    uint64_t used = 0, second = 0;
    GetMediaSize(object, used, second);
    // Sizes are kept in millions of bytes, rounded down: 4,707,319,808 bytes become 4707.
    m_usedSize = uint32_t(used / 1000000);
    m_secondSize = uint32_t(second / 1000000);
    uint8_t tao = 0, sao = 0, daoPQ = 0, daoRaw = 0;
    STARBURN_EXCEPTION ex =
        StarBurn_CdvdBurnerGrabber_ProbeSupportedWriteModes(object, SDK_E(e), &tao, &sao, &daoPQ, &daoRaw);
    // A failed probe does not end the update; tao starts at 0, so unless the SDK set it the disc
    // counts as having no Track-At-Once.
    if (ex)
      LogMsgW(L"CBurnDevice::UpdateMediaType - probing failed, exception %ld, status %ld, text '%s'\n", ex, e.status,
              e.Text().c_str());
    m_trackAtOnce = tao != 0;
    LogMsgW(L"CBurnDevice::UpdateMediaType - Track-At-Once: %d\n", int(m_trackAtOnce));
    // Comes last because it depends on the type, the used size and the Track-At-Once result found
    // above.
    m_writable = burn::IsWritableMedium(m_mediaType, m_usedSize, m_trackAtOnce);
  }
  m_discType = burn::MediaTypeText(m_mediaType);
}

// Asks two sources. The track record wins when its valid byte is set; otherwise the sum of the TOC
// tracks replaces used and second becomes 0. If neither can be used, the results stay as the track
// read left them, or 0 if that failed.
void CBurnDevice::GetMediaSize(void* object, uint64_t& used, uint64_t& second) {
  used = second = 0;
  SdkError e;
  StarBurn_SetFastReadTOC(1);
  std::vector<uint8_t> toc(STARBURN_TOC_RECORD_SIZE, 0);
  STARBURN_EXCEPTION ex = StarBurn_CdvdBurnerGrabber_GetTOCInformation(object, SDK_E(e), toc.data());
  // Remembered now because ex is reused for the track query.
  bool haveToc = ex == STARBURN_EXCEPTION_NONE;
  if (!haveToc)
    LogMsgW(L"CBurnDevice::::GetMediaSize - get toc failed, exception %ld, status %ld, text '%s'\n", ex, e.status,
            e.Text().c_str());
  uint8_t track[STARBURN_TRACK_RECORD_SIZE] = {};
  ex = StarBurn_CdvdBurnerGrabber_GetTrackInformation(object, SDK_E(e), 255, track);
  if (ex) {
    LogMsgW(L"CBurnDevice::GetMediaSize - gettrack info failed, exception %ld, status %ld, text '%s'\n", ex,
            e.status, e.Text().c_str());
  } else {
    uint32_t usedBlocks = 0, freeBlocks = 0;
    // Copied bytewise, since an offset into a byte record need not be aligned for a 32-bit read.
    memcpy(&usedBlocks, track + STARBURN_TRACK_USED_BLOCKS_OFFSET, 4);
    memcpy(&freeBlocks, track + STARBURN_TRACK_FREE_BLOCKS_OFFSET, 4);
    // Widened before multiplying: 2,298,496 blocks of 2048 bytes are 4,707,319,808 bytes, which
    // does not fit in 32 bits.
    second = uint64_t(freeBlocks) * 2048;
    used = uint64_t(usedBlocks) * 2048;
    if (track[STARBURN_TRACK_VALID_OFFSET]) return;
  }
  if (haveToc) {
    uint64_t bytes = 0;
    if (!burn::SumTocTracks(toc.data(), toc.size(), bytes)) {
      // A count beyond the record would read past it: the TOC is not trusted.
      LogMsgW(L"CBurnDevice::GetMediaSize - TOC lists %d tracks, more than its record holds\n",
              int(toc[STARBURN_TOC_TRACK_COUNT_OFFSET]));
      return;
    }
    second = 0;
    used = bytes;
  }
}

// Asks the drive for each speed in the table and records what it grants. Runs after
// UpdateMediaType, whose m_writable it tests, and under the same lock.
void CBurnDevice::ProbeWriteSpeeds(void* object) {
  if (!m_writable) {
    m_speedMask = 0;
    return;
  }
  m_speedMap.clear();
  uint32_t mask = 0;
  for (const burn::SpeedEntry& s : burn::kSpeeds) {
    int g = GetMaxWriteSpeed(object, s.kbps);
    if (g < 0) continue;
    // The flag comes from the granted speed, not the requested one, so several requests that end
    // at one speed share a single entry. A grant without a flag is skipped.
    uint32_t flag = burn::SpeedFlagForGrant(g);
    if (!flag) continue;
    m_speedMap[flag] = g;
    mask |= flag;
  }
  m_speedMask = mask;
}

// Sets the speed, then reads it back, since a drive may settle on another one: asked for 11080 and
// granted 5540, it returns 5540. The drive stays at that speed afterwards. Returns -1 if either
// call fails.
int CBurnDevice::GetMaxWriteSpeed(void* object, int kbps) {
  SdkError e;
  STARBURN_EXCEPTION ex = StarBurn_CdvdBurnerGrabber_SetSpeeds(object, SDK_E(e), 0xFFFF, (unsigned long)kbps);
  if (ex) {
    LogMsgW(L"CBurnDevice::GetMaxWriteSpeed - failed to set write speed, err: %d\n", int(ex));
    return -1;
  }
  unsigned long s[4] = {};
  ex = StarBurn_CdvdBurnerGrabber_GetSpeeds(object, SDK_E(e), &s[0], &s[1], &s[2], &s[3]);
  if (ex) {
    LogMsgW(L"CBurnDevice::GetMaxWriteSpeed - failed to get write speed, err: %d\n", int(ex));
    return -1;
  }
  return int(s[2]);
}

// Tests a folder by building a DVD-Video image from it and discarding the result; if the SDK
// builds it, the folder qualifies. Nothing is written to a disc, so the label and date are fixed.
bool CBurnDevice::IsFolderHasDvdVideo(const wchar_t* folder) {
  std::string folder8;
  // ToAnsi accepts an empty text, so the empty folder is refused separately.
  if (!ToAnsi(folder, folder8) || folder8.empty()) {
    LogMsgW(L"CBurnDevice::IsFolderHasDvdVideo - the folder '%s' cannot be named in the ANSI code page\n",
            folder ? folder : L"");
    return false;
  }
  CSdkImage image;
  char text[STARBURN_ERROR_TEXT_SIZE] = {};
  unsigned long status = 0;
  STARBURN_EXCEPTION ex = StarBurn_DVDVideo_Create(image.Address(), folder8.c_str(), 1, text, STARBURN_ERROR_TEXT_SIZE,
                                                   &status, "my_label", kImageText, kImageText, 2007, 11, 19, 16, 23,
                                                   0, 0);
  if (ex) {
    LogMsgW(L"CBurnDevice::IsFolderHasDvdVideo - create failed, exception %ld, status %ld, text '%s'\n", ex, status,
            FromAnsi(text).c_str());
    return false;
  }
  return true;
}

// Needs no write access, so the object is opened the same way as for a probe. A failure is only
// logged; the caller gets no result.
void CBurnDevice::Eject() {
  CSdkObject object(CreateDeviceHandle(m_drive.c_str(), false, nullptr, nullptr));
  if (!object.Get()) return;
  SdkError e;
  STARBURN_EXCEPTION ex = StarBurn_CdvdBurnerGrabber_Eject(object.Get(), SDK_E(e));
  if (ex)
    LogMsgW(L"CBurnDevice::Eject - failed, exception %ld, status %ld, text '%s'\n", ex, e.status, e.Text().c_str());
}

bool CBurnDevice::TestUnitReady(void* object) {
  SdkError e;
  STARBURN_EXCEPTION ex = StarBurn_CdvdBurnerGrabber_TestUnitReady(object, SDK_E(e));
  if (ex == STARBURN_EXCEPTION_NONE) return true;
  LogMsgW(L"CBurnDevice::TestUnitReady - create failed, exception %ld, status %ld, text '%s'\n", ex, e.status,
          e.Text().c_str());
  return false;
}

// ---- the burn ----

HRESULT CBurnDevice::BurnDVDVideo(const wchar_t* videoTsPath, const wchar_t* label, uint32_t speedFlag, bool patch,
                                  bool padding, bool multisession, bool testWrite, BurnProgressCallback callback,
                                  void* context) {
  // No method clears the flag, so after SetCancel every later burn on this object ends here.
  if (m_cancel) return kCancelled;
  std::string path8, label8;
  if (!ToAnsi(videoTsPath, path8) || path8.empty()) {
    LogMsgW(L"CBurnDevice::BurnDVDVideo - the folder '%s' cannot be named in the ANSI code page\n",
            videoTsPath ? videoTsPath : L"");
    return kImageFailed;
  }
  // An empty label passes and is replaced by the default name when the image is created.
  if (!ToAnsi(label, label8)) {
    LogMsgW(L"CBurnDevice::BurnDVDVideo - the volume label '%s' cannot be written in the ANSI code page\n", label);
    return kImageFailed;
  }
  LogMsgW(L"CBurnDevice::BurnDVDVideo - speed: %d (%d KBps), patch: %d, padding: %d, multisess: %d, test write: %d\n",
          int(speedFlag), GetSpeedKBps(speedFlag), int(patch), int(padding), int(multisession), int(testWrite));
  // The setting belongs to the SDK as a whole, not to an image or device, so each burn sets it
  // again.
  StarBurn_SetDVDPadding(padding ? 1 : 0);
  SYSTEMTIME now;
  GetLocalTime(&now);
  CSdkImage image;
  char text[STARBURN_ERROR_TEXT_SIZE] = {};
  unsigned long status = 0;
  STARBURN_EXCEPTION ex = StarBurn_DVDVideo_Create(
      image.Address(), path8.c_str(), patch ? 1 : 0, text, STARBURN_ERROR_TEXT_SIZE, &status,
      label8.empty() ? "Orvelantrix" : label8.c_str(), kImageText, kImageText, now.wYear, now.wMonth, now.wDay,
      now.wHour, now.wMinute, now.wSecond, 28);
  // A cancel takes precedence over a failure in the result here and at the later steps, so a user
  // who cancelled is not shown an error.
  if (ex || m_cancel) {
    LogMsgW(L"Pyrix::BurnDisc - create failed, exception %ld, status %ld, text '%s'\n", ex, status,
            FromAnsi(text).c_str());
    return m_cancel ? kCancelled : kImageFailed;
  }
  // Declared before the device object and so destroyed after it: the SDK holds the address of ctx
  // for as long as the object exists.
  BurnContext ctx = {testWrite, false, false, nullptr, this, callback, context, false, 0};
  CSdkObject object(CreateDeviceHandle(m_drive.c_str(), true, &CBurnDevice::BurnDVDVideoCallback, &ctx));
  if (!object.Get() || m_cancel) return m_cancel ? kCancelled : kNoDeviceObject;
  // Until this is set the callback sees a null object and sends no cancel, so events raised during
  // creation do no harm.
  ctx.object = object.Get();
  return BurnDVDVideoInternal(object.Get(), image.Get(), speedFlag, multisession, &ctx);
}

// Checks for a cancel after each step. An unready unit, a failed probe, missing Track-At-Once, a
// failed write and a failed close end the burn; failures of BUP, speed setting and OPC are only
// logged, and the write goes on.
HRESULT CBurnDevice::BurnDVDVideoInternal(void* object, void* image, uint32_t speedFlag, bool multisession,
                                          BurnContext* ctx) {
  // line is a format string and must hold exactly one %d, which prints 1.
  auto cancelledAt = [this](const wchar_t* line) {
    if (!m_cancel) return false;
    LogMsgW(line, 1);
    return true;
  };
  SdkError e;
  LogMsgW(L"CBurnDevice::BurnDVDVideoInternal - Testing unit ready...\n");
  if (!TestUnitReady(object) || m_cancel) return m_cancel ? kCancelled : kNotReady;

  LogMsgW(L"CBurnDevice::BurnDVDVideoInternal - unit is ready.\n");
  LogMsgW(L"CBurnDevice::BurnDVDVideoInternal - Probing supported write modes...\n");
  uint8_t tao = 0, sao = 0, daoPQ = 0, daoRaw = 0;
  STARBURN_EXCEPTION ex =
      StarBurn_CdvdBurnerGrabber_ProbeSupportedWriteModes(object, SDK_E(e), &tao, &sao, &daoPQ, &daoRaw);
  if (ex || m_cancel) {
    LogMsgW(L"CBurnDevice::BurnDVDVideoInternal (%d) - probing failed, exception %ld, status %ld, text '%s'\n",
            int(m_cancel), ex, e.status, e.Text().c_str());
    return m_cancel ? kCancelled : kProbeFailed;
  }
  LogMsgW(L"CBurnDevice::BurnDVDVideoInternal TAO(%d), SAO(%d), DAO PQ(%d), DAO RawPW(%d)\n", tao, sao, daoPQ, daoRaw);
  // The write below uses Track-At-Once and has no fallback mode.
  if (!tao || m_cancel) {
    LogMsgW(L"CBurnDevice::BurnDVDVideoInternal (%d) - Track-At-Once is not supported\n", int(m_cancel));
    return m_cancel ? kCancelled : kNoTrackAtOnce;
  }

  uint64_t size = 0;
  StarBurn_DVDVideo_GetSizeInUCHARs(image, &size);
  LogMsgW(L"CBurnDevice::BurnDVDVideoInternal - burning %I64d UCHARs of DVD-Video image\n", int64_t(size));

  LogMsgW(L"CBurnDevice::BurnDVDVideoInternal - getting BUP support...\n");
  uint8_t bupEnabled = 0, bupSupported = 0;
  ex = StarBurn_CdvdBurnerGrabber_GetBUP(object, SDK_E(e), &bupEnabled, &bupSupported);
  if (ex)
    LogMsgW(L"CBurnDevice::BurnDVDVideoInternal - getting BUP failed, exception %ld, status %ld, text '%s'\n", ex,
            e.status, e.Text().c_str());
  if (cancelledAt(L"CBurnDevice::BurnDVDVideoInternal (%d) - canceled (1)\n")) return kCancelled;

  LogMsgW(L"CBurnDevice::BurnDVDVideoInternal - BUP supported: %d, enabled: %d\n", bupSupported, bupEnabled);
  if (bupSupported) {
    LogMsgW(L"CBurnDevice::BurnDVDVideoInternal - enabling BUP...\n");
    ex = StarBurn_CdvdBurnerGrabber_SetBUP(object, SDK_E(e), 1);
    if (ex)
      LogMsgW(L"CBurnDevice::BurnDVDVideoInternal (%d) -  failed to enable BUP, exception %ld, status %ld, text '%s'\n",
              int(m_cancel), ex, e.status, e.Text().c_str());
    else
      LogMsgW(L"CBurnDevice::BurnDVDVideoInternal (%d) - BUP was enabled.", int(m_cancel));
  }
  if (cancelledAt(L"CBurnDevice::BurnDVDVideoInternal (%d) - canceled (2)\n")) return kCancelled;

  int kbps = GetSpeedKBps(speedFlag);
  // Called here for its effect of setting the speed. Only -1 counts as failure, so a drive that
  // grants a lower speed is still logged as a success.
  if (GetMaxWriteSpeed(object, kbps) == -1)
    LogMsgW(L"CBurnDevice::BurnDVDVideoInternal - setting speed %d KBps - failed\n", kbps);
  else
    LogMsgW(L"CBurnDevice::BurnDVDVideoInternal - setting speed %d KBps - succedded\n", kbps);
  if (cancelledAt(L"CBurnDevice::BurnDVDVideoInternal (%d) - canceled (3)\n")) return kCancelled;

  // A test write skips this step and goes straight to the simulated track.
  if (ctx->simulation) {
    LogMsgW(L"CBurnDevice::BurnDVDVideoInternal - sending OPC skipped (simulation)\n");
  } else {
    LogMsgW(L"CBurnDevice::BurnDVDVideoInternal - sending OPC...\n");
    if (StarBurn_CdvdBurnerGrabber_SendOPC(object, SDK_E(e)))
      LogMsgW(L"CBurnDevice::BurnDVDVideoInternal - sending OPC failed.\n");
    else
      LogMsgW(L"CBurnDevice::BurnDVDVideoInternal - sending OPC succedded.\n");
  }
  if (cancelledAt(L"CBurnDevice::BurnDVDVideoInternal (%d) - canceled (4)\n")) return kCancelled;

  void* tree = nullptr;
  StarBurn_DVDVideo_GetTreePointer(image, &tree);
  // Blocks until the track is written. Meanwhile BurnDVDVideoCallback reports progress and sends
  // any cancel, which makes this call return an exception.
  ex = StarBurn_CdvdBurnerGrabber_TrackAtOnceFromTree(object, SDK_E(e), tree, 1, ctx->simulation ? 1 : 0,
                                                      multisession ? 1 : 0, 1, 5);
  if (ex) {
    LogMsgW(L"CBurnDevice::BurnDVDVideoInternal (%d) - TAO failed, exception %ld, status %ld, text '%s'\n",
            int(m_cancel), ex, e.status, e.Text().c_str());
    if (m_cancel) return kCancelled;
    // When test writing is refused, the callback itself cancels the write, so the same exception
    // arrives; simulationRefused tells that case from a real write failure.
    return ctx->simulationRefused ? kTestWriteRefused : kWriteFailed;
  }
  // A test write has recorded nothing, so there is no session to close.
  if (ctx->simulation) return 0;

  if (cancelledAt(L"CBurnDevice::BurnDVDVideoInternal (%d) - canceled (5)\n")) return kCancelled;
  LogMsgW(L"CBurnDevice::BurnDVDVideoInternal - closing session...\n");
  ex = StarBurn_CdvdBurnerGrabber_CloseSession(object, SDK_E(e));
  if (ex == STARBURN_EXCEPTION_NONE) {
    LogMsgW(L"CBurnDevice::BurnDVDVideoInternal - close session succeeded\n");
    return 0;
  }
  LogMsgW(L"CBurnDevice::BurnDVDVideoInternal (%d) - close session failed, exception %ld, status %ld, text '%s'\n",
          int(m_cancel), ex, e.status, e.Text().c_str());
  return m_cancel ? kCancelled : kCloseFailed;
}

// Called by the SDK while it works on the device object. Each event first checks for a cancel, so
// the delay before a cancel depends on how often events arrive.
void CBurnDevice::BurnDVDVideoCallback(unsigned long code, void* context, void* arg1, void* arg2) {
  BurnContext* ctx = static_cast<BurnContext*>(context);
  if (!ctx) return;
  CBurnDevice* device = ctx->device;
  if (ctx->object && !ctx->cancelSent && device->m_cancel) {
    LogMsgW(L"CBurnDevice::BurnDVDVideoCallback - canceling...\n");
    // Set before the SDK call, so an event raised from within it cannot send a second cancel.
    ctx->cancelSent = true;
    StarBurn_CdvdBurnerGrabber_Cancel(ctx->object);
  }
  switch (code) {
    case STARBURN_CALLBACK_WRITE_PROGRESS: {
      if (!arg1 || !arg2) break;
      uint64_t total = *static_cast<uint64_t*>(arg1);
      uint64_t written = *static_cast<uint64_t*>(arg2);
      // The first report fixes the total for the percentage and for the caller; totals in later
      // reports are only logged.
      if (!ctx->totalKnown) {
        ctx->total = total;
        ctx->totalKnown = true;
      }
      // A total that never came must not stop the burn with a division by zero.
      int percent = ctx->total ? int(written * 100 / ctx->total) : 0;
      LogMsgW(L"BurnDVDVideoCallback - written %%%d, %I64d (%I64d)\n", percent, int64_t(written), int64_t(total));
      if (ctx->callback) ctx->callback(device, int64_t(written), int64_t(ctx->total), ctx->context);
      break;
    }
    case STARBURN_CALLBACK_PADDING_SIZES: {
      if (!arg1 || !arg2) break;
      uint64_t file = *static_cast<uint64_t*>(arg1);
      uint32_t track = *static_cast<uint32_t*>(arg2);
      LogMsgW(L"BurnDVDVideoCallback - padding file %I64d LBs, padding track %ld LBs\n", int64_t(file), long(track));
      // From here the total counts logical blocks, the unit in which the padding progress below
      // reports what is left.
      ctx->total = file + track;
      ctx->totalKnown = true;
      break;
    }
    case STARBURN_CALLBACK_PADDING_BEGIN:
      LogMsgW(L"BurnDVDVideoCallback - padding begin\n");
      break;
    case STARBURN_CALLBACK_PADDING_END:
      LogMsgW(L"BurnDVDVideoCallback - padding finished\n");
      break;
    case STARBURN_CALLBACK_TEST_WRITE_DISABLED:
      LogMsgW(L"BurnDVDVideoCallback - test write disabled.\n");
      if (ctx->simulation) {
        // Recorded before the cancel, so BurnDVDVideoInternal can explain the exception that
        // follows.
        ctx->simulationRefused = true;
        if (ctx->object && !ctx->cancelSent) {
          LogMsgW(L"CBurnDevice::BurnDVDVideoCallback - canceling (simulation isn't supported)...\n");
          ctx->cancelSent = true;
          StarBurn_CdvdBurnerGrabber_Cancel(ctx->object);
        }
      }
      break;
    case STARBURN_CALLBACK_PADDING_PROGRESS: {
      if (!arg2) break;
      uint64_t left = *static_cast<uint32_t*>(arg2);
      // The SDK reports what remains, so it is subtracted: a total of 1000 with 250 left gives
      // 750, or 75 percent. When more is left than the total, the result is 0, as an unsigned
      // subtraction would wrap to a huge number.
      uint64_t done = ctx->total > left ? ctx->total - left : 0;
      LogMsgW(L"BurnDVDVideoCallback - written (padding) %%%d\n", ctx->total ? int(done * 100 / ctx->total) : 0);
      if (ctx->callback) ctx->callback(device, int64_t(done), int64_t(ctx->total), ctx->context);
      break;
    }
    case STARBURN_CALLBACK_WRITE_BEGIN:
      LogMsgW(L"BurnDVDVideoCallback - write begin\n");
      break;
    case STARBURN_CALLBACK_WRITE_END:
      LogMsgW(L"BurnDVDVideoCallback - write end\n");
      break;
    default:
      LogMsgW(L"BurnDVDVideoCallback - Unhandled code recevied: %d\n", int(code));
      break;
  }
}

// ---- the erase ----

int CBurnDevice::EstimateEraseTime(bool full, uint32_t speedFlag) {
  CLockGuard lock(m_lock);
  auto it = m_speedMap.find(speedFlag);
  // A flag without a granted speed passes a rate of 0 to the estimate.
  int rate = it == m_speedMap.end() ? 0 : it->second;
  return burn::EraseEstimateSeconds(m_mediaType, m_usedSize, m_secondSize, full, rate);
}

// Blocks until the erase ends. Progress and cancel run on a monitor thread, which is started only
// when a callback is given; without one, the cancel flag merely picks the result code of a failed
// erase.
HRESULT CBurnDevice::EraseDisc(bool full, uint32_t speedFlag, BurnProgressCallback callback, void* context) {
  CSdkObject object(CreateDeviceHandle(m_drive.c_str(), true, nullptr, nullptr));
  if (!object.Get()) return kNoDeviceObject;
  HANDLE done = nullptr;
  HANDLE monitor = nullptr;
  if (callback) {
    // An auto-reset event: the one signal ends a single wait, which is enough because the monitor
    // stops at the first.
    done = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    // Ownership passes to the thread, which deletes the context at its end; if the thread does not
    // start, it is deleted here.
    EraseMonitorContext* mc =
        new EraseMonitorContext{false, object.Get(), this, callback, context, EstimateEraseTime(full, speedFlag), done};
    monitor = done ? reinterpret_cast<HANDLE>(_beginthreadex(nullptr, 0, &CBurnDevice::EraseMonitorThreadProc, mc, 0,
                                                             nullptr))
                   : nullptr;
    if (!monitor) delete mc;
  }
  SdkError e;
  // The last argument is 0 for a full erase and 1 for a quick one.
  STARBURN_EXCEPTION ex = StarBurn_CdvdBurnerGrabber_Blank(object.Get(), SDK_E(e), full ? 0 : 1);
  HRESULT result = 0;
  if (ex) {
    LogMsgW(L"CBurnDevice::EraseDisc - exception %ld, status %ld, text '%s'\n", ex, e.status, e.Text().c_str());
    // A cancel counts only if the erase failed; one that arrives too late to stop it still returns
    // 0.
    result = m_cancel ? kCancelled : kEraseFailed;
  }
  // The monitor may still cancel through the device object, so it ends before the
  // object goes. It waits in half-second steps, so it ends soon after the signal;
  // it is never terminated.
  if (monitor) {
    SetEvent(done);
    while (WaitForSingleObject(monitor, 5000) == WAIT_TIMEOUT)
      LogMsgW(L"CBurnDevice::EraseDisc - waiting for the monitor thread.\n");
    CloseHandle(monitor);
  }
  // Closed only after the monitor has ended, since it waits on this handle.
  if (done) CloseHandle(done);
  return result;
}

unsigned __stdcall CBurnDevice::EraseMonitorThreadProc(void* context) {
  EraseMonitorThread(static_cast<EraseMonitorContext*>(context));
  return 0;
}

void CBurnDevice::EraseMonitorThread(EraseMonitorContext* ctx) {
  CBurnDevice* device = ctx->device;
  // The number of half-second steps in the estimate: 60 seconds give n = 120, and the callback
  // receives positions 0 to 120 over about a minute.
  int64_t n = 2 * int64_t(ctx->estimate);
  auto watchCancel = [&] {
    if (device->m_cancel && !ctx->cancelSent) {
      LogMsgW(L"CBurnDevice::EraseMonitorThread - canceling...\n");
      ctx->cancelSent = true;
      StarBurn_CdvdBurnerGrabber_Cancel(ctx->object);
    }
  };
  if (n >= 0) {
    bool ended = false;
    for (int64_t i = 0; i <= n && !ended; ++i) {
      // This wait sets the pace of the progress and also limits how long a cancel goes unnoticed
      // to about half a second.
      DWORD w = WaitForSingleObject(ctx->done, 500);
      watchCancel();
      if (w == WAIT_TIMEOUT) {
        ctx->callback(device, i, n, ctx->context);
      } else {
        // Reports n of n, so a display jumps to its end when the erase finishes early. This
        // happens after a failed erase too; the outcome is known only from EraseDisc's result.
        ctx->callback(device, n, n, ctx->context);
        ended = true;
      }
    }
    // An erase that outlasts twice its estimate can still be cancelled.
    while (!ended) {
      // No progress is reported during this phase; the display rests at n until the final call.
      DWORD w = WaitForSingleObject(ctx->done, 500);
      watchCancel();
      if (w != WAIT_TIMEOUT) {
        ctx->callback(device, n, n, ctx->context);
        ended = true;
      }
    }
  }
  delete ctx;
}
