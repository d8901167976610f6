// Checked byte cursors for every byte layout of the system: navigation packs, information
// files, button records, CC streams, disc-image descriptors. Every field access checks the
// room left; an access that does not fit marks the cursor failed for good and changes
// nothing, so a caller tests ok() once after a run of fields instead of guarding each one.
// U16 and U32 are big-endian (the DVD formats); the LE and Both forms say their order.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <string>
#include <vector>

// The two big-endian helpers every multi-byte field outside a cursor goes through.
inline void StoreBe16(uint8_t* p, uint32_t v) {
  p[0] = (uint8_t)(v >> 8);
  p[1] = (uint8_t)v;
}
inline void StoreBe32(uint8_t* p, uint32_t v) {
  p[0] = (uint8_t)(v >> 24);
  p[1] = (uint8_t)(v >> 16);
  p[2] = (uint8_t)(v >> 8);
  p[3] = (uint8_t)v;
}
inline uint32_t LoadBe16(const uint8_t* p) { return (uint32_t)p[0] << 8 | p[1]; }
inline uint32_t LoadBe32(const uint8_t* p) {
  return (uint32_t)p[0] << 24 | (uint32_t)p[1] << 16 | (uint32_t)p[2] << 8 | p[3];
}

inline void StoreLe(uint8_t* p, uint64_t v, int n) {
  for (int i = 0; i < n; ++i) p[i] = (uint8_t)(v >> (8 * i));
}

// The fields both writers put, each through the writer's Room(n): the room for n more
// bytes, or null (the writer has failed) when they do not fit.
template <class Writer>
class FieldWriter {
 public:
  Writer& U8(uint32_t v) { return Put(1, [v](uint8_t* p) { *p = (uint8_t)v; }); }
  Writer& U16(uint32_t v) { return Put(2, [v](uint8_t* p) { StoreBe16(p, v); }); }
  Writer& U32(uint32_t v) { return Put(4, [v](uint8_t* p) { StoreBe32(p, v); }); }
  Writer& LE16(uint32_t v) { return Put(2, [v](uint8_t* p) { StoreLe(p, v, 2); }); }
  Writer& LE32(uint32_t v) { return Put(4, [v](uint8_t* p) { StoreLe(p, v, 4); }); }
  Writer& LE64(uint64_t v) { return Put(8, [v](uint8_t* p) { StoreLe(p, v, 8); }); }

 protected:
  template <class Store>
  Writer& Put(size_t n, Store store) {
    Writer& self = static_cast<Writer&>(*this);
    if (uint8_t* p = self.Room(n)) store(p);
    return self;
  }
};

// Writes into a fixed area (a pack, a sector, a record) at a movable position.
class ByteWriter : public FieldWriter<ByteWriter> {
 public:
  ByteWriter(uint8_t* data, size_t size) : data_(data), size_(size) {}

  bool ok() const { return ok_; }
  size_t pos() const { return pos_; }
  size_t size() const { return size_; }
  // Bytes the fields asked for so far, those that did not fit included: how large the
  // layout would have been.
  size_t needed() const { return needed_; }
  // Moves the position; a position past the end fails the cursor.
  ByteWriter& Seek(size_t pos);
  // Little-endian, then big-endian, as ISO 9660 wants its numbers.
  ByteWriter& Both16(uint32_t v);
  ByteWriter& Both32(uint32_t v);
  ByteWriter& Bytes(const void* src, size_t n);
  ByteWriter& Fill(uint8_t v, size_t n);
  // A text and its terminating NUL.
  ByteWriter& CString(const std::string& text);
  // A text in a fixed field, cut to the field and padded with `pad`.
  ByteWriter& Text(const std::string& text, size_t field, char pad);

 private:
  friend class FieldWriter<ByteWriter>;
  uint8_t* Room(size_t n);

  uint8_t* data_;
  size_t size_;
  size_t pos_ = 0;
  size_t needed_ = 0;
  bool ok_ = true;
};

// Writes a table that grows as it is written, up to a capacity (the area the format
// leaves for it). Writing past the capacity fails the table.
class TableWriter : public FieldWriter<TableWriter> {
 public:
  explicit TableWriter(size_t capacity) : capacity_(capacity) {}

  bool ok() const { return ok_; }
  size_t size() const { return bytes_.size(); }
  size_t capacity() const { return capacity_; }
  const std::vector<uint8_t>& bytes() const { return bytes_; }

  TableWriter& Bytes(const void* src, size_t n);
  TableWriter& Zeros(size_t n);
  // Appends another table's bytes.
  TableWriter& Append(const TableWriter& other);
  // Overwrites an already written field (offsets and end addresses known only later).
  TableWriter& PatchU16(size_t at, uint32_t v);
  TableWriter& PatchU32(size_t at, uint32_t v);
  // Pads with zeros to a multiple of n bytes.
  TableWriter& PadTo(size_t n);

 private:
  friend class FieldWriter<TableWriter>;
  uint8_t* Room(size_t n);

  std::vector<uint8_t> bytes_;
  size_t capacity_;
  bool ok_ = true;
};

// Reads from outside data; a read past the end yields 0 and fails the cursor.
class ByteReader {
 public:
  ByteReader(const uint8_t* data, size_t size) : data_(data), size_(size) {}

  bool ok() const { return ok_; }
  size_t pos() const { return pos_; }
  size_t size() const { return size_; }
  size_t remaining() const { return ok_ ? size_ - pos_ : 0; }
  ByteReader& Seek(size_t pos);
  ByteReader& Skip(size_t n);
  uint32_t U8();
  uint32_t U16();
  uint32_t U32();
  uint32_t LE16();
  uint32_t LE32();
  uint64_t LE64();
  // A NUL-terminated text of at most maxLength characters; the terminator must lie within
  // the data, or the cursor fails.
  std::string CString(size_t maxLength);
  // n bytes copied out; fails (copies nothing) when fewer remain.
  bool Bytes(void* dst, size_t n);
  // The next n bytes are the text (no NUL); they are passed over either way.
  bool Matches(const char* text, size_t n);

 private:
  const uint8_t* Take(size_t n);

  const uint8_t* data_;
  size_t size_;
  size_t pos_ = 0;
  bool ok_ = true;
};
