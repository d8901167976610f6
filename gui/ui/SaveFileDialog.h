// The system's save-file dialog: the shared settings of CFileDialog, or a filter built
// from "|"-separated lists of descriptions and extensions.
#pragma once

#include "FileDialog.h"

class CSaveFileDialog : public CFileDialog {
 public:
  // Overwrite prompt, hidden read-only box, the path must exist (0x806).
  CSaveFileDialog();

  // With the settings made; true when the user chose a file, FileName() then holds it.
  bool Show();
  // The filter of BuildFilter, the first extension as the default one, and the owner.
  bool Show(HWND owner, const wchar_t* extensions, const wchar_t* descriptions);
  const std::wstring& FileName() const { return fileName_; }

  // "Bitmap Files (*.bmp)\0*.bmp\0\0" for ("bmp", "Bitmap Files"); pairs follow each other.
  static std::wstring BuildFilter(const wchar_t* extensions, const wchar_t* descriptions);

 private:
  std::wstring fileName_;
};
