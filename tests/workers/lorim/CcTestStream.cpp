/*
 * Writes CC menu streams and program stream packs byte by byte for the tests, and takes finished
 * packs apart again. A menu passes through chained appends for head, images and buttons, and can
 * be sent on through the reader to get a record. A pack is a header and one PES packet filled up
 * to 2048 bytes; splitting a stream reverses the header's bit layout. The writers take sizes and
 * counts as given, so tests can also make malformed streams.
 */
#include "CcTestStream.h"

#include <gtest/gtest.h>

#include "ByteStreams.h"
#include "CcStreamReader.h"

namespace lorimtest {

CcBytes& CcBytes::Image(const TestImage& im) {
  Str(im.name);
  // The count is cut to one byte, so palettes of up to 255 entries are written with their true
  // size.
  U8((unsigned)im.palette.size());
  for (const CcColour& c : im.palette) U8(c.r).U8(c.g).U8(c.b).U8(c.a);
  S16(im.width).S16(im.height);
  // The pixels are written as stored, whatever width and height say, which lets a test pair a
  // height of -2 with no pixels.
  m_b.append((const char*)im.pixels.data(), im.pixels.size());
  return *this;
}

CcBytes& CcBytes::Button(const TestButton& b) {
  Str(b.name);
  U8(b.autoFlag ? 1 : 0);
  if (b.autoFlag) return *this;
  Str(b.up).Str(b.down).Str(b.left).Str(b.right);
  return S16(b.x0).S16(b.y0).S16(b.x1).S16(b.y1);
}

std::string CcStream(const TestMenu& m) {
  CcBytes b;
  // Offsets: marker 0, record count 1, start 5, end 9, the two flags 13 and 14, gap 15, order 17.
  // The plain image therefore starts at 18.
  b.U8(0x4E).U32(1).U32(m.start).U32(m.end).U8(m.forced).U8(m.autoDetect).S16(m.gap).U8(m.order);
  b.Image(m.plain).Image(m.activated).Image(m.selected);
  // The override changes the count byte only; the buttons written are those in the list. With 3
  // over two buttons the stream promises one more than it holds.
  b.U8(m.buttonCountOverride >= 0 ? (unsigned)m.buttonCountOverride : (unsigned)m.buttons.size());
  for (const TestButton& btn : m.buttons) b.Button(btn);
  return b.Bytes();
}

TestButton RectButton(const std::string& name, int x0, int y0, int x1, int y1) {
  TestButton b;
  b.name = name;
  b.x0 = x0;
  b.y0 = y0;
  b.x1 = x1;
  b.y1 = y1;
  return b;
}

namespace {

// The right and bottom edges are exclusive. For a 2x2 rectangle the outer frame covers all four
// pixels, and the inner one has width and height 0 and draws nothing.
void DrawFrame(TestImage& im, int x0, int y0, int x1, int y1, uint8_t index) {
  int w = x1 - x0, h = y1 - y0;
  if (w > 0)
    for (int x = x0; x < x1; ++x) {
      im.Set(x, y0, index);
      im.Set(x, y1 - 1, index);
    }
  if (h > 0)
    for (int y = y0; y < y1; ++y) {
      im.Set(x0, y, index);
      im.Set(x1 - 1, y, index);
    }
}

}  // namespace

TestMenu BuilderStyleMenu(int width, int height, const std::vector<TestButton>& buttons,
                          CcColour activated, CcColour selected) {
  TestMenu m;
  m.buttons = buttons;
  TestImage* images[3] = {&m.plain, &m.activated, &m.selected};
  const char* names[3] = {"img", "sel", "hlt"};
  for (int k = 0; k < 3; ++k) {
    TestImage& im = *images[k];
    im.name = names[k];
    // All three images carry the same four entries, so the indexes 1 to 3 drawn below are inside
    // each palette.
    im.palette = {CcColour(), CcColour(), activated, selected};
    im.Resize(width, height, 0);
    for (const TestButton& b : buttons) {
      // Automatic buttons keep -1 here and have no rectangle to draw.
      if (b.x0 < 0) continue;
      DrawFrame(im, b.x0, b.y0, b.x1, b.y1, (uint8_t)(k + 1));
      DrawFrame(im, b.x0 + 1, b.y0 + 1, b.x1 - 1, b.y1 - 1, (uint8_t)(k + 1));
    }
  }
  return m;
}

// A refusal is recorded as a failure but doesn't stop the test; the caller then gets null.
CcMenuRecordPtr ReadMenu(const TestMenu& menu) {
  CMemorySource src(CcStream(menu));
  std::vector<CcMenuRecordPtr> records;
  EXPECT_EQ(ReadCcStream(src, records), 0);
  if (records.size() != 1) return nullptr;
  return std::move(records[0]);
}

// Splits the clock into a 90 kHz base and a remainder of 0 to 299 in 27 MHz ticks: 27000150 gives
// 90000 and 150. The header is 14 bytes plus the stuffing, which must be 0 to 7 to fit its three
// bits.
std::string PackHeader(int64_t scr, uint32_t mux, int stuffing) {
  uint64_t base = (uint64_t)(scr / 300);
  unsigned ext = (unsigned)(scr % 300);
  std::string h = std::string("\x00\x00\x01\xBA", 4);
  // The 33-bit base is cut up by marker bits that must be 1. This byte holds the prefix 01, bits
  // 32 to 30, a marker, then bits 29 and 28; the next bytes carry on down to bit 0, followed by
  // the remainder.
  h += (char)(0x44 | ((base >> 27) & 0x38) | ((base >> 28) & 3));
  h += (char)(base >> 20);
  h += (char)(((base >> 12) & 0xF8) | 4 | ((base >> 13) & 3));
  h += (char)(base >> 5);
  h += (char)(((base << 3) & 0xF8) | 4 | ((ext >> 7) & 3));
  h += (char)(((ext << 1) & 0xFE) | 1);
  h += (char)(mux >> 14);
  h += (char)(mux >> 6);
  h += (char)(((mux << 2) & 0xFC) | 3);
  h += (char)(0xF8 | stuffing);
  h += std::string((size_t)stuffing, '\xFF');
  return h;
}

// Here the clock is the 90 kHz base alone, and the header is 12 bytes with no stuffing field. Its
// first byte starts with 0010, not 01, so SplitPacks leaves scr at -1 for it.
std::string Mpeg1PackHeader(int64_t base, uint32_t mux) {
  std::string h = std::string("\x00\x00\x01\xBA", 4);
  h += (char)(0x21 | ((base >> 29) & 0x0E));
  h += (char)(base >> 22);
  h += (char)(((base >> 14) & 0xFE) | 1);
  h += (char)(base >> 7);
  h += (char)(((base << 1) & 0xFE) | 1);
  h += (char)(0x80 | (mux >> 15));
  h += (char)(mux >> 7);
  h += (char)(((mux << 1) & 0xFE) | 1);
  return h;
}

std::string Pes(uint8_t id, const std::string& payload) {
  std::string p = std::string("\x00\x00\x01", 3);
  p += (char)id;
  // High byte first: 2028 bytes are written as 07 EC. The field has 16 bits, so a payload must
  // stay below 65536.
  p += (char)(payload.size() >> 8);
  p += (char)(payload.size() & 0xFF);
  return p + payload;
}

std::string VideoPayload(uint32_t pts, int n) {
  uint64_t v = pts;
  std::string p;
  p += (char)0x81;
  p += (char)0x80;
  // Five header bytes follow, which hold the PTS. The result is thus at least 8 bytes, even for a
  // smaller n.
  p += (char)5;
  p += (char)(0x21 | ((v >> 29) & 0x0E));
  p += (char)(v >> 22);
  p += (char)(((v >> 14) & 0xFE) | 1);
  p += (char)(v >> 7);
  p += (char)(((v << 1) & 0xFE) | 1);
  if ((int)p.size() < n) p += std::string((size_t)n - p.size(), '\x55');
  return p;
}

std::string VideoPayloadWithoutPts(int n) {
  std::string p = std::string("\x81\x00\x00", 3);
  if ((int)p.size() < n) p += std::string((size_t)n - p.size(), '\x55');
  return p;
}

std::string Pack(int64_t scr, uint8_t id, const std::string& start) {
  std::string h = PackHeader(scr);
  // Without stuffing this is 2048 - 14 - 6 = 2028. A shorter start is padded and a longer one is
  // cut, so the pack comes out at exactly 2048 bytes.
  size_t payload = 2048 - h.size() - 6;
  std::string body = start;
  if (body.size() < payload) body += std::string(payload - body.size(), '\x33');
  body.resize(payload);
  return h + Pes(id, body);
}

bool PackView::IsButtonInfo() const {
  // In a header without stuffing the first packet starts at 14 and its data at 20. The 12 bytes
  // compared are eleven letters and the closing zero.
  return bytes.size() == 2048 && bytes.compare(14, 4, std::string("\x00\x00\x01\xBE", 4)) == 0 &&
         bytes.compare(20, 12, std::string("orvelantrix\0", 12)) == 0;
}

uint8_t PackView::Substream() const {
  if (firstStream != 0xBD) return 0;
  // Skips the pack header, the packet's start code and length, and three bytes whose last gives
  // the length of the optional part. If that is 5, the id is at 28.
  size_t at = 14 + 6 + 3 + (uint8_t)bytes[14 + 8];
  return at < bytes.size() ? (uint8_t)bytes[at] : 0;
}

std::vector<PackView> SplitPacks(const std::string& s) {
  std::vector<PackView> packs;
  // A tail shorter than 2048 bytes is dropped.
  for (size_t at = 0; at + 2048 <= s.size(); at += 2048) {
    PackView v;
    v.bytes = s.substr(at, 2048);
    const uint8_t* b = (const uint8_t*)v.bytes.data() + 4;
    // The mask keeps the two prefix bits and the first marker. A block that fails the test is
    // still returned, with scr -1 and stream id 0.
    if (v.bytes.compare(0, 4, std::string("\x00\x00\x01\xBA", 4)) == 0 && (b[0] & 0xC4) == 0x44) {
      // Undoes the shifts of PackHeader: the parts of the base are put back around the marker
      // bits, then scaled by 300 with the remainder added.
      int64_t base = ((int64_t)(b[0] & 0x38) << 27) | ((int64_t)(b[0] & 3) << 28) |
                     ((int64_t)b[1] << 20) | ((int64_t)(b[2] & 0xF8) << 12) |
                     ((int64_t)(b[2] & 3) << 13) | ((int64_t)b[3] << 5) | (b[4] >> 3);
      v.scr = base * 300 + (((b[4] & 3) << 7) | (b[5] >> 1));
      v.stuffing = b[9] & 7;
      size_t first = 14 + (size_t)v.stuffing;
      if (first + 4 <= v.bytes.size()) v.firstStream = (uint8_t)v.bytes[first + 3];
    }
    packs.push_back(v);
  }
  return packs;
}

}  // namespace lorimtest

#include "Nollex.h"
#include "TestEnv.h"

namespace lorimtest {

size_t LogMark() { return orvtest::LogMark(); }

std::vector<std::string> LogLinesSince(size_t mark) { return orvtest::LogLinesSince(mark); }

// The whole line must match; use the prefix form when the end of a line varies. Take the mark
// before the action under test, or its lines are missed.
bool LoggedSince(size_t mark, const std::string& line) {
  for (const std::string& l : LogLinesSince(mark))
    if (l == line) return true;
  return false;
}

bool LoggedPrefixSince(size_t mark, const std::string& prefix) {
  for (const std::string& l : LogLinesSince(mark))
    if (l.compare(0, prefix.size(), prefix) == 0) return true;
  return false;
}

}  // namespace lorimtest
