// The exported calls: argument checks, the error block, and the hand-over to the
// virtual recorders and the image writer.
#define STARBURN_BUILD
#include "StarBurn.h"

#include "DiscImage.h"
#include "RecorderSettings.h"
#include "SdkImage.h"
#include "SdkResult.h"
#include "VideoTsFolder.h"
#include "VirtualRecorder.h"

#include <windows.h>

#include <string.h>

#include <atomic>
#include <new>

// Module handle of this DLL, stored at process attach. Unlike the counters below it has external
// linkage, so code outside this file can refer to it.
HINSTANCE g_starburnModule = nullptr;

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) g_starburnModule = instance;
  return TRUE;
}

namespace {

// Number of successful StarBurn_UpStartEx calls not yet matched by StarBurn_DownShut. Calls that
// test it go ahead while it is nonzero, so two users in one process can start and stop the library
// independently.
std::atomic<long> g_started{0};
std::atomic<unsigned long> g_ejectAfterFail{1};
std::atomic<unsigned long> g_fastReadToc{0};
// Process-wide, not per recorder. StarBurn_CdvdBurnerGrabber_TrackAtOnceFromTree reads it as a
// burn begins, so a later change affects only later burns.
std::atomic<unsigned long> g_dvdPadding{0};

// Copies r into the caller's error outputs and returns its exception code, which lets each exit of
// a call be one return statement. A null output pointer is skipped. Status is written on success
// too, so a reused variable does not keep an old value.
STARBURN_EXCEPTION Report(const SdkResult& r, unsigned call, char* text, unsigned long size, unsigned long* status,
                          STARBURN_FAILURE_INFORMATION* failure) {
  // The size includes the terminator and longer text is cut: with size 5, "drive" arrives as
  // "driv". The API takes a signed int, hence the cap at 0x7FFFFFFF. Size 0 leaves the buffer
  // alone, since not even a terminator fits.
  if (text && size > 0) lstrcpynA(text, r.text.c_str(), int(size > 0x7FFFFFFF ? 0x7FFFFFFF : size));
  if (status) *status = r.status;
  if (failure) {
    // Cleared before the test, so after a success the block holds zeros, call included, and not
    // the details of an earlier failure.
    memset(failure, 0, sizeof *failure);
    if (!r.Ok()) {
      failure->senseKey = r.senseKey;
      failure->additionalSenseCode = r.asc;
      failure->additionalSenseQualifier = r.ascq;
      failure->call = call;
    }
  }
  return r.exception;
}

SdkResult NotStarted() {
  return SdkResult::Fail(STARBURN_EXCEPTION_NOT_STARTED, "StarBurn is not started");
}

SdkResult BadArgument(const char* what) {
  return SdkResult::Fail(STARBURN_EXCEPTION_INVALID_PARAMETER, std::string("invalid argument: ") + what);
}

// Runs one device call under the object's lock, after the common checks.
template <typename F>
STARBURN_EXCEPTION DeviceCall(void* object, unsigned call, char* text, unsigned long size, unsigned long* status,
                              STARBURN_FAILURE_INFORMATION* failure, F&& body) {
  // The start check comes before the handle is looked at, so a bad handle without a start reports
  // NOT_STARTED, not an invalid parameter.
  if (!g_started) return Report(NotStarted(), call, text, size, status, failure);
  CVirtualRecorder* r = CVirtualRecorder::From(object);
  if (!r) return Report(BadArgument("device object"), call, text, size, status, failure);
  r->Lock();
  // Enter sees the call number first and can refuse the call; body is then skipped and Enter's
  // result is reported. The null checks inside the bodies therefore come second: null outputs on a
  // refused call yield the refusal, not an invalid argument.
  SdkResult result = r->Enter(call);
  if (result.Ok()) result = body(*r);
  // Report works on the local result, so the lock is released before the caller's buffers are
  // written.
  r->Unlock();
  return Report(result, call, text, size, status, failure);
}

// Converts in two steps: the first call asks for the length, the second fills the string. With -1
// the length includes the terminator, so "ABC" gives n = 4 and a string of 3, and the second call
// puts its closing zero on the string's own terminator. A failed conversion gives an empty string.
std::wstring FromAnsi(const char* s) {
  int n = MultiByteToWideChar(CP_ACP, 0, s, -1, nullptr, 0);
  if (n <= 0) return std::wstring();
  std::wstring w(size_t(n - 1), L'\0');
  MultiByteToWideChar(CP_ACP, 0, s, -1, &w[0], n);
  return w;
}

// Reverse of FromAnsi. Here n counts bytes, which can exceed the number of characters in a
// multibyte code page. Characters the code page lacks become its default character; in this file
// the result is used for error text only.
std::string ToAnsi(const std::wstring& w) {
  int n = WideCharToMultiByte(CP_ACP, 0, w.c_str(), -1, nullptr, 0, nullptr, nullptr);
  if (n <= 0) return std::string();
  std::string s(size_t(n - 1), '\0');
  WideCharToMultiByte(CP_ACP, 0, w.c_str(), -1, &s[0], n, nullptr, nullptr);
  return s;
}

// Windows defines UTC as local time plus bias, so the sign is turned at the end: Bias -60 with
// DaylightBias -60 sums to -120 and returns +120, minutes ahead of UTC. In a zone without daylight
// saving neither branch applies and Bias counts alone.
int LocalOffsetMinutes() {
  TIME_ZONE_INFORMATION tz;
  DWORD id = GetTimeZoneInformation(&tz);
  long bias = tz.Bias;
  if (id == TIME_ZONE_ID_DAYLIGHT) bias += tz.DaylightBias;
  else if (id == TIME_ZONE_ID_STANDARD) bias += tz.StandardBias;
  return int(-bias);
}

}  // namespace

