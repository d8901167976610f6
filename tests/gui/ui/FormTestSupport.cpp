#include "FormTestSupport.h"

#include "ComUtil.h"
#include "SkinTestSupport.h"
#include "UIInitControls.h"
#include "UIResManager.h"
#include "UiTestData.h"

namespace uitest {

std::wstring FormSkinDir() { return DataDir() + L"skin\\"; }

void LoadFormSkin() {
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
  const uint8_t* p = static_cast<uint8_t*>(bits) + y * ((width * 3 + 3) & ~3) + x * 3;
  return RGB(p[2], p[1], p[0]);
}

PlainWindow::PlainWindow(RECT r) {
  static UIWindowClass cls;
  Create(cls, nullptr, r, L"owner", WS_POPUP | WS_VISIBLE);
}

}  // namespace uitest
