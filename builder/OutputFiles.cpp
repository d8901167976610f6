/*
 * Finds a free title-set number in the output's VIDEO_TS folder and deletes the DVD files of one
 * title set or of the video manager. Both removals hand a wildcard to RemoveMatching, which waits
 * for the writer process, lists the matches and filters them by extension. Callers get no result
 * from a removal: a file that cannot be deleted is logged and the loop goes on.
 */
#include "OutputFiles.h"

#include <stdio.h>

#include "Nollex.h"

namespace {

// A terminated process lets go of its files only once it is gone.
constexpr DWORD kWriterGoneMs = 5000;

bool HasDvdExtension(const wchar_t* name) {
  const wchar_t* dot = wcsrchr(name, L'.');
  return dot && (_wcsicmp(dot, L".IFO") == 0 || _wcsicmp(dot, L".BUP") == 0 || _wcsicmp(dot, L".VOB") == 0);
}

}  // namespace

COutputFiles::COutputFiles(const wchar_t* outputFolder) {
  std::wstring folder = outputFolder ? outputFolder : L"";
  // An empty folder gets no backslash, so the path stays relative ("VIDEO_TS\") instead of
  // pointing at the drive's root.
  if (!folder.empty() && folder.back() != L'\\' && folder.back() != L'/') folder += L'\\';
  m_videoTs = folder + L"VIDEO_TS\\";
}

int COutputFiles::FindFreeTitleSetNumber() const {
  for (int n = 1; n <= 99; ++n) {
    wchar_t name[32];
    _snwprintf(name, 31, L"VTS_%02d_0.IFO", n);
    name[31] = 0;
    HANDLE f = CreateFileW((m_videoTs + name).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                           OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (f == INVALID_HANDLE_VALUE) return n;
    CloseHandle(f);
  }
  return 100;
}

void COutputFiles::RemoveTitleSet(int number, HANDLE writer) const {
  // FindFreeTitleSetNumber's 100 for "none free" stops here, so it deletes nothing.
  if (number < 1 || number > 99) return;
  wchar_t pattern[32];
  _snwprintf(pattern, 31, L"VTS_%02d_*", number);
  pattern[31] = 0;
  RemoveMatching(pattern, writer);
}

void COutputFiles::RemoveVideoManager(HANDLE writer) const { RemoveMatching(L"VIDEO_TS.*", writer); }

void COutputFiles::RemoveMatching(const std::wstring& pattern, HANDLE writer) const {
  // The wait's result is not looked at: after a timeout the deletion is tried all the same.
  if (writer) WaitForSingleObject(writer, kWriterGoneMs);
  WIN32_FIND_DATAW found;
  HANDLE list = FindFirstFileW((m_videoTs + pattern).c_str(), &found);
  if (list == INVALID_HANDLE_VALUE) return;
  do {
    // In a do-while, continue goes to the condition, so FindNextFileW still advances.
    if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
    if (!HasDvdExtension(found.cFileName)) continue;
    std::wstring path = m_videoTs + found.cFileName;
    if (DeleteFileW(path.c_str()))
      LogMsgW(L"COutputFiles - removed '%s' of the unfinished build\n", path.c_str());
    else
      LogMsgW(L"COutputFiles - failed to remove '%s', err: %d\n", path.c_str(), (int)GetLastError());
  } while (FindNextFileW(list, &found));
  FindClose(list);
}