// The error block shared by the device calls. E_PASS forwards it by parameter name, so it compiles
// only where those names are in scope. The order is part of each exported signature: changing it
// breaks callers that are already built.
#define E_ARGS char *errorText, unsigned long errorTextSize, unsigned long *status, STARBURN_FAILURE_INFORMATION *failure
#define E_PASS errorText, errorTextSize, status, failure

extern "C" {

STARBURN_API STARBURN_EXCEPTION StarBurn_UpStartEx(void) {
  // A start failure returns before the count is raised, so a failed start must not be paired with
  // StarBurn_DownShut.
  if (STARBURN_EXCEPTION e = CRecorderSettings::StartFailure()) return e;
  ++g_started;
  return STARBURN_EXCEPTION_NONE;
}

STARBURN_API void StarBurn_DownShut(void) {
  // A surplus call at zero is ignored. A negative count would be nonzero, and the !g_started tests
  // would take it for a running library.
  if (g_started > 0) --g_started;
}

STARBURN_API void StarBurn_SetEjectAfterFail(unsigned long eject) { g_ejectAfterFail = eject; }
STARBURN_API unsigned long StarBurn_GetEjectAfterFail(void) { return g_ejectAfterFail; }
STARBURN_API void StarBurn_SetFastReadTOC(unsigned long fast) { g_fastReadToc = fast; }
STARBURN_API void StarBurn_SetDVDPadding(unsigned long padding) { g_dvdPadding = padding; }

// Takes the address of the handle so that it can clear it. There is no start check, so recorders
// can still be released after the last StarBurn_DownShut. No lock is taken here: other calls on
// the handle must have finished.
STARBURN_API void StarBurn_Destroy(void** object) {
  if (!object) return;
  delete CVirtualRecorder::From(*object);
  *object = nullptr;
}

STARBURN_API STARBURN_EXCEPTION StarBurn_CdvdBurnerGrabber_CreateEx(void** object, E_ARGS, STARBURN_CALLBACK callback,
                                                                    void* context, const char* drive,
                                                                    unsigned long readOnly) {
  const unsigned call = STARBURN_CALL_CREATE_EX;
  // Cleared ahead of the checks, so every failure below leaves a null handle and not a stale one.
  if (object) *object = nullptr;
  if (!g_started) return Report(NotStarted(), call, E_PASS);
  // Null is ruled out first because the next check reads the characters of drive. That check stops
  // at the first mismatch, so a short string such as "E" is not read past its terminator; "E:\x"
  // is refused.
  if (!object || !drive) return Report(BadArgument("object or drive"), call, E_PASS);
  // "E:" or "E:\": a drive letter and a colon.
  if (!(drive[0] && drive[1] == ':' && (drive[2] == 0 || (drive[2] == '\\' && drive[3] == 0))))
    return Report(BadArgument("drive"), call, E_PASS);
  CRecorderSettings settings;
  if (!settings.Load(drive[0]))
    return Report(SdkResult::Fail(STARBURN_EXCEPTION_NO_DEVICE, std::string(drive, 2) + " is not a recorder"), call,
                  E_PASS);
  // The delay precedes the failure decision, so an injected failure takes the configured time as
  // well. The call number indexes both delayMs and fail.
  if (settings.delayMs[call]) Sleep(settings.delayMs[call]);
  STARBURN_EXCEPTION injected = settings.fail[call];
  // fail[call] takes precedence; failCreateForWrite counts only if that is zero and the drive is
  // opened for writing. With only failCreateForWrite set, a read-only open of the same drive still
  // succeeds.
  if (!injected && !readOnly) injected = settings.failCreateForWrite;
  if (injected)
    return Report(SdkResult::Device(injected, std::string(drive, 2) + " injected failure of CreateEx", 0x04, 0x44, 0),
                  call, E_PASS);
  // Plain new would throw across the exported C interface; the nothrow form lets lack of memory be
  // reported as an error code. The caller owns the recorder until StarBurn_Destroy.
  CVirtualRecorder* r = new (std::nothrow) CVirtualRecorder(settings, callback, context, readOnly != 0);
  if (!r) return Report(SdkResult::Fail(STARBURN_EXCEPTION_GENERIC, "out of memory"), call, E_PASS);
  *object = r;
  return Report(SdkResult::Success(), call, E_PASS);
}

STARBURN_API STARBURN_EXCEPTION StarBurn_CdvdBurnerGrabber_GetDeviceInformation(void* object, E_ARGS, char* vendor,
                                                                                char* product, char* revision,
                                                                                unsigned long* bufferSize) {
  return DeviceCall(object, STARBURN_CALL_GET_DEVICE_INFORMATION, E_PASS, [&](CVirtualRecorder& r) {
    if (!vendor || !product || !revision) return BadArgument("text buffers");
    // bufferSize is an output only: it tells the caller the text size and is not read as a limit.
    // It is set before DeviceInformation runs, so it is valid even if that fails.
    if (bufferSize) *bufferSize = STARBURN_DEVICE_TEXT_SIZE;
    return r.DeviceInformation(vendor, product, revision);
  });
}

STARBURN_API STARBURN_EXCEPTION StarBurn_CdvdBurnerGrabber_GetSupportedMediaFormats(
    void* object, E_ARGS, uint8_t* f1, uint8_t* f2, uint8_t* f3, uint8_t* f4, uint8_t* f5, uint8_t* f6, uint8_t* f7,
    uint8_t* f8, uint8_t* f9, uint8_t* f10) {
  return DeviceCall(object, STARBURN_CALL_GET_SUPPORTED_MEDIA_FORMATS, E_PASS, [&](CVirtualRecorder& r) {
    // The array order ties f1 to MediaFormats()[0] and f10 to MediaFormats()[9]. All ten pointers
    // are checked before the first write, so a null one leaves every output untouched.
    uint8_t* out[10] = {f1, f2, f3, f4, f5, f6, f7, f8, f9, f10};
    for (uint8_t* p : out)
      if (!p) return BadArgument("format flags");
    for (int i = 0; i < 10; ++i) *out[i] = r.MediaFormats()[i];
    return SdkResult::Success();
  });
}

STARBURN_API STARBURN_EXCEPTION StarBurn_CdvdBurnerGrabber_GetSupportedMediaFormatsExEx(
    void* object, E_ARGS, uint8_t* f1, uint8_t* f2, uint8_t* f3, uint8_t* f4, uint8_t* f5, uint8_t* f6) {
  return DeviceCall(object, STARBURN_CALL_GET_SUPPORTED_MEDIA_FORMATS_EX_EX, E_PASS, [&](CVirtualRecorder& r) {
    uint8_t* out[6] = {f1, f2, f3, f4, f5, f6};
    for (uint8_t* p : out)
      if (!p) return BadArgument("format flags");
    for (int i = 0; i < 6; ++i) *out[i] = r.MediaFormatsEx()[i];
    return SdkResult::Success();
  });
}

STARBURN_API STARBURN_EXCEPTION StarBurn_CdvdBurnerGrabber_GetMediaTrayStatus(void* object, E_ARGS,
                                                                              uint8_t* discPresent, uint8_t* trayOpen) {
  // A virtual recorder has no open state to show here: the tray is reported closed whether or not
  // a disc is present.
  return DeviceCall(object, STARBURN_CALL_GET_MEDIA_TRAY_STATUS, E_PASS, [&](CVirtualRecorder& r) {
    if (!discPresent || !trayOpen) return BadArgument("tray flags");
    *discPresent = r.DiscPresent();
    *trayOpen = 0;
    return SdkResult::Success();
  });
}

// Returns the type directly, with no error block. STARBURN_DISC_NONE also stands for a bad handle
// or a library that is not started, so the caller cannot tell these apart from the return value.
STARBURN_API unsigned long StarBurn_CdvdBurnerGrabber_GetInsertedDiscType(void* object) {
  CVirtualRecorder* r = CVirtualRecorder::From(object);
  if (!g_started || !r) return STARBURN_DISC_NONE;
  return r->DiscType();
}

STARBURN_API STARBURN_EXCEPTION StarBurn_CdvdBurnerGrabber_GetTOCInformation(void* object, E_ARGS, void* toc) {
  return DeviceCall(object, STARBURN_CALL_GET_TOC_INFORMATION, E_PASS, [&](CVirtualRecorder& r) {
    if (!toc) return BadArgument("TOC record");
    return r.Toc(static_cast<uint8_t*>(toc));
  });
}

STARBURN_API STARBURN_EXCEPTION StarBurn_CdvdBurnerGrabber_GetTrackInformation(void* object, E_ARGS,
                                                                               unsigned long track, void* record) {
  return DeviceCall(object, STARBURN_CALL_GET_TRACK_INFORMATION, E_PASS, [&](CVirtualRecorder& r) {
    if (!record) return BadArgument("track record");
    (void)track;  // one session of one track: every number names it
    return r.Track(static_cast<uint8_t*>(record));
  });
}

STARBURN_API STARBURN_EXCEPTION StarBurn_CdvdBurnerGrabber_ProbeSupportedWriteModes(void* object, E_ARGS,
                                                                                    uint8_t* tao, uint8_t* sao,
                                                                                    uint8_t* daoPQ, uint8_t* daoRaw) {
  return DeviceCall(object, STARBURN_CALL_PROBE_SUPPORTED_WRITE_MODES, E_PASS, [&](CVirtualRecorder& r) {
    if (!tao || !sao || !daoPQ || !daoRaw) return BadArgument("mode flags");
    return r.WriteModes(tao, sao, daoPQ, daoRaw);
  });
}

STARBURN_API STARBURN_EXCEPTION StarBurn_CdvdBurnerGrabber_SetSpeeds(void* object, E_ARGS, unsigned long readKBps,
                                                                     unsigned long writeKBps) {
  return DeviceCall(object, STARBURN_CALL_SET_SPEEDS, E_PASS,
                    [&](CVirtualRecorder& r) { return r.SetSpeeds(readKBps, writeKBps); });
}

STARBURN_API STARBURN_EXCEPTION StarBurn_CdvdBurnerGrabber_GetSpeeds(void* object, E_ARGS, unsigned long* maxRead,
                                                                     unsigned long* read, unsigned long* write,
                                                                     unsigned long* maxWrite) {
  return DeviceCall(object, STARBURN_CALL_GET_SPEEDS, E_PASS, [&](CVirtualRecorder& r) {
    if (!maxRead || !read || !write || !maxWrite) return BadArgument("speed outputs");
    return r.GetSpeeds(maxRead, read, write, maxWrite);
  });
}

STARBURN_API STARBURN_EXCEPTION StarBurn_CdvdBurnerGrabber_TestUnitReady(void* object, E_ARGS) {
  return DeviceCall(object, STARBURN_CALL_TEST_UNIT_READY, E_PASS,
                    [&](CVirtualRecorder& r) { return r.TestUnitReady(); });
}

STARBURN_API STARBURN_EXCEPTION StarBurn_CdvdBurnerGrabber_Eject(void* object, E_ARGS) {
  return DeviceCall(object, STARBURN_CALL_EJECT, E_PASS, [&](CVirtualRecorder& r) { return r.Eject(); });
}

STARBURN_API STARBURN_EXCEPTION StarBurn_CdvdBurnerGrabber_SendOPC(void* object, E_ARGS) {
  return DeviceCall(object, STARBURN_CALL_SEND_OPC, E_PASS, [&](CVirtualRecorder& r) { return r.SendOPC(); });
}

STARBURN_API STARBURN_EXCEPTION StarBurn_CdvdBurnerGrabber_CloseSession(void* object, E_ARGS) {
  return DeviceCall(object, STARBURN_CALL_CLOSE_SESSION, E_PASS,
                    [&](CVirtualRecorder& r) { return r.CloseSession(); });
}

STARBURN_API STARBURN_EXCEPTION StarBurn_CdvdBurnerGrabber_GetBUP(void* object, E_ARGS, uint8_t* enabled,
                                                                  uint8_t* supported) {
  return DeviceCall(object, STARBURN_CALL_GET_BUP, E_PASS, [&](CVirtualRecorder& r) {
    if (!enabled || !supported) return BadArgument("BUP flags");
    return r.GetBup(enabled, supported);
  });
}

STARBURN_API STARBURN_EXCEPTION StarBurn_CdvdBurnerGrabber_SetBUP(void* object, E_ARGS, unsigned long enable) {
  return DeviceCall(object, STARBURN_CALL_SET_BUP, E_PASS, [&](CVirtualRecorder& r) { return r.SetBup(enable != 0); });
}

STARBURN_API STARBURN_EXCEPTION StarBurn_CdvdBurnerGrabber_Blank(void* object, E_ARGS, unsigned long quick) {
  return DeviceCall(object, STARBURN_CALL_BLANK, E_PASS, [&](CVirtualRecorder& r) { return r.Blank(quick != 0); });
}

STARBURN_API STARBURN_EXCEPTION StarBurn_CdvdBurnerGrabber_TrackAtOnceFromTree(
    void* object, E_ARGS, void* tree, unsigned long closeTrack, unsigned long testWrite, unsigned long multisession,
    unsigned long nextWritableAddress, unsigned long writeMethod) {
  (void)closeTrack;
  (void)multisession;  // one session per disc image
  (void)nextWritableAddress;
  (void)writeMethod;
  return DeviceCall(object, STARBURN_CALL_TRACK_AT_ONCE_FROM_TREE, E_PASS, [&](CVirtualRecorder& r) {
    // The tree is the handle given out by StarBurn_DVDVideo_GetTreePointer, which is the image
    // itself. The recorder works on that image by reference or copy as TrackAtOnce takes it, so
    // the image must stay alive until this call returns.
    CSdkImage* image = CSdkImage::From(tree);
    if (!image) return BadArgument("tree");
    return r.TrackAtOnce(image->image, testWrite != 0, g_dvdPadding != 0);
  });
}

// Does not go through DeviceCall. TrackAtOnce runs with the recorder's lock held, so a cancel that
// queued for that lock would get in only after the burn had ended.
STARBURN_API void StarBurn_CdvdBurnerGrabber_Cancel(void* object) {
  if (CVirtualRecorder* r = CVirtualRecorder::From(object)) r->Cancel();
}

// Scans the folder, then builds an image from the result. On success the caller owns the image and
// releases it with StarBurn_DVDVideo_Destroy. The signature has no failure block, so each Report
// gets null for it.
STARBURN_API STARBURN_EXCEPTION StarBurn_DVDVideo_Create(void** image, const char* folder, unsigned long patch,
                                                         char* errorText, unsigned long errorTextSize,
                                                         unsigned long* status, const char* volumeLabel,
                                                         const char* publisher, const char* preparer,
                                                         unsigned long year, unsigned long month, unsigned long day,
                                                         unsigned long hour, unsigned long minute,
                                                         unsigned long second, unsigned long options) {
  const unsigned call = STARBURN_CALL_DVDVIDEO_CREATE;
  (void)options;
  if (image) *image = nullptr;
  if (!g_started) return Report(NotStarted(), call, errorText, errorTextSize, status, nullptr);
  if (!image || !folder || !*folder)
    return Report(BadArgument("image or folder"), call, errorText, errorTextSize, status, nullptr);
  // The year must lie within 1900 to 2155, the span of a one-byte count from 1900 (1900 + 255) as
  // used in ISO 9660 directory dates. The day is checked against 31 whatever the month.
  if (year < 1900 || year > 2155 || month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 || minute > 59 ||
      second > 59)
    return Report(BadArgument("date"), call, errorText, errorTextSize, status, nullptr);
  DiscImageOptions o;
  // The label is widened, while publisher and preparer keep their bytes as passed. A null text
  // counts as empty.
  o.label = FromAnsi(volumeLabel ? volumeLabel : "");
  o.publisher = publisher ? publisher : "";
  o.preparer = preparer ? preparer : "";
  o.time = {int(year), int(month), int(day), int(hour), int(minute), int(second), LocalOffsetMinutes()};
  o.patch = patch != 0;
  std::wstring error;
  CVideoTsFolder scanned;
  // Scanning comes before the image is allocated, so a rejected folder needs no cleanup.
  if (!scanned.Scan(FromAnsi(folder), error))
    return Report(SdkResult::Fail(STARBURN_EXCEPTION_INVALID_FOLDER, ToAnsi(error)), call, errorText, errorTextSize,
                  status, nullptr);
  CSdkImage* made = new (std::nothrow) CSdkImage;
  if (!made) return Report(SdkResult::Fail(STARBURN_EXCEPTION_GENERIC, "out of memory"), call, errorText,
                           errorTextSize, status, nullptr);
  // Build takes over the scanned file list, so scanned must not be used afterwards. On failure
  // *image is still null and the caller has nothing to release, hence the delete here.
  if (!made->image.Build(std::move(scanned), o, error)) {
    delete made;
    return Report(SdkResult::Fail(STARBURN_EXCEPTION_INVALID_FOLDER, ToAnsi(error)), call, errorText, errorTextSize,
                  status, nullptr);
  }
  *image = made;
  return Report(SdkResult::Success(), call, errorText, errorTextSize, status, nullptr);
}

// Needs no start and has no error text; the return code is the only report. Size is written only
// on success.
STARBURN_API STARBURN_EXCEPTION StarBurn_DVDVideo_GetSizeInUCHARs(void* image, uint64_t* size) {
  CSdkImage* i = CSdkImage::From(image);
  if (!i || !size) return STARBURN_EXCEPTION_INVALID_PARAMETER;
  *size = i->image.SizeInBytes();
  return STARBURN_EXCEPTION_NONE;
}

// The tree is the image under another name, not a second object. It must not be destroyed
// separately, and it becomes invalid with the image.
STARBURN_API STARBURN_EXCEPTION StarBurn_DVDVideo_GetTreePointer(void* image, void** tree) {
  CSdkImage* i = CSdkImage::From(image);
  if (!i || !tree) return STARBURN_EXCEPTION_INVALID_PARAMETER;
  *tree = i;
  return STARBURN_EXCEPTION_NONE;
}

STARBURN_API void StarBurn_DVDVideo_Destroy(void* image) {
  if (CSdkImage* i = CSdkImage::From(image)) {
    i->mark = 0;
    delete i;
  }
}

}  // extern "C"
