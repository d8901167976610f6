#include "SaveFileDialog.h"

#include <commdlg.h>

#include <vector>

namespace {

std::vector<std::wstring> SplitBars(const wchar_t* text) {
  std::vector<std::wstring> parts;
  std::wstring s = text ? text : L"";
  size_t start = 0;
  for (;;) {
    size_t bar = s.find(L'|', start);
    parts.push_back(s.substr(start, bar == std::wstring::npos ? std::wstring::npos : bar - start));
    if (bar == std::wstring::npos) break;
    start = bar + 1;
  }
  return parts;
}

}  // namespace

std::wstring CSaveFileDialog::BuildFilter(const wchar_t* extensions, const wchar_t* descriptions) {
  std::vector<std::wstring> ext = SplitBars(extensions);
  std::vector<std::wstring> desc = SplitBars(descriptions);
  std::wstring filter;
  for (size_t i = 0; i < ext.size() && i < desc.size(); ++i) {
    filter += desc[i] + L" (*." + ext[i] + L")";
    filter += L'\0';
    filter += L"*." + ext[i];
    filter += L'\0';
  }
  filter += L'\0';
  return filter;
}

bool CSaveFileDialog::Show(HWND owner, const wchar_t* extensions, const wchar_t* descriptions) {
  std::wstring filter = BuildFilter(extensions, descriptions);
  std::wstring defExt = SplitBars(extensions).front();
  wchar_t file[MAX_PATH] = L"";
  wchar_t title[MAX_PATH] = L"";
  OPENFILENAMEW ofn = {};
  ofn.lStructSize = sizeof(ofn);
  ofn.hwndOwner = owner;
  ofn.lpstrFilter = filter.c_str();
  ofn.nFilterIndex = 1;
  ofn.lpstrFile = file;
  ofn.nMaxFile = MAX_PATH;
  ofn.lpstrFileTitle = title;
  ofn.nMaxFileTitle = MAX_PATH;
  ofn.lpstrDefExt = defExt.c_str();
  ofn.Flags = OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_PATHMUSTEXIST;  // 0x806
  if (!GetSaveFileNameW(&ofn)) return false;
  fileName_ = file;
  return true;
}
