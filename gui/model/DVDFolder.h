// Readies the output folder before a build writes a DVD-Video structure into it: the
// folder must exist (the user is asked before it is made), its drive must have room for
// the estimated size (the user may go on anyway), and the DVD-Video files of an earlier
// build in its "VIDEO_TS" subfolder are removed once the user agrees. Holds no state:
// the burn form makes one per build. Every question and refusal goes through the
// prompt; without one, questions are answered No and messages are only logged.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

class IProjectPrompt;

class CDVDFolder {
 public:
  // Texts of the skin's string table.
  static constexpr int kErrorCaption = 30;
  static constexpr int kClearQuestion = 38;
  static constexpr int kQuestionCaption = 39;
  static constexpr int kFileNotRemoved = 40;
  static constexpr int kFolderNotRemoved = 41;
  static constexpr int kClearErrorCaption = 42;
  static constexpr int kCreateQuestion = 43;
  static constexpr int kFolderNotCreated = 44;
  static constexpr int kSpaceQuestion = 69;
  static constexpr int kSpaceCaption = 70;
  // The question names at most this many of the entries it is about to remove.
  static constexpr size_t kListedEntries = 15;

  explicit CDVDFolder(IProjectPrompt* prompt) : prompt_(prompt) {}

  // True when the build may write into the folder. The folder gets its trailing
  // backslash here when it lacks one; an empty folder, or one that is not a full path
  // (a drive letter with its backslash, or a network share), is refused with a message,
  // so that "VIDEO_TS\" is never looked for in the current folder or a drive's root.
  bool PrepareDvdFolder(HWND owner, const std::wstring& folder, uint64_t needed);
  // True when the volume of path has room for needed bytes, when the user chooses to go
  // on without it, or when the free space cannot be found out (logged).
  bool CheckSpace(HWND owner, const std::wstring& path, uint64_t needed);
  // Removes the entries of vts (ending in a backslash) whose extension is ifo, bup or
  // vob, in any case, after the user agreed. True when there was nothing to remove or
  // everything went; false when the user declined or an entry could not be removed.
  bool TryClearDvdFolder(HWND owner, const std::wstring& vts);
  // Removes a folder (ending in a backslash) with everything below it; the system error
  // number of the first failure, 0 on success. Junctions and symbolic links are removed
  // as links: what they point at is never entered.
  DWORD RemoveFolder(const std::wstring& folder);

  // A full path: "X:\..." or "\\server\share...".
  static bool IsFullPath(const std::wstring& folder);
  // Gigabytes of 10^9 bytes as the space question shows them (single precision).
  static double ToGigabytes(uint64_t bytes);
  // The system's message for an error, trimmed, ending in ".".
  static std::wstring SystemErrorText(DWORD error);

 private:
  int Ask(HWND owner, const std::wstring& text, int captionId, UINT type);

  IProjectPrompt* prompt_;
};
