// The DVD-Video files a job's Tessel writes into the output folder. A job that fails
// or is cancelled ends its Tessel in the middle of its work; what that Tessel wrote
// is removed, so that the folder never holds a half-written information file that a
// later video-manager build or a player would read.
#pragma once

#include <windows.h>

#include <string>

class COutputFiles {
public:
  // The build record's output folder (normally ending with a backslash).
  explicit COutputFiles(const wchar_t* outputFolder);

  // The number Tessel gives the next title set: the first of 1 to 99 whose
  // "VTS_%02d_0.IFO" cannot be opened, 100 when all can.
  int FindFreeTitleSetNumber() const;
  // Waits (a few seconds at most) for the terminated writer to be gone, then deletes
  // "VTS_%02d_*.IFO", ".BUP" and ".VOB" of that number.
  void RemoveTitleSet(int number, HANDLE writer) const;
  // The same for "VIDEO_TS.IFO", "VIDEO_TS.BUP" and "VIDEO_TS.VOB".
  void RemoveVideoManager(HANDLE writer) const;

  const std::wstring& VideoTsFolder() const { return m_videoTs; }

private:
  void RemoveMatching(const std::wstring& pattern, HANDLE writer) const;

  std::wstring m_videoTs;  // ends with a backslash
};
