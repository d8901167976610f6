// The library's own protocol for plain paths (8-bit, the system's code page): inputs are
// opened for reading only, an output is created or emptied.
#pragma once

#include "AmbrelLib.h"

class CFileProtocol {
 public:
  static AmbrelURLProtocol* Record();
};
