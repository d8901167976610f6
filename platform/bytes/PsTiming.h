// MPEG program-stream packs and their clocks: the pack size of DVD-Video and the one
// coder of the system clock reference (pack header) and of the presentation and decoding
// time stamps (PES header). A one-bit slip here is a disc that does not play, so Lorim
// and Tessel both go through these.
#pragma once

#include <stdint.h>

// Every pack of a DVD program stream, and every sector of its files.
const uint32_t kPackSize = 2048;

// The 33-bit base and the 9-bit extension of the clock reference; `b` points at the six
// bytes after the pack start code.
uint64_t ReadScrBase(const uint8_t* b);
uint32_t ReadScrExt(const uint8_t* b);
// The six bytes in MPEG-2 form, marker bits set.
void WriteScr(uint8_t* b, uint64_t base, uint32_t ext);

// A 33-bit time stamp in its five bytes; `prefix` is the four bits before it (2 for a
// PTS alone, 3 and 1 for a PTS and DTS pair).
uint64_t ReadPts(const uint8_t* b);
void WritePts(uint8_t* b, unsigned prefix, uint64_t v);
