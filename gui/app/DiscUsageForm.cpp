/*
 * Turns the project's size estimate into a bar position and a text on that bar. OnInitForm sets
 * the range and subscribes; each event then runs through OnSizeChanged, Show and UsageFor until
 * OnDestroy unsubscribes.
 */
#include "DiscUsageForm.h"

#include <commctrl.h>

#include "ProjectProperties.h"

namespace {

constexpr int64_t kRangeBytes = 10000000000LL;

}  // namespace

CDiscUsageForm::Usage CDiscUsageForm::UsageFor(int64_t bytes) {
  Usage usage;
  // Multiplying before dividing keeps the fraction that integer division would drop: 4,700,000,000
  // bytes give 4700 of 10000.
  usage.position = int(bytes * kBarRange / kRangeBytes);
  // Thousands of bytes times a single-precision millionth: the size in 10^9 bytes.
  float gigabytes = float(bytes / 1000) * 0.000001f;
  wchar_t text[64];
  _snwprintf(text, 63, L"%.2fGB", double(gigabytes));
  // _snwprintf writes no terminator when the output fills the count, so the last element is set
  // here.
  text[63] = 0;
  usage.text = text;
  return usage;
}

void CDiscUsageForm::Show(int64_t bytes) {
  Usage usage = UsageFor(bytes);
  HWND bar = GetControlWnd(kBarId);
  SendMessageW(bar, PBM_SETPOS, WPARAM(usage.position), 0);
  SetWindowTextW(bar, usage.text.c_str());
}

void CDiscUsageForm::OnSizeChanged() {
  if (project_) Show(project_->GetSizeEstimate());
}

LRESULT CDiscUsageForm::OnInitForm(UINT, WPARAM, LPARAM, bool&) {
  HWND bar = GetControlWnd(kBarId);
  SendMessageW(bar, PBM_SETRANGE, 0, MAKELPARAM(0, kBarRange));
  SetWindowTextW(bar, L"0.00GB");
  project_ = &CProjectProperties::Instance();
  project_->SizeEstimateChanged().Add(this, &CDiscUsageForm::OnSizeChanged);
  return 0;
}

LRESULT CDiscUsageForm::OnDestroy(UINT, WPARAM, LPARAM, bool&) {
  if (project_) project_->SizeEstimateChanged().Remove(this, &CDiscUsageForm::OnSizeChanged);
  project_ = nullptr;
  return 0;
}
