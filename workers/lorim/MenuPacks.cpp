#include "MenuPacks.h"

#include <string.h>

#include "ByteWriter.h"
#include "LogLine.h"
#include "MenuPreparation.h"

namespace {

const char kButtonInfoTag[12] = "orvelantrix";  // 11 letters and the NUL
const int kFirstHeader = 12;  // bytes after the PES length: flags, PTS, P-STD, substream id
const int kLaterHeader = 4;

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
  if ((b[0] & 0xC4) != 0x44 || !(b[2] & 0x04) || !(b[4] & 0x04) || !(b[5] & 0x01) ||
      (b[8] & 0x03) != 0x03)
    return false;
  int64_t base = ((int64_t)(b[0] & 0x18) << 27) | ((int64_t)(b[0] & 0x03) << 28) |
                 ((int64_t)b[1] << 20) | ((int64_t)(b[2] & 0xF8) << 12) |
                 ((int64_t)(b[2] & 0x03) << 13) | ((int64_t)b[3] << 5) | (b[4] >> 3);
  int64_t ext = ((int64_t)(b[4] & 0x03) << 7) | (b[5] >> 1);
  scr = base * 300 + ext;  // bit 32 of the base is left out
  muxRate = ((uint32_t)b[6] << 14) | ((uint32_t)b[7] << 6) | (b[8] >> 2);
  stuffing = b[9] & 0x07;
  return true;
}

void WritePackHeader(uint8_t* out, int64_t scr, uint32_t muxRate, int stuffing) {
  uint64_t base = (uint64_t)(scr / 300) & 0xFFFFFFFFu;  // bit 32 written as 0
  unsigned ext = (unsigned)(scr % 300);
  out[0] = 0;
  out[1] = 0;
  out[2] = 1;
  out[3] = 0xBA;
  out[4] = (uint8_t)(0x44 | ((base >> 27) & 0x38) | ((base >> 28) & 0x03));
  out[5] = (uint8_t)(base >> 20);
  out[6] = (uint8_t)(((base >> 12) & 0xF8) | 0x04 | ((base >> 13) & 0x03));
  out[7] = (uint8_t)(base >> 5);
  out[8] = (uint8_t)(((base << 3) & 0xF8) | 0x04 | ((ext >> 7) & 0x03));
  out[9] = (uint8_t)(((ext << 1) & 0xFE) | 0x01);
  out[10] = (uint8_t)(muxRate >> 14);
  out[11] = (uint8_t)(muxRate >> 6);
  out[12] = (uint8_t)(((muxRate << 2) & 0xFC) | 0x03);
  out[13] = (uint8_t)(0xF8 | (stuffing & 0x07));
}

bool ParseVideoPts(const uint8_t* p, int length, uint32_t& pts) {
  if (length < 8) return false;
  if (!(p[1] & 0xC0) || p[2] < 4 || (p[3] & 0xE1) != 0x21 || !(p[5] & 1) || !(p[7] & 1)) return false;
  uint64_t v = ((uint64_t)(p[3] & 0x0E) << 29) | ((uint64_t)p[4] << 22) |
               ((uint64_t)(p[5] & 0xFE) << 14) | ((uint64_t)p[6] << 7) | (p[7] >> 1);
  pts = (uint32_t)v;
  return true;
}

void WriteTimeStamp(uint8_t* out, unsigned prefix, uint32_t pts) {
  uint64_t v = pts;
  out[0] = (uint8_t)((prefix << 4) | ((v >> 29) & 0x0E) | 1);
  out[1] = (uint8_t)(v >> 22);
  out[2] = (uint8_t)(((v >> 14) & 0xFE) | 1);
  out[3] = (uint8_t)(v >> 7);
  out[4] = (uint8_t)(((v << 1) & 0xFE) | 1);
}

YCrCb ToYCrCb(const CcColour& c) {
  int r = c.r, g = c.g, b = c.b;
  YCrCb out;
  out.y = (uint8_t)((257 * r + 504 * g + 98 * b + 16500) / 1000);
  out.cr = (uint8_t)((439 * r - 368 * g - 71 * b + 128500) / 1000);
  out.cb = (uint8_t)((-148 * r - 291 * g + 439 * b + 128500) / 1000);
  return out;
}

