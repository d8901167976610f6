/*
 * Answers questions about a disc from type codes, sizes and rates alone, without touching a drive.
 * Speed lookups go both ways through one table, from a granted KB/s to a flag and from a flag to
 * its KB/s. The TOC sum reads its record through a cursor and gives up at the first read that
 * fails.
 */
#include "BurnMedia.h"

#include "SMCursor.h"

namespace burn {

const SpeedEntry kSpeeds[10] = {{1, 1385},   {2, 2770},   {4, 3324},   {8, 4155},    {16, 5540},
                                {32, 6925},  {64, 8310},  {128, 11080}, {256, 16620}, {512, 22160}};

uint32_t SpeedFlagForGrant(int g) {
  for (int i = 0; i + 1 < 10; ++i) {
    int lower = kSpeeds[i].kbps, upper = kSpeeds[i + 1].kbps;
    // A grant of 3000 lies 230 above 2770 and 324 below 3324, so flag 2 is returned; 3047 is a tie
    // and gives flag 4.
    if (g >= lower && g <= upper) return (g - lower < upper - g) ? kSpeeds[i].flag : kSpeeds[i + 1].flag;
  }
  return 0;
}

int TableKBps(uint32_t flag) {
  for (const SpeedEntry& s : kSpeeds)
    if (s.flag == flag) return s.kbps;
  return 0;
}

const wchar_t* MediaTypeText(uint32_t t) {
  switch (t) {
    case 1: case 10: return L"CD-ROM";
    case 2: case 11: return L"CD-R";
    case 3: case 12: return L"CD-RW";
    case 4: return L"DVD-ROM";
    case 5: return L"DVD-R";
    case 6: return L"DVD-RAM";
    case 7: case 8: return L"DVD-RW";
    case 9: return L"DVD+RW";
    case 13: return L"DVD+R";
    case 15: return L"DVD+R DL";
    case 16: return L"DVD-R DL";
    case 17: return L"BD-ROM";
    case 18: return L"BD-R";
    case 19: return L"BD-RE";
    case 20: return L"HD-DVD ROM";
    case 21: return L"HD-DVD R";
    case 22: return L"HD-DVD RW";
  }
  return nullptr;
}

bool IsWritableMedium(uint32_t t, uint32_t usedMB, bool trackAtOnce) {
  if (!trackAtOnce || t == kNoDisc) return false;
  if (t == 7 || t == 8 || t == 9) return true;
  return (t == 5 || t == 13 || t == 15) && usedMB == 0;
}

bool HasEraseEstimate(uint32_t t) { return (t >= 5 && t <= 9) || t == 13 || t == 15 || t == 16; }

int EraseEstimateSeconds(uint32_t t, uint32_t usedMB, uint32_t secondMB, bool full, int rateKBps) {
  if (!HasEraseEstimate(t)) return -1;
  // With 4000 MB used, none in secondMB and 5540 KB/s, a full erase gives 4700 * 1024 / 5540 =
  // 868, plus a seventh (124), so 992 seconds. A quick one counts 700 MB only: 129 + 18 = 147.
  int64_t mb = full ? int64_t(usedMB) + secondMB + 700 : 700;
  int64_t rate = rateKBps > 0 ? rateKBps : 5540;
  int64_t c = mb * 1024 / rate;
  int64_t s = c + c / 7;
  return s > 0x7FFFFFFF ? 0x7FFFFFFF : int(s);
}

bool SumTocTracks(uint8_t* record, size_t size, uint64_t& bytes) {
  const uint32_t kCount = 10, kEntry = 34;
  bytes = 0;
  if (size < 12 || size > 0xFFFFFFFFu) return false;
  CSMCursor c(record, uint32_t(size));
  uint8_t tracks = 0;
  if (!c.Skip(kCount) || !c.GetBytes(&tracks, 1) || !c.Skip(1)) return false;
  if (tracks > c.Remaining() / kEntry) return false;
  for (uint8_t i = 0; i < tracks; ++i) {
    CSMCursor e(nullptr, 0);
    uint32_t first = 0, end = 0, blockSize = 0;
    if (!c.Split(kEntry, e) || !e.Skip(3) || !e.GetU32(first) || !e.Skip(3) || !e.GetU32(end) || !e.Skip(12) ||
        !e.GetU32(blockSize))
      return false;
    // An entry that ends at or before its start adds nothing, as the unsigned difference would
    // wrap. Widening before the product matters: 2,500,000 blocks of 2048 bytes exceed 32 bits.
    if (end > first) bytes += uint64_t(end - first) * blockSize;
  }
  return true;
}

}  // namespace burn
