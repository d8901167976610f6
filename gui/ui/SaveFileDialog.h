// The standard save-file dialog, with a filter built from "|"-separated lists of
// descriptions and extensions.
#pragma once

#include <windows.h>

#include <string>

class CSaveFileDialog {
 public:
  // True when the user chose a file; FileName() then holds it.
  bool Show(HWND owner, const wchar_t* extensions, const wchar_t* descriptions);
  const std::wstring& FileName() const { return fileName_; }

  // "Bitmap Files (*.bmp)\0*.bmp\0\0" for ("bmp", "Bitmap Files"); pairs follow each other.
  static std::wstring BuildFilter(const wchar_t* extensions, const wchar_t* descriptions);

 private:
  std::wstring fileName_;
};
