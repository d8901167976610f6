// dvdfolder_clear.exe <VIDEO_TS folder>: clears the folder as a build would, every question
// answered Yes, and prints what it was shown and the result. For folder_links.sh, which
// makes links natively that Wine's own calls cannot make.
#include <cstdio>
#include <deque>
#include <string>

#include "DVDFolder.h"
#include "ScriptedPrompt.h"

int wmain(int argc, wchar_t** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: dvdfolder_clear <VIDEO_TS folder>\n");
    return 2;
  }
  std::wstring vts = argv[1];
  if (vts.empty() || vts.back() != L'\\') vts += L'\\';
  ScriptedPrompt prompt({IDYES, IDOK, IDOK});
  CDVDFolder folder(&prompt);
  bool result = folder.TryClearDvdFolder(nullptr, vts);
  for (const ScriptedPrompt::Shown& shown : prompt.shown) std::printf("shown: %ls\n", shown.text.c_str());
  std::printf("result: %d\n", result ? 1 : 0);
  return result ? 0 : 1;
}
