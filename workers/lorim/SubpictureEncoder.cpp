/*
 * Encodes a prepared record as one DVD subpicture unit: a 4-byte header, run-length coded rows and
 * the control sequences that show and hide the picture. EncodeSubpicture writes front to back
 * through a CBitWriter and fills in the header last, when size and table offset are known. The
 * writer drops output past its limit without reporting it, so the final position decides whether
 * the unit fitted.
 */
#include "SubpictureEncoder.h"

#include <string.h>

#include "LogLine.h"
#include "MenuPreparation.h"

// Bits go out highest first, and a byte is cleared when its first bit arrives. The byte at index
// kUnitLimit can still be written, so the buffer must hold one more than the limit.
void CBitWriter::Write(unsigned value, int bits) {
  if (bits <= 0 || m_pos > kUnitLimit) return;
  for (int i = bits - 1; i >= 0; --i) {
    if (m_freeBits == 8) m_buf[m_pos] = 0;
    --m_freeBits;
    if ((value >> i) & 1) m_buf[m_pos] |= (uint8_t)(1 << m_freeBits);
    if (m_freeBits == 0) {
      ++m_pos;
      m_freeBits = 8;
      if (m_pos > kUnitLimit) return;
    }
  }
}

void CBitWriter::AlignToByte() {
  if (m_freeBits != 8) Write(0, m_freeBits);
}

// Works on bytes already written; it neither moves the position nor checks the limit.
void CBitWriter::Patch16(int pos, unsigned v) {
  m_buf[pos] = (uint8_t)(v >> 8);
  m_buf[pos + 1] = (uint8_t)v;
}

namespace {

// The code's leading zeros tell a decoder its size: length 3 of value 2 is E in 4 bits, length 20
// of value 1 is 051 in 12. Lengths must be 1 to 255.
void WriteRun(CBitWriter& bits, int length, int value) {
  unsigned code = ((unsigned)length << 2) | (unsigned)value;
  if (length < 4)
    bits.Write(code, 4);
  else if (length < 16)
    bits.Write(code, 8);
  else if (length < 64)
    bits.Write(code, 12);
  else
    bits.Write(code, 16);
}

// 12-bit values packed two to three bytes.
void Put12Pair(CBitWriter& bits, unsigned a, unsigned b) {
  bits.Write(a & 0xFFF, 12);
  bits.Write(b & 0xFFF, 12);
}

}  // namespace

StepResult EncodeRow(CBitWriter& bits, const uint8_t* row, int width) {
  int begin = bits.Position();
  int x = 0;
  while (x < width) {
    int v = row[x] & 3;
    int length = 1;
    while (x + length < width && (row[x + length] & 3) == v) ++length;
    bool last = x + length == width;
    // Below 64 an ordinary code takes at most 12 bits, so the 16-bit form would save nothing.
    if (last && length >= 64) {
      bits.Write((unsigned)v, 16);  // length 0: to the end of the row
    } else {
      int rest = length;
      // A run of 600 inside a row becomes 255, 255 and 90.
      while (rest > 255) {
        WriteRun(bits, 255, v);
        rest -= 255;
      }
      WriteRun(bits, rest, v);
    }
    x += length;
  }
  bits.AlignToByte();
  if (bits.Position() - begin >= kRowCodeLimit) {
    LogPrintf(stderr, "Lorim - failed to compress\n");
    return StepResult::kFatal;
  }
  return StepResult::kOk;
}

StepResult EncodeSubpicture(CcMenuRecord& rec, uint8_t* unit, int& size) {
  size = -1;
  memset(unit, 0, kUnitLimit);
  CBitWriter bits(unit);
  bits.Put16(0);  // unit size and table offset, filled in at the end
  bits.Put16(0);
  const int w = rec.cropWidth, h = rec.cropHeight;
  const int topOffset = bits.Position();
  // The even rows form the top field and the odd rows the bottom one, each found through its own
  // offset.
  for (int y = 0; y < h; y += 2)
    if (EncodeRow(bits, &rec.merged[(size_t)y * w], w) == StepResult::kFatal) return StepResult::kFatal;
  const int bottomOffset = bits.Position();
  for (int y = 1; y < h; y += 2)
    if (EncodeRow(bits, &rec.merged[(size_t)y * w], w) == StepResult::kFatal) return StepResult::kFatal;

  unsigned colours = 0, contrasts = 0;
  // Counting down puts base colour 0 in the lowest nibble, in step with the slot numbers in the
  // image.
  for (int j = 3; j >= 0; --j) {
    int index = PaletteIndex(rec, rec.baseColours[j]);  // registered during preparation
    colours = (colours << 4) | (unsigned)(index < 0 ? 0 : index);
    contrasts = (contrasts << 4) | (unsigned)(rec.baseColours[j].a >> 4);
  }
  const bool open = rec.duration == kOpenDuration;
  // Delay and link take 4 bytes, display 1, colours 3, contrasts 3, area 7, offsets 5 and the end
  // mark 1.
  const int kFirstSequenceSize = 24;
  const int table = bits.Position();
  bits.Put16(0);  // delay
  // A sequence that links to itself is the last one, so an open menu gets no command to hide it.
  bits.Put16((unsigned)(open ? table : table + kFirstSequenceSize));
  bits.PutByte(rec.forcedDisplay ? 0x00 : 0x01);
  bits.PutByte(0x03);
  bits.Put16(colours);
  bits.PutByte(0x04);
  bits.Put16(contrasts);
  bits.PutByte(0x05);
  Put12Pair(bits, (unsigned)rec.cropX, (unsigned)(rec.cropX + w - 1));
  Put12Pair(bits, (unsigned)rec.cropY, (unsigned)(rec.cropY + h - 1));
  bits.PutByte(0x06);
  bits.Put16((unsigned)topOffset);
  bits.Put16((unsigned)bottomOffset);
  bits.PutByte(0xFF);
  if (!open) {
    uint64_t count = ((uint64_t)rec.duration + 512) / 1024;  // units of 1024 ticks
    if (count >= 65536) {
      // The delay field holds 16 bits: longer delays are chained through empty sequences.
      for (uint64_t k = (count - 1) / 65535; k > 0; --k) {
        int own = bits.Position();
        bits.Put16(0xFFFF);
        // An empty sequence is 5 bytes long, so this links to whatever follows it.
        bits.Put16((unsigned)(own + 5));
        bits.PutByte(0xFF);
      }
      count = (count - 1) % 65535 + 1;
    }
    int own = bits.Position();
    bits.Put16((unsigned)count);
    bits.Put16((unsigned)own);
    bits.PutByte(0x02);
    bits.PutByte(0xFF);
  }
  int pos = bits.Position();
  // The unit is padded to an even size.
  if (pos & 1) {
    bits.PutByte(0xFF);
    pos = bits.Position();
  }
  // Output lost at the limit shows up here; size is still -1, so a dropped unit cannot pass for a
  // finished one.
  if (pos >= kUnitLimit) return StepResult::kDropped;
  bits.Patch16(0, (unsigned)pos);
  bits.Patch16(2, (unsigned)table);
  size = pos;
  return StepResult::kOk;
}
