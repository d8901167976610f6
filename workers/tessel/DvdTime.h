// Playback times as the information files and navigation packs hold them: hours,
// minutes, seconds and frames in BCD, the frame-rate flag in the top bits of the frames.
#pragma once

#include <stdint.h>

// Ticks per rounded second: 90090 for the 1001 frame rates, else 90000.
uint32_t TicksToPlaybackTime(int64_t ticks, int ticksPerSecond);
