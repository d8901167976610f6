// Everything stored in the shared block serialises itself through this interface.
#pragma once

#include <stdint.h>

#include "SMCursor.h"

class CSMSerializable {
public:
  virtual ~CSMSerializable() = default;
  // Number of bytes Save writes.
  virtual uint32_t GetSize() = 0;
  // Write or read the object at the cursor; each field moves the cursor on and lowers
  // its remaining count. False when a field does not fit or the bytes are unusable.
  virtual bool Save(CSMCursor& cursor) = 0;
  virtual bool Load(CSMCursor& cursor) = 0;
};
