// A stand-in for the worker programs (Ambrel, Lorim, Tessel, Pyrix) in Builder's tests.
// Copied beside builder.exe under a worker's file name, it records what it was given
// and then does what a control file beside it says.
//
// Record: "<stem>.<item>.rec" in its folder (stem: its file name without ".exe";
// item: its second command-line word, letters, digits and "_" kept, "none" without
// one), UTF-8 lines "key=value", written as they happen:
//   started=<pid>, cmdline=<the raw command line>, argc=<n>, arg1=..., argN=...,
//   block=attached|missing, record=found|missing,
//   item=found|missing, then per kind: Ambrel "job=<element line>" (see AmbrelJobText.h),
//   Lorim "lorim=<stream> <cc fd> <input fd> <output fd>", Tessel "script=<file>" (the script
//   text itself in "<stem>.<item>.script", UTF-8),
//   and one line per control command with its outcome, last "exit=0x%08X".
//
// Control: "<stem>.<item>.ctl", else "<stem>.ctl", in its folder; one command a line
// ('#' starts a comment); without a file the stand-in exits with 0 at once.
//   exit <code>              end with the code (decimal, -decimal or 0x hex)
//   sleep <ms>               wait
//   hang                     wait until terminated
//   waitstop <code>          poll the build's stop word every 20 ms, then end with code
//   setop <n>                set the build record's current operation
//   progress <item> <total> <position>   move a progress item ("$op": Ambrel's word 3)
//   write <fd> <bytes>       write a byte pattern
//   read <fd>                read to the end; records "read <fd> bytes=<n> hash=<fnv1a>"
//   copy <in> <out>          read to the end of in, writing everything to out
//   save <fd> <suffix>       read to the end, keeping the bytes in "<stem>.<item>.<suffix>"
//   file <path> <bytes>      write a file of that many bytes ("$dest" at the start of the
//                            path: the dest folder of Tessel's script)
//   close <fd>
// For the build monitor, the stand-in also plays builder.exe (its file name "builder",
// its only word the block's name):
//   item <name> <pausable 0|1> <total> <caption...>   write a progress item
//   fps <item> <n>           the item's frames per second
//   run <item> <to> <ms>     the item's position one up every ms until to; it holds while
//                            the item's paused word is set ("paused"/"resumed" lines) and
//                            ends early at a stop request ("stop=seen")
//   waitfile <name>          wait until a file of that name exists in its folder
//   crash                    end by an access violation (no debugger is asked)
// A descriptor is a number or "$out" (Ambrel's rpipe output), "$cc", "$in", "$lout"
// (Lorim's item), "$s0", "$s1", ... (the "&amp;<fd>" references of Tessel's script, in order).
#include <fcntl.h>
#include <io.h>
#include <stdio.h>
#include <stdlib.h>
#include <windows.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "AmbrelJobShare.h"
#include "AmbrelJobText.h"
#include "BuilderShare.h"
#include "LorimShare.h"
#include "ProgressShare.h"
#include "SMLayer.h"
#include "TesselShare.h"

