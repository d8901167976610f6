/*
 * Takes an output folder from a typed path to a place a build may write into. PrepareDvdFolder
 * drives the work: it judges the path, then looks for "VIDEO_TS" below it. When that subfolder
 * exists, CheckSpace runs first and TryClearDvdFolder second; otherwise the output folder is
 * created if need be and only the space is checked. Clearing lists the entries, asks once, then
 * deletes them one by one, with RemoveFolder descending into real folders. Steps report failure as
 * false or as a system error number, and the first failure or refusal ends the run.
 */
#include "DVDFolder.h"

#include <shlobj.h>

#include <cstdarg>
#include <cwctype>
#include <vector>

#include "Nollex.h"
#include "ProjectPrompt.h"
#include "UIResManager.h"
#include "UIStringFormats.h"

namespace {

// Ends in a backslash so that entry names and the "*" pattern can be appended directly.
constexpr const wchar_t* kVideoTs = L"VIDEO_TS\\";
constexpr const wchar_t* kDirectoryMark = L"       [Directory]";

// A file or folder that vanished meanwhile counts as removed.
bool IsRemoved(DWORD error) {
  return error == 0 || error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

// Only the text after the last dot counts: "VTS_01_1.VOB" matches, while "movie.vob.txt" and a
// plain "vob" do not.
bool HasDvdExtension(const std::wstring& name) {
  size_t dot = name.rfind(L'.');
  if (dot == std::wstring::npos) return false;
  const wchar_t* extension = name.c_str() + dot + 1;
  return _wcsicmp(extension, L"ifo") == 0 || _wcsicmp(extension, L"bup") == 0 || _wcsicmp(extension, L"vob") == 0;
}

// One listed entry, with the attributes it had when the listing was taken; deletion relies on them
// and does not ask the system again.
struct Entry {
  std::wstring name;
  DWORD attributes;
};

// The entries of a folder listing (pattern ends in "*"), "." and ".." left out. False
// with the error number when the listing cannot start.
bool ListFolder(const std::wstring& pattern, std::vector<Entry>& entries, DWORD& error) {
  entries.clear();
  WIN32_FIND_DATAW data;
  HANDLE find = FindFirstFileW(pattern.c_str(), &data);
  if (find == INVALID_HANDLE_VALUE) {
    error = GetLastError();
    return false;
  }
  // FindFirstFileW has already delivered the first entry, so the body runs before the first
  // FindNextFileW.
  do {
    if (wcscmp(data.cFileName, L".") == 0 || wcscmp(data.cFileName, L"..") == 0) continue;
    entries.push_back({data.cFileName, data.dwFileAttributes});
  } while (FindNextFileW(find, &data));
  // The search handle is closed before the caller deletes anything; while it is open, it can keep
  // the listed folder from being removed.
  FindClose(find);
  error = 0;
  return true;
}

bool IsFolder(DWORD attributes) { return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0; }
bool IsLink(DWORD attributes) { return (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0; }

// Deletes a file, or a link of either kind, without touching what a link points at:
// a folder link goes with RemoveDirectory, which removes the link itself.
// The read-only flag of a link is left alone, as setting attributes may reach its target.
DWORD DeleteEntry(const std::wstring& path, DWORD attributes) {
  // DeleteFileW refuses a read-only file with an access error, so the flag has to go first.
  if ((attributes & FILE_ATTRIBUTE_READONLY) && !IsLink(attributes))
    SetFileAttributesW(path.c_str(), attributes & ~FILE_ATTRIBUTE_READONLY);
  BOOL ok = IsFolder(attributes) ? RemoveDirectoryW(path.c_str()) : DeleteFileW(path.c_str());
  return ok ? 0 : GetLastError();
}

}  // namespace

// Tests the form only; the folder need not exist. The limit of 128 narrows iswalpha to plain Latin
// letters, since drive letters are nothing else. "C:\" passes, "C:" and "DVD\" do not.
bool CDVDFolder::IsFullPath(const std::wstring& folder) {
  auto separator = [](wchar_t c) { return c == L'\\' || c == L'/'; };
  if (folder.size() >= 3 && std::iswalpha(folder[0]) && folder[0] < 128 && folder[1] == L':' && separator(folder[2]))
    return true;
  // "\\server\share": both names present. "\\?\" and "\\.\" forms are not a share.
  if (folder.size() < 5 || !separator(folder[0]) || !separator(folder[1])) return false;
  size_t server = 2;
  if (folder[server] == L'?' || folder[server] == L'.' || separator(folder[server])) return false;
  size_t slash = server;
  while (slash < folder.size() && !separator(folder[slash])) ++slash;
  // For "\\nas\dvd" the scan stops at index 5 and finds 'd' at 6, so it passes. "\\nas\" has
  // nothing at index 6 and fails, as does "\\nas", where no separator ends the server name.
  return slash + 1 < folder.size() && !separator(folder[slash + 1]);
}

double CDVDFolder::ToGigabytes(uint64_t bytes) {
  // Whole thousands first, so a remainder below 1000 bytes is dropped: 4,700,000,000 bytes become
  // 4,700,000 and then about 4.7.
  float thousands = float(bytes / 1000);
  return double(thousands * 0.000001f);
}

std::wstring CDVDFolder::SystemErrorText(DWORD error) {
  wchar_t* buffer = nullptr;
  // With ALLOCATE_BUFFER the system allocates the text and stores its address through the cast
  // pointer, hence the LocalFree below. IGNORE_INSERTS keeps placeholders such as %1 from being
  // looked up in arguments that are not passed.
  DWORD n = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                           nullptr, error, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
  std::wstring text = n && buffer ? std::wstring(buffer, n) : std::wstring();
  if (buffer) LocalFree(buffer);
  size_t first = 0, last = text.size();
  while (first < last && std::iswspace(text[first])) ++first;
  while (last > first && std::iswspace(text[last - 1])) --last;
  text = text.substr(first, last - first);
  // System messages usually end in a line break, which the trimming has removed. An error without
  // a message gives just ".".
  if (text.empty() || text.back() != L'.') text += L'.';
  return text;
}

int CDVDFolder::Ask(HWND owner, const std::wstring& text, int captionId, UINT type) {
  const std::wstring& caption = UIResManager::Instance().GetString(captionId);
  if (prompt_) return prompt_->ShowMessage(owner, text, caption, type);
  LogMsgW(L"CDVDFolder - no one to ask: %s\n", text.c_str());
  // The mask strips the icon bits, leaving the button set. IDNO makes a caller that asks for
  // consent stop, so nothing is created or deleted unasked.
  return (type & MB_TYPEMASK) == MB_OK ? IDOK : IDNO;
}

bool CDVDFolder::PrepareDvdFolder(HWND owner, const std::wstring& folderIn, uint64_t needed) {
  // Judged before the backslash is added: "C:" names the current folder of drive C,
  // not its root.
  std::wstring folder = folderIn;
  bool full = IsFullPath(folder);
  if (!folder.empty() && folder.back() != L'\\') folder += L'\\';
  if (!full) {
    LogMsgW(L"CDVDFolder::PrepareDvdFolder - '%s' is no full path, refused\n", folder.c_str());
    Ask(owner, L"The output folder '" + folder + L"' is not a full path (such as C:\\DVD\\). Choose another folder.",
        kErrorCaption, MB_OK | MB_ICONERROR);
    return false;
  }
  std::wstring vts = folder + kVideoTs;
  // A successful GetFileAttributesW need not reset the error number; clearing it keeps a stale one
  // out of the log.
  SetLastError(0);
  DWORD attributes = GetFileAttributesW(vts.c_str());
  DWORD error = GetLastError();
  LogMsgW(L"CDVDFolder::PrepareDvdFolder - attr: 0x%08X, err: 0x%08X\n", unsigned(attributes), unsigned(error));
  if (attributes != INVALID_FILE_ATTRIBUTES) {
    // Space comes before clearing, so a user who stops here still has the earlier build untouched.
    if (!CheckSpace(owner, vts, needed)) return false;
    return TryClearDvdFolder(owner, vts);
  }
  if (GetFileAttributesW(folder.c_str()) == INVALID_FILE_ATTRIBUTES) {
    if (Ask(owner, FormatUIString(kCreateQuestion, folder.c_str()), kQuestionCaption, MB_YESNO | MB_ICONQUESTION) !=
        IDYES)
      return false;
    // Creates missing parent folders too. The error is the return value, not GetLastError, and a
    // folder that appeared since the test above is accepted.
    int created = SHCreateDirectoryExW(owner, folder.c_str(), nullptr);
    if (created != ERROR_SUCCESS && created != ERROR_ALREADY_EXISTS) {
      LogMsgW(L"CDVDFolder::PrepareDvdFolder - create dvd directory failed, err: %d\n", created);
      Ask(owner, FormatUIString(kFolderNotCreated, folder.c_str(), SystemErrorText(DWORD(created)).c_str()), kErrorCaption,
          MB_OK | MB_ICONERROR);
      return false;
    }
  }
  // This has to wait until the folder exists, because the free space is queried through its path.
  return CheckSpace(owner, folder, needed);
}

bool CDVDFolder::CheckSpace(HWND owner, const std::wstring& path, uint64_t needed) {
  ULARGE_INTEGER freeToCaller, total, totalFree;
  if (!GetDiskFreeSpaceExW(path.c_str(), &freeToCaller, &total, &totalFree)) {
    LogMsgW(L"CDVDFolder::CheckSpace - get disk space failed (0x%08X) for '%s'", unsigned(GetLastError()),
            path.c_str());
    return true;
  }
  // The figure for the caller is used, not the volume's total, as a disk quota may allow less.
  // Exactly enough counts as enough.
  if (freeToCaller.QuadPart >= needed) return true;
  std::wstring text = FormatUIString(kSpaceQuestion, ToGigabytes(freeToCaller.QuadPart), ToGigabytes(needed));
  return Ask(owner, text, kSpaceCaption, MB_YESNO | MB_ICONEXCLAMATION) == IDYES;
}

bool CDVDFolder::TryClearDvdFolder(HWND owner, const std::wstring& vts) {
  std::vector<Entry> entries;
  DWORD error = 0;
  if (!ListFolder(vts + L"*", entries, error)) {
    LogMsgW(L"CDVDFolder::TryClearDvdFolder - '%s' is empty (code: 0x%08X)\n", vts.c_str(), unsigned(error));
    return true;
  }
  // Holds the entries that will be deleted, not those that stay. Folders with a matching extension
  // are included, and everything else in the folder is left alone.
  std::vector<Entry> kept;
  for (const Entry& entry : entries)
    if (HasDvdExtension(entry.name)) kept.push_back(entry);
  if (kept.empty()) return true;

  std::wstring text = FormatUIString(kClearQuestion, int(kept.size()));
  for (size_t i = 0; i < kept.size() && i < kListedEntries; ++i) {
    if (i > 0) text += L"\n";
    text += kept[i].name;
    if (IsFolder(kept[i].attributes)) text += kDirectoryMark;
  }
  // With 15 entries all names appear and no dots follow; with 16 the last is replaced by the dots,
  // while the count in the question still says 16.
  if (kept.size() > kListedEntries) text += L"\n...";
  if (Ask(owner, text, kQuestionCaption, MB_YESNO | MB_ICONEXCLAMATION) != IDYES) return false;

  for (const Entry& entry : kept) {
    std::wstring path = vts + entry.name;
    // A link to a folder counts as a plain entry here, so it goes to DeleteEntry and its target is
    // not emptied.
    bool folder = IsFolder(entry.attributes) && !IsLink(entry.attributes);
    DWORD result = folder ? RemoveFolder(path + L"\\") : DeleteEntry(path, entry.attributes);
    if (IsRemoved(result)) continue;
    int failure = IsFolder(entry.attributes) ? kFolderNotRemoved : kFileNotRemoved;
    Ask(owner, FormatUIString(failure, path.c_str(), SystemErrorText(result).c_str()), kClearErrorCaption,
        MB_OK | MB_ICONERROR);
    // Entries deleted before this one stay deleted; there is no way back to the earlier state.
    return false;
  }
  return true;
}

DWORD CDVDFolder::RemoveFolder(const std::wstring& folder) {
  std::vector<Entry> entries;
  DWORD error = 0;
  // The result can be ignored: a failed listing leaves no entries, and RemoveDirectoryW below then
  // reports the real obstacle, or counts a vanished folder as removed.
  ListFolder(folder + L"*", entries, error);
  for (const Entry& entry : entries) {
    std::wstring path = folder + entry.name;
    if (IsFolder(entry.attributes) && !IsLink(entry.attributes)) {
      DWORD result = RemoveFolder(path + L"\\");
      // A plain test for 0 is enough, as the recursive call already turns "not found" into 0;
      // DeleteEntry does not, hence IsRemoved further down.
      if (result != 0) {
        LogMsgW(L"CDVDFolder::RemoveFolder - failed (%d) to delete folder '%s'\n", int(result), path.c_str());
        return result;
      }
      continue;
    }
    DWORD result = DeleteEntry(path, entry.attributes);
    if (!IsRemoved(result)) {
      LogMsgW(L"CDVDFolder::RemoveFolder - failed (%d) to delete %s '%s'\n", int(result),
              IsFolder(entry.attributes) ? L"folder" : L"file", path.c_str());
      return result;
    }
  }
  // Works only on an empty folder, so it must follow the removal of all entries.
  if (!RemoveDirectoryW(folder.c_str())) {
    DWORD result = GetLastError();
    if (!IsRemoved(result)) return result;
  }
  return 0;
}
