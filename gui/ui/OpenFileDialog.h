// The system's open-file dialog (explorer style) for one file or several: what the user
// chose comes back as a folder and the names in it. For several files the dialog's
// buffer holds the folder, then each name; for one file the full path.
#pragma once

#include "FileDialog.h"

class COpenFileDialog : public CFileDialog {
 public:
  // The buffer of the chosen names, in characters (many long names fit).
  static constexpr DWORD kBufferChars = 32768;

  explicit COpenFileDialog(bool multiple = false, DWORD bufferChars = kBufferChars);

  // True when the user chose; false after Cancel (Error() 0) or when the dialog failed
  // (Error() its code, logged; FNERR_BUFFERTOOSMALL when the names did not fit).
  bool Show();

  // The folder of the chosen files as the dialog gave it (a root keeps its backslash).
  const std::wstring& Folder() const { return folder_; }
  const std::vector<std::wstring>& Names() const { return names_; }
  // Each chosen file as one path: the folder, a backslash unless it ends in one, the name.
  std::vector<std::wstring> Paths() const;

  // Reads a buffer the dialog filled; nameOffset is the structure's nFileOffset.
  void TakeResult(const wchar_t* buffer, DWORD chars, WORD nameOffset);

 private:
  DWORD bufferChars_;
  std::wstring folder_;
  std::vector<std::wstring> names_;
};
