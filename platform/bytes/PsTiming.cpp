/*
 * Packs and unpacks 33-bit clock values whose bits are split around marker bits; the readers skip
 * prefix and markers without checking them.
 */
#include "PsTiming.h"

uint64_t ReadScrBase(const uint8_t* b) {
  return (uint64_t)((b[0] >> 3) & 7) << 30 | (uint64_t)(b[0] & 3) << 28 | (uint64_t)b[1] << 20 |
         (uint64_t)(b[2] >> 3) << 15 | (uint64_t)(b[2] & 3) << 13 | (uint64_t)b[3] << 5 |
         (uint64_t)(b[4] >> 3);
}

uint32_t ReadScrExt(const uint8_t* b) { return (uint32_t)(b[4] & 3) << 7 | b[5] >> 1; }

// Base bits 32-30, 29-15 and 14-0 are each followed by a marker; zero base and extension give 44
// 00 04 00 04 01.
void WriteScr(uint8_t* b, uint64_t base, uint32_t ext) {
  b[0] = (uint8_t)(0x44 | ((base >> 27) & 0x38) | ((base >> 28) & 3));
  b[1] = (uint8_t)(base >> 20);
  b[2] = (uint8_t)(((base >> 12) & 0xF8) | 0x04 | ((base >> 13) & 3));
  b[3] = (uint8_t)(base >> 5);
  b[4] = (uint8_t)(((base << 3) & 0xF8) | 0x04 | ((ext >> 7) & 3));
  b[5] = (uint8_t)(((ext << 1) & 0xFE) | 1);
}

uint64_t ReadPts(const uint8_t* b) {
  return (uint64_t)((b[0] >> 1) & 7) << 30 | (uint64_t)b[1] << 22 | (uint64_t)(b[2] >> 1) << 15 |
         (uint64_t)b[3] << 7 | (uint64_t)(b[4] >> 1);
}

// Prefix 2 and v = 90000, one second, give 21 00 05 BF 21.
void WritePts(uint8_t* b, unsigned prefix, uint64_t v) {
  b[0] = (uint8_t)((prefix << 4) | ((v >> 29) & 0x0E) | 1);
  b[1] = (uint8_t)(v >> 22);
  b[2] = (uint8_t)(((v >> 14) & 0xFE) | 1);
  b[3] = (uint8_t)(v >> 7);
  b[4] = (uint8_t)(((v << 1) & 0xFE) | 1);
}
