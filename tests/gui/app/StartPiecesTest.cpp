// The pieces of the start-up that need no window: the command line's scan, the skin's
// path beside the program, and the main frame's place on a screen.
#include <gtest/gtest.h>

#include <string>

#include "AppMain.h"
#include "ScreenPlacement.h"

namespace {

// The table fixes these rules: case is ignored, surrounding blanks and quotes are dropped, and an
// option must match as a whole, so "-ua" is neither switch. The first known option decides: "-a
// -u" runs the program, "-u -a" deletes the logs.
TEST(StartPieces, CommandLineScan) {
  struct Case {
    const wchar_t* line;
    StartRequest request;
  } cases[] = {
      {L"", StartRequest::kRun},
      {L"-u", StartRequest::kDeleteLogs},
      {L"-U", StartRequest::kDeleteLogs},
      {L"  \"-u\"  ", StartRequest::kDeleteLogs},
      {L"project.orvproj -u", StartRequest::kDeleteLogs},
      {L"-a -u", StartRequest::kRun},
      {L"-A -U", StartRequest::kRun},
      {L"-u -a", StartRequest::kDeleteLogs},
      {L"-ua -au", StartRequest::kRun},
  };
  for (const Case& c : cases) EXPECT_EQ(c.request, ScanCommandLine(c.line)) << "'" << testing::PrintToString(std::wstring(c.line)) << "'";
}

// The module path the system gives, as GetModuleFileNameW would: it copies what fits
// (cut, without its zero, when the buffer is too small) and answers the length copied.
std::wstring gModulePath;
// Takes its path from a global because a plain function pointer carries no state. A path exactly
// as long as the buffer already counts as too long, since the closing zero needs a place.
DWORD WINAPI FakeModulePath(HMODULE, LPWSTR buffer, DWORD size) {
  DWORD n = DWORD(gModulePath.size());
  if (n >= size) {
    wmemcpy(buffer, gModulePath.c_str(), size);
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return size;
  }
  wmemcpy(buffer, gModulePath.c_str(), n + 1);
  return n;
}

TEST(StartPieces, SkinPathBesideTheProgram) {
  // 3 + 470 + 1 = 474, so the cases below add 25, 26 and 126 characters to reach 499, 500 and 600.
  std::wstring deep = L"C:\\" + std::wstring(470, L'd') + L"\\";  // 474 characters
  struct Case {
    const char* name;
    std::wstring module;
    bool ok;
    std::wstring skin;
  } cases[] = {
      {"the program's folder", L"C:\\Program Files\\Orvelantrix\\Orvelantrix.exe", true,
       L"C:\\Program Files\\Orvelantrix\\skin\\UIResInfo.xml"},
      {"a root folder", L"D:\\Orvelantrix.exe", true, L"D:\\skin\\UIResInfo.xml"},
      {"no backslash", L"Orvelantrix.exe", false, L""},
      {"no path at all", L"", false, L""},
      {"499 characters fit", deep + std::wstring(499 - deep.size(), L'x'), true, deep + L"skin\\UIResInfo.xml"},
      {"500 characters fill the buffer", deep + std::wstring(500 - deep.size(), L'x'), false, L""},
      {"a longer path is cut", deep + std::wstring(600 - deep.size(), L'x'), false, L""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    gModulePath = c.module;
    // A marker value shows that a failed call leaves the caller's string alone rather than
    // clearing it.
    std::wstring skin = L"untouched";
    EXPECT_EQ(c.ok, GetSkinFilePath(skin, FakeModulePath));
    EXPECT_EQ(c.ok ? c.skin : L"untouched", skin);
  }
}

// The plain case is (1280 - 800) / 2 = 240 across and (1024 - 600) / 4 = 106 down, measured on the
// screen. The work area then limits it: a 980 high window would start at 11 but moves up to 984 -
// 980 = 4. When both limits clash the top wins: a 1000 high window under a 40 pixel taskbar stays
// at 40, not 24.
TEST(StartPieces, FramePlacementStaysInTheWorkArea) {
  struct Case {
    const char* name;
    SIZE window, screen;
    RECT work;
    POINT at;
  } cases[] = {
      {"centred across, above the middle", {800, 600}, {1280, 1024}, {0, 0, 1280, 1024}, {240, 106}},
      {"odd sizes truncate", {801, 601}, {1280, 1024}, {0, 0, 1280, 1024}, {239, 106}},
      {"a taskbar on top pushes it down", {800, 600}, {1280, 1024}, {0, 120, 1280, 1024}, {240, 120}},
      {"a taskbar below: it still fits", {800, 980}, {1280, 1024}, {0, 0, 1280, 984}, {240, 4}},
      {"taller than the screen: at the area's top", {800, 1200}, {1280, 1024}, {0, 0, 1280, 1024}, {240, 0}},
      {"wider than the screen: at the area's left", {1400, 600}, {1280, 1024}, {0, 0, 1280, 1024}, {0, 106}},
      {"taller than a work area below a top taskbar", {800, 1000}, {1280, 1024}, {0, 40, 1280, 1024}, {240, 40}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    POINT at = CentredFramePosition(c.window, c.screen, c.work);
    EXPECT_EQ(c.at.x, at.x);
    EXPECT_EQ(c.at.y, at.y);
  }
}

// The right edge of a RECT lies outside it, so 1500 becomes 1279, not 1280. The second area starts
// at 1280, which shows that the left limit is the area's own edge and not 0.
TEST(StartPieces, PopupCornerKeptInsideAcross) {
  RECT work = {0, 0, 1280, 984};
  EXPECT_EQ(100, KeepInsideAcross(100, work));
  EXPECT_EQ(0, KeepInsideAcross(-30, work));
  EXPECT_EQ(1279, KeepInsideAcross(1500, work));
  RECT right = {1280, 0, 2560, 1024};
  EXPECT_EQ(1280, KeepInsideAcross(1000, right));
}

}  // namespace
