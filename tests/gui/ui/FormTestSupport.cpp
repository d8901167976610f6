/*
 * Loads the form test skin one time per process, drives windows with synthetic input and reads
 * back the pixels they paint. Input takes one of two paths: SendMouse and SendKey go through the
 * system queue and then call Pump so the messages get dispatched, while MessageClick and
 * MessageKey send straight to one window and return when it has handled them.
 */
#include "FormTestSupport.h"

#include "ComUtil.h"
#include "SkinTestSupport.h"
#include "UIInitControls.h"
#include "UIResManager.h"
#include "UIResManualCtrl.h"
#include "UiTestData.h"

namespace uitest {

std::wstring FormSkinDir() { return DataDir() + L"skin\\"; }

void LoadFormSkin() {
  // The lambda runs on the first call and its result is kept, so a failed load is not tried again:
  // later callers stop at the ASSERT.
  static bool loaded = [] {
    UIInitControls();
    com::Initializer com;
    SkinLoad load = LoadSkinFilePath(UIResManager::Instance(), FormSkinDir() + L"FormSkin.xml");
    EXPECT_EQ(load.hr, S_OK);
    ExpectLog(load.log, {});
    return load.hr == S_OK;
  }();
  ASSERT_TRUE(loaded);
}

void Pump(DWORD ms) {
  DWORD until = GetTickCount() + ms;
  for (;;) {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
    // The signed difference stays right when GetTickCount wraps. With ms = 0 the queue is drained
    // once and the wait is skipped.
    if (int(until - GetTickCount()) <= 0) return;
    MsgWaitForMultipleObjects(0, nullptr, FALSE, until - GetTickCount(), QS_ALLINPUT);
  }
}

Capture::Capture(int w, int h) : width(w) {
  BITMAPINFO bi = {};
  bi.bmiHeader = {sizeof(BITMAPINFOHEADER), w, -h, 1, 24, BI_RGB};
  bitmap.Reset(CreateDIBSection(screen.Get(), &bi, DIB_RGB_COLORS, &bits, nullptr, 0));
  mem.Select(bitmap.Get());
}

COLORREF Capture::At(int x, int y) {
  GdiFlush();
  // Rows are padded to four bytes: at width 5 the pixels take 15 bytes and the row 16. The bytes
  // of a pixel run blue, green, red.
  const uint8_t* p = static_cast<uint8_t*>(bits) + y * ((width * 3 + 3) & ~3) + x * 3;
  return RGB(p[2], p[1], p[0]);
}

HWND StatesForm::CreateUIControl(HWND parent, const UIResManualCtrl& record) {
  UIHyperLink& link = record.id == 3410 ? withFont : withoutFont;
  link.SetLabel(record.id == 3410 ? L"zanterel.example" : L"Without a font of its own");
  link.SetTarget(kTarget);
  return link.Create(parent, record);
}

void SendMouse(DWORD flags, int x, int y) {
  INPUT in = {};
  in.type = INPUT_MOUSE;
  in.mi.dwFlags = flags;
  if (flags & MOUSEEVENTF_MOVE) {
    in.mi.dwFlags |= MOUSEEVENTF_ABSOLUTE;
    // Half the screen size is added so that the division rounds to the nearest unit.
    in.mi.dx = LONG((x * 65536LL + GetSystemMetrics(SM_CXSCREEN) / 2) / GetSystemMetrics(SM_CXSCREEN));
    in.mi.dy = LONG((y * 65536LL + GetSystemMetrics(SM_CYSCREEN) / 2) / GetSystemMetrics(SM_CYSCREEN));
  }
  SendInput(1, &in, sizeof(in));
  Pump(30);
}

void SendKey(WORD vk, bool up) {
  INPUT in = {};
  in.type = INPUT_KEYBOARD;
  in.ki.wVk = vk;
  in.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
  SendInput(1, &in, sizeof(in));
  Pump(30);
}

void MessageClick(HWND window, POINT down, POINT up) {
  SendMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(down.x, down.y));
  SendMessageW(window, WM_LBUTTONUP, 0, MAKELPARAM(up.x, up.y));
}

void MessageClick(HWND window) {
  RECT r;
  GetClientRect(window, &r);
  POINT centre = {r.right / 2, r.bottom / 2};
  MessageClick(window, centre, centre);
}

void MessageKey(HWND window, WORD vk) {
  SendMessageW(window, WM_KEYDOWN, vk, 1);
  // Bits 30 and 31 mark a key that was down and is being released.
  SendMessageW(window, WM_KEYUP, vk, 0xC0000001);
}

PlainWindow::PlainWindow(RECT r) {
  static UIWindowClass cls;
  Create(cls, nullptr, r, L"owner", WS_POPUP | WS_VISIBLE);
}

}  // namespace uitest
