// builder_drive: one whole build as Orvelantrix runs it, for the end-to-end tests with
// the real workers. It writes the page pictures (24-bit BMP at the display size), the
// description's XML text and the build record into a fresh shared block, starts
// builder.exe from the product folder, watches the record's event and the progress
// items while the build runs, and reports what it saw:
//
//   builder_drive CASE WORKFOLDER [stop|fail]
//
// The clips clip1.mp4, clip2.mp4 ... must be in WORKFOLDER (H.264 and AAC, made by the
// test); the build writes WORKFOLDER\out\. With "stop", the stop word is set once the
// first title's encode has made progress; with "fail", the build is expected to fail.
// WORKFOLDER may be given as "hex:" and the hexadecimal bytes of its UTF-8 text, so
// that any folder name reaches the program whole, whatever the shell's locale. Lines printed: "ops <op>..." (the current
// operations in the order seen), "op<n> <caption>|<total>|<last position>",
// "whole <total> <position>", "left <n>" (workers of the build still running after it
// ended), "elapsed_ms <n>" (builder.exe's run), "builder_pid <n>" (for its log lines) and last "exit 0x%08X". The program's own exit code is 0 when the build
// ended as expected (0, 0x80004004 with "stop", a failure code with "fail") and no worker was left, else 1.
#include <windows.h>

#include <stdio.h>
#include <tlhelp32.h>

#include <atomic>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "BuilderShare.h"
#include "DiscRecipe.h"
#include "ProgressShare.h"
#include "SMLayer.h"
#include "TestEnv.h"

namespace {

constexpr int64_t kSecond = 10000000;

std::string U8(const std::wstring& w) { return orvtest::ToUtf8(w); }

struct Case {
  const char* name;
  uint32_t tvType, videoSystem;
  int pages, perPage;  // pages of the root chain and clip buttons on each; 0 pages: no menus
  int clips;           // without menus
};

const Case kCases[] = {
    {"menus_pal43", 2, 2, 1, 2, 0},
    {"menus_pal43_stop", 2, 2, 1, 2, 0},
    {"menus_three_pages", 2, 2, 3, 1, 0},
    {"menus_ntsc169", 3, 1, 1, 2, 0},
    {"menus_pal169", 3, 2, 1, 2, 0},
    {"nomenu_three", 2, 2, 0, 0, 3},
    {"menus_one", 2, 2, 1, 1, 0},
    {"nomenu_one", 2, 2, 0, 0, 1},
};

// "hex:C3A9..." -> the UTF-16 text of those UTF-8 bytes; anything else as it is.
std::wstring FolderArgument(const std::wstring& arg) {
  if (arg.compare(0, 4, L"hex:") != 0) return arg;
  std::string bytes;
  for (size_t i = 4; i + 1 < arg.size(); i += 2) bytes += (char)wcstol(arg.substr(i, 2).c_str(), nullptr, 16);
  return orvtest::FromUtf8(bytes);
}

disc::Clip MakeClip(int n, const std::wstring& work, uint32_t tvType) {
  disc::Clip c;
  c.cid = 10 + n;
  c.path = work + L"clip" + std::to_wstring(n) + L".mp4";
  c.aspect = tvType;
  return c;
}

disc::Disc MakeDisc(const Case& k, const std::wstring& work, const std::wstring& bin) {
  disc::Disc d;
  d.tvType = k.tvType;
  d.videoSystem = k.videoSystem;
  d.tmpFolder = work;
  d.menuSound = bin + L"defs.dat";
  if (k.pages == 0) {
    for (int n = 1; n <= k.clips; ++n) d.clips.push_back(MakeClip(n, work, k.tvType));
    return d;
  }
  int clip = 1;
  std::vector<disc::Page> chapterPages;
  for (int p = 1; p <= k.pages; ++p) {
    disc::Page page;
    page.mid = p;
    page.leftId = p > 1 ? p - 1 : -1;
    page.rightId = p < k.pages ? p + 1 : -1;
    page.buttons = disc::Row(k.perPage, 0, 160, 200, 120);
    for (auto& b : page.buttons) {
      d.clips.push_back(MakeClip(clip, work, k.tvType));
      b.showMenu = 100 + clip;
      disc::Page chapters;
      chapters.mid = 100 + clip;
      chapters.parentId = p;
      chapters.refClipId = 10 + clip;
      chapters.buttons = disc::Row(2, 0, 300, 180, 100);
      chapters.buttons[0].start = 0;
      chapters.buttons[1].start = 2 * kSecond;
      chapterPages.push_back(chapters);
      ++clip;
    }
    d.pages.push_back(page);
  }
  d.pages.insert(d.pages.end(), chapterPages.begin(), chapterPages.end());
  for (size_t i = 0; i < d.pages.size(); ++i) d.pages[i].backImage = work + L"page" + std::to_wstring(i) + L".bmp";
  return d;
}

// The workers this build started that still run.
int WorkersLeft(DWORD builderPid) {
  HANDLE snap = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  if (snap == INVALID_HANDLE_VALUE) return -1;
  PROCESSENTRY32W e;
  e.dwSize = sizeof e;
  int n = 0;
  for (BOOL ok = Process32FirstW(snap, &e); ok; ok = Process32NextW(snap, &e)) {
    if (e.th32ParentProcessID != builderPid) continue;
    for (const wchar_t* worker : {L"Ambrel.exe", L"Lorim.exe", L"Tessel.exe"})
      if (_wcsicmp(e.szExeFile, worker) == 0) {
        printf("left %s %lu\n", U8(e.szExeFile).c_str(), (unsigned long)e.th32ProcessID);
        ++n;
      }
  }
  CloseHandle(snap);
  return n;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 3) {
    fprintf(stderr, "usage: builder_drive CASE WORKFOLDER [stop|fail]\n");
    return 2;
  }
  std::string name = U8(argv[1]);
  const Case* k = nullptr;
  for (const Case& c : kCases)
    if (name == c.name) k = &c;
  if (!k) {
    fprintf(stderr, "unknown case %s\n", name.c_str());
    return 2;
  }
  const bool stop = argc > 3 && wcscmp(argv[3], L"stop") == 0;
  const bool fail = argc > 3 && wcscmp(argv[3], L"fail") == 0;
  std::wstring work = FolderArgument(argv[2]);
  if (work.back() != L'\\') work += L'\\';
  const std::wstring bin = orvtest::BinDir();