namespace {

std::wstring g_recordPath;

std::string Utf8(const std::wstring& w) {
  if (w.empty()) return std::string();
  int n = WideCharToMultiByte(CP_UTF8, 0, w.data(), (int)w.size(), nullptr, 0, nullptr, nullptr);
  std::string s(n, '\0');
  WideCharToMultiByte(CP_UTF8, 0, w.data(), (int)w.size(), &s[0], n, nullptr, nullptr);
  return s;
}

std::wstring Wide(const std::string& s) {
  if (s.empty()) return std::wstring();
  int n = MultiByteToWideChar(CP_UTF8, 0, s.data(), (int)s.size(), nullptr, 0);
  std::wstring w(n, L'\0');
  MultiByteToWideChar(CP_UTF8, 0, s.data(), (int)s.size(), &w[0], n);
  return w;
}

void Record(const std::wstring& key, const std::wstring& value) {
  std::string line = Utf8(key) + "=" + Utf8(value) + "\n";
  HANDLE f = CreateFileW(g_recordPath.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                         OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (f == INVALID_HANDLE_VALUE) return;
  DWORD written = 0;
  WriteFile(f, line.data(), (DWORD)line.size(), &written, nullptr);
  CloseHandle(f);
}

LONG WINAPI EndWithTheException(EXCEPTION_POINTERS*) { return EXCEPTION_EXECUTE_HANDLER; }

[[noreturn]] void Exit(int32_t code) {
  wchar_t buf[16];
  _snwprintf(buf, 15, L"0x%08X", (unsigned)code);
  buf[15] = 0;
  Record(L"exit", buf);
  ExitProcess((UINT)code);
}

int32_t ParseCode(const std::string& text) {
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X'))
    return (int32_t)strtoul(text.c_str() + 2, nullptr, 16);
  return (int32_t)strtol(text.c_str(), nullptr, 10);
}

uint32_t Fnv(uint32_t hash, const uint8_t* bytes, size_t n) {
  for (size_t i = 0; i < n; ++i) hash = (hash ^ bytes[i]) * 16777619u;
  return hash;
}

std::wstring Hex(uint32_t v) {
  wchar_t buf[16];
  _snwprintf(buf, 15, L"%08x", v);
  buf[15] = 0;
  return buf;
}

void WriteFileText(const std::wstring& path, const std::wstring& text) {
  std::string bytes = Utf8(text);
  HANDLE f = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (f == INVALID_HANDLE_VALUE) return;
  DWORD written = 0;
  WriteFile(f, bytes.data(), (DWORD)bytes.size(), &written, nullptr);
  CloseHandle(f);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  wchar_t self[MAX_PATH * 2] = {};
  GetModuleFileNameW(nullptr, self, MAX_PATH * 2 - 1);
  std::wstring path = self;
  size_t slash = path.find_last_of(L'\\');
  std::wstring folder = path.substr(0, slash + 1);
  std::wstring stem = path.substr(slash + 1);
  if (stem.size() > 4 && _wcsicmp(stem.c_str() + stem.size() - 4, L".exe") == 0) stem.resize(stem.size() - 4);
  std::wstring key;
  for (const wchar_t* p = argc > 2 ? argv[2] : L""; *p; ++p)
    if (iswalnum(*p) || *p == L'_') key += *p;
  if (key.empty()) key = L"none";
  g_recordPath = folder + stem + L"." + key + L".rec";

  Record(L"started", std::to_wstring(GetCurrentProcessId()));
  Record(L"cmdline", GetCommandLineW());
  Record(L"argc", std::to_wstring(argc));
  for (int i = 1; i < argc; ++i) Record(L"arg" + std::to_wstring(i), argv[i]);

  std::map<std::string, int> fds;
  std::wstring destFolder;
  CSMLayer block;
  CBuilderShare build;
  bool attached = argc > 1 && block.Attach(argv[1]);
  Record(L"block", attached ? L"attached" : L"missing");
  bool haveRecord = false;
  if (attached) {
    build.SetName(L"builder.xml");
    haveRecord = block.ReadObject(build);
    Record(L"record", haveRecord ? L"found" : L"missing");
  }
  if (attached && argc > 2 && _wcsicmp(stem.c_str(), L"Pyrix") != 0) {
    bool found = false;
    if (_wcsicmp(stem.c_str(), L"Ambrel") == 0) {
      CAmbrelJobShare job(argv[2]);
      found = block.ReadObject(job);
      if (found) {
        for (const std::wstring& line : DescribeAmbrelJob(job)) Record(L"job", line);
        const wchar_t* out = job.GetOutput() ? job.GetOutput()->GetPath() : nullptr;
        if (out && wcsncmp(out, L"rpipe:", 6) == 0) fds["$out"] = _wtoi(out + 6);
      }
    } else if (_wcsicmp(stem.c_str(), L"Lorim") == 0) {
      CLorimShare item;
      item.SetName(argv[2]);
      found = block.ReadObject(item);
      if (found) {
        Record(L"lorim", std::to_wstring(item.streamNumber) + L" " + std::to_wstring(item.ccFd) + L" " +
                             std::to_wstring(item.inputFd) + L" " + std::to_wstring(item.outputFd));
        fds["$cc"] = item.ccFd;
        fds["$in"] = item.inputFd;
        fds["$lout"] = item.outputFd;
      }
    } else if (_wcsicmp(stem.c_str(), L"Tessel") == 0) {
      CTesselShare item;
      item.SetName(argv[2]);
      found = block.ReadObject(item);
      if (found) {
        const wchar_t* script = item.GetScript() ? item.GetScript() : L"";
        WriteFileText(folder + stem + L"." + key + L".script", script);
        Record(L"script", stem + L"." + key + L".script");
        const wchar_t* dest = wcsstr(script, L"dest=\"");
        if (dest) {
          dest += 6;
          const wchar_t* end = wcschr(dest, L'"');
          destFolder.assign(dest, end ? (size_t)(end - dest) : wcslen(dest));
        }
        int n = 0;
        for (const wchar_t* p = wcsstr(script, L"&amp;"); p; p = wcsstr(p + 5, L"&amp;"))
          if (iswdigit(p[5])) fds["$s" + std::to_string(n++)] = _wtoi(p + 5);
      }
    }
    Record(L"item", found ? L"found" : L"missing");
  }

  std::string control;
  FILE* f = _wfopen((folder + stem + L"." + key + L".ctl").c_str(), L"rb");
  if (!f) f = _wfopen((folder + stem + L".ctl").c_str(), L"rb");
  if (f) {
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof(buf), f)) > 0) control.append(buf, n);
    fclose(f);
  }

  auto fd = [&](const std::string& name) { return fds.count(name) ? fds[name] : atoi(name.c_str()); };
  std::istringstream lines(control);
  std::string line;
  while (std::getline(lines, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::istringstream words(line);
    std::string cmd, a, b, c;
    words >> cmd >> a >> b >> c;
    if (cmd.empty() || cmd[0] == '#') continue;
    std::wstring what = Wide(line);
    if (cmd == "exit") {
      Exit(ParseCode(a));
    } else if (cmd == "sleep") {
      Record(L"did", what);
      Sleep((DWORD)atoi(a.c_str()));
    } else if (cmd == "hang") {
      Record(L"did", what);
      Sleep(INFINITE);
    } else if (cmd == "waitstop") {
      Record(L"did", what);
      while (!(haveRecord && build.IsStopRequested())) Sleep(20);
      Record(L"stop", L"seen");
      Exit(ParseCode(a));
    } else if (cmd == "setop") {
      build.SetCurrentOp(atoi(a.c_str()));
      Record(L"did", what);
    } else if (cmd == "progress") {
      std::wstring item = a == "$op" && argc > 3 ? argv[3] : Wide(a);
      CProgressShare progress(item.c_str());
      bool ok = block.ReadObject(progress);
      if (ok) {
        progress.SetTotal(_strtoui64(b.c_str(), nullptr, 10));
        progress.SetPosition(_strtoui64(c.c_str(), nullptr, 10));
      }
      Record(L"did", what + (ok ? L"" : L" (no item)"));
    } else if (cmd == "write") {
      int d = fd(a);
      long want = atol(b.c_str());
      std::vector<uint8_t> bytes(want);
      for (long i = 0; i < want; ++i) bytes[i] = (uint8_t)(i * 31 + 7);
      long done = 0;
      while (done < want) {
        int w = _write(d, bytes.data() + done, (unsigned)(want - done));
        if (w <= 0) break;
        done += w;
      }
      Record(L"did", what + L" wrote=" + std::to_wstring(done) + L" hash=" + Hex(Fnv(2166136261u, bytes.data(), done)));
    } else if (cmd == "read" || cmd == "copy") {
      int d = fd(a);
      int out = cmd == "copy" ? fd(b) : -1;
      uint32_t hash = 2166136261u;
      long total = 0;
      uint8_t buf[8192];
      int n;
      while ((n = _read(d, buf, sizeof(buf))) > 0) {
        hash = Fnv(hash, buf, n);
        total += n;
        if (out >= 0) _write(out, buf, n);
      }
      if (out >= 0) _close(out);
      Record(L"did", what + L" bytes=" + std::to_wstring(total) + L" hash=" + Hex(hash) +
                         (n < 0 ? L" error" : L""));
    } else if (cmd == "save") {
      int d = fd(a);
      std::string bytes;
      uint8_t buf[8192];
      int n;
      while ((n = _read(d, buf, sizeof(buf))) > 0) bytes.append((const char*)buf, n);
      std::wstring file = folder + stem + L"." + key + L"." + Wide(b);
      HANDLE out = CreateFileW(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
      DWORD written = 0;
      bool ok = out != INVALID_HANDLE_VALUE && WriteFile(out, bytes.data(), (DWORD)bytes.size(), &written, nullptr);
      if (out != INVALID_HANDLE_VALUE) CloseHandle(out);
      Record(L"did", what + L" bytes=" + std::to_wstring(bytes.size()) + (ok && n == 0 ? L"" : L" error"));
    } else if (cmd == "file") {
      std::wstring file = Wide(a);
      if (file.compare(0, 5, L"$dest") == 0) file = destFolder + file.substr(5);
      std::string bytes((size_t)atol(b.c_str()), 'x');
      HANDLE out = CreateFileW(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
      DWORD written = 0;
      bool ok = out != INVALID_HANDLE_VALUE && WriteFile(out, bytes.data(), (DWORD)bytes.size(), &written, nullptr);
      if (out != INVALID_HANDLE_VALUE) CloseHandle(out);
      Record(L"did", what + (ok ? L"" : L" error"));
    } else if (cmd == "item") {
      // The caption is the rest of the line after the fourth word.
      std::string caption;
      std::getline(words >> std::ws, caption);
      CProgressShare item(Wide(a).c_str());
      item.SetPausable(b == "1");
      item.SetCaption(Wide(caption).c_str());
      bool ok = attached && block.WriteObject(item);
      if (ok) item.SetTotal(_strtoui64(c.c_str(), nullptr, 10));
      Record(L"did", what + (ok ? L"" : L" (not written)"));
    } else if (cmd == "fps") {
      CProgressShare item(Wide(a).c_str());
      bool ok = block.ReadObject(item);
      if (ok) item.SetFps((uint32_t)strtoul(b.c_str(), nullptr, 10));
      Record(L"did", what + (ok ? L"" : L" (no item)"));
    } else if (cmd == "run") {
      CProgressShare item(Wide(a).c_str());
      bool ok = block.ReadObject(item);
      uint64_t to = _strtoui64(b.c_str(), nullptr, 10);
      DWORD step = (DWORD)atoi(c.c_str());
      bool paused = false;
      while (ok && (uint64_t)item.GetPosition() < to && !(haveRecord && build.IsStopRequested())) {
        if (item.IsPaused() != paused) {
          paused = !paused;
          Record(paused ? L"paused" : L"resumed", std::to_wstring(item.GetPosition()));
        }
        if (!paused) item.SetPosition((uint64_t)item.GetPosition() + 1);
        Sleep(step);
      }
      if (haveRecord && build.IsStopRequested()) Record(L"stop", L"seen");
      Record(L"did", what + (ok ? L"" : L" (no item)"));
    } else if (cmd == "waitfile") {
      std::wstring file = folder + Wide(a);
      while (GetFileAttributesW(file.c_str()) == INVALID_FILE_ATTRIBUTES) Sleep(20);
      Record(L"did", what);
    } else if (cmd == "crash") {
      Record(L"did", what);
      SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX);
      SetUnhandledExceptionFilter(EndWithTheException);
      *(volatile int*)nullptr = 0;
    } else if (cmd == "close") {
      _close(fd(a));
      Record(L"did", what);
    } else {
      Record(L"unknown", what);
    }
  }
  Exit(0);
}
