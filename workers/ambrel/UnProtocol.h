// "un": a user's file, named by its UTF-16 path, reached by the encoding library under a
// short 8-bit name ("un:%d"), so that paths in any language arrive intact. It is also
// where an encoding pauses (the progress item's paused word), stops (the build record's
// stop word ends Ambrel with 0x80004004) and reports how far it has read.
//
// Source files are always opened for reading only, whatever the library asks for: an
// encoder must never be able to change a user's file.
#pragma once

#include <windows.h>

#include <stdint.h>

#include <map>
#include <string>

#include "AmbrelLib.h"

class CBuilderShare;
class CProgressShare;

int UnProtoOpen(AmbrelURLContext* h, const char* url, int flags);
int UnProtoRead(AmbrelURLContext* h, unsigned char* buf, int size);
int UnProtoWrite(AmbrelURLContext* h, unsigned char* buf, int size);
int64_t UnProtoSeek(AmbrelURLContext* h, int64_t pos, int whence);
int UnProtoClose(AmbrelURLContext* h);

// Registers the record with the encoding library once per process.
void RegisterUnProtocol();

class CUnProtocol {
 public:
  static const UINT kCancelled = 0x80004004;
  static const int kSizeQuery = 0x10000;

  static CUnProtocol& Instance();

  // The next name ("un:1", "un:2", ...) for a path; the text belongs to the registry.
  const char* RegisterFile(const wchar_t* path);
  // The number the next registered path will get.
  int NextNumber() const { return next_; }

  // The progress item and build record the file operations report to and obey; either
  // may be unbound (or null), which makes its reads and writes do nothing.
  void SetShares(CProgressShare* progress, const CBuilderShare* build);

  // INVALID_HANDLE_VALUE when the name is not registered or its file cannot be opened.
  HANDLE OpenFile(const char* name, int flags);
  int ReadFile(HANDLE file, unsigned char* buf, int size);
  int WriteFile(HANDLE file, const unsigned char* buf, int size);
  int64_t Seek(HANDLE file, int64_t offset, int whence);
  // The library closed the handle.
  void Forget(HANDLE file);

  // Replaceable for tests: how the process ends and how a paused read waits.
  using ExitFunction = void (*)(UINT code);
  using SleepFunction = void (*)(DWORD ms);
  void SetSystemFunctions(ExitFunction exitFn, SleepFunction sleepFn);

 private:
  struct NoCase {
    bool operator()(const std::string& a, const std::string& b) const { return _stricmp(a.c_str(), b.c_str()) < 0; }
  };

  CUnProtocol();
  bool StopRequested() const;
  void EndIfStopped();
  // Names the file behind a handle in the log after an error about it: the library
  // only knows the "un" name.
  void LogFileOf(HANDLE file) const;

  int next_ = 1;
  std::map<std::string, std::wstring, NoCase> files_;
  std::map<HANDLE, std::string> open_;  // open handle -> its "un" name
  CProgressShare* progress_ = nullptr;
  const CBuilderShare* build_ = nullptr;
  ExitFunction exit_;
  SleepFunction sleep_;
};
