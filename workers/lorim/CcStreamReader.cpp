/*
 * Turns the bytes of a CC stream into one menu record, strictly front to back: marker, record
 * count, timing and flags, three images, then the buttons. Small helpers fetch little-endian
 * numbers and strings, and the larger readers chain them in stream order, so a field skipped or
 * added shifts everything behind it. The first failure travels up through the return values, and
 * the half-filled record is freed by its smart pointer instead of reaching the caller.
 */
#include "CcStreamReader.h"

#include <stdlib.h>
#include <string.h>

#include "ByteCursor.h"
#include "LogLine.h"

namespace {

bool ReadU8(CBufferedInput& in, uint8_t& v) { return ReadExact(in, &v, 1) == 1; }

bool ReadU32(CBufferedInput& in, uint32_t& v) {
  uint8_t b[4];
  if (ReadExact(in, b, 4) != 4) return false;
  v = ByteReader(b, 4).LE32();
  return true;
}

bool ReadS16(CBufferedInput& in, int& v) {
  uint8_t b[2];
  if (ReadExact(in, b, 2) != 2) return false;
  // The cast brings back the sign: bytes FF FF become -1, not 65535, so the range checks in the
  // callers can refuse negative lengths and sizes.
  v = (int16_t)ByteReader(b, 2).LE16();
  return true;
}

}  // namespace

int ReadExact(CBufferedInput& in, void* buf, int count) {
  int n = in.Read(buf, count);
  if (in.Failed()) {
    LogPrintf(stderr, "Lorim - failed to read from %d, num: %d, err: %d\n", in.SourceId(), count,
              in.ErrorNumber());
    return -1;
  }
  if (n < count) LogPrintf(stderr, "Lorim - read %d, requested %d\n", n, count);
  return n;
}

bool ReadCcString(CBufferedInput& in, std::string& text) {
  int length = 0;
  if (!ReadS16(in, length)) return false;
  // The length counts the NUL, so an empty text has length 1. Zero or a negative value must stop
  // here, before the cast to size_t makes a negative one huge.
  if (length < 1) {
    LogPrintf(stderr, "Lorim - CC stream: string length %d\n", length);
    return false;
  }
  std::string bytes((size_t)length, '\0');
  if (ReadExact(in, &bytes[0], length) != length) return false;
  if (bytes.back() != '\0') {
    LogPrintf(stderr, "Lorim - CC stream: string of %d bytes without its NUL\n", length);
    return false;
  }
  text.assign(bytes.c_str());  // an inner NUL ends the text, as every reader of it sees it
  return true;
}

int ReadCcBitmap(CBufferedInput& in, CcImage& image) {
  if (!ReadCcString(in, image.name)) return -1;
  uint8_t count = 0;
  if (!ReadU8(in, count)) return -1;
  if (count > kCcMaxPaletteEntries) {
    LogPrintf(stderr, "Lorim - CC stream: palette of %d entries in image '%s'\n", count,
              image.name.c_str());
    return -1;
  }
  image.palette.assign(count, CcColour());
  for (CcColour& c : image.palette) {
    uint8_t rgba[4];
    if (ReadExact(in, rgba, 4) != 4) return -1;
    c.r = rgba[0];
    c.g = rgba[1];
    c.b = rgba[2];
    c.a = rgba[3];
  }
  if (!ReadS16(in, image.width) || !ReadS16(in, image.height)) return -1;
  // These limits also bound the allocation below: at most 720 * 576 = 414720 pixels, which fits an
  // int.
  if (image.width <= 0 || image.height <= 0 || image.width > kCcMaxWidth ||
      image.height > kCcMaxHeight || (image.width & 1) || (image.height & 1)) {
    LogPrintf(stderr, "Lorim - CC stream: image '%s' of %dx%d\n", image.name.c_str(), image.width,
              image.height);
    return -1;
  }
  int size = image.width * image.height;
  image.pixels.resize((size_t)size);
  if (ReadExact(in, image.pixels.data(), size) != size) return -1;
  // Every index must select an entry: the palette is all that gives a pixel a colour.
  uint8_t highest = 0;
  for (uint8_t p : image.pixels) highest = p > highest ? p : highest;
  // Four entries allow indices 0 to 3, so a highest index of 4 is refused. An empty palette fails
  // too, as even index 0 has no entry.
  if (highest >= count) {
    LogPrintf(stderr, "Lorim - CC stream: pixel index %d in image '%s' of %d palette entries\n",
              highest, image.name.c_str(), count);
    return -1;
  }
  return 0;
}

