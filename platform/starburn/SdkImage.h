// What StarBurn_DVDVideo_Create hands out: a built disc image, recognisable by
// its mark when it comes back as a tree pointer.
#pragma once

#include "DiscImage.h"

#include <stdint.h>

struct CSdkImage {
  static const uint32_t kMark = 0x44564449;  // "IDVD"
  uint32_t mark = kMark;
  CDiscImage image;

  static CSdkImage* From(void* p) {
    CSdkImage* i = static_cast<CSdkImage*>(p);
    return i && i->mark == kMark ? i : nullptr;
  }
};
