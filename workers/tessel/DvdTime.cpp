/*
 * Converts a tick count to packed BCD time, rounded to the nearest frame.
 */
#include "DvdTime.h"

namespace {

uint32_t Bcd(int64_t v) {
  if (v > 99) v = 99;  // a two-digit field cannot hold more
  if (v < 0) v = 0;
  return (uint32_t)((v / 10) << 4 | (v % 10));
}

}  // namespace

uint32_t TicksToPlaybackTime(int64_t ticks, int ticksPerSecond) {
  bool ntsc = ticksPerSecond == 90090;
  int64_t rate = ntsc ? 30 : 25;
  uint32_t flag = ntsc ? 0xC0 : 0x40;
  if (ticks < 0) ticks = 0;
  // Half a frame is added before splitting so that rounding carries: 89000 ticks at 90000 become
  // 90801, one second and frame 0.
  int64_t t = ticks + ticksPerSecond / (2 * rate) + 1;
  int64_t seconds = t / ticksPerSecond;
  int64_t frames = (t % ticksPerSecond) * rate / ticksPerSecond;
  return Bcd(seconds / 3600) << 24 | Bcd(seconds / 60 % 60) << 16 | Bcd(seconds % 60) << 8 |
         (Bcd(frames) | flag);
}
