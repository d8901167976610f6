// Plays Builder's part for one Ambrel run, for the end-to-end tests: makes a shared block
// with the build record, the job item and the progress item, starts Ambrel.exe the way
// Builder does (an inherited pipe end named "rpipe:%d", or a plain output path), copies
// the pipe into a file, can pause and stop the run, and prints what came back:
//   exit=0x........ position=N total=N fps=N stop_to_exit_ms=N bytes=N
//
// Arguments (key=value): job=title|menu out=PATH via=pipe|file tv=ntsc|pal aspect=2|3
//   title: clip= demuxer= codec= vstream= astream= lbleft= lbtop= lbright= lbbottom=
//          interlaced=0|1 field=1|2
//   menu:  image= sound= frames=
//   progress=none (no progress item)   pause_ms=N (pause after N ms)   stop_ms=N
#include <windows.h>

#include <fcntl.h>
#include <io.h>
#include <process.h>
#include <stdio.h>

#include <map>
#include <string>
#include <thread>

#include "BuilderShare.h"
#include "JobItems.h"
#include "ProgressShare.h"
#include "SMLayer.h"

namespace {

std::map<std::wstring, std::wstring> g_args;

std::wstring Arg(const wchar_t* key, const wchar_t* fallback = L"") {
  auto it = g_args.find(key);
  return it == g_args.end() ? fallback : it->second;
}
int IntArg(const wchar_t* key, int fallback) {
  auto it = g_args.find(key);
  return it == g_args.end() ? fallback : _wtoi(it->second.c_str());
}

std::wstring ProgramFolder() {
  wchar_t path[MAX_PATH];
  GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring p(path);
  return p.substr(0, p.rfind(L'\\') + 1);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  for (int i = 1; i < argc; ++i) {
    std::wstring a(argv[i]);
    size_t eq = a.find(L'=');
    if (eq != std::wstring::npos) g_args[a.substr(0, eq)] = a.substr(eq + 1);
  }
  std::wstring bin = Arg(L"bin");
  if (bin.empty()) {
    std::wstring folder = ProgramFolder();   // tests\bin\ -> bin\ of the product
    bin = folder.substr(0, folder.rfind(L'\\', folder.size() - 2) + 1);
    bin = bin.substr(0, bin.rfind(L'\\', bin.size() - 2) + 1) + L"bin\\";
  }
  std::wstring exe = bin + L"Ambrel.exe";

  CSMLayer block;
  if (block.Create() != 0) {
    fprintf(stderr, "cannot create the shared block\n");
    return 2;
  }
  CBuilderShare build(L"builder.xml");
  build.SetOutputFolder(L"C:\\out\\");
  build.SetDVDDescription(L"");
  if (!block.WriteObject(build)) return 2;

  bool ntsc = Arg(L"tv", L"ntsc") == L"ntsc";
  bool menu = Arg(L"job") == L"menu";
  CProgressShare progress(L"op1", menu ? 1 : 2);
  progress.SetPausable(true);
  bool withProgress = Arg(L"progress") != L"none";
  if (withProgress && !block.WriteObject(progress)) return 2;

  bool viaPipe = Arg(L"via", L"pipe") == L"pipe";
  int fds[2] = {-1, -1};
  int childEnd = -1;
  std::wstring outName = Arg(L"out");
  if (viaPipe) {
    if (_pipe(fds, 10240, _O_BINARY | _O_NOINHERIT) != 0) return 2;
    childEnd = _dup(fds[1]);   // the inheritable copy the worker gets
    _close(fds[1]);
    outName = L"rpipe:" + std::to_wstring(childEnd);
  }

  std::unique_ptr<CAmbrelJobShare> job;
  if (menu) {
    MenuJob m;
    m.output = outName;
    m.aspect = IntArg(L"aspect", 2);
    m.videoSystem = ntsc ? 1 : 0;
    m.frames = IntArg(L"frames", 300);
    m.image = Arg(L"image");
    m.sound = Arg(L"sound");
    job = MakeMenuJob(m, L"ambrel_1_0");
  } else {
    TitleJob t;
    t.output = outName;
    t.aspect = IntArg(L"aspect", 2);
    t.videoSystem = ntsc ? 1 : 0;
    t.clip = Arg(L"clip");
    t.demuxer = Arg(L"demuxer");
    t.codec = Arg(L"codec");
    t.videoStream = IntArg(L"vstream", 0);
    t.audioStream = IntArg(L"astream", 1);
    t.lbLeft = IntArg(L"lbleft", 0);
    t.lbTop = IntArg(L"lbtop", 0);
    t.lbRight = IntArg(L"lbright", 0);
    t.lbBottom = IntArg(L"lbbottom", 0);
    t.interlaced = IntArg(L"interlaced", 0) != 0;
    t.fieldOrder = IntArg(L"field", 1);
    job = MakeTitleJob(t, L"ambrel_1_0");
  }
  if (!block.WriteObject(*job)) return 2;

  wchar_t name[CSMLayer::kNameUnits];
  block.GetName(name);
  std::wstring quoted = L"\"" + exe + L"\"";
  const wchar_t* childArgs[] = {quoted.c_str(), name, L"ambrel_1_0", L"op1", nullptr};
  intptr_t process = _wspawnv(_P_NOWAIT, exe.c_str(), childArgs);
  if (childEnd != -1) _close(childEnd);
  if (process == -1) {
    fprintf(stderr, "cannot start %ls\n", exe.c_str());
    return 2;
  }

  long long bytes = 0;
  std::thread reader;
  if (viaPipe) {
    reader = std::thread([&] {
      FILE* f = _wfopen(Arg(L"out").c_str(), L"wb");
      char buf[65536];
      int n;
      while ((n = _read(fds[0], buf, sizeof(buf))) > 0) {
        if (f) fwrite(buf, 1, n, f);
        bytes += n;
      }
      if (f) fclose(f);
      _close(fds[0]);
    });
  }

  HANDLE h = reinterpret_cast<HANDLE>(process);
  int pauseMs = IntArg(L"pause_ms", -1), stopMs = IntArg(L"stop_ms", -1);
  DWORD start = GetTickCount(), stoppedAt = 0;
  for (;;) {
    DWORD waited = WaitForSingleObject(h, 20);
    if (waited == WAIT_OBJECT_0) break;
    DWORD now = GetTickCount() - start;
    if (pauseMs >= 0 && now >= static_cast<DWORD>(pauseMs) && !progress.IsPaused()) progress.SetPaused(true);
    if (stopMs >= 0 && now >= static_cast<DWORD>(stopMs) && !stoppedAt) {
      build.RequestStop();
      stoppedAt = GetTickCount();
    }
    if (now > 600000) TerminateProcess(h, 0xFFFFFFFF);
  }
  DWORD code = 0;
  GetExitCodeProcess(h, &code);
  DWORD exitedAt = GetTickCount();
  if (reader.joinable()) reader.join();
  printf("exit=0x%08lX position=%lld total=%lld fps=%u stop_to_exit_ms=%ld bytes=%lld\n", code,
         progress.GetPosition(), progress.GetTotal(), progress.GetFps(),
         stoppedAt ? static_cast<long>(exitedAt - stoppedAt) : -1L, bytes);
  return 0;
}
