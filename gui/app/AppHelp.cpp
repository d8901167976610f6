/*
 * Show uses the function kept in Replacement, or HtmlHelpW when that is empty; SetViewer swaps it
 * and returns the former one, so a caller can restore it.
 */
#include "AppHelp.h"

#include <windows.h>
#include <htmlhelp.h>

#include <utility>

namespace {

CAppHelp::Viewer& Replacement() {
  static CAppHelp::Viewer viewer;
  return viewer;
}

}  // namespace

void CAppHelp::Show(const std::wstring& helpFile) {
  if (Replacement()) {
    Replacement()(helpFile);
    return;
  }
  HtmlHelpW(nullptr, helpFile.c_str(), HH_DISPLAY_TOC, 0);
}

CAppHelp::Viewer CAppHelp::SetViewer(Viewer viewer) {
  return std::exchange(Replacement(), std::move(viewer));
}
