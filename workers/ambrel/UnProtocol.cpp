/*
 * Serves files to the encoding library under the names handed out by RegisterFile. The C functions
 * in the protocol record keep the Windows handle in priv_data and forward to one process-wide
 * object, whose creation also registers the record. One map leads from name to path and must hold
 * a name before it can be opened; the other leads from open handle to name and serves error
 * messages. Reads and seeks check for a stop request first, and reads also wait out a pause and
 * may report progress, depending on the progress item's mode.
 */
#include "UnProtocol.h"

#include <stdio.h>

#include "BuilderShare.h"
#include "Nollex.h"
#include "ProgressShare.h"
#include "WideText.h"

namespace {

const DWORD kPauseStepMs = 1000;
const uint32_t kModeCountOpens = 1;
const uint32_t kModeFileBytes = 2;

AmbrelURLProtocol g_un = {"un", UnProtoOpen, UnProtoRead, UnProtoWrite, UnProtoSeek, UnProtoClose,
                          nullptr, nullptr, nullptr};
bool g_registered = false;

HANDLE Handle(AmbrelURLContext* h) { return static_cast<HANDLE>(h->priv_data); }

// ExitProcess and Sleep have the WINAPI calling convention, which ExitFunction and SleepFunction
// do not name, so these wrappers supply functions of the matching type.
void EndProcess(UINT code) { ExitProcess(code); }

std::string Utf8(const std::wstring& text) { return WideToUtf8(text); }
void Wait(DWORD ms) { Sleep(ms); }

}  // namespace

int UnProtoOpen(AmbrelURLContext* h, const char* url, int flags) {
  HANDLE file = CUnProtocol::Instance().OpenFile(url, flags);
  if (file == INVALID_HANDLE_VALUE) return -2;
  h->priv_data = file;
  h->is_streamed = 0;
  return 0;
}

int UnProtoRead(AmbrelURLContext* h, unsigned char* buf, int size) {
  return CUnProtocol::Instance().ReadFile(Handle(h), buf, size);
}

int UnProtoWrite(AmbrelURLContext* h, unsigned char* buf, int size) {
  return CUnProtocol::Instance().WriteFile(Handle(h), buf, size);
}

int64_t UnProtoSeek(AmbrelURLContext* h, int64_t pos, int whence) {
  return CUnProtocol::Instance().Seek(Handle(h), pos, whence);
}

int UnProtoClose(AmbrelURLContext* h) {
  // The map entry goes before the handle is closed, since Windows may give the same handle value
  // to the next file opened, and a late erase would remove that file's entry.
  CUnProtocol::Instance().Forget(Handle(h));
  CloseHandle(Handle(h));
  h->priv_data = nullptr;
  return 0;
}

void RegisterUnProtocol() {
  if (g_registered) return;
  g_registered = true;
  AmbrelLib_RegisterProtocol(&g_un);
}

CUnProtocol& CUnProtocol::Instance() {
  static CUnProtocol* instance = new CUnProtocol();   // lives until the process ends
  return *instance;
}

CUnProtocol::CUnProtocol() : exit_(EndProcess), sleep_(Wait) { RegisterUnProtocol(); }

void CUnProtocol::SetShares(CProgressShare* progress, const CBuilderShare* build) {
  progress_ = progress;
  build_ = build;
}

void CUnProtocol::SetSystemFunctions(ExitFunction exitFn, SleepFunction sleepFn) {
  exit_ = exitFn ? exitFn : EndProcess;
  sleep_ = sleepFn ? sleepFn : Wait;
}

// Each call gives a fresh number, even for a path registered before, and a null path is kept as
// empty text. The returned pointer stays valid while further files are registered, because map
// nodes do not move and entries are not removed.
const char* CUnProtocol::RegisterFile(const wchar_t* path) {
  char name[32];
  _snprintf(name, sizeof(name), "un:%d", next_++);
  name[sizeof(name) - 1] = 0;
  auto it = files_.emplace(name, path ? path : L"").first;
  LogMsgA("CUnProtocol::RegisterFile - %s is '%s'\n", it->first.c_str(), Utf8(it->second).c_str());
  return it->first.c_str();
}

void CUnProtocol::Forget(HANDLE file) { open_.erase(file); }

void CUnProtocol::LogFileOf(HANDLE file) const {
  auto it = open_.find(file);
  if (it == open_.end()) return;
  auto path = files_.find(it->second);
  if (path != files_.end())
    LogMsgA("CUnProtocol - the error above is about %s, '%s'\n", path->first.c_str(), Utf8(path->second).c_str());
}

bool CUnProtocol::StopRequested() const { return build_ && build_->IsStopRequested(); }

