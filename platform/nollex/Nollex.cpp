/*
 * Turns formatted or raw messages into prefixed UTF-8 lines and appends them to a per-program log
 * file. The public calls build the text, convert it to UTF-8 and hand it to WriteLines, which adds
 * the prefixes, takes the cross-process mutex, rotates if needed and writes. Paths and the mutex
 * live in one shared state that EnsureReady fills before first use. The crash filter goes through
 * the same writer before it runs the registered callback.
 */
#define NOLLEX_BUILD
#include "Nollex.h"

#include <windows.h>
#include <shlobj.h>

#include <stdarg.h>
#include <stdio.h>
#include <string.h>

#include <string>

namespace {

const DWORD kMaxLogBytes = 8 * 1024 * 1024;  // rotated past this
// Counts characters including the terminator, so formatted text holds at most 16383. LogMsgRawA
// does not use this limit.
const size_t kMaxMessage = 16 * 1024;         // longer messages are cut, never dropped

struct LogState {
  bool ready = false;
  wchar_t folder[MAX_PATH] = {};
  wchar_t path[MAX_PATH] = {};
  wchar_t rotated[MAX_PATH + 4] = {};
  HANDLE mutex = nullptr;
  NollexExceptionCallback callback = nullptr;
  CRITICAL_SECTION initLock;
  LogState() { InitializeCriticalSection(&initLock); }
};

// The function-local static is built on the first call, so its constructor has initialised the
// critical section before EnsureReady can enter it.
LogState& State() {
  static LogState state;
  return state;
}

// Folder and file names are worked out on first use, so a program that never logs
// creates nothing.
void EnsureReady() {
  LogState& s = State();
  if (s.ready) return;
  EnterCriticalSection(&s.initLock);
  // Checked again under the lock because another thread may have finished the setup while this one
  // waited.
  if (!s.ready) {
    wchar_t base[MAX_PATH] = {};
    if (FAILED(SHGetFolderPathW(nullptr, CSIDL_LOCAL_APPDATA, nullptr, 0, base))) {
      DWORD n = GetTempPathW(MAX_PATH, base);
      if (n == 0 || n >= MAX_PATH) base[0] = 0;
    }
    // _snwprintf leaves no terminator when it cuts its output. The buffers start zeroed and the
    // count stops one short, so the last element stays zero; the other path buffers rely on this
    // too.
    _snwprintf(s.folder, MAX_PATH - 1, L"%s\\Orvelantrix", base);
    // CreateDirectoryW makes one level at a time, so the parent must come before Logs. The results
    // are ignored because the folders usually exist already.
    CreateDirectoryW(s.folder, nullptr);
    wcsncat(s.folder, L"\\Logs", MAX_PATH - 1 - wcslen(s.folder));
    CreateDirectoryW(s.folder, nullptr);

    wchar_t module[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, module, MAX_PATH - 1);
    const wchar_t* name = wcsrchr(module, L'\\');
    name = name ? name + 1 : module;
    wchar_t stem[MAX_PATH] = {};
    wcsncpy(stem, name, MAX_PATH - 1);
    // Only the last extension goes: C:\Apps\burn.exe gives the stem burn, then burn.log and
    // burn.log.1.
    wchar_t* dot = wcsrchr(stem, L'.');
    if (dot) *dot = 0;
    if (!stem[0]) wcscpy(stem, L"program");
    _snwprintf(s.path, MAX_PATH - 1, L"%s\\%s.log", s.folder, stem);
    _snwprintf(s.rotated, MAX_PATH + 3, L"%s.1", s.path);

    // One mutex per log file, shared by every process of the user that writes it.
    wchar_t mutexName[MAX_PATH + 32] = L"Local\\Nollex-";
    size_t len = wcslen(mutexName);
    // A backslash is not allowed in the name after the Local prefix, so separators become
    // underscores. Lower-casing gives processes that spell the same path in different case the
    // same mutex: C:\Logs becomes c__logs.
    for (const wchar_t* p = s.path; *p && len < MAX_PATH + 30; ++p)
      mutexName[len++] = (*p == L'\\' || *p == L':') ? L'_' : (wchar_t)towlower(*p);
    mutexName[len] = 0;
    s.mutex = CreateMutexW(nullptr, FALSE, mutexName);
    // Set last, since callers that see it skip the lock and use the paths and mutex directly.
    s.ready = true;
  }
  LeaveCriticalSection(&s.initLock);
}

// Reads the sequence length from the lead byte, then requires each following byte to start with
// bits 10. For C3 A9, C3 >> 5 is 6, so one more byte is expected, and A9 >> 6 is 2, so it passes.
// A sequence cut off by the end of the text fails.
bool IsValidUtf8(const char* p, size_t n) {
  size_t i = 0;
  while (i < n) {
    unsigned char c = (unsigned char)p[i];
    size_t extra;
    if (c < 0x80) extra = 0;
    else if ((c >> 5) == 6) extra = 1;
    else if ((c >> 4) == 14) extra = 2;
    else if ((c >> 3) == 30) extra = 3;
    else return false;
    if (i + extra >= n && extra > 0) return false;
    for (size_t k = 1; k <= extra; ++k)
      if (((unsigned char)p[i + k] >> 6) != 2) return false;
    i += extra + 1;
  }
  return true;
}

std::string WideToUtf8(const wchar_t* text, size_t n) {
  if (n == 0) return std::string();
  int len = WideCharToMultiByte(CP_UTF8, 0, text, (int)n, nullptr, 0, nullptr, nullptr);
  std::string out(len > 0 ? len : 0, '\0');
  if (len > 0) WideCharToMultiByte(CP_UTF8, 0, text, (int)n, &out[0], len, nullptr, nullptr);
  return out;
}

// 8-bit text is kept as it is when it already is UTF-8, else read in the ANSI code page.
std::string NarrowToUtf8(const char* text, size_t n) {
  if (IsValidUtf8(text, n)) return std::string(text, n);
  int wlen = MultiByteToWideChar(CP_ACP, 0, text, (int)n, nullptr, 0);
  // If the conversion fails, the original bytes are logged rather than losing the message.
  if (wlen <= 0) return std::string(text, n);
  std::wstring w(wlen, L'\0');
  MultiByteToWideChar(CP_ACP, 0, text, (int)n, &w[0], wlen);
  return WideToUtf8(w.data(), w.size());
}

// Every line of the message gets its own prefix; the message's own line breaks are
// kept as line ends, and a message without one still ends its line.
std::string FormatLines(const std::string& utf8) {
  SYSTEMTIME t;
  GetLocalTime(&t);
  char prefix[80];
  _snprintf(prefix, sizeof(prefix) - 1, "%04u-%02u-%02u %02u:%02u:%02u.%03u [%5lu:%5lu] ", t.wYear,
            t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond, t.wMilliseconds,
            (unsigned long)GetCurrentProcessId(), (unsigned long)GetCurrentThreadId());
  prefix[sizeof(prefix) - 1] = 0;
  std::string out;
  size_t start = 0;
  // "a\r\nb\n" yields two lines, a and b, because the loop ends once start reaches the size. An
  // empty line in the middle still gets a prefix.
  while (start < utf8.size()) {
    size_t end = utf8.find('\n', start);
    size_t stop = end == std::string::npos ? utf8.size() : end;
    size_t trim = stop;
    while (trim > start && utf8[trim - 1] == '\r') --trim;
    out += prefix;
    out.append(utf8, start, trim - start);
    out += "\r\n";
    if (end == std::string::npos) break;
    start = end + 1;
  }
  if (utf8.empty()) {
    out += prefix;
    out += "\r\n";
  }
  return out;
}

void WriteLines(const std::string& utf8) {
  EnsureReady();
  LogState& s = State();
  if (!s.path[0]) return;
  std::string lines = FormatLines(utf8);
  DWORD lastError = GetLastError();  // logging must not disturb the caller's error
  // The wait is bounded so a stuck process cannot block logging; after five seconds the write goes
  // ahead unlocked. A mutex abandoned by a dead owner still counts as acquired and must be
  // released.
  bool locked = s.mutex && WaitForSingleObject(s.mutex, 5000) != WAIT_TIMEOUT;
  HANDLE f = CreateFileW(s.path, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                         nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (f != INVALID_HANDLE_VALUE) {
    LARGE_INTEGER size = {};
    if (GetFileSizeEx(f, &size) && size.QuadPart + (LONGLONG)lines.size() > (LONGLONG)kMaxLogBytes &&
        size.QuadPart > 0) {
      // Our own handle is closed before the rename, then the path is reopened to start a fresh
      // file. If the rename fails, OPEN_ALWAYS reopens the old file and logging continues there.
      // An empty file is never rotated, even for a message larger than the cap.
      CloseHandle(f);
      MoveFileExW(s.path, s.rotated, MOVEFILE_REPLACE_EXISTING);
      f = CreateFileW(s.path, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                      nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    }
    if (f != INVALID_HANDLE_VALUE) {
      SetFilePointer(f, 0, nullptr, FILE_END);
      DWORD put = 0;
      WriteFile(f, lines.data(), (DWORD)lines.size(), &put, nullptr);
      CloseHandle(f);
    }
  }
  if (locked) ReleaseMutex(s.mutex);
  SetLastError(lastError);
}

LONG WINAPI FatalFilter(EXCEPTION_POINTERS* info) {
  char text[128];
  _snprintf(text, sizeof(text) - 1, "Nollex - fatal exception 0x%08lX at %p",
            info && info->ExceptionRecord ? (unsigned long)info->ExceptionRecord->ExceptionCode : 0ul,
            info && info->ExceptionRecord ? info->ExceptionRecord->ExceptionAddress : nullptr);
  text[sizeof(text) - 1] = 0;
  WriteLines(text);
  // Runs after the record is written, so a callback that crashes cannot lose it.
  NollexExceptionCallback cb = State().callback;
  if (cb) cb();
  return EXCEPTION_EXECUTE_HANDLER;
}

}  // namespace

extern "C" {

void LogMsgW(const wchar_t* format, ...) {
  if (!format) return;
  wchar_t buf[kMaxMessage];
  va_list args;
  va_start(args, format);
  int n = _vsnwprintf(buf, kMaxMessage - 1, format, args);
  va_end(args);
  buf[kMaxMessage - 1] = 0;
  // A negative result means the text was cut, so the length comes from the terminator placed
  // above.
  size_t len = n < 0 ? wcslen(buf) : (size_t)n;
  WriteLines(WideToUtf8(buf, len));
}

void LogMsgA(const char* format, ...) {
  if (!format) return;
  char buf[kMaxMessage];
  va_list args;
  va_start(args, format);
  int n = _vsnprintf(buf, kMaxMessage - 1, format, args);
  va_end(args);
  buf[kMaxMessage - 1] = 0;
  size_t len = n < 0 ? strlen(buf) : (size_t)n;
  WriteLines(NarrowToUtf8(buf, len));
}

// Takes no format, so percent signs in the text stay literal.
void LogMsgRawA(const char* text) {
  if (!text) return;
  size_t len = strlen(text);
  if (len > 0 && text[len - 1] == '\n') --len;  // the line's own end; every line gets one
  WriteLines(NarrowToUtf8(text, len));
}

// The pointer refers to the shared state and must not be freed. Calling this before any logging
// also creates the folders.
const wchar_t* LogGetLogPathW(void) {
  EnsureReady();
  return State().path;
}

// Removes the logs of every program in the folder, not just this one's.
void LogDeleteLogs(void) {
  EnsureReady();
  LogState& s = State();
  if (!s.folder[0]) return;
  bool locked = s.mutex && WaitForSingleObject(s.mutex, 5000) != WAIT_TIMEOUT;
  const wchar_t* patterns[] = {L"\\*.log", L"\\*.log.1"};
  for (const wchar_t* pattern : patterns) {
    wchar_t searchPath[MAX_PATH + 16];
    _snwprintf(searchPath, MAX_PATH + 15, L"%s%s", s.folder, pattern);
    WIN32_FIND_DATAW fd;
    HANDLE h = FindFirstFileW(searchPath, &fd);
    if (h == INVALID_HANDLE_VALUE) continue;
    do {
      // In a do-while, continue still evaluates FindNextFileW, so the search moves on.
      if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
      wchar_t file[MAX_PATH * 2];
      _snwprintf(file, MAX_PATH * 2 - 1, L"%s\\%s", s.folder, fd.cFileName);
      DeleteFileW(file);
    } while (FindNextFileW(h, &fd));
    FindClose(h);
  }
  if (locked) ReleaseMutex(s.mutex);
}

void SetExceptionCallBack(NollexExceptionCallback callback) {
  // Stored before the filter is installed, so a crash right afterwards finds it. Null restores the
  // default handling.
  State().callback = callback;
  SetUnhandledExceptionFilter(callback ? FatalFilter : nullptr);
}

}  // extern "C"
