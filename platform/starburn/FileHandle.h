// Owner of one Win32 file handle.
#pragma once

#include <windows.h>

// Closes its Win32 handle on destruction, Close or Reset, and forbids copying so that two owners
// cannot close the same one. Both null and INVALID_HANDLE_VALUE count as empty.
class CFileHandle {
public:
  CFileHandle() = default;
  explicit CFileHandle(HANDLE h) : m_h(h) {}
  ~CFileHandle() { Close(); }
  CFileHandle(const CFileHandle&) = delete;
  CFileHandle& operator=(const CFileHandle&) = delete;

  bool Valid() const { return m_h != INVALID_HANDLE_VALUE && m_h != nullptr; }
  HANDLE Get() const { return m_h; }
  void Reset(HANDLE h) {
    Close();
    m_h = h;
  }
  void Close() {
    if (Valid()) CloseHandle(m_h);
    m_h = INVALID_HANDLE_VALUE;
  }

private:
  HANDLE m_h = INVALID_HANDLE_VALUE;
};
