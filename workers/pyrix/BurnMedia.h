// The rules behind a burner's disc: write-speed flags and their KB/s, the texts of
// the disc types, which discs this system writes, how long an erase takes, and the
// recorded size a TOC describes. Pure functions, shared by CBurnDevice and its tests.
#pragma once

#include <stddef.h>
#include <stdint.h>

namespace burn {

const unsigned kNoDisc = 14;

struct SpeedEntry {
  uint32_t flag;
  int kbps;
};
// The ten speed flags in ascending order: 1x, 2x, 2.4x, 3x, 4x, 5x, 6x, 8x, 12x, 16x.
extern const SpeedEntry kSpeeds[10];

// The flag of the table speed nearest to a granted speed (the faster one on a
// tie), 0 when the grant lies outside the table.
uint32_t SpeedFlagForGrant(int grantedKBps);
// The table KB/s of a flag, 0 for a value that is no flag.
int TableKBps(uint32_t flag);

// "DVD-R" and the others; null for no disc and unknown codes.
const wchar_t* MediaTypeText(uint32_t mediaType);

// The inserted disc can be written: Track-At-Once and a rewritable disc, or a blank
// write-once disc.
bool IsWritableMedium(uint32_t mediaType, uint32_t usedMB, bool trackAtOnce);
// Disc types the burner erases and burns (DVD-R, DVD-RW, DVD+RW, DVD+R and the DL kinds).
bool HasEraseEstimate(uint32_t mediaType);

// Seconds an erase takes at rateKBps (0: the 4x rate), -1 for discs that are not erased.
int EraseEstimateSeconds(uint32_t mediaType, uint32_t usedMB, uint32_t secondMB, bool full, int rateKBps);

// Bytes recorded on a disc by its TOC record (count in byte 10, 34-byte entries from
// byte 12: end block at entry byte 10 minus first block at entry byte 3, times the
// block size at entry byte 26). False when the count claims more entries than the
// record holds.
bool SumTocTracks(uint8_t* record, size_t size, uint64_t& bytes);

}  // namespace burn
