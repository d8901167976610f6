// What the open and save dialogs share: the owner, the filter, the default extension,
// the initial folder and the flags of the system's file dialog structure, and the
// dialog's own error when it does not end with OK (CommDlgExtendedError: 0 after Cancel).
#pragma once

#include <windows.h>
#include <commdlg.h>

#include <string>
#include <utility>
#include <vector>

class CFileDialog {
 public:
  // A description and its patterns, e.g. {"All files (*.*)", "*.*"}.
  using FilterPair = std::pair<std::wstring, std::wstring>;

  // The dialog's form of a filter: each description and its patterns zero-terminated,
  // then one more zero.
  static std::wstring BuildFilterText(const std::vector<FilterPair>& pairs);

  void SetOwner(HWND owner) { owner_ = owner; }
  void SetFilter(const std::vector<FilterPair>& pairs) { filter_ = BuildFilterText(pairs); }
  // A filter already in the dialog's form.
  void SetFilterText(std::wstring filter) { filter_ = std::move(filter); }
  // Without the dot; none: names are taken as typed.
  void SetDefaultExtension(std::wstring extension) { defaultExtension_ = std::move(extension); }
  // None: the dialog's own choice.
  void SetInitialFolder(std::wstring folder) { initialFolder_ = std::move(folder); }
  // OFN_ flags beside the dialog's own (OFN_ENABLESIZING, for example).
  void AddFlags(DWORD flags) { flags_ |= flags; }

  const std::wstring& FilterText() const { return filter_; }
  DWORD Flags() const { return flags_; }
  // The dialog's error after a Show that gave false; 0 after Cancel and after OK.
  DWORD Error() const { return error_; }

 protected:
  explicit CFileDialog(DWORD flags) : flags_(flags) {}

  // The structure with the shared settings, over a file-name buffer of `chars`.
  OPENFILENAMEW Structure(wchar_t* buffer, DWORD chars) const;
  // Runs the system dialog (GetOpenFileNameW or GetSaveFileNameW) and keeps its error;
  // a failure other than Cancel is logged under the caller's name.
  bool Run(BOOL(WINAPI* dialog)(OPENFILENAMEW*), OPENFILENAMEW& ofn, const wchar_t* caller);

 private:
  HWND owner_ = nullptr;
  std::wstring filter_;
  std::wstring defaultExtension_;
  std::wstring initialFolder_;
  DWORD flags_;
  DWORD error_ = 0;
};
