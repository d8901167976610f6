/*
 * Translates between raw program stream bytes and the values the multiplexer works with, and
 * builds the two payloads a menu needs. The functions keep no state and write into the caller's
 * buffers. The button record is built from a record that preparation has already filled, since its
 * groups, palette and navigation come from there. A subpicture unit goes out through repeated
 * calls of BuildSubpicturePack: the first call carries the timestamp, and the caller moves on by
 * the returned byte count until nothing remains.
 */
#include "MenuPacks.h"

#include <string.h>

#include "ByteCursor.h"
#include "LogLine.h"
#include "MenuPreparation.h"

namespace {

const char kButtonInfoTag[12] = "orvelantrix";  // 11 letters and the NUL
const int kFirstHeader = 12;  // bytes after the PES length: flags, PTS, P-STD, substream id
// A later pack has two flag bytes, the header length byte and the substream id, which makes 4.
const int kLaterHeader = 4;

// Packs one 4-bit value per slot, slot 0 in the lowest nibble: values 1, 2, 3, 4 for slots 0 to 3
// give 0x4321. An unused slot (-1) or an index outside the palette contributes 0. Contrast is the
// top half of the 8-bit alpha, so 255 becomes 15.
unsigned GroupNibbles(CcMenuRecord& rec, const int* slots, CcImageSlot image, bool contrast) {
  unsigned v = 0;
  for (int j = 3; j >= 0; --j) {
    unsigned nibble = 0;
    if (slots[j] != -1) {
      int index = image == kSelectedImage ? (slots[j] >> 8) & 0xFF : slots[j] & 0xFF;
      const CcImage& im = rec.images[image];
      if ((size_t)index < im.palette.size()) {
        const CcColour& c = im.palette[(size_t)index];
        if (contrast) {
          nibble = c.a >> 4;
        } else {
          int p = PaletteIndex(rec, c);
          nibble = p < 0 ? 0 : (unsigned)p;
        }
      }
    }
    v = (v << 4) | nibble;
  }
  return v;
}

}  // namespace

bool ParsePackHeader(const uint8_t* b, int64_t& scr, uint32_t& muxRate, int& stuffing) {
  // The top bits must be 01, which tells MPEG-2 from MPEG-1; the other tests check marker bits
  // inside the clock and after the mux rate.
  if ((b[0] & 0xC4) != 0x44 || !(b[2] & 0x04) || !(b[4] & 0x04) || !(b[5] & 0x01) ||
      (b[8] & 0x03) != 0x03)
    return false;
  // Bit 32 of the base is left out: the menu's clock never gets near it.
  scr = (int64_t)(ReadScrBase(b) & 0xFFFFFFFFu) * 300 + ReadScrExt(b);
  // The rate has 22 bits, 8 + 8 + 6. Bytes 01 89 C3 give 16384 + 8768 + 48 = 25200.
  muxRate = ((uint32_t)b[6] << 14) | ((uint32_t)b[7] << 6) | (b[8] >> 2);
  stuffing = b[9] & 0x07;
  return true;
}

void WritePackHeader(uint8_t* out, int64_t scr, uint32_t muxRate, int stuffing) {
  out[0] = 0;
  out[1] = 0;
  out[2] = 1;
  out[3] = 0xBA;
  // The clock splits into a 90 kHz base and a 27 MHz remainder: 43886 becomes base 146 and
  // extension 86.
  WriteScr(out + 4, (uint64_t)(scr / 300) & 0xFFFFFFFFu, (uint32_t)(scr % 300));  // bit 32 written as 0
  out[10] = (uint8_t)(muxRate >> 14);
  out[11] = (uint8_t)(muxRate >> 6);
  out[12] = (uint8_t)(((muxRate << 2) & 0xFC) | 0x03);
  out[13] = (uint8_t)(0xF8 | (stuffing & 0x07));
}

bool ParseVideoPts(const uint8_t* p, int length, uint32_t& pts) {
  if (length < 8) return false;
  // The mask 0xE1 leaves bit 4 free, so the prefixes for PTS alone and for PTS with DTS both pass.
  if (!(p[1] & 0xC0) || p[2] < 4 || (p[3] & 0xE1) != 0x21 || !(p[5] & 1) || !(p[7] & 1)) return false;
  pts = (uint32_t)ReadPts(p + 3);
  return true;
}

YCrCb ToYCrCb(const CcColour& c) { return RgbToYCrCb(c.r, c.g, c.b); }

