// orv_focus_probe <x> <y> <ms> [<ready file> <partner's ready file>]
//
// Shows a window at x,y and keeps it in front with the cursor on it for ms
// milliseconds, checking every 20 ms that it still is, the way a GUI test relies on
// focus and the cursor staying where it put them. With the two file names it first
// says it is ready and waits (up to 30 s) for its partner, so that two probes check at
// the same time. Prints what it saw; the exit code is 0 only when the window never
// lost the foreground, the cursor never moved and a second thread of the program is on
// the main thread's desktop.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "UIWindow.h"

namespace {

class ProbeWindow : public UIWindow {
 public:
  UI_BEGIN_MSG_MAP(ProbeWindow)
  UI_END_MSG_MAP()
};

std::wstring DesktopName() {
  wchar_t name[128] = L"";
  DWORD needed = 0;
  GetUserObjectInformationW(GetThreadDesktop(GetCurrentThreadId()), UOI_NAME, name, sizeof(name), &needed);
  return name;
}

void Pump(DWORD ms) {
  DWORD until = GetTickCount() + ms;
  for (;;) {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
    if (int(until - GetTickCount()) <= 0) return;
    MsgWaitForMultipleObjects(0, nullptr, FALSE, until - GetTickCount(), QS_ALLINPUT);
  }
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc != 4 && argc != 6) {
    fwprintf(stderr, L"usage: orv_focus_probe <x> <y> <ms> [<ready file> <partner's ready file>]\n");
    return 2;
  }
  const int x = _wtoi(argv[1]), y = _wtoi(argv[2]);
  const DWORD ms = DWORD(_wtoi(argv[3]));
  const POINT spot = {x + 10, y + 10};

  std::wstring threadDesktop;
  std::thread([&] { threadDesktop = DesktopName(); }).join();

  static UIWindowClass cls;
  ProbeWindow window;
  if (!window.Create(cls, nullptr, RECT{x, y, x + 200, y + 100}, L"probe", WS_POPUP | WS_VISIBLE)) return 3;
  Pump(50);
  if (argc == 6) {
    CloseHandle(CreateFileW(argv[4], GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
    for (int i = 0; i < 3000 && GetFileAttributesW(argv[5]) == INVALID_FILE_ATTRIBUTES; ++i) Pump(10);
  }

  int checks = 0, lost = 0, moved = 0;
  for (DWORD start = GetTickCount(); GetTickCount() - start < ms;) {
    SetForegroundWindow(window.Handle());
    SetCursorPos(spot.x, spot.y);
    for (int i = 0; i < 10; ++i) {
      Pump(20);
      ++checks;
      if (GetForegroundWindow() != window.Handle()) ++lost;
      POINT at;
      GetCursorPos(&at);
      if (at.x != spot.x || at.y != spot.y) ++moved;
    }
  }
  const std::wstring desktop = DesktopName();
  wprintf(L"desktop=%ls thread-desktop=%ls checks=%d foreground-lost=%d cursor-moved=%d\n", desktop.c_str(),
          threadDesktop.c_str(), checks, lost, moved);
  fflush(stdout);
  return lost == 0 && moved == 0 && threadDesktop == desktop ? 0 : 1;
}
