/*
 * Builds 2048-byte program-stream packs and small pieces of MPEG-2 video in memory, and reads
 * their time stamps back. PackHeader lays down a zero-filled pack with its clock, and NavPack and
 * PesPack write their packets into that pack behind the 14-byte header. SequenceStart and Picture
 * give payload bytes, which Concat can join before PesPack wraps them; Add then strings packs into
 * a stream. PackScr and PesPts undo the bit layouts of WriteScr and WritePts, so a stamp can be
 * compared as a plain number.
 */
#include "BackTestPacks.h"

#include <string.h>

namespace backtest {

namespace {

// The 33-bit base is split 3/15/15 with marker bits set between the parts, which is why the shifts
// are uneven. 90000 becomes 44 00 16 FC 84 01; the last byte is an extension of zero with its
// marker.
void WriteScr(uint8_t* b, uint64_t base) {
  b[0] = (uint8_t)(0x44 | ((base >> 27) & 0x38) | ((base >> 28) & 3));
  b[1] = (uint8_t)(base >> 20);
  b[2] = (uint8_t)(((base >> 12) & 0xF8) | 0x04 | ((base >> 13) & 3));
  b[3] = (uint8_t)(base >> 5);
  b[4] = (uint8_t)(((base << 3) & 0xF8) | 0x04);
  b[5] = 0x01;
}

// Same 3/15/15 split, but the low bit of bytes 0, 2 and 4 is the marker: 90000 becomes 21 00 05 BF
// 21.
void WritePts(uint8_t* b, uint64_t v) {
  b[0] = (uint8_t)(0x20 | ((v >> 29) & 0x0E) | 1);
  b[1] = (uint8_t)(v >> 22);
  b[2] = (uint8_t)(((v >> 14) & 0xFE) | 1);
  b[3] = (uint8_t)(v >> 7);
  b[4] = (uint8_t)(((v << 1) & 0xFE) | 1);
}

}  // namespace

Bytes PackHeader(uint64_t scr) {
  Bytes p(2048, 0);
  p[2] = 1;
  p[3] = 0xBA;
  WriteScr(&p[4], scr);
  p[10] = 0x01;
  p[11] = 0x89;
  p[12] = 0xC3;
  p[13] = 0xF8;
  return p;
}

Bytes NavPack(uint64_t scr) {
  Bytes p = PackHeader(scr);
  // The packets fit end to end: 14 + 6 + 18 = 38, then 38 + 6 + 0x3D4 = 1024, then 1024 + 6 +
  // 0x3FA = 2048. Changing one length moves the next packet's offset.
  const uint8_t system[] = {0, 0, 1, 0xBB, 0, 18};
  memcpy(&p[14], system, sizeof system);
  const uint8_t pci[] = {0, 0, 1, 0xBF, 0x03, 0xD4, 0};
  memcpy(&p[38], pci, sizeof pci);
  const uint8_t dsi[] = {0, 0, 1, 0xBF, 0x03, 0xFA, 1};
  memcpy(&p[1024], dsi, sizeof dsi);
  return p;
}

Bytes PesPack(uint64_t scr, uint8_t id, int64_t pts, const Bytes& payload) {
  Bytes p = PackHeader(scr);
  // Counts what follows the length field: three flag bytes, plus five for a PTS. The payload must
  // fit behind it, at most 2020 bytes with a PTS and 2025 without.
  size_t header = pts >= 0 ? 8 : 3;
  size_t length = header + payload.size();
  p[14] = 0;
  p[15] = 0;
  p[16] = 1;
  p[17] = id;
  p[18] = (uint8_t)(length >> 8);
  p[19] = (uint8_t)length;
  p[20] = 0x81;
  p[21] = pts >= 0 ? 0x80 : 0;
  p[22] = pts >= 0 ? 5 : 0;
  if (pts >= 0) WritePts(&p[23], (uint64_t)pts);
  memcpy(&p[20 + header], payload.data(), payload.size());
  size_t at = 20 + length;
  // A padding packet needs 6 bytes for its own header; a smaller gap is left as zeros.
  if (at + 6 <= 2048) {
    size_t pad = 2048 - at - 6;
    p[at] = 0;
    p[at + 1] = 0;
    p[at + 2] = 1;
    p[at + 3] = 0xBE;
    p[at + 4] = (uint8_t)(pad >> 8);
    p[at + 5] = (uint8_t)pad;
    memset(&p[at + 6], 0xFF, pad);
  }
  return p;
}

Bytes SequenceStart(int width, int height, int aspectCode, int rateCode) {
  // Width and height are 12 bits each and share the middle byte: 720 by 576 gives 2D 02 40.
  return Bytes{0, 0, 1, 0xB3, (uint8_t)(width >> 4), (uint8_t)((width & 15) << 4 | height >> 8),
               (uint8_t)height, (uint8_t)(aspectCode << 4 | rateCode), 0xFF, 0xFF, 0xE0, 0x18,
               0, 0, 1, 0xB5, 0x14, 0x8A, 0x00, 0x01, 0x00, 0x00,
               0, 0, 1, 0xB8, 0x00, 0x08, 0x00, 0x00};
}

Bytes Picture(int tref, int type) {
  // The temporal reference has 10 bits, the low two sitting above the type in the second byte:
  // reference 2 and type 2 give 00 90.
  return Bytes{0, 0, 1, 0x00, (uint8_t)(tref >> 2), (uint8_t)((tref & 3) << 6 | type << 3), 0xFF, 0xF8,
               0, 0, 1, 0xB5, 0x8F, 0xFF, 0x03, 0x80};
}

Bytes Concat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& b : parts) out.insert(out.end(), b.begin(), b.end());
  return out;
}

void Add(Bytes& stream, const Bytes& pack) { stream.insert(stream.end(), pack.begin(), pack.end()); }

// Takes the start of the pack and skips the start code itself, whereas PesPts wants the PTS bytes,
// which PesPack puts at offset 23.
uint64_t PackScr(const uint8_t* b4) {
  const uint8_t* b = b4 + 4;
  return (uint64_t)((b[0] >> 3) & 7) << 30 | (uint64_t)(b[0] & 3) << 28 | (uint64_t)b[1] << 20 |
         (uint64_t)(b[2] >> 3) << 15 | (uint64_t)(b[2] & 3) << 13 | (uint64_t)b[3] << 5 | (b[4] >> 3);
}

uint64_t PesPts(const uint8_t* b) {
  return (uint64_t)((b[0] >> 1) & 7) << 30 | (uint64_t)b[1] << 22 | (uint64_t)(b[2] >> 1) << 15 |
         (uint64_t)b[3] << 7 | (b[4] >> 1);
}

}  // namespace backtest
