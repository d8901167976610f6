/*
 * Builds the filter from lists split at the bars and runs the save dialog on buffers of MAX_PATH
 * characters. The Show with arguments stores its settings in the base class and then calls the
 * plain Show, so they remain for later calls.
 */
#include "SaveFileDialog.h"

namespace {

// Gives at least one part, also for null or empty text, so front() in Show has an element; "a||b"
// gives "a", "" and "b".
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

CSaveFileDialog::CSaveFileDialog() : CFileDialog(OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_PATHMUSTEXIST) {}

std::wstring CSaveFileDialog::BuildFilter(const wchar_t* extensions, const wchar_t* descriptions) {
  std::vector<std::wstring> ext = SplitBars(extensions);
  std::vector<std::wstring> desc = SplitBars(descriptions);
  std::vector<FilterPair> pairs;
  // The shorter list decides how many pairs there are; entries without a partner are dropped.
  for (size_t i = 0; i < ext.size() && i < desc.size(); ++i)
    pairs.push_back({desc[i] + L" (*." + ext[i] + L")", L"*." + ext[i]});
  return BuildFilterText(pairs);
}

bool CSaveFileDialog::Show(HWND owner, const wchar_t* extensions, const wchar_t* descriptions) {
  SetOwner(owner);
  SetFilterText(BuildFilter(extensions, descriptions));
  SetDefaultExtension(SplitBars(extensions).front());
  return Show();
}

bool CSaveFileDialog::Show() {
  wchar_t file[MAX_PATH] = L"";
  wchar_t title[MAX_PATH] = L"";
  OPENFILENAMEW ofn = Structure(file, MAX_PATH);
  ofn.lpstrFileTitle = title;
  ofn.nMaxFileTitle = MAX_PATH;
  if (!Run(GetSaveFileNameW, ofn, L"CSaveFileDialog::Show")) return false;
  fileName_ = file;
  return true;
}
