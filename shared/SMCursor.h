// Checked reading and writing of an item's bytes inside the shared block.
//
// The block is written by other processes, so nothing in it is trusted: every field
// read or written here first checks that the bytes are still inside the item, and the
// count of bytes left never wraps around. Items reach their bytes only through this
// type; no item does pointer arithmetic on block data itself.
#pragma once

#include <stdint.h>

class CSMCursor {
public:
  CSMCursor(uint8_t* data, uint32_t size) : m_pos(data), m_remaining(data ? size : 0) {}

  uint32_t Remaining() const { return m_remaining; }
  // Where the next field lies; items keep it as the address of a live word.
  uint8_t* Here() const { return m_pos; }

  bool PutU32(uint32_t value) { return PutBytes(&value, 4); }
  bool PutI32(int32_t value) { return PutBytes(&value, 4); }
  bool PutU64(uint64_t value) { return PutBytes(&value, 8); }
  bool PutF32(float value) { return PutBytes(&value, 4); }
  bool PutBytes(const void* bytes, uint32_t count);

  bool GetU32(uint32_t& value) { return GetBytes(&value, 4); }
  bool GetI32(int32_t& value) { return GetBytes(&value, 4); }
  bool GetU64(uint64_t& value) { return GetBytes(&value, 8); }
  bool GetF32(float& value) { return GetBytes(&value, 4); }
  bool GetBytes(void* bytes, uint32_t count);

  // Moves on without reading or writing (a live word's room, a fixed-size field).
  bool Skip(uint32_t count);

  // A sub-range of `count` bytes at the cursor (an element whose size is stored in
  // front of it); the cursor moves past it. False when fewer bytes are left.
  bool Split(uint32_t count, CSMCursor& part);

  // Number of UTF-16 units before the first zero unit, looking at no more than
  // `maxUnits` units and never past the remaining bytes. False when no zero unit
  // lies within that range.
  bool FindTerminator(uint32_t maxUnits, uint32_t& units) const;

private:
  uint8_t* m_pos;
  uint32_t m_remaining;
};
