/*
 * Moves bytes in and out of bounded buffers behind a sticky failure flag. Fields get their bytes
 * from Room or Take, which check the space, advance and return null once the cursor has failed;
 * the reader's CString does its own check because its length is not known beforehand. ByteWriter
 * overwrites at a movable position, while TableWriter grows at its end and patches what it already
 * holds.
 */
#include "ByteCursor.h"

#include <string.h>

namespace {

// Starts at the last byte, the most significant one: 34 12 gives 0x1234.
uint64_t LoadLe(const uint8_t* p, int n) {
  uint64_t v = 0;
  for (int i = n - 1; i >= 0; --i) v = (v << 8) | p[i];
  return v;
}

}  // namespace

ByteWriter& ByteWriter::Seek(size_t pos) {
  if (pos > size_) ok_ = false;
  else pos_ = pos;
  return *this;
}

uint8_t* ByteWriter::Room(size_t n) {
  // Counted before the check, so it grows even when the field fails: with size 4 and position 3, a
  // U16 makes it 5 and the position stays 3.
  needed_ = (pos_ > needed_ ? pos_ : needed_) + n;
  // pos_ never exceeds size_, so the subtraction cannot wrap, whereas pos_ + n could for a huge n.
  if (!ok_ || n > size_ - pos_) {
    ok_ = false;
    return nullptr;
  }
  uint8_t* p = data_ + pos_;
  pos_ += n;
  return p;
}

ByteWriter& ByteWriter::Both16(uint32_t v) { return LE16(v).U16(v); }
ByteWriter& ByteWriter::Both32(uint32_t v) { return LE32(v).U32(v); }
ByteWriter& ByteWriter::Bytes(const void* src, size_t n) {
  if (uint8_t* p = Room(n)) memcpy(p, src, n);
  return *this;
}
ByteWriter& ByteWriter::Fill(uint8_t v, size_t n) {
  if (uint8_t* p = Room(n)) memset(p, v, n);
  return *this;
}
ByteWriter& ByteWriter::CString(const std::string& text) { return Bytes(text.c_str(), text.size() + 1); }
ByteWriter& ByteWriter::Text(const std::string& text, size_t field, char pad) {
  uint8_t* p = Room(field);
  if (!p) return *this;
  // A longer text is cut without failing; only a field that does not fit fails.
  size_t n = text.size() < field ? text.size() : field;
  memcpy(p, text.data(), n);
  memset(p + n, (uint8_t)pad, field - n);
  return *this;
}

uint8_t* TableWriter::Room(size_t n) {
  if (!ok_ || n > capacity_ - bytes_.size()) {
    ok_ = false;
    return nullptr;
  }
  size_t at = bytes_.size();
  // Growing may move the storage, so a pointer from Room holds only until the next growth.
  bytes_.resize(at + n);
  return bytes_.data() + at;
}

TableWriter& TableWriter::Bytes(const void* src, size_t n) {
  // An empty source may have a null pointer, which must not reach memcpy.
  if (n == 0) return *this;
  if (uint8_t* p = Room(n)) memcpy(p, src, n);
  return *this;
}
TableWriter& TableWriter::Zeros(size_t n) {
  if (uint8_t* p = Room(n)) memset(p, 0, n);
  return *this;
}
TableWriter& TableWriter::Append(const TableWriter& other) {
  // Failure carries over, so a table built from parts needs one test at the end.
  if (!other.ok()) ok_ = false;
  return Bytes(other.bytes_.data(), other.bytes_.size());
}
TableWriter& TableWriter::PatchU16(size_t at, uint32_t v) {
  if (!ok_ || at + 2 > bytes_.size()) ok_ = false;
  else StoreBe16(&bytes_[at], v);
  return *this;
}
TableWriter& TableWriter::PatchU32(size_t at, uint32_t v) {
  if (!ok_ || at + 4 > bytes_.size()) ok_ = false;
  else StoreBe32(&bytes_[at], v);
  return *this;
}
TableWriter& TableWriter::PadTo(size_t n) {
  // With 10 bytes and n = 4 the rest is 2, so 2 zeros follow; an exact multiple gets none. n must
  // not be 0.
  size_t rest = bytes_.size() % n;
  return rest ? Zeros(n - rest) : *this;
}

ByteReader& ByteReader::Seek(size_t pos) {
  if (pos > size_) ok_ = false;
  else if (ok_) pos_ = pos;
  return *this;
}

const uint8_t* ByteReader::Take(size_t n) {
  if (!ok_ || n > size_ - pos_) {
    ok_ = false;
    return nullptr;
  }
  const uint8_t* p = data_ + pos_;
  pos_ += n;
  return p;
}

ByteReader& ByteReader::Skip(size_t n) {
  Take(n);
  return *this;
}
uint32_t ByteReader::U8() {
  const uint8_t* p = Take(1);
  return p ? *p : 0;
}
uint32_t ByteReader::U16() {
  const uint8_t* p = Take(2);
  return p ? LoadBe16(p) : 0;
}
uint32_t ByteReader::U32() {
  const uint8_t* p = Take(4);
  return p ? LoadBe32(p) : 0;
}
uint32_t ByteReader::LE16() {
  const uint8_t* p = Take(2);
  return p ? (uint32_t)LoadLe(p, 2) : 0;
}
uint32_t ByteReader::LE32() {
  const uint8_t* p = Take(4);
  return p ? (uint32_t)LoadLe(p, 4) : 0;
}
uint64_t ByteReader::LE64() {
  const uint8_t* p = Take(8);
  return p ? LoadLe(p, 8) : 0;
}
std::string ByteReader::CString(size_t maxLength) {
  if (!ok_) return std::string();
  size_t limit = size_ - pos_;
  // One byte more than the text for its NUL: maxLength 4 searches 5 bytes, so ABCD and its NUL
  // pass, but five characters without one fail and leave the position alone.
  if (limit > maxLength + 1) limit = maxLength + 1;
  const uint8_t* start = data_ + pos_;
  const void* nul = memchr(start, 0, limit);
  if (!nul) {
    ok_ = false;
    return std::string();
  }
  size_t n = (const uint8_t*)nul - start;
  pos_ += n + 1;
  return std::string((const char*)start, n);
}
bool ByteReader::Bytes(void* dst, size_t n) {
  const uint8_t* p = Take(n);
  if (p && n) memcpy(dst, p, n);
  return p != nullptr;
}
bool ByteReader::Matches(const char* text, size_t n) {
  const uint8_t* p = Take(n);
  return p && memcmp(p, text, n) == 0;
}
