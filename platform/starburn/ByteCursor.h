// Checked cursors over byte layouts: every field write or read checks the room
// left, and the first overrun marks the cursor failed for good, so a caller
// checks Ok() once after laying out a whole record.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <string>

class CByteWriter {
public:
  CByteWriter(uint8_t* data, size_t size) : m_data(data), m_size(size) {}

  bool Ok() const { return m_ok; }
  size_t Offset() const { return m_pos; }
  size_t Size() const { return m_size; }
  void Seek(size_t offset);

  void U8(uint8_t v);
  void LE16(uint16_t v);
  void LE32(uint32_t v);
  void LE64(uint64_t v);
  void BE16(uint16_t v);
  void BE32(uint32_t v);
  // Both byte orders, little-endian first, as the volume descriptors want them.
  void Both16(uint16_t v);
  void Both32(uint32_t v);
  void Bytes(const void* p, size_t n);
  void Fill(uint8_t v, size_t n);
  // Text in a fixed-size field, cut to the field and padded with pad.
  void Text(const std::string& s, size_t field, char pad);

private:
  uint8_t* Take(size_t n);

  uint8_t* m_data;
  size_t m_size;
  size_t m_pos = 0;
  bool m_ok = true;
};

class CByteReader {
public:
  CByteReader(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}

  bool Ok() const { return m_ok; }
  size_t Offset() const { return m_pos; }
  size_t Size() const { return m_size; }
  void Seek(size_t offset);

  uint8_t U8();
  uint16_t BE16();
  uint32_t BE32();
  uint32_t LE32();
  uint64_t LE64();
  bool Matches(const char* text, size_t n);

private:
  const uint8_t* Take(size_t n);

  const uint8_t* m_data;
  size_t m_size;
  size_t m_pos = 0;
  bool m_ok = true;
};
