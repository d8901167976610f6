/*
 * Implements the helpers on plain Win32 calls, reporting failure through return values rather than
 * exceptions or test assertions. Folder functions return paths that end in a backslash, so callers
 * append names directly. The log functions build on ReadWholeFile: take a LogMark, run the code
 * under test, then pass the mark to LogLinesSince.
 */
#include "TestEnv.h"

#include <shellapi.h>

#include "Nollex.h"

namespace orvtest {

std::wstring EnvDir(const wchar_t* name) {
  wchar_t buf[MAX_PATH * 2];
  DWORD n = GetEnvironmentVariableW(name, buf, MAX_PATH * 2);
  // 0 means unset or empty; a value too long for the buffer returns the size it needs. Past this
  // check dir has at least one character, which back() below relies on.
  if (n == 0 || n >= MAX_PATH * 2) return std::wstring();
  std::wstring dir(buf, n);
  if (!dir.empty() && dir[0] == L'/') {  // a Unix path from CTest: Wine maps / to Z:
    for (auto& c : dir) if (c == L'/') c = L'\\';
    // For example, /tmp/orv becomes Z:\tmp\orv and then gets its closing backslash.
    dir = L"Z:" + dir;
  }
  if (dir.back() != L'\\') dir += L'\\';
  return dir;
}

std::wstring BinDir() { return EnvDir(L"ORV_BIN_DIR"); }
std::wstring TestBinDir() { return EnvDir(L"ORV_TEST_BIN_DIR"); }
std::wstring SourceDir() { return EnvDir(L"ORV_SOURCE_DIR"); }

std::wstring TempDir() {
  std::wstring dir = EnvDir(L"ORV_TEST_TMP");
  if (!dir.empty()) return dir;
  wchar_t buf[MAX_PATH];
  // The fallback for runs without the variable; GetTempPathW already ends its result with a
  // backslash.
  DWORD n = GetTempPathW(MAX_PATH, buf);
  return std::wstring(buf, n);
}

// Deletes a file or a whole folder; a path that is not there counts as success.
bool RemoveTree(const std::wstring& path) {
  DWORD attr = GetFileAttributesW(path.c_str());
  if (attr == INVALID_FILE_ATTRIBUTES) return true;
  // A link to a folder is removed as a link. Walking into it would delete the contents of its
  // target.
  if (!(attr & FILE_ATTRIBUTE_DIRECTORY) || (attr & FILE_ATTRIBUTE_REPARSE_POINT)) {
    // A read-only file cannot be deleted, so its attributes are reset first.
    SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    return (attr & FILE_ATTRIBUTE_DIRECTORY) ? RemoveDirectoryW(path.c_str()) != 0
                                             : DeleteFileW(path.c_str()) != 0;
  }
  WIN32_FIND_DATAW fd;
  HANDLE h = FindFirstFileW((path + L"\\*").c_str(), &fd);
  if (h != INVALID_HANDLE_VALUE) {
    do {
      std::wstring n = fd.cFileName;
      if (n == L"." || n == L"..") continue;
      // The result can be ignored: anything left behind makes the final RemoveDirectoryW fail, and
      // that is returned.
      RemoveTree(path + L"\\" + n);
    } while (FindNextFileW(h, &fd));
    // Closed before the folder is removed, because an open search holds a handle on it.
    FindClose(h);
  }
  return RemoveDirectoryW(path.c_str()) != 0;
}

std::wstring MakeScratchDir(const std::wstring& name) {
  std::wstring dir = TempDir() + name;
  RemoveTree(dir);
  // Creates one level only, so TempDir() has to exist already.
  CreateDirectoryW(dir.c_str(), nullptr);
  return dir + L"\\";
}

bool StartProgram(const std::wstring& exe, const std::wstring& args, const std::wstring& folder,
                  PROCESS_INFORMATION& pi) {
  std::wstring cmd = L"\"" + exe + L"\"";
  if (!args.empty()) cmd += L" " + args;
  // CreateProcessW may write into the command line, so it gets a modifiable, terminated copy.
  std::vector<wchar_t> line(cmd.begin(), cmd.end());
  line.push_back(0);
  STARTUPINFOW si = {};
  si.cb = sizeof(si);
  pi = {};
  return CreateProcessW(exe.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        folder.empty() ? nullptr : folder.c_str(), &si, &pi) != FALSE;
}

// Returns 0xFFFFFFFE if the program could not be started, which keeps that apart from a time-out.
DWORD RunProgram(const std::wstring& exe, const std::wstring& args, DWORD timeoutMs) {
  PROCESS_INFORMATION pi;
  if (!StartProgram(exe, args, std::wstring(), pi)) return 0xFFFFFFFE;
  DWORD code = 0xFFFFFFFF;
  if (WaitForSingleObject(pi.hProcess, timeoutMs) == WAIT_OBJECT_0) {
    GetExitCodeProcess(pi.hProcess, &code);
  } else {
    TerminateProcess(pi.hProcess, 0xFFFFFFFF);
    // Termination finishes in the background; waiting lets the process release its files before
    // the caller goes on.
    WaitForSingleObject(pi.hProcess, 5000);
  }
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
  return code;
}

bool ReadWholeFile(const std::wstring& path, std::string& bytes) {
  // Sharing for writing lets a log be read while it is still open for writing.
  HANDLE h = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                         OPEN_EXISTING, 0, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  bytes.clear();
  char buf[65536];
  DWORD got = 0;
  bool ok = true;
  while ((ok = ReadFile(h, buf, sizeof(buf), &got, nullptr) != 0) && got > 0) bytes.append(buf, got);
  CloseHandle(h);
  // At the end of the file ReadFile succeeds with 0 bytes, leaving ok true. After a read error
  // bytes keeps what was read so far.
  return ok;
}

bool WriteWholeFile(const std::wstring& path, const std::string& bytes) {
  HANDLE h = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  DWORD put = 0;
  bool ok = WriteFile(h, bytes.data(), (DWORD)bytes.size(), &put, nullptr) && put == bytes.size();
  // CloseHandle stands first so that it runs even after a failed write.
  ok = CloseHandle(h) && ok;
  return ok;
}

bool FileExists(const std::wstring& path) {
  return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

size_t LogMark() {
  std::string log;
  // If the log cannot be opened, the text stays empty and the mark is 0.
  ReadWholeFile(LogGetLogPathW(), log);
  return log.size();
}

std::vector<std::string> LogLinesSince(size_t mark) {
  std::string log;
  ReadWholeFile(LogGetLogPathW(), log);
  std::vector<std::string> lines;
  // With a mark of 500 and a log of 120 bytes, reading starts at 0.
  size_t pos = log.size() >= mark ? mark : 0;
  while (pos < log.size()) {
    size_t end = log.find("\r\n", pos);
    if (end == std::string::npos) break;  // a line still being written
    std::string line = log.substr(pos, end - pos);
    // The text starts after the first "] "; a line without one is kept whole.
    size_t text = line.find("] ");
    lines.push_back(text == std::string::npos ? line : line.substr(text + 2));
    pos = end + 2;
  }
  return lines;
}

std::string ToUtf8(const std::wstring& text) {
  // The conversion call rejects a length of 0, so empty text is answered here.
  if (text.empty()) return std::string();
  // The first call only counts the bytes. The explicit length keeps a terminator out of the
  // result.
  int n = WideCharToMultiByte(CP_UTF8, 0, text.data(), (int)text.size(), nullptr, 0, nullptr, nullptr);
  std::string out(n, '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), (int)text.size(), &out[0], n, nullptr, nullptr);
  return out;
}

std::wstring FromUtf8(const std::string& text) {
  if (text.empty()) return std::wstring();
  // Counts UTF-16 units, not characters: a 4-byte UTF-8 sequence gives 2.
  int n = MultiByteToWideChar(CP_UTF8, 0, text.data(), (int)text.size(), nullptr, 0);
  std::wstring out(n, L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), (int)text.size(), &out[0], n);
  return out;
}

}  // namespace orvtest
