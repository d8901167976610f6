/*
 * Holds one progress record, with total and position kept twice: as local values and, once bound,
 * as words in the block. The local values carry what was set before Save, which writes them out
 * and binds the words. Load binds too but leaves the local pair alone; GetTotal and GetPosition
 * read the block's words.
 */
#include "ProgressShare.h"

#include <windows.h>

CProgressShare::CProgressShare(const wchar_t* name, uint32_t mode) : CSMObject(name), m_mode(mode) {}

CProgressShare::~CProgressShare() = default;

uint32_t CProgressShare::GetSize() { return 32 + StringSize(m_caption.get()) + StringSize(m_caption2.get()); }

void CProgressShare::SetTotal(uint64_t total) {
  m_localTotal = total;
  m_total.Set(total);
}

void CProgressShare::SetPosition(uint64_t position) {
  m_localPosition = position;
  m_position.Set(position);
}

void CProgressShare::AddPosition(uint64_t delta) {
  m_localPosition += delta;
  // The block's word grows from its own value, not from the local one; after a Load the two may
  // differ.
  if (m_position.IsBound()) m_position.Set(m_position.Get() + delta);
}

bool CProgressShare::Save(CSMCursor& c) {
  // The fixed part is 4 + 8 + 8 + 4 + 4 + 4 = 32 bytes, so once this check passes the fixed writes
  // below cannot run short.
  if (c.Remaining() < 32) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return false;
  }
  c.PutU32(m_mode);
  m_total.Bind(c.Here());
  c.PutU64(m_localTotal);
  m_position.Bind(c.Here());
  c.PutU64(m_localPosition);
  c.PutU32(m_pausable ? 1 : 0);
  m_paused.Bind(c.Here());
  c.PutU32(0);
  m_value.Bind(c.Here());
  c.PutU32(0);
  return WriteString(m_caption.get(), c) && WriteString(m_caption2.get(), c);
}

bool CProgressShare::Load(CSMCursor& c) {
  // The fixed part is checked whole before any address is kept, so that a short
  // item leaves the object unbound.
  if (c.Remaining() < 32) {
    SetLastError(ERROR_INVALID_DATA);
    return false;
  }
  uint32_t pausable = 0;
  c.GetU32(m_mode);
  m_total.Bind(c.Here());
  c.Skip(8);
  m_position.Bind(c.Here());
  c.Skip(8);
  c.GetU32(pausable);
  m_pausable = pausable != 0;
  m_paused.Bind(c.Here());
  c.Skip(4);
  m_value.Bind(c.Here());
  c.Skip(4);
  m_caption = ReadString(c);
  if (!m_caption) return false;
  m_caption2 = ReadString(c);
  return m_caption2 != nullptr;
}
