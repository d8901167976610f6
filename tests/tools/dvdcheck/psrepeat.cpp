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

namespace {

uint64_t ReadScr(const uint8_t* b) {
  return (uint64_t)((b[0] >> 3) & 7) << 30 | (uint64_t)(b[0] & 3) << 28 | (uint64_t)b[1] << 20 |
         (uint64_t)(b[2] >> 3) << 15 | (uint64_t)(b[2] & 3) << 13 | (uint64_t)b[3] << 5 | (b[4] >> 3);
}
void WriteScr(uint8_t* b, uint64_t base) {
  uint32_t ext = (uint32_t)(b[4] & 3) << 7 | b[5] >> 1;
  b[0] = (uint8_t)(0x44 | ((base >> 27) & 0x38) | ((base >> 28) & 3));
  b[1] = (uint8_t)(base >> 20);
  b[2] = (uint8_t)(((base >> 12) & 0xF8) | 0x04 | ((base >> 13) & 3));
  b[3] = (uint8_t)(base >> 5);
  b[4] = (uint8_t)(((base << 3) & 0xF8) | 0x04 | ((ext >> 7) & 3));
  b[5] = (uint8_t)(((ext << 1) & 0xFE) | 1);
}
uint64_t ReadPts(const uint8_t* b) {
  return (uint64_t)((b[0] >> 1) & 7) << 30 | (uint64_t)b[1] << 22 | (uint64_t)(b[2] >> 1) << 15 |
         (uint64_t)b[3] << 7 | (b[4] >> 1);
}
void WritePts(uint8_t* b, uint64_t v) {
  b[0] = (uint8_t)((b[0] & 0xF0) | ((v >> 29) & 0x0E) | 1);
  b[1] = (uint8_t)(v >> 22);
  b[2] = (uint8_t)(((v >> 14) & 0xFE) | 1);
  b[3] = (uint8_t)(v >> 7);
  b[4] = (uint8_t)(((v << 1) & 0xFE) | 1);
}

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

  uint64_t firstScr = ReadScr(&data[4]), lastScr = firstScr, minPts = UINT64_MAX, maxPts = 0;
  for (size_t p = 0; p < packs; ++p) {
    uint8_t* pack = &data[p * 2048];
    lastScr = ReadScr(pack + 4);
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
      uint64_t scr = ReadScr(pack + 4) + offset;
      if (scr < clock) scr = clock;
      clock = scr;
      WriteScr(pack + 4, scr & ((1ull << 33) - 1));
      ForEachStamp(pack, [&](uint8_t* s, uint8_t, bool) { WritePts(s, (ReadPts(s) + offset) & ((1ull << 33) - 1)); });
    }
    if (fwrite(copy.data(), 2048, packs, out) != packs) return perror(argv[4]), 1;
  }
  if (fclose(out) != 0) return perror(argv[4]), 1;
  fprintf(stderr, "psrepeat: %zu packs x %ld, shift %llu ticks\n", packs, count, (unsigned long long)shift);
  return 0;
}
