// A copy of some bytes placed so that they end exactly where an inaccessible page
// begins: a reader that looks one byte past them crashes the test instead of passing
// by luck.
#pragma once

#include <windows.h>

#include <stdint.h>
#include <string.h>

class GuardedBytes {
public:
  GuardedBytes(const void* bytes, uint32_t count) : m_count(count) {
    SYSTEM_INFO si;
    GetSystemInfo(&si);
    uint32_t page = si.dwPageSize;
    uint32_t pages = (count + page - 1) / page + 1;
    m_base = static_cast<uint8_t*>(VirtualAlloc(nullptr, pages * page, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
    DWORD old;
    VirtualProtect(m_base + (pages - 1) * page, page, PAGE_NOACCESS, &old);
    m_data = m_base + (pages - 1) * page - count;
    if (count) memcpy(m_data, bytes, count);
  }
  ~GuardedBytes() { VirtualFree(m_base, 0, MEM_RELEASE); }
  GuardedBytes(const GuardedBytes&) = delete;
  GuardedBytes& operator=(const GuardedBytes&) = delete;

  uint8_t* data() const { return m_data; }
  uint32_t size() const { return m_count; }

private:
  uint8_t* m_base;
  uint8_t* m_data;
  uint32_t m_count;
};
