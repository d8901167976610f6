/*
 * Walks a byte range, checking each request against the bytes left before touching memory. A
 * request that is too large returns false and moves nothing, so the count left cannot wrap below
 * zero.
 */
#include "SMCursor.h"

#include <string.h>

bool CSMCursor::PutBytes(const void* bytes, uint32_t count) {
  if (count > m_remaining) return false;
  if (count) memcpy(m_pos, bytes, count);
  m_pos += count;
  m_remaining -= count;
  return true;
}

bool CSMCursor::GetBytes(void* bytes, uint32_t count) {
  if (count > m_remaining) return false;
  if (count) memcpy(bytes, m_pos, count);
  m_pos += count;
  m_remaining -= count;
  return true;
}

bool CSMCursor::Skip(uint32_t count) {
  if (count > m_remaining) return false;
  m_pos += count;
  m_remaining -= count;
  return true;
}

bool CSMCursor::Split(uint32_t count, CSMCursor& part) {
  if (count > m_remaining) return false;
  // The part is a view of the same bytes, not a copy.
  part = CSMCursor(m_pos, count);
  m_pos += count;
  m_remaining -= count;
  return true;
}

bool CSMCursor::FindTerminator(uint32_t maxUnits, uint32_t& units) const {
  uint32_t limit = m_remaining / 2;
  if (limit > maxUnits) limit = maxUnits;
  for (uint32_t i = 0; i < limit; ++i) {
    uint16_t unit;
    // Copied with memcpy because the cursor may stand at an odd address.
    memcpy(&unit, m_pos + 2 * i, 2);
    if (unit == 0) {
      units = i;
      return true;
    }
  }
  return false;
}
