// A CC stream as text, for golden files and for reading a stream's fields in tests:
// every field of the stream in order, each image as runs of equal non-zero pixels
// (rows with the same runs joined), so that the text tells the bytes exactly.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <string>
#include <vector>

namespace ccdump {

struct Button {
  std::string name;
  bool autoFlag = false;
  std::string up, down, left, right;
  int x0 = -1, y0 = -1, x1 = -1, y1 = -1;
};

struct Image {
  std::string name;
  std::vector<uint32_t> palette;
  int width = 0, height = 0;
  std::vector<uint8_t> pixels;
  uint8_t At(int x, int y) const { return pixels[(size_t)y * width + x]; }
};

struct Stream {
  uint32_t start = 0, end = 0;
  int forced = 0, autoDetect = 0, gap = 0, order = 0;
  Image images[3];
  int buttonCount = 0;
  std::vector<Button> buttons;
};

// False with the reason when the bytes are not one whole stream (short, too long,
// a wrong marker or count).
bool Parse(const uint8_t* bytes, size_t n, Stream& stream, std::string& error);
std::string Dump(const Stream& stream);
// Parse and Dump; the error text when the bytes are no stream.
std::string DumpBytes(const std::string& bytes);

}  // namespace ccdump