// With ExitProcess behind exit_, a stop does not return to the caller; with a replacement that
// returns, the caller goes on with its operation.
void CUnProtocol::EndIfStopped() {
  if (!StopRequested()) return;
  LogMsgA("CUnProtocol - stop requested, Ambrel ends with 0x%08X\n", kCancelled);
  exit_(kCancelled);
}

HANDLE CUnProtocol::OpenFile(const char* name, int) {
  auto it = files_.find(name ? name : "");
  if (it == files_.end()) {
    LogMsgA("CUnProtocol::OpenFile - %s is not a registered name\n", name ? name : "(null)");
    return INVALID_HANDLE_VALUE;
  }
  // Read access only, whatever the library asked for.
  HANDLE file = CreateFileW(it->second.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE)
    LogMsgA("CUnProtocol::OpenFile - failed to open %s, '%s', err: %d\n", it->first.c_str(), Utf8(it->second).c_str(),
            static_cast<int>(GetLastError()));
  else
    open_[file] = it->first;
  if (file != INVALID_HANDLE_VALUE && progress_ && progress_->GetMode() == kModeFileBytes) {
    LARGE_INTEGER size;
    if (GetFileSizeEx(file, &size)) progress_->SetTotal(static_cast<uint64_t>(size.QuadPart));
  }
  // Mode 1 counts every open of a registered name, successful or not.
  if (progress_ && progress_->GetMode() == kModeCountOpens) progress_->AddPosition(1);
  return file;
}

int CUnProtocol::ReadFile(HANDLE file, unsigned char* buf, int size) {
  // The stop word is tested on each turn, so a paused encoding can still be cancelled within about
  // a second; the test after the loop covers reads that were not paused.
  while (progress_ && progress_->IsPaused()) {
    EndIfStopped();
    sleep_(kPauseStepMs);
  }
  EndIfStopped();
  DWORD got = 0;
  if (!::ReadFile(file, buf, static_cast<DWORD>(size), &got, nullptr)) {
    LogMsgA("CUnProtocol::ReadFile - read fails, err: %d", static_cast<int>(GetLastError()));
    LogFileOf(file);
    return -1;
  }
  if (static_cast<int>(got) < size) LogMsgA("CUnProtocol::ReadFile - read %d, requested %d", static_cast<int>(got), size);
  if (progress_ && progress_->GetMode() == kModeFileBytes) {
    EndIfStopped();
    // Moving by zero bytes from the current place yields the absolute offset, so the reported
    // position stays right after seeks. When 4096 bytes are read from offset 1000, it is 5096.
    LARGE_INTEGER zero = {}, here = {};
    if (SetFilePointerEx(file, zero, &here, FILE_CURRENT)) {
      progress_->SetPosition(static_cast<uint64_t>(here.QuadPart));
    } else {
      LogMsgA("CUnProtocol::Seek - seek fails, err: %d", static_cast<int>(GetLastError()));
      LogFileOf(file);
      progress_->SetPosition(static_cast<uint64_t>(-1));
    }
  }
  return static_cast<int>(got);
}

int CUnProtocol::WriteFile(HANDLE file, const unsigned char* buf, int size) {
  DWORD put = 0;
  if (!::WriteFile(file, buf, static_cast<DWORD>(size), &put, nullptr)) {
    LogMsgA("CUnProtocol::WriteFile - failed to write, err: %d", static_cast<int>(GetLastError()));
    LogFileOf(file);
    return -1;
  }
  if (static_cast<int>(put) < size)
    LogMsgA("CUnProtocol::WriteFile - written %d, requested %d", static_cast<int>(put), size);
  return static_cast<int>(put);
}

int64_t CUnProtocol::Seek(HANDLE file, int64_t offset, int whence) {
  EndIfStopped();
  // The size query leaves the file pointer where it is. It has to come before the range test,
  // which would reject 0x10000.
  if (whence == kSizeQuery) {
    LARGE_INTEGER size;
    if (GetFileSizeEx(file, &size)) return size.QuadPart;
    LogMsgA("CUnProtocol::Seek - seek fails, err: %d", static_cast<int>(GetLastError()));
    LogFileOf(file);
    return -1;
  }
  if (whence < 0 || whence > 2) {
    LogMsgA("CUnProtocol::Seek - undefined seek method %d", whence);
    return -1;
  }
  // whence 0, 1 and 2 index this table; whence 2 with offset -10 in a 100-byte file returns 90.
  static const DWORD kMethod[] = {FILE_BEGIN, FILE_CURRENT, FILE_END};
  LARGE_INTEGER to, now;
  to.QuadPart = offset;
  if (!SetFilePointerEx(file, to, &now, kMethod[whence])) {
    LogMsgA("CUnProtocol::Seek - seek fails, err: %d", static_cast<int>(GetLastError()));
    LogFileOf(file);
    return -1;
  }
  return now.QuadPart;
}
