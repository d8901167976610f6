/*
 * Builds complete BMP and WAV files as byte strings: a header written field by field in
 * little-endian order, then computed pixels or samples. The header carries the data size before
 * the data exists, so the loops must append exactly the number of bytes announced.
 */
#include "TinyMedia.h"

#include <math.h>
#include <stdint.h>

namespace tinymedia {
namespace {

void Put16(std::string& s, uint32_t v) {
  s += static_cast<char>(v & 0xFF);
  s += static_cast<char>((v >> 8) & 0xFF);
}
void Put32(std::string& s, uint32_t v) {
  Put16(s, v & 0xFFFF);
  Put16(s, v >> 16);
}

}  // namespace

std::string Bmp(int width, int height) {
  // BMP rows end on a four-byte boundary: a width of 5 gives 15 bytes of colour and a stride of 18
  // & ~3 = 16.
  int stride = (width * 3 + 3) & ~3;
  uint32_t pixels = static_cast<uint32_t>(stride * height);
  std::string s = "BM";
  Put32(s, 54 + pixels);
  Put32(s, 0);
  Put32(s, 54);
  Put32(s, 40);
  Put32(s, static_cast<uint32_t>(width));
  Put32(s, static_cast<uint32_t>(height));
  Put16(s, 1);
  Put16(s, 24);
  Put32(s, 0);
  Put32(s, pixels);
  Put32(s, 2835);
  Put32(s, 2835);
  Put32(s, 0);
  Put32(s, 0);
  for (int y = 0; y < height; ++y) {
    std::string row;
    for (int x = 0; x < width; ++x) {
      // Blue comes first in a BMP pixel. A width of 4 gives 0, 63, 127, 191, so 255 is not
      // reached.
      row += static_cast<char>(x * 255 / width);
      row += static_cast<char>(y * 255 / height);
      row += static_cast<char>(128);
    }
    row.resize(static_cast<size_t>(stride), '\0');
    s += row;
  }
  return s;
}

std::string Wav(int sampleRate, double seconds) {
  uint32_t frames = static_cast<uint32_t>(sampleRate * seconds);
  // A frame is two channels of two bytes.
  uint32_t bytes = frames * 4;
  std::string s = "RIFF";
  Put32(s, 36 + bytes);
  s += "WAVEfmt ";
  Put32(s, 16);
  Put16(s, 1);
  Put16(s, 2);
  Put32(s, static_cast<uint32_t>(sampleRate));
  Put32(s, static_cast<uint32_t>(sampleRate) * 4);
  Put16(s, 4);
  Put16(s, 16);
  s += "data";
  Put32(s, bytes);
  for (uint32_t i = 0; i < frames; ++i) {
    int16_t v = static_cast<int16_t>(8000 * sin(2 * 3.14159265358979 * 440 * i / sampleRate));
    Put16(s, static_cast<uint16_t>(v));
    Put16(s, static_cast<uint16_t>(v));
  }
  return s;
}

}  // namespace tinymedia
