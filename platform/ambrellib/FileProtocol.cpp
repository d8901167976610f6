/*
 * Implements the "file" protocol on Win32 file handles. FileOpen stores the handle in priv_data,
 * where the other functions find it until FileClose; g_file gathers them into the one record that
 * Record hands out.
 */
#include "FileProtocol.h"

#include <windows.h>

#include <string.h>

#include <string>

namespace {

// File names reach the library as UTF-8, as FFmpeg takes them on Windows; a name that
// is not valid UTF-8 is read in the ANSI code page, as the narrow functions would.
std::wstring WideName(const char* url) {
  UINT page = CP_UTF8;
  // The flag makes invalid UTF-8 fail, which leads to the second attempt, instead of being
  // silently replaced.
  int n = MultiByteToWideChar(page, MB_ERR_INVALID_CHARS, url, -1, nullptr, 0);
  if (n <= 0) {
    page = CP_ACP;
    n = MultiByteToWideChar(page, 0, url, -1, nullptr, 0);
  }
  if (n <= 0) return std::wstring();
  std::wstring out((size_t)n, L'\0');
  MultiByteToWideChar(page, 0, url, -1, &out[0], n);
  // The length -1 made n count the closing zero: "ab" gives 3, cut to 2 here.
  out.resize((size_t)n - 1);
  return out;
}

HANDLE Handle(AmbrelURLContext* h) { return static_cast<HANDLE>(h->priv_data); }

// Reading needs an existing file, writing creates or empties one, and the remaining mode opens or
// creates without emptying. Share mode 0 keeps others from opening a file that may be written.
int FileOpen(AmbrelURLContext* h, const char* url, int flags) {
  if (_strnicmp(url, "file:", 5) == 0) url += 5;
  DWORD access = GENERIC_READ, disposition = OPEN_EXISTING, share = FILE_SHARE_READ;
  if (flags == AMBREL_URL_WRONLY) {
    access = GENERIC_WRITE;
    disposition = CREATE_ALWAYS;
    share = 0;
  } else if (flags != AMBREL_URL_RDONLY) {
    access = GENERIC_READ | GENERIC_WRITE;
    disposition = OPEN_ALWAYS;
    share = 0;
  }
  HANDLE file = CreateFileW(WideName(url).c_str(), access, share, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return -2;
  h->priv_data = file;
  // Pipes and devices are marked as streamed.
  h->is_streamed = GetFileType(file) != FILE_TYPE_DISK;
  return 0;
}

// At the end of a file ReadFile succeeds with no bytes, so the result is 0, not -1.
int FileRead(AmbrelURLContext* h, unsigned char* buf, int size) {
  DWORD got = 0;
  if (!ReadFile(Handle(h), buf, static_cast<DWORD>(size), &got, nullptr)) return -1;
  return static_cast<int>(got);
}

int FileWrite(AmbrelURLContext* h, unsigned char* buf, int size) {
  DWORD put = 0;
  if (!WriteFile(Handle(h), buf, static_cast<DWORD>(size), &put, nullptr)) return -1;
  return static_cast<int>(put);
}

// The size request leaves the position alone. Otherwise whence 0, 1 or 2 picks start, current
// position or end from kMethod, and the new absolute position is returned.
int64_t FileSeek(AmbrelURLContext* h, int64_t pos, int whence) {
  if (whence == AMBREL_SEEK_SIZE) {
    LARGE_INTEGER size;
    return GetFileSizeEx(Handle(h), &size) ? size.QuadPart : -1;
  }
  if (whence < 0 || whence > 2) return -1;
  LARGE_INTEGER to, now;
  to.QuadPart = pos;
  static const DWORD kMethod[] = {FILE_BEGIN, FILE_CURRENT, FILE_END};
  if (!SetFilePointerEx(Handle(h), to, &now, kMethod[whence])) return -1;
  return now.QuadPart;
}

int FileClose(AmbrelURLContext* h) {
  BOOL ok = CloseHandle(Handle(h));
  h->priv_data = nullptr;
  return ok ? 0 : -1;
}

AmbrelURLProtocol g_file = {"file", FileOpen, FileRead, FileWrite, FileSeek, FileClose, nullptr, nullptr, nullptr};

}  // namespace

AmbrelURLProtocol* CFileProtocol::Record() { return &g_file; }
