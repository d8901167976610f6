// Lorim's parameter item "lorim_%d_%d": four i32 (16 bytes), in this order.
#pragma once

#include "SMObject.h"

class CLorimShare : public CSMObject {
public:
  CLorimShare() = default;

  uint32_t GetSize() override { return 16; }
  bool Save(CSMCursor& cursor) override;
  bool Load(CSMCursor& cursor) override;

  int32_t streamNumber = 0;  // the subpicture stream (button group) of this run
  int32_t ccFd = 0;          // runtime-library descriptor of the CC stream's pipe end
  int32_t inputFd = 0;
  int32_t outputFd = 0;
};
