/*
 * Runs the open dialog on a heap buffer and splits the result into one folder and the names in it.
 * Show clears the last choice, runs the dialog and hands the buffer with nFileOffset to
 * TakeResult; Paths joins the parts again.
 */
#include "OpenFileDialog.h"

#include <memory>

namespace {

constexpr DWORD kOpenFlags = OFN_EXPLORER | OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST;

// A string of the buffer from `at`, never beyond its end.
std::wstring StringAt(const wchar_t* buffer, DWORD chars, DWORD at) {
  DWORD end = at;
  while (end < chars && buffer[end]) ++end;
  return std::wstring(buffer + at, end - at);
}

}  // namespace

COpenFileDialog::COpenFileDialog(bool multiple, DWORD bufferChars)
    : CFileDialog(kOpenFlags | (multiple ? OFN_ALLOWMULTISELECT : 0)), bufferChars_(bufferChars < 2 ? 2 : bufferChars) {}

bool COpenFileDialog::Show() {
  folder_.clear();
  names_.clear();
  std::unique_ptr<wchar_t[]> buffer(new wchar_t[bufferChars_]());
  OPENFILENAMEW ofn = Structure(buffer.get(), bufferChars_);
  if (!Run(GetOpenFileNameW, ofn, L"COpenFileDialog::Show")) return false;
  TakeResult(buffer.get(), bufferChars_, ofn.nFileOffset);
  return true;
}

void COpenFileDialog::TakeResult(const wchar_t* buffer, DWORD chars, WORD nameOffset) {
  folder_.clear();
  names_.clear();
  std::wstring first = StringAt(buffer, chars, 0);
  // The name offset tells the two layouts apart. "C:\pics", a zero and "a.bmp" have a first string
  // of 7 characters and offset 8, so 8 == 7 + 1; the single path "C:\pics\a.bmp" also has offset 8
  // but a length of 13.
  if (nameOffset > 0 && nameOffset == first.size() + 1) {
    // Several files: the first string is their folder, the names follow it.
    folder_ = first;
    for (DWORD at = DWORD(first.size()) + 1; at < chars && buffer[at];) {
      names_.push_back(StringAt(buffer, chars, at));
      at += DWORD(names_.back().size()) + 1;
    }
    return;
  }
  // One file: its path, split where the dialog says its name starts.
  size_t split = nameOffset > 0 && nameOffset < first.size() ? nameOffset : first.rfind(L'\\') + 1;
  folder_ = first.substr(0, split);
  // "C:\pics\" becomes "C:\pics", while "C:\" stays, since "C:" alone means the current folder of
  // that drive.
  if (folder_.size() > 1 && folder_.back() == L'\\' && folder_[folder_.size() - 2] != L':') folder_.pop_back();
  names_.push_back(first.substr(split));
}

std::vector<std::wstring> COpenFileDialog::Paths() const {
  std::vector<std::wstring> paths;
  for (const std::wstring& name : names_) {
    std::wstring path = folder_;
    if (!path.empty() && path.back() != L'\\') path += L'\\';
    paths.push_back(path + name);
  }
  return paths;
}
