// Test-side writer of CC streams and of small program streams, written from the format
// description (not from Lorim's reader), so that the tests check the reader against it.
#pragma once

#include <stdint.h>

#include <string>
#include <vector>

#include "CcMenuRecord.h"

namespace lorimtest {

struct TestButton {
  std::string name;
  bool autoFlag = false;
  std::string up, down, left, right;
  int x0 = -1, y0 = -1, x1 = -1, y1 = -1;
};

struct TestImage {
  std::string name = "img";
  std::vector<CcColour> palette;
  int width = 0, height = 0;
  std::vector<uint8_t> pixels;

  void Resize(int w, int h, uint8_t fill = 0) {
    width = w;
    height = h;
    pixels.assign((size_t)w * h, fill);
  }
  void Set(int x, int y, uint8_t v) { pixels.at((size_t)y * width + x) = v; }
  void FillRect(int x0, int y0, int x1, int y1, uint8_t v) {
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) Set(x, y, v);
  }
};

// The bytes of a CC stream, field by field.
class CcBytes {
 public:
  CcBytes& U8(unsigned v) {
    m_b.push_back((char)(v & 0xFF));
    return *this;
  }
  CcBytes& U32(uint32_t v) {
    for (int i = 0; i < 4; ++i) U8(v >> (8 * i));
    return *this;
  }
  CcBytes& S16(int v) {
    U8((unsigned)v & 0xFF);
    return U8(((unsigned)v >> 8) & 0xFF);
  }
  CcBytes& Str(const std::string& s) {
    S16((int)s.size() + 1);
    m_b += s;
    return U8(0);
  }
  CcBytes& Raw(const std::string& s) {
    m_b += s;
    return *this;
  }
  CcBytes& Image(const TestImage& im);
  CcBytes& Button(const TestButton& b);
  const std::string& Bytes() const { return m_b; }

 private:
  std::string m_b;
};

struct TestMenu {
  uint32_t start = 0;
  uint32_t end = 0xFFFFFFFF;
  bool forced = true;
  bool autoDetect = false;
  int gap = 0;
  int order = 0;
  // In stream order: plain, activated, selected.
  TestImage plain, activated, selected;
  std::vector<TestButton> buttons;
  int buttonCountOverride = -1;  // the count byte when it differs from the list
};

std::string CcStream(const TestMenu& menu);

// The three images Builder draws for a button group: two-pixel outlines inside each
// rectangle, index 1 in the plain image (transparent), 2 in the activated one and 3 in
// the selected one, on a transparent background.
TestMenu BuilderStyleMenu(int width, int height, const std::vector<TestButton>& buttons,
                          CcColour activated = {255, 0, 0, 255}, CcColour selected = {0, 0, 255, 255});
TestButton RectButton(const std::string& name, int x0, int y0, int x1, int y1);

// A record read back through Lorim's reader (fails the test when it is refused).
CcMenuRecordPtr ReadMenu(const TestMenu& menu);

// Program stream pieces.
std::string PackHeader(int64_t scr, uint32_t muxRate = 25200, int stuffing = 0);
std::string Mpeg1PackHeader(int64_t scrBase, uint32_t muxRate = 25200);
std::string Pes(uint8_t streamId, const std::string& payload);
// A video PES payload (MPEG-2 header) carrying a PTS, padded with data to n bytes.
std::string VideoPayload(uint32_t pts, int n);
std::string VideoPayloadWithoutPts(int n);
// One 2048-byte pack: header, one PES packet of the given id filling it.
std::string Pack(int64_t scr, uint8_t streamId, const std::string& payloadStart = std::string());

// Parsed 2048-byte packs of an output stream.
struct PackView {
  int64_t scr = -1;
  int stuffing = 0;
  std::string bytes;
  uint8_t firstStream = 0;  // stream id of the first packet after the header
  bool IsButtonInfo() const;
  uint8_t Substream() const;  // private stream 1: the substream id byte
};
std::vector<PackView> SplitPacks(const std::string& stream);

}  // namespace lorimtest

namespace lorimtest {

// The lines this program logged since the mark (text after the logger's own prefix).
size_t LogMark();
std::vector<std::string> LogLinesSince(size_t mark);
bool LoggedSince(size_t mark, const std::string& line);
bool LoggedPrefixSince(size_t mark, const std::string& prefix);

}  // namespace lorimtest
