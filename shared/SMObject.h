// A serialisable object with an item name (the key of its entry in the shared block),
// and the string cells that every item uses: UTF-16LE units and one zero unit, the
// length not stored.
#pragma once

#include <memory>

#include "SMSerializable.h"

// An owned heap copy of a text; empty (null) means "none", which differs from "".
using SMText = std::unique_ptr<wchar_t[]>;

class CSMObject : public CSMSerializable {
public:
  explicit CSMObject(const wchar_t* name = nullptr);
  ~CSMObject() override;

  void SetName(const wchar_t* name);
  const wchar_t* GetName() const { return m_name.get(); }

  // Size of the cell of `text` (none counts as the empty text): twice the length plus 2.
  static uint32_t StringSize(const wchar_t* text);
  // Writes the cell; false with last error 8 when it does not fit (nothing written,
  // the cursor unchanged).
  static bool WriteString(const wchar_t* text, CSMCursor& cursor);
  // Reads a cell into a new copy. None (last error 13) when the zero unit does not lie
  // within the remaining bytes, none (last error 8) when no memory is left; the cursor
  // then stays where it was.
  static SMText ReadString(CSMCursor& cursor);

  static SMText DupString(const wchar_t* text);

private:
  SMText m_name;
};
