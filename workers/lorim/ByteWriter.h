// Checked cursor over a fixed buffer: every field is written only when it fits, and the
// first field that does not fit marks the cursor as overflowed (the count of bytes the
// layout needed keeps growing, so a refusal can say how large the layout was).
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <string>

class CByteWriter {
 public:
  CByteWriter(uint8_t* buf, size_t capacity) : m_buf(buf), m_capacity(capacity) {}

  void Put8(unsigned v) { PutRaw((uint8_t)v); }
  void Put16(unsigned v) {  // big-endian
    Put8(v >> 8);
    Put8(v);
  }
  void Put32(uint32_t v) {  // big-endian
    Put16(v >> 16);
    Put16(v & 0xFFFF);
  }
  void PutBytes(const void* src, size_t n) {
    const uint8_t* p = (const uint8_t*)src;
    for (size_t i = 0; i < n; ++i) PutRaw(p[i]);
  }
  void PutFill(uint8_t v, size_t n) {
    for (size_t i = 0; i < n; ++i) PutRaw(v);
  }
  // The text and its terminating NUL.
  void PutText(const std::string& text) {
    PutBytes(text.c_str(), text.size());
    Put8(0);
  }

  bool Ok() const { return m_needed <= m_capacity; }
  size_t Position() const { return m_needed; }  // bytes the layout took so far
  size_t Capacity() const { return m_capacity; }

 private:
  void PutRaw(uint8_t v) {
    if (m_needed < m_capacity) m_buf[m_needed] = v;
    ++m_needed;
  }
  uint8_t* m_buf;
  size_t m_capacity;
  size_t m_needed = 0;
};
