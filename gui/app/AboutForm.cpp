/*
 * Sets up the link's text and target before its window is created, then completes the version
 * label once the form is initialised.
 */
#include "AboutForm.h"

#include <string>

#include "AppInfo.h"
#include "UIResManualCtrl.h"

HWND CAboutForm::CreateUIControl(HWND parent, const UIResManualCtrl& record) {
  link_.SetLabel(app::MakerUrl());
  link_.SetTarget(app::MakerUrl());
  return link_.Create(parent, record);
}

LRESULT CAboutForm::OnInitForm(UINT, WPARAM, LPARAM, bool&) {
  HWND label = GetControlWnd(kVersionLabel);
  int length = GetWindowTextLengthW(label);
  // GetWindowTextW counts the terminator in its limit; the extra character is dropped again before
  // the version is appended.
  std::wstring text(length + 1, L'\0');
  GetWindowTextW(label, &text[0], length + 1);
  text.resize(length);
  wchar_t version[48];
  _snwprintf(version, 47, L" %d.%d.%d.%d", app::kVersion[0], app::kVersion[1], app::kVersion[2], app::kVersion[3]);
  version[47] = 0;
  SetWindowTextW(label, (text + version).c_str());
  return 0;
}
