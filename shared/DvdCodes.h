// The numbers the DVD description and the encoder options carry for the video system
// and the picture shape, from Orvelantrix through Builder to Ambrel.
#pragma once

#include <stdint.h>

// The description's videoSystem and Ambrel's target option.
enum DvdVideoSystem : uint32_t { kDvdNtsc = 1, kDvdPal = 2 };
// The description's tvType, a clip's aspect and Ambrel's aspect option.
enum DvdAspect : uint32_t { kDvdAspect4x3 = 2, kDvdAspect16x9 = 3 };

// Lines of the DVD frame of each system.
inline int DvdFrameHeight(uint32_t videoSystem) { return videoSystem == kDvdNtsc ? 480 : 576; }
