/*
 * Turns the bytes of a CC stream into a Stream structure and that structure into text. Parse walks
 * the bytes once, front to back, through a Reader that checks the remaining length before every
 * read, and stops at the first field that does not fit. Dump then prints the structure, using Runs
 * to shorten the pixel rows. DumpBytes joins the two and returns either the dump or the reason for
 * the failure.
 */
#include "CcStreamDump.h"

#include <stdio.h>

#include "ByteCursor.h"
#include "CcStreamLayout.h"

namespace ccdump {

namespace {

// Cursor over memory it does not own, so the bytes must outlive it. A failed read leaves the
// cursor in place, except in String, which may already have consumed the length.
class Reader {
public:
  Reader(const uint8_t* bytes, size_t n) : m_p(bytes), m_left(n) {}
  bool U8(int& v) {
    if (m_left < 1) return false;
    v = *m_p;
    Skip(1);
    return true;
  }
  bool S16(int& v) {
    if (m_left < 2) return false;
    // The cast restores the sign: FF FF reads as -1, not 65535.
    v = (int16_t)ByteReader(m_p, 2).LE16();
    Skip(2);
    return true;
  }
  bool U32(uint32_t& v) {
    if (m_left < 4) return false;
    v = ByteReader(m_p, 4).LE32();
    Skip(4);
    return true;
  }
  bool String(std::string& s) {
    int len;
    // The stored length counts the closing zero, so "img" has length 4 and an empty string has
    // length 1. S16 moves m_p past the length first; the range checks must come before m_p[len -
    // 1] is read.
    if (!S16(len) || len < 1 || (size_t)len > m_left || m_p[len - 1] != 0) return false;
    s.assign((const char*)m_p, (size_t)len - 1);
    Skip((size_t)len);
    return true;
  }
  bool Bytes(std::vector<uint8_t>& out, size_t n) {
    if (m_left < n) return false;
    out.assign(m_p, m_p + n);
    Skip(n);
    return true;
  }
  size_t Left() const { return m_left; }

private:
  void Skip(size_t n) {
    m_p += n;
    m_left -= n;
  }
  const uint8_t* m_p;
  size_t m_left;
};

// Describes one row as runs of equal non-zero pixels with inclusive ends: 0 0 3 3 3 0 gives "
// 2-4=3". An all-zero row gives an empty string.
std::string Runs(const Image& image, int y) {
  std::string text;
  int x = 0;
  while (x < image.width) {
    uint8_t v = image.At(x, y);
    int from = x;
    while (x < image.width && image.At(x, y) == v) ++x;
    if (v) {
      char buf[48];
      snprintf(buf, sizeof buf, " %d-%d=%d", from, x - 1, v);
      text += buf;
    }
  }
  return text;
}

}  // namespace

// Expects a fresh Stream, because buttons are appended. On failure the fields read so far stay
// filled in.
bool Parse(const uint8_t* bytes, size_t n, Stream& s, std::string& error) {
  Reader r(bytes, n);
  int marker;
  uint32_t records;
  // The comma operator stores the reason in error and then makes the return value false.
  if (!r.U8(marker) || marker != kCcMarker) return error = "no marker", false;
  if (!r.U32(records) || records != 1) return error = "record count is not 1", false;
  if (!r.U32(s.start) || !r.U32(s.end) || !r.U8(s.forced) || !r.U8(s.autoDetect) || !r.S16(s.gap) || !r.U8(s.order))
    return error = "short head", false;
  for (Image& image : s.images) {
    int count;
    if (!r.String(image.name) || !r.U8(count)) return error = "short image head", false;
    image.palette.resize((size_t)count);
    for (uint32_t& entry : image.palette)
      if (!r.U32(entry)) return error = "short palette", false;
    if (!r.S16(image.width) || !r.S16(image.height) || image.width <= 0 || image.height <= 0)
      return error = "bad image size", false;
    // Both sizes are known to be positive here, so the cast cannot turn a negative width into a
    // huge count. Bytes compares the count with what is left before it copies anything.
    if (!r.Bytes(image.pixels, (size_t)image.width * image.height)) return error = "short pixels", false;
  }
  if (!r.U8(s.buttonCount)) return error = "no button count", false;
  for (int i = 0; i < s.buttonCount; ++i) {
    Button b;
    int flag;
    if (!r.String(b.name) || !r.U8(flag)) return error = "short button", false;
    b.autoFlag = flag != 0;
    // An automatic button ends after its flag; its neighbour names stay empty and its rectangle
    // stays at -1.
    if (!b.autoFlag && (!r.String(b.up) || !r.String(b.down) || !r.String(b.left) || !r.String(b.right) ||
                        !r.S16(b.x0) || !r.S16(b.y0) || !r.S16(b.x1) || !r.S16(b.y1)))
      return error = "short button " + b.name, false;
    s.buttons.push_back(b);
  }
  if (r.Left()) return error = std::to_string(r.Left()) + " bytes after the stream", false;
  return true;
}

std::string Dump(const Stream& s) {
  char buf[256];
  snprintf(buf, sizeof buf, "start %u end 0x%08X forced %d auto %d gap %d order %d\n", s.start, s.end, s.forced,
           s.autoDetect, s.gap, s.order);
  std::string text = buf;
  for (const Image& image : s.images) {
    text += "image \"" + image.name + "\" " + std::to_string(image.width) + "x" + std::to_string(image.height) +
            " palette";
    for (uint32_t entry : image.palette) {
      snprintf(buf, sizeof buf, " %08X", entry);
      text += buf;
    }
    text += "\n";
    int y = 0;
    // Joins neighbouring rows whose run text is the same and leaves out blank ones. A two-pixel
    // outline of 100,50 to 200,90 in value 1 becomes rows 50-51 and 88-89 with 100-199=1, and rows
    // 52-87 with 100-101=1 198-199=1.
    while (y < image.height) {
      std::string runs = Runs(image, y);
      int from = y;
      while (y < image.height && Runs(image, y) == runs) ++y;
      if (!runs.empty()) text += "  rows " + std::to_string(from) + "-" + std::to_string(y - 1) + ":" + runs + "\n";
    }
  }
  text += "buttons " + std::to_string(s.buttonCount) + "\n";
  for (const Button& b : s.buttons) {
    if (b.autoFlag) {
      text += "  \"" + b.name + "\" auto\n";
      continue;
    }
    snprintf(buf, sizeof buf, " rect %d %d %d %d\n", b.x0, b.y0, b.x1, b.y1);
    text += "  \"" + b.name + "\" up \"" + b.up + "\" down \"" + b.down + "\" left \"" + b.left + "\" right \"" +
            b.right + "\"" + buf;
  }
  return text;
}

std::string DumpBytes(const std::string& bytes) {
  Stream s;
  std::string error;
  if (!Parse((const uint8_t*)bytes.data(), bytes.size(), s, error)) return "not a CC stream: " + error + "\n";
  return Dump(s);
}

}  // namespace ccdump
