/*
 * Locates the player tests' clips, waits for a condition while messages are still dispatched, and
 * counts the distinct colours a window shows on the screen, which tells a picture from a plain
 * panel.
 */
#include "PlayerTestSupport.h"

#include <set>

#include "GdiOwners.h"
#include "TestEnv.h"
#include "WindowDriver.h"

namespace playertest {

std::wstring Clip(const wchar_t* name) { return orvtest::EnvDir(L"ORV_PLAYER_CLIPS") + name; }

bool PumpUntil(const std::function<bool()>& done, DWORD ms) {
  DWORD until = GetTickCount() + ms;
  for (;;) {
    drive::Pump();
    if (done()) return true;
    // The signed difference stays right when the tick count wraps to zero.
    if (int(until - GetTickCount()) <= 0) return false;
    drive::Pump(20);
  }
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
  // The negative height stores rows from the top; 32-bit pixels need no row padding, so w * h
  // values lie in one run.
  bi.bmiHeader = {sizeof(BITMAPINFOHEADER), w, -h, 1, 32, BI_RGB};
  void* bits = nullptr;
  ui::GdiObject<HBITMAP> bitmap(CreateDIBSection(screen.Get(), &bi, DIB_RGB_COLORS, &bits, nullptr, 0));
  ui::MemoryDc mem(screen.Get());
  mem.Select(bitmap.Get());
  BitBlt(mem.Get(), 0, 0, w, h, screen.Get(), origin.x, origin.y, SRCCOPY);
  // GDI may batch the copy, so it is flushed before the bits are read directly.
  GdiFlush();
  std::set<uint32_t> colours;
  const uint32_t* p = static_cast<const uint32_t*>(bits);
  for (int i = 0; i < w * h; ++i) colours.insert(p[i] & 0xFFFFFF);
  return int(colours.size());
}

}  // namespace playertest
