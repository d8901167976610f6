/*
 * Serialises ISO 9660 volume descriptors, directory records and path-table records into a
 * ByteWriter, field by field in on-disc order. A changed width or order therefore moves everything
 * after it. The two length functions repeat the padding rules of the record writers, so sizes can
 * be known before anything is written. The writers do not filter identifier text themselves; the
 * two character functions do that beforehand.
 */
#include "IsoWriter.h"

#include <stdio.h>
#include <string.h>

namespace iso {

namespace {

// "YYYYMMDDHHMMSScc" and the offset from UTC in 15-minute steps.
void LongDate(ByteWriter& w, const DiscTime* t) {
  // A null time keeps the sixteen '0' digits and zero offset, which ISO 9660 reads as "not
  // specified". The array has room for exactly 16 digits and the terminator.
  char text[17] = "0000000000000000";
  int offset = 0;
  if (t) {
    _snprintf(text, sizeof text, "%04d%02d%02d%02d%02d%02d00", t->year % 10000, t->month, t->day, t->hour,
              t->minute, t->second);
    offset = t->offsetMinutes / 15;
  }
  w.Bytes(text, 16);
  w.U8(uint8_t(int8_t(offset)));
}

}  // namespace

void PrimaryDescriptor(ByteWriter& w, const Volume& v) {
  w.U8(1);
  w.Bytes("CD001", 5);
  w.U8(1);
  w.U8(0);
  w.Text("WIN32", 32, ' ');  // system identifier
  w.Text(v.volumeId, 32, ' ');
  w.Fill(0, 8);
  w.Both32(v.sectors);
  w.Fill(0, 32);
  w.Both16(1);  // volume set size
  w.Both16(1);  // volume sequence number
  w.Both16(uint16_t(kSector));
  w.Both32(v.pathTableSize);
  w.LE32(v.pathTableL);
  w.LE32(0);
  w.U32(v.pathTableM);
  w.U32(0);
  // The string is built with an explicit length because the literal "\0" would convert to an empty
  // identifier. One identifier byte gives the 34-byte root record the descriptor has room for.
  DirRecord(w, std::string(1, '\0'), v.rootExtent, v.rootLength, true, v.time);
  w.Text(v.volumeId, 128, ' ');  // volume set identifier
  w.Text(v.publisher, 128, ' ');
  w.Text(v.preparer, 128, ' ');
  w.Text("STARBURN", 128, ' ');  // application identifier
  w.Text("", 37, ' ');
  w.Text("", 37, ' ');
  w.Text("", 37, ' ');
  LongDate(w, &v.time);   // creation
  LongDate(w, &v.time);   // modification
  LongDate(w, nullptr);   // expiration: none
  LongDate(w, nullptr);   // effective: at once
  w.U8(1);                // file structure version
  w.U8(0);
}

void Terminator(ByteWriter& w) {
  w.U8(255);
  w.Bytes("CD001", 5);
  w.U8(1);
}

void RecognitionDescriptor(ByteWriter& w, const char* id) {
  w.U8(0);
  w.Bytes(id, 5);
  w.U8(1);
}

// The 33 fixed bytes are odd, so an even n needs one pad byte: n = 1 gives 34, n = 12 gives 46.
// DirRecord stores this length and must pad by the same rule.
size_t DirRecordLength(size_t n) { return 33 + n + ((n & 1) ? 0 : 1); }

void DirRecord(ByteWriter& w, const std::string& id, uint32_t extent, uint32_t length, bool directory,
               const DiscTime& t) {
  size_t len = DirRecordLength(id.size());
  w.U8(uint8_t(len));
  w.U8(0);  // no extended attributes
  w.Both32(extent);
  w.Both32(length);
  w.U8(uint8_t(t.year - 1900));
  w.U8(uint8_t(t.month));
  w.U8(uint8_t(t.day));
  w.U8(uint8_t(t.hour));
  w.U8(uint8_t(t.minute));
  w.U8(uint8_t(t.second));
  // The offset is a signed byte: -300 minutes become -20 steps, stored as 236.
  w.U8(uint8_t(int8_t(t.offsetMinutes / 15)));
  w.U8(directory ? 2 : 0);
  w.U8(0);
  w.U8(0);
  w.Both16(1);
  w.U8(uint8_t(id.size()));
  w.Bytes(id.data(), id.size());
  if (!(id.size() & 1)) w.U8(0);
}

// Here the fixed part is even, so an odd n gets the pad: n = 1 gives 10, n = 8 gives 16.
size_t PathRecordLength(size_t n) { return 8 + n + (n & 1); }

void PathRecord(ByteWriter& w, bool bigEndian, const std::string& id, uint32_t extent, uint16_t parent) {
  w.U8(uint8_t(id.size()));
  w.U8(0);
  if (bigEndian) {
    w.U32(extent);
    w.U16(parent);
  } else {
    w.LE32(extent);
    w.LE16(parent);
  }
  w.Bytes(id.data(), id.size());
  if (id.size() & 1) w.U8(0);
}

std::string DCharacters(const std::wstring& text, size_t max) {
  std::string s;
  for (wchar_t c : text) {
    if (s.size() == max) break;
    if (c >= L'a' && c <= L'z') c = wchar_t(c - L'a' + L'A');
    bool ok = (c >= L'A' && c <= L'Z') || (c >= L'0' && c <= L'9') || c == L'_';
    s += ok ? char(c) : '_';
  }
  return s;
}

std::string ACharacters(const std::string& text, size_t max) {
  static const char kAllowed[] = " !\"%&'()*+,-./:;<=>?_";
  std::string s;
  for (char c : text) {
    if (s.size() == max) break;
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    // strchr also finds the terminator of kAllowed, so without the test of c a zero byte would
    // pass as allowed.
    bool ok = (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || (c && strchr(kAllowed, c));
    s += ok ? c : '_';
  }
  return s;
}

// The version after ';' takes no part: "VIDEO_TS.IFO;1" compares as "VIDEO_TS" and "IFO".
// Extensions decide only between equal names.
bool IdentifierLess(const std::string& a, const std::string& b) {
  auto split = [](const std::string& s, std::string& name, std::string& ext) {
    std::string base = s.substr(0, s.find(';'));
    size_t dot = base.find('.');
    name = base.substr(0, dot);
    ext = dot == std::string::npos ? "" : base.substr(dot + 1);
  };
  std::string an, ae, bn, be;
  split(a, an, ae);
  split(b, bn, be);
  auto padded = [](std::string x, size_t n) {
    x.resize(n, ' ');
    return x;
  };
  size_t nn = an.size() > bn.size() ? an.size() : bn.size();
  int c = padded(an, nn).compare(padded(bn, nn));
  if (c != 0) return c < 0;
  size_t ne = ae.size() > be.size() ? ae.size() : be.size();
  return padded(ae, ne) < padded(be, ne);
}

}  // namespace iso