bool BuildButtonInfoRecord(CcMenuRecord& rec, int substreamId, uint8_t* payload) {
  memset(payload, 0xFF, kButtonInfoPayload);
  CByteWriter w(payload, kButtonInfoPayload);
  w.PutBytes(kButtonInfoTag, sizeof(kButtonInfoTag));
  w.Put8(1);
  w.Put8(1);
  w.Put8((unsigned)substreamId);
  uint32_t start = (uint32_t)rec.start;
  w.Put32(start);
  w.Put32(rec.duration == kOpenDuration ? kOpenDuration : start + rec.duration);

  w.Put8(1);
  w.Put8((unsigned)rec.subpicturePalette.size());
  for (const CcColour& c : rec.subpicturePalette) {
    YCrCb v = ToYCrCb(c);
    w.Put8(v.y);
    w.Put8(v.cr);
    w.Put8(v.cb);
  }
  if (rec.groupCount != 0) {
    w.Put8(2);
    w.Put8((unsigned)rec.groupCount);
    for (int g = 0; g < rec.groupCount; ++g) {
      const int* slots = rec.groupKeys[g];
      w.Put16(GroupNibbles(rec, slots, kSelectedImage, false));
      w.Put16(GroupNibbles(rec, slots, kSelectedImage, true));
      w.Put16(GroupNibbles(rec, slots, kActivatedImage, false));
      w.Put16(GroupNibbles(rec, slots, kActivatedImage, true));
    }
  }
  if (!rec.buttons.empty()) {
    w.Put8(3);
    w.Put8((unsigned)rec.buttons.size() & 0xFF);
    for (const CcButton& b : rec.buttons) {
      w.PutText(b.name);
      w.Put8(0);
      w.Put8(0);
      w.Put8(b.autoFlag ? 1 : 0);
      if (b.autoFlag) continue;
      w.Put8((unsigned)b.group);
      w.Put16((unsigned)b.x0 & 0xFFFF);
      w.Put16((unsigned)b.y0 & 0xFFFF);
      w.Put16((unsigned)b.x1 & 0xFFFF);
      w.Put16((unsigned)b.y1 & 0xFFFF);
      w.PutText(b.up);
      w.PutText(b.down);
      w.PutText(b.left);
      w.PutText(b.right);
    }
  }
  if (!w.Ok()) {
    // A cut record would leave Tessel a button list that ends in the middle of an entry.
    LogPrintf(stderr, "Lorim - button information takes %d bytes, room for %d: record dropped\n",
              (int)w.Position(), kButtonInfoPayload);
    memset(payload, 0xFF, kButtonInfoPayload);
    return false;
  }
  return true;
}

SubpicturePackLayout LayoutSubpicturePack(bool first, int remaining) {
  int h = first ? kFirstHeader : kLaterHeader;
  int room = kPackSize - 20 - h;
  SubpicturePackLayout l = {room, 0, -1};
  if (remaining > room) return l;
  l.payload = remaining;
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
  CByteWriter w(pack + kPackHeaderSize, kPackSize - kPackHeaderSize);
  w.Put32(0x000001BD);
  w.Put16((unsigned)(h + l.stuffing + l.payload));
  w.Put8(0x81);
  if (first) {
    w.Put8(0x81);  // PTS and PES extension
    w.Put8((unsigned)(8 + l.stuffing));
    uint8_t ts[5];
    WriteTimeStamp(ts, 0x2, pts);
    w.PutBytes(ts, 5);
    w.Put8(0x1E);  // P-STD buffer field present
    w.Put8(0x60);  // scale 1, size 58 units of 1024 bytes
    w.Put8(0x3A);
  } else {
    w.Put8(0x00);
    w.Put8((unsigned)l.stuffing);
  }
  w.PutFill(0xFF, (size_t)l.stuffing);
  w.Put8((unsigned)substreamId);
  w.PutBytes(unit, (size_t)l.payload);
  if (l.padding >= 0) {
    w.Put32(0x000001BE);
    w.Put16((unsigned)l.padding);
    w.PutFill(0xFF, (size_t)l.padding);
  }
  return l.payload;
}
