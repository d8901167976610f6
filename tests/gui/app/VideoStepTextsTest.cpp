// How the video step shows a clip's length: the information panel and the clip dialog.
#include <gtest/gtest.h>

#include "ClipPropertiesForm.h"
#include "VideoInfoForm.h"

namespace {

constexpr int64_t kSecond = 10000000;

TEST(ClipLengthTexts, PanelAndDialog) {
  struct Case {
    MediaPosition length;
    const wchar_t* panel;
    const wchar_t* dialog;
  } cases[] = {
      {MediaPosition(0, 0), L"00:00:00", L"00:00:00"},
      {MediaPosition(int64_t(3725.6 * kSecond), 93140), L"01:02:05", L"01:02:05"},  // whole seconds, truncated
      {MediaPosition(59 * kSecond + kSecond - 1, -1), L"00:00:59", L"00:00:59"},
      {MediaPosition(MediaPosition::kUnsetTime, -1), L"-", L"00:00:00"},  // unknown: never negative hours
      {MediaPosition(-5 * kSecond, -1), L"-", L"00:00:00"},
      {MediaPosition(99 * 3600 * kSecond + 3599 * kSecond, -1), L"99:59:59", L"99:59:59"},
      {MediaPosition(100 * 3600 * kSecond + 61 * kSecond, -1), L"100:01:01", L"99:59:59"},  // the edit holds 2 digits
      {MediaPosition(int64_t(1000000) * 3600 * kSecond, -1), L"1000000:00:00", L"99:59:59"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CVideoInfoForm::LengthText(c.length), c.panel) << c.length.time;
    EXPECT_EQ(CClipPropertiesForm::LengthText(c.length), c.dialog) << c.length.time;
  }
}

}  // namespace
