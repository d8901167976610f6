// psrepeat: makes a long program stream cheaply from a short one by writing its packs
// COUNT times, each repetition moved on in time (clock references, time stamps) so that
// the result is one stream whose clock keeps running.
//
//   psrepeat IN COUNT FRAME_TICKS OUT
//
// A repetition's first packs whose clock would lie before the last pack written keep the
// last clock. FRAME_TICKS is the frame time in 90 kHz ticks (3600 PAL, 3003 NTSC); the shift per
// repetition is the clip's picture length (first to last picture plus one frame), so
// that the pictures of one repetition follow those of the last without a gap.
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <vector>

#include "PsTiming.h"

namespace {

// Calls f(pointer to a time stamp, stream id, is PTS) for every PTS and DTS of the pack.
template <typename F>
void ForEachStamp(uint8_t* pack, F f) {
  size_t pos = 14 + (pack[13] & 7);
  while (pos + 6 <= 2048 && pack[pos] == 0 && pack[pos + 1] == 0 && pack[pos + 2] == 1) {
    uint8_t id = pack[pos + 3];
    if (id == 0xB9) {
      pos += 4;
      continue;
    }
    size_t end = pos + 6 + (pack[pos + 4] << 8 | pack[pos + 5]);
    if (end > 2048) break;
    if ((id == 0xBD || (id >= 0xC0 && id <= 0xEF)) && (pack[pos + 6] & 0xC0) == 0x80) {
      uint8_t flags = pack[pos + 7];
      if (flags & 0x80) f(pack + pos + 9, id, true);
      if ((flags & 0xC0) == 0xC0) f(pack + pos + 14, id, false);
    }
    pos = end;
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) {
    fprintf(stderr, "usage: psrepeat IN COUNT FRAME_TICKS OUT\n");
    return 2;
  }
  FILE* in = fopen(argv[1], "rb");
  if (!in) return perror(argv[1]), 1;
  std::vector<uint8_t> data;
  uint8_t block[1 << 16];
  size_t n;
  while ((n = fread(block, 1, sizeof block, in)) > 0) data.insert(data.end(), block, block + n);
  fclose(in);
  size_t packs = data.size() / 2048;
  long count = atol(argv[2]);
  uint64_t frame = (uint64_t)atol(argv[3]);
  if (packs == 0 || count < 1 || frame == 0) return 2;

  uint64_t firstScr = ReadScrBase(&data[4]), lastScr = firstScr, minPts = UINT64_MAX, maxPts = 0;
  for (size_t p = 0; p < packs; ++p) {
    uint8_t* pack = &data[p * 2048];
    lastScr = ReadScrBase(pack + 4);
    ForEachStamp(pack, [&](uint8_t* s, uint8_t id, bool isPts) {
      if (id != 0xE0 || !isPts) return;
      uint64_t t = ReadPts(s);
      if (t < minPts) minPts = t;
      if (t > maxPts) maxPts = t;
    });
  }
  uint64_t shift = (maxPts - minPts + frame + frame - 1) / frame * frame;
  (void)firstScr;
  (void)lastScr;

  FILE* out = fopen(argv[4], "wb");
  if (!out) return perror(argv[4]), 1;
  std::vector<uint8_t> copy(data.size());
  uint64_t clock = 0;  // the clock of the last pack written: it never goes back
  for (long k = 0; k < count; ++k) {
    memcpy(copy.data(), data.data(), packs * 2048);
    uint64_t offset = shift * (uint64_t)k;
    for (size_t p = 0; p < packs; ++p) {
      uint8_t* pack = &copy[p * 2048];
      uint64_t scr = ReadScrBase(pack + 4) + offset;
      if (scr < clock) scr = clock;
      clock = scr;
      WriteScr(pack + 4, scr & ((1ull << 33) - 1), ReadScrExt(pack + 4));
      ForEachStamp(pack, [&](uint8_t* s, uint8_t, bool) { WritePts(s, s[0] >> 4, (ReadPts(s) + offset) & ((1ull << 33) - 1)); });
    }
    if (fwrite(copy.data(), 2048, packs, out) != packs) return perror(argv[4]), 1;
  }
  if (fclose(out) != 0) return perror(argv[4]), 1;
  fprintf(stderr, "psrepeat: %zu packs x %ld, shift %llu ticks\n", packs, count, (unsigned long long)shift);
  return 0;
}