int ReadCcButton(CBufferedInput& in, CcButton& button) {
  if (!ReadCcString(in, button.name)) return -1;
  uint8_t autoFlag = 0;
  if (!ReadU8(in, autoFlag)) return -1;
  button.autoFlag = autoFlag != 0;
  // For an automatic button the stream holds nothing after the flag; reading neighbours or a
  // rectangle here would consume the bytes that follow the button. The equal corners make
  // EmptyRect() true.
  if (button.autoFlag) {
    button.x0 = button.y0 = button.x1 = button.y1 = -1;
    return 0;
  }
  if (!ReadCcString(in, button.up) || !ReadCcString(in, button.down) ||
      !ReadCcString(in, button.left) || !ReadCcString(in, button.right))
    return -1;
  if (!ReadS16(in, button.x0) || !ReadS16(in, button.y0) || !ReadS16(in, button.x1) ||
      !ReadS16(in, button.y1))
    return -1;
  return 0;
}

CcMenuRecordPtr ReadCcMenuRecord(CBufferedInput& in) {
  CcMenuRecordPtr rec(new CcMenuRecord());
  uint32_t start = 0, end = 0;
  uint8_t forced = 0, autoDetect = 0, order = 0;
  if (!ReadU32(in, start) || !ReadU32(in, end) || !ReadU8(in, forced) || !ReadU8(in, autoDetect) ||
      !ReadS16(in, rec->detectionGap) || !ReadU8(in, order))
    return nullptr;
  rec->start = start;
  // The open end is a marker, not a time, so it is passed on unsubtracted. Otherwise start 90000
  // and end 270000 give 180000 ticks, two seconds at 90 kHz.
  rec->duration = end == kOpenDuration ? kOpenDuration : end - start;
  rec->forcedDisplay = forced != 0;
  rec->autoDetect = autoDetect != 0;
  rec->detectionOrderLeft = order != 0;
  // Stream order is plain, activated, selected.
  static const CcImageSlot kStreamOrder[3] = {kPlainImage, kActivatedImage, kSelectedImage};
  for (CcImageSlot slot : kStreamOrder)
    if (ReadCcBitmap(in, rec->images[slot]) != 0) return nullptr;
  uint8_t countByte = 0;
  if (!ReadU8(in, countByte)) return nullptr;
  int count = (int8_t)countByte;  // the format reads it as a signed byte: 128 and up mean none
  if (count > kMaxMenuButtons) {
    LogPrintf(stderr, "Lorim - CC stream: %d buttons, at most %d\n", count, kMaxMenuButtons);
    return nullptr;
  }
  for (int i = 0; i < count; ++i) {
    rec->buttons.emplace_back();
    if (ReadCcButton(in, rec->buttons.back()) != 0) return nullptr;
  }
  return rec;
}

int ReadCcStream(CByteSource& source, std::vector<CcMenuRecordPtr>& records) {
  records.clear();
  CBufferedInput in(source);
  uint8_t marker = 0;
  if (!ReadU8(in, marker)) return -1;
  if (marker != kCcMarker) {
    LogPrintf(stderr, "Lorim - CC stream: marker 0x%02X\n", marker);
    return -1;
  }
  uint32_t count = 0;
  if (!ReadU32(in, count)) return -1;
  if (count != 1) {
    LogPrintf(stderr, "Lorim - CC stream: %u menu records, expected 1\n", count);
    return -1;
  }
  CcMenuRecordPtr rec = ReadCcMenuRecord(in);
  if (!rec) return -1;
  // Stored only once complete, which keeps records empty on each failing path above.
  records.push_back(std::move(rec));
  return 0;
}

int ReadCcStream(const char* descriptor, std::vector<CcMenuRecordPtr>& records) {
  // Null counts as empty text, which atoi turns into descriptor 0. The source does not close the
  // descriptor.
  CFdSource source(atoi(descriptor ? descriptor : ""));
  return ReadCcStream(source, records);
}