  disc::Disc d = MakeDisc(*k, work, bin);
  for (size_t i = 0; i < d.pages.size(); ++i)
    if (!disc::WritePageBmp(d.pages[i].backImage, d, d.pages[i], 0x00204080 + 0x00101010 * (uint32_t)i)) {
      fprintf(stderr, "cannot write %s\n", U8(d.pages[i].backImage).c_str());
      return 2;
    }
  const std::wstring out = work + L"out\\";
  CreateDirectoryW(out.c_str(), nullptr);

  CSMLayer block;
  if (block.Create() != 0) {
    fprintf(stderr, "no shared block\n");
    return 2;
  }
  CBuilderShare record;
  record.SetName(L"builder.xml");
  record.SetOutputFolder(out.c_str());
  record.SetTitlesetMenuCaption(L"Menu of '%s'");
  record.SetVideoManagerCaption(L"Main menu");
  record.SetTitleCaption(L"Title '%s'");
  record.SetBurnCaption(L"Burning to %s");
  record.SetEraseCaption(L"Erasing %s");
  record.SetVolumeLabel(L"DISC");
  record.SetWholeProgressName(L"wholeProg");
  record.SetBurnDrive(L"");
  record.hasMenus = k->pages > 0;
  record.SetDVDDescription(disc::Xml(d).c_str());
  if (!block.WriteObject(record)) {
    fprintf(stderr, "cannot write the build record\n");
    return 2;
  }

  std::wstring exe = bin + L"builder.exe";
  std::wstring cmd = L"\"" + exe + L"\" " + block.Name();
  std::vector<wchar_t> line(cmd.begin(), cmd.end());
  line.push_back(0);
  STARTUPINFOW si = {};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi = {};
  const ULONGLONG started = GetTickCount64();
  if (!CreateProcessW(exe.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) {
    fprintf(stderr, "cannot start builder.exe\n");
    return 2;
  }

  // The monitor: the record's event or 250 ms, then the current operation and its
  // progress item, as the burn form reads them.
  std::vector<int32_t> ops;
  std::map<int32_t, int64_t> lastPosition;
  const int32_t titleOp = k->pages > 0 ? 1 : 0;
  bool stopped = false;
  HANDLE waits[2] = {pi.hProcess, record.GetEvent()};
  for (;;) {
    DWORD w = WaitForMultipleObjects(waits[1] ? 2 : 1, waits, FALSE, stop ? 100 : 250);
    int32_t op = record.GetCurrentOp();
    if (op != -1 && (ops.empty() || ops.back() != op)) ops.push_back(op);
    if (op != -1) {
      CProgressShare p((L"op" + std::to_wstring(op)).c_str());
      if (block.ReadObject(p)) {
        lastPosition[op] = p.GetPosition();
        if (stop && !stopped && op == titleOp && p.GetPosition() > 0) {
          printf("stop at op%d position %lld\n", op, (long long)p.GetPosition());
          record.RequestStop();
          stopped = true;
        }
      }
    }
    if (w == WAIT_OBJECT_0) break;
  }
  const ULONGLONG elapsed = GetTickCount64() - started;
  DWORD code = 0;
  GetExitCodeProcess(pi.hProcess, &code);

  printf("ops");
  for (int32_t op : ops) printf(" %d", op);
  printf("\n");
  for (int32_t op = 0;; ++op) {
    CProgressShare p((L"op" + std::to_wstring(op)).c_str());
    if (!block.ReadObject(p)) break;
    printf("op%d %s|%lld|%lld\n", op, U8(p.GetCaption() ? p.GetCaption() : L"").c_str(), (long long)p.GetTotal(),
           (long long)p.GetPosition());
  }
  CProgressShare whole(L"wholeProg");
  if (block.ReadObject(whole)) printf("whole %lld %lld\n", (long long)whole.GetTotal(), (long long)whole.GetPosition());
  printf("elapsed_ms %llu\n", (unsigned long long)elapsed);
  printf("builder_pid %lu\n", (unsigned long)pi.dwProcessId);
  Sleep(500);  // a terminated worker may take a moment to be gone
  int left = WorkersLeft(pi.dwProcessId);
  printf("left %d\n", left);
  printf("exit 0x%08X\n", (unsigned)code);
  fflush(stdout);
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
  if (fail) return (int32_t)code < 0 && code != 0x80004004 && left == 0 ? 0 : 1;
  const DWORD expected = stop ? 0x80004004 : 0;
  return code == expected && left == 0 && (!stop || stopped) ? 0 : 1;
}
