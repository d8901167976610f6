/*
 * Writes and reads fixed-width integers, raw bytes and padded text at a moving position in a
 * caller's buffer. Each access goes through Take, which checks the room, advances and returns the
 * start, or marks the cursor failed. After a failure writes do nothing and integer reads return 0,
 * so only Ok() tells a real zero from an overrun.
 */
#include "ByteCursor.h"

#include <string.h>

void CByteWriter::Seek(size_t offset) {
  // Seeking exactly to the end is allowed. A valid seek does not clear an earlier failure.
  if (offset > m_size) {
    m_ok = false;
    return;
  }
  m_pos = offset;
}

uint8_t* CByteWriter::Take(size_t n) {
  // The position never exceeds the size, so this subtraction cannot wrap, whereas m_pos + n could
  // for a huge n.
  if (!m_ok || n > m_size - m_pos) {
    m_ok = false;
    return nullptr;
  }
  uint8_t* p = m_data + m_pos;
  m_pos += n;
  return p;
}

void CByteWriter::U8(uint8_t v) {
  if (uint8_t* p = Take(1)) p[0] = v;
}

void CByteWriter::LE16(uint16_t v) {
  if (uint8_t* p = Take(2)) {
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
  }
}

void CByteWriter::LE32(uint32_t v) {
  if (uint8_t* p = Take(4)) {
    // Lowest byte first: 0x12345678 is stored as 78 56 34 12.
    for (int i = 0; i < 4; ++i) p[i] = uint8_t(v >> (8 * i));
  }
}

void CByteWriter::LE64(uint64_t v) {
  if (uint8_t* p = Take(8)) {
    for (int i = 0; i < 8; ++i) p[i] = uint8_t(v >> (8 * i));
  }
}

void CByteWriter::BE16(uint16_t v) {
  if (uint8_t* p = Take(2)) {
    p[0] = uint8_t(v >> 8);
    p[1] = uint8_t(v);
  }
}

void CByteWriter::BE32(uint32_t v) {
  if (uint8_t* p = Take(4)) {
    for (int i = 0; i < 4; ++i) p[i] = uint8_t(v >> (24 - 8 * i));
  }
}

void CByteWriter::Both16(uint16_t v) {
  LE16(v);
  BE16(v);
}

void CByteWriter::Both32(uint32_t v) {
  LE32(v);
  BE32(v);
}

void CByteWriter::Bytes(const void* src, size_t n) {
  if (uint8_t* p = Take(n)) memcpy(p, src, n);
}

void CByteWriter::Fill(uint8_t v, size_t n) {
  if (uint8_t* p = Take(n)) memset(p, v, n);
}

void CByteWriter::Text(const std::string& s, size_t field, char pad) {
  uint8_t* p = Take(field);
  if (!p) return;
  // With a field of 8, "DISC" is followed by 4 pad bytes, while longer text is cut without a
  // terminator.
  size_t n = s.size() < field ? s.size() : field;
  memcpy(p, s.data(), n);
  memset(p + n, uint8_t(pad), field - n);
}

void CByteReader::Seek(size_t offset) {
  if (offset > m_size) {
    m_ok = false;
    return;
  }
  m_pos = offset;
}

const uint8_t* CByteReader::Take(size_t n) {
  if (!m_ok || n > m_size - m_pos) {
    m_ok = false;
    return nullptr;
  }
  const uint8_t* p = m_data + m_pos;
  m_pos += n;
  return p;
}

uint8_t CByteReader::U8() {
  const uint8_t* p = Take(1);
  return p ? p[0] : 0;
}

uint16_t CByteReader::BE16() {
  const uint8_t* p = Take(2);
  return p ? uint16_t((p[0] << 8) | p[1]) : 0;
}

uint32_t CByteReader::BE32() {
  const uint8_t* p = Take(4);
  return p ? (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3] : 0;
}

uint32_t CByteReader::LE32() {
  const uint8_t* p = Take(4);
  return p ? (uint32_t(p[3]) << 24) | (uint32_t(p[2]) << 16) | (uint32_t(p[1]) << 8) | p[0] : 0;
}

uint64_t CByteReader::LE64() {
  const uint8_t* p = Take(8);
  if (!p) return 0;
  uint64_t v = 0;
  // Starts at the highest byte, p[7], so p[0] ends up lowest.
  for (int i = 7; i >= 0; --i) v = (v << 8) | p[i];
  return v;
}

// A mismatch still consumes n bytes and leaves Ok() true; only running out of data marks failure.
bool CByteReader::Matches(const char* text, size_t n) {
  const uint8_t* p = Take(n);
  return p && memcmp(p, text, n) == 0;
}
