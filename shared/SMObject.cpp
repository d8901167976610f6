/*
 * Keeps an item's name as an owned copy and moves texts in and out of their cells. StringSize and
 * WriteString count bytes alike, so a size from one fits the other.
 */
#include "SMObject.h"

#include <windows.h>

#include <new>
#include <wchar.h>

CSMObject::CSMObject(const wchar_t* name) : m_name(DupString(name)) {}

CSMObject::~CSMObject() = default;

void CSMObject::SetName(const wchar_t* name) { m_name = DupString(name); }

SMText CSMObject::DupString(const wchar_t* text) {
  if (!text) return nullptr;
  size_t n = wcslen(text);
  SMText copy(new (std::nothrow) wchar_t[n + 1]);
  if (copy) wmemcpy(copy.get(), text, n + 1);
  return copy;
}

uint32_t CSMObject::StringSize(const wchar_t* text) {
  return text ? (uint32_t)(wcslen(text) * 2 + 2) : 2u;
}

bool CSMObject::WriteString(const wchar_t* text, CSMCursor& cursor) {
  size_t units = text ? wcslen(text) : 0;
  // With 7 bytes left the limit is 3, so two units pass and three do not; dividing avoids an
  // overflow in units * 2 + 2.
  if (units >= cursor.Remaining() / 2) {  // the cell needs units + 1 zero unit
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return false;
  }
  static const wchar_t kEmpty[1] = {0};
  return cursor.PutBytes(text ? text : kEmpty, (uint32_t)(units * 2 + 2));
}

SMText CSMObject::ReadString(CSMCursor& cursor) {
  uint32_t units = 0;
  if (!cursor.FindTerminator(UINT32_MAX, units)) {
    SetLastError(ERROR_INVALID_DATA);
    return nullptr;
  }
  SMText text(new (std::nothrow) wchar_t[units + 1]);
  if (!text) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  // The zero unit is read too, which leaves the cursor at the next field.
  cursor.GetBytes(text.get(), units * 2 + 2);
  return text;
}
