/*
 * Turns the stored settings into the system's file dialog structure, runs the dialog function a
 * derived class passes in and keeps the error code. A derived class first calls Structure, may add
 * fields of its own and then gives the same structure to Run.
 */
#include "FileDialog.h"

#include "Nollex.h"

std::wstring CFileDialog::BuildFilterText(const std::vector<FilterPair>& pairs) {
  std::wstring filter;
  for (const FilterPair& p : pairs) {
    filter += p.first;
    filter += L'\0';
    filter += p.second;
    filter += L'\0';
  }
  filter += L'\0';
  return filter;
}

OPENFILENAMEW CFileDialog::Structure(wchar_t* buffer, DWORD chars) const {
  OPENFILENAMEW ofn = {};
  ofn.lStructSize = sizeof(ofn);
  ofn.hwndOwner = owner_;
  // The pointers refer to this object's own strings, so the settings must not change while the
  // structure is in use.
  ofn.lpstrFilter = filter_.empty() ? nullptr : filter_.c_str();
  ofn.nFilterIndex = 1;
  ofn.lpstrFile = buffer;
  ofn.nMaxFile = chars;
  ofn.lpstrInitialDir = initialFolder_.empty() ? nullptr : initialFolder_.c_str();
  ofn.lpstrDefExt = defaultExtension_.empty() ? nullptr : defaultExtension_.c_str();
  ofn.Flags = flags_;
  return ofn;
}

bool CFileDialog::Run(BOOL(WINAPI* dialog)(OPENFILENAMEW*), OPENFILENAMEW& ofn, const wchar_t* caller) {
  error_ = 0;
  if (dialog(&ofn)) return true;
  error_ = CommDlgExtendedError();
  if (error_) LogMsgW(L"%s - the dialog failed, error: 0x%04X\n", caller, unsigned(error_));
  return false;
}
