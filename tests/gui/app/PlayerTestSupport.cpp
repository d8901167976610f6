#include "PlayerTestSupport.h"

#include <set>
#include <thread>
#include <vector>

#include "GdiOwners.h"
#include "TestEnv.h"

namespace playertest {

std::wstring Clip(const wchar_t* name) { return orvtest::EnvDir(L"ORV_PLAYER_CLIPS") + name; }

void Pump(DWORD ms) {
  PumpUntil([] { return false; }, ms);
}

bool PumpUntil(const std::function<bool()>& done, DWORD ms) {
  DWORD until = GetTickCount() + ms;
  for (;;) {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
    if (done()) return true;
    int left = int(until - GetTickCount());
    if (left <= 0) return false;
    MsgWaitForMultipleObjects(0, nullptr, FALSE, left < 20 ? left : 20, QS_ALLINPUT);
  }
}

void WhilePumping(const std::function<void()>& work) {
  HANDLE finished = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  std::thread worker([&] {
    work();
    SetEvent(finished);
  });
  for (;;) {
    DWORD r = MsgWaitForMultipleObjects(1, &finished, FALSE, INFINITE, QS_ALLINPUT);
    if (r == WAIT_OBJECT_0) break;
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
  }
  worker.join();
  CloseHandle(finished);
}

int ScreenColours(HWND window) {
  RECT client;
  GetClientRect(window, &client);
  POINT origin = {0, 0};
  ClientToScreen(window, &origin);
  int w = client.right, h = client.bottom;
  if (w <= 0 || h <= 0) return 0;
  ui::ScreenDc screen;
  BITMAPINFO bi = {};
  bi.bmiHeader = {sizeof(BITMAPINFOHEADER), w, -h, 1, 32, BI_RGB};
  void* bits = nullptr;
  ui::GdiObject<HBITMAP> bitmap(CreateDIBSection(screen.Get(), &bi, DIB_RGB_COLORS, &bits, nullptr, 0));
  ui::MemoryDc mem(screen.Get());
  mem.Select(bitmap.Get());
  BitBlt(mem.Get(), 0, 0, w, h, screen.Get(), origin.x, origin.y, SRCCOPY);
  GdiFlush();
  std::set<uint32_t> colours;
  const uint32_t* p = static_cast<const uint32_t*>(bits);
  for (int i = 0; i < w * h; ++i) colours.insert(p[i] & 0xFFFFFF);
  return int(colours.size());
}

}  // namespace playertest
