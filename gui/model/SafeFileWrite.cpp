/*
 * Writes a block of bytes to a temporary file in the target's folder and then renames it over the
 * target. TempFile carries the state between the steps, which must run in the order Create, Write,
 * Close, MoveTo; the first failure skips the rest. Its destructor then closes and deletes whatever
 * is left.
 */
#include "SafeFileWrite.h"

#include <string>

namespace {

// With no error recorded, HRESULT_FROM_WIN32(0) would be S_OK and a failed step would pass for
// success, hence E_FAIL.
HRESULT LastErrorResult() {
  DWORD error = GetLastError();
  return int32_t(error) > 0 ? HRESULT_FROM_WIN32(error) : E_FAIL;
}

// The folder part of a path with its separator; "." for a bare name.
std::wstring FolderOf(const std::wstring& path) {
  size_t slash = path.find_last_of(L"\\/");
  if (slash == std::wstring::npos) return L".";
  // Keeping the separator matters at a drive root: C:\a.xml must give C:\, since C: alone means
  // the current folder of that drive.
  return path.substr(0, slash + 1);
}

// Owns both the handle and the file on disk; an empty path_ means there is nothing to delete.
class TempFile {
 public:
  ~TempFile() {
    if (handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
    if (!path_.empty()) DeleteFileW(path_.c_str());
  }
  HRESULT Create(const std::wstring& folder) {
    wchar_t name[MAX_PATH + 1] = {};
    if (GetTempFileNameW(folder.c_str(), L"orv", 0, name) == 0) return LastErrorResult();
    // GetTempFileNameW has already created the file, so its name is kept before the open, which
    // may fail.
    path_ = name;
    handle_ = CreateFileW(name, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    return handle_ == INVALID_HANDLE_VALUE ? LastErrorResult() : S_OK;
  }
  HRESULT Write(const void* bytes, size_t size) {
    const char* p = static_cast<const char*>(bytes);
    while (size > 0) {
      // WriteFile takes a 32-bit count, so larger blocks go out in pieces of at most 1 GB.
      DWORD chunk = size > (1u << 30) ? (1u << 30) : DWORD(size);
      DWORD written = 0;
      if (!WriteFile(handle_, p, chunk, &written, nullptr)) return LastErrorResult();
      if (written == 0) return HRESULT_FROM_WIN32(ERROR_WRITE_FAULT);
      p += written;
      size -= written;
    }
    return S_OK;
  }
  HRESULT Close() {
    BOOL flushed = FlushFileBuffers(handle_);
    // Saved here because CloseHandle may overwrite the last error.
    DWORD error = flushed ? 0 : GetLastError();
    BOOL closed = CloseHandle(handle_);
    handle_ = INVALID_HANDLE_VALUE;
    if (!flushed) return error ? HRESULT_FROM_WIN32(error) : E_FAIL;
    return closed ? S_OK : LastErrorResult();
  }
  HRESULT MoveTo(const wchar_t* target) {
    if (!MoveFileExW(path_.c_str(), target, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
      return LastErrorResult();
    path_.clear();
    return S_OK;
  }

 private:
  std::wstring path_;
  HANDLE handle_ = INVALID_HANDLE_VALUE;
};

}  // namespace

HRESULT WriteFileReplacing(const wchar_t* path, const void* bytes, size_t size) {
  if (!path || !*path) return E_INVALIDARG;
  // A read-only file is one its owner protects; replacing it through a rename would
  // not ask (some systems allow that), so it is refused here, as writing to it would be.
  DWORD attributes = GetFileAttributesW(path);
  // INVALID_FILE_ATTRIBUTES has all bits set, so it is ruled out first; otherwise a target that
  // does not exist yet would look read-only.
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY)))
    return HRESULT_FROM_WIN32(ERROR_ACCESS_DENIED);
  TempFile temp;
  HRESULT hr = temp.Create(FolderOf(path));
  if (SUCCEEDED(hr)) hr = temp.Write(bytes, size);
  if (SUCCEEDED(hr)) hr = temp.Close();
  if (SUCCEEDED(hr)) hr = temp.MoveTo(path);
  return hr;
}
