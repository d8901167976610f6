/*
 * Encodes UDF descriptor fields at the cursor of a ByteWriter. Callers leave 16 bytes free at the
 * front, fill the body with the field helpers and call FinishTag last, because its CRC covers the
 * finished body. Text goes through DChars, which picks one character width for the whole string;
 * DString then fits it into a fixed field. Short values are padded with zeros so that the next
 * field starts at its fixed offset.
 */
#include "UdfWriter.h"

#include <string.h>

namespace udf {

uint16_t Crc(const uint8_t* p, size_t n) {
  static uint16_t table[256];
  static bool ready = false;
  if (!ready) {
    for (int i = 0; i < 256; ++i) {
      uint16_t c = uint16_t(i << 8);
      for (int b = 0; b < 8; ++b) c = (c & 0x8000) ? uint16_t((c << 1) ^ 0x1021) : uint16_t(c << 1);
      table[i] = c;
    }
    ready = true;
  }
  uint16_t crc = 0;
  for (size_t i = 0; i < n; ++i) crc = uint16_t((crc << 8) ^ table[((crc >> 8) ^ p[i]) & 0xFF]);
  return crc;
}

void FinishTag(uint8_t* desc, size_t length, uint16_t id, uint32_t location) {
  ByteWriter w(desc, 16);
  w.LE16(id);
  w.LE16(2);   // descriptor version of the 1.02 volume structure
  w.U8(0);     // checksum, below
  w.U8(0);
  w.LE16(0);   // serial number
  size_t body = length - 16;
  w.LE16(Crc(desc + 16, body));
  w.LE16(uint16_t(body));
  w.LE32(location);
  uint8_t sum = 0;
  // Runs last, since the sum includes the CRC and location; byte 4 is left out because it receives
  // the result.
  for (int i = 0; i < 16; ++i)
    if (i != 4) sum = uint8_t(sum + desc[i]);
  desc[4] = sum;
}

void Timestamp(ByteWriter& w, const DiscTime& t) {
  int offset = t.offsetMinutes;
  if (offset < -1440 || offset > 1440) offset = -2047;  // unknown
  // The offset is kept as 12-bit two's complement: 120 gives 0x1078, -300 gives 0x1ED4.
  w.LE16(uint16_t(0x1000 | (uint16_t(offset) & 0x0FFF)));  // type 1: local time
  w.LE16(uint16_t(t.year));
  w.U8(uint8_t(t.month));
  w.U8(uint8_t(t.day));
  w.U8(uint8_t(t.hour));
  w.U8(uint8_t(t.minute));
  w.U8(uint8_t(t.second));
  w.U8(0);
  w.U8(0);
  w.U8(0);
}

void OstaCharSet(ByteWriter& w) {
  w.U8(0);  // CS0
  w.Text("OSTA Compressed Unicode", 63, '\0');
}

void EntityId(ByteWriter& w, const char* id, Suffix suffix) {
  w.U8(0);  // flags
  w.Text(id, 23, '\0');
  switch (suffix) {
    case Suffix::kDomain:
      w.LE16(kRevision);
      w.U8(0);  // domain flags: no write protection
      w.Fill(0, 5);
      break;
    case Suffix::kUdf:
      w.LE16(kRevision);
      w.U8(0);  // OS class: undefined
      w.U8(0);
      w.Fill(0, 4);
      break;
    case Suffix::kImplementation:
    case Suffix::kNone:
      w.Fill(0, 8);
      break;
  }
}

std::vector<uint8_t> DChars(const std::wstring& text) {
  bool wide = false;
  for (wchar_t c : text)
    if (c > 0xFF) wide = true;
  std::vector<uint8_t> out;
  out.push_back(wide ? 16 : 8);
  for (wchar_t c : text) {
    if (wide) out.push_back(uint8_t(c >> 8));
    out.push_back(uint8_t(c));
  }
  return out;
}

void DString(ByteWriter& w, const std::wstring& text, size_t field) {
  if (text.empty() || field < 2) {
    w.Fill(0, field);
    return;
  }
  std::vector<uint8_t> d = DChars(text);
  size_t unit = d[0] == 16 ? 2 : 1;
  // Rounding down keeps a 16-bit character from being split. A 32-byte field has room for 31
  // bytes, the id and 15 wide characters, with the last byte left for the length.
  size_t room = (field - 2) / unit * unit + 1;  // compression id plus whole characters
  if (d.size() > room) d.resize(room);
  w.Bytes(d.data(), d.size());
  w.Fill(0, field - 1 - d.size());
  w.U8(uint8_t(d.size()));
}

void ShortAd(ByteWriter& w, uint32_t length, uint32_t block) {
  w.LE32(length);  // type 0: recorded and allocated
  w.LE32(block);
}

void LongAd(ByteWriter& w, uint32_t length, uint32_t block) {
  w.LE32(length);
  w.LE32(block);
  w.LE16(0);  // partition reference
  w.Fill(0, 6);
}

}  // namespace udf
