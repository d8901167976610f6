/*
 * Passes each target to the replacement opener when one is set, otherwise to ShellExecuteW; the
 * replacement sits in one static shared by all callers.
 */
#include "UIShell.h"

#include <shellapi.h>

#include <utility>

namespace {

UIShell::Opener& Replacement() {
  static UIShell::Opener opener;
  return opener;
}

}  // namespace

INT_PTR UIShell::Open(const std::wstring& target) {
  if (Replacement()) return Replacement()(target);
  return INT_PTR(ShellExecuteW(nullptr, L"open", target.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
}

UIShell::Opener UIShell::SetOpener(Opener opener) { return std::exchange(Replacement(), std::move(opener)); }