bool BuildButtonInfoRecord(CcMenuRecord& rec, int substreamId, uint8_t* payload) {
  // Bytes the record does not reach keep this fill, so the payload has a fixed length whatever the
  // menu holds.
  memset(payload, 0xFF, kButtonInfoPayload);
  ByteWriter w(payload, kButtonInfoPayload);
  w.Bytes(kButtonInfoTag, sizeof(kButtonInfoTag));
  w.U8(1);
  w.U8(1);
  w.U8((unsigned)substreamId);
  uint32_t start = (uint32_t)rec.start;
  w.U32(start);
  w.U32(rec.duration == kOpenDuration ? kOpenDuration : start + rec.duration);

  w.U8(1);
  w.U8((unsigned)rec.subpicturePalette.size());
  for (const CcColour& c : rec.subpicturePalette) {
    YCrCb v = ToYCrCb(c);
    w.U8(v.y);
    w.U8(v.cr);
    w.U8(v.cb);
  }
  // Sections start with a number and a count. The palette section is written even when empty,
  // while groups and buttons are left out when there are none.
  if (rec.groupCount != 0) {
    w.U8(2);
    w.U8((unsigned)rec.groupCount);
    for (int g = 0; g < rec.groupCount; ++g) {
      // The lookup can append to the palette, which is already written above. Preparation
      // registers the image colours beforehand, so the lookups here find existing entries.
      const int* slots = rec.groupKeys[g];
      w.U16(GroupNibbles(rec, slots, kSelectedImage, false));
      w.U16(GroupNibbles(rec, slots, kSelectedImage, true));
      w.U16(GroupNibbles(rec, slots, kActivatedImage, false));
      w.U16(GroupNibbles(rec, slots, kActivatedImage, true));
    }
  }
  if (!rec.buttons.empty()) {
    w.U8(3);
    w.U8((unsigned)rec.buttons.size() & 0xFF);
    for (const CcButton& b : rec.buttons) {
      w.CString(b.name);
      w.U8(0);
      w.U8(0);
      w.U8(b.autoFlag ? 1 : 0);
      // An automatic button's entry ends at its flag, so a reader must test the flag before
      // expecting a group, rectangle and neighbours.
      if (b.autoFlag) continue;
      w.U8((unsigned)b.group);
      w.U16((unsigned)b.x0 & 0xFFFF);
      w.U16((unsigned)b.y0 & 0xFFFF);
      w.U16((unsigned)b.x1 & 0xFFFF);
      w.U16((unsigned)b.y1 & 0xFFFF);
      w.CString(b.up);
      w.CString(b.down);
      w.CString(b.left);
      w.CString(b.right);
    }
  }
  if (!w.ok()) {
    // A cut record would leave Tessel a button list that ends in the middle of an entry.
    LogPrintf(stderr, "Lorim - button information takes %d bytes, room for %d: record dropped\n",
              (int)w.needed(), kButtonInfoPayload);
    memset(payload, 0xFF, kButtonInfoPayload);
    return false;
  }
  return true;
}

SubpicturePackLayout LayoutSubpicturePack(bool first, int remaining) {
  int h = first ? kFirstHeader : kLaterHeader;
  // The 20 bytes are the pack header (14) and the PES start code and length (6). A first pack
  // therefore has room for 2016 unit bytes and a later one for 2024.
  int room = kPackSize - 20 - h;
  SubpicturePackLayout l = {room, 0, -1};
  if (remaining > room) return l;
  l.payload = remaining;
  // A padding packet needs 6 bytes of its own, so a small gap is closed with PES stuffing instead.
  // In a later pack, 2000 remaining bytes leave a gap of 24 and a padding length of 18, while 2020
  // leave 4 stuffing bytes and no padding packet.
  if (room - remaining <= 7)
    l.stuffing = room - remaining;
  else
    l.padding = kPackSize - (20 + h + remaining) - 6;
  return l;
}

int BuildSubpicturePack(uint8_t* pack, int64_t scr, uint32_t muxRate, bool first, uint32_t pts,
                        int substreamId, const uint8_t* unit, int remaining) {
  SubpicturePackLayout l = LayoutSubpicturePack(first, remaining);
  int h = first ? kFirstHeader : kLaterHeader;
  WritePackHeader(pack, scr, muxRate);
  ByteWriter w(pack + kPackHeaderSize, kPackSize - kPackHeaderSize);
  w.U32(0x000001BD);
  // The length counts what follows this field, and the padding packet lies outside it.
  w.U16((unsigned)(h + l.stuffing + l.payload));
  w.U8(0x81);
  if (first) {
    w.U8(0x81);  // PTS and PES extension
    // Five PTS bytes and three extension bytes; the substream id belongs to the payload and is not
    // counted.
    w.U8((unsigned)(8 + l.stuffing));
    uint8_t ts[5];
    WritePts(ts, 0x2, pts);
    w.Bytes(ts, 5);
    w.U8(0x1E);  // P-STD buffer field present
    w.U8(0x60);  // scale 1, size 58 units of 1024 bytes
    w.U8(0x3A);
  } else {
    w.U8(0x00);
    w.U8((unsigned)l.stuffing);
  }
  w.Fill(0xFF, (size_t)l.stuffing);
  w.U8((unsigned)substreamId);
  w.Bytes(unit, (size_t)l.payload);
  if (l.padding >= 0) {
    w.U32(0x000001BE);
    w.U16((unsigned)l.padding);
    w.Fill(0xFF, (size_t)l.padding);
  }
  return l.payload;
}
