// menumux: gives a menu clip what the menu multiplexer gives it, for the tests: one
// button-information pack (palette, one colour group, buttons with rectangles and
// neighbours) and one subpicture unit (a transparent picture over the frame) in private
// stream 1 packs, both right after the first navigation pack.
//
//   menumux IN OUT SUBSTREAM HEIGHT BUTTON...
//   BUTTON: name:x0,y0,x1,y1[:up,down,left,right]   (x1, y1 one past the button)
//           name:auto                                (an auto-action button)
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <string>
#include <vector>

#include "PsTiming.h"

namespace {

using Bytes = std::vector<uint8_t>;

struct Button {
  std::string name, up, down, left, right;
  bool automatic = false;
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

std::vector<std::string> Split(const std::string& s, char sep) {
  std::vector<std::string> out;
  size_t start = 0;
  for (;;) {
    size_t at = s.find(sep, start);
    out.push_back(s.substr(start, at == std::string::npos ? std::string::npos : at - start));
    if (at == std::string::npos) break;
    start = at + 1;
  }
  return out;
}

void Be16(Bytes& b, int v) {
  b.push_back((uint8_t)(v >> 8));
  b.push_back((uint8_t)v);
}
void Text(Bytes& b, const std::string& s) {
  b.insert(b.end(), s.begin(), s.end());
  b.push_back(0);
}

// A subpicture unit: every line of both fields filled with colour 0 (transparent).
Bytes SubpictureUnit(int height) {
  Bytes u(4, 0);
  size_t top = u.size();
  for (int line = 0; line < height; line += 2) u.insert(u.end(), {0x00, 0x00});
  size_t bottom = u.size();
  for (int line = 1; line < height; line += 2) u.insert(u.end(), {0x00, 0x00});
  size_t control = u.size();
  u[2] = (uint8_t)(control >> 8);
  u[3] = (uint8_t)control;
  Be16(u, 0);        // date
  Be16(u, (int)control);  // the only sequence links to itself
  u.insert(u.end(), {0x03, 0x32, 0x10});  // colours 3 2 1 0
  u.insert(u.end(), {0x04, 0x00, 0x00});  // all transparent
  int x1 = 719, y1 = height - 1;
  u.insert(u.end(), {0x05, 0x00, (uint8_t)(x1 >> 8), (uint8_t)x1, 0x00, (uint8_t)(y1 >> 8), (uint8_t)y1});
  u.push_back(0x06);
  Be16(u, (int)top);
  Be16(u, (int)bottom);
  u.push_back(0x01);  // start display
  u.push_back(0xFF);
  u[0] = (uint8_t)(u.size() >> 8);
  u[1] = (uint8_t)u.size();
  return u;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 6) {
    fprintf(stderr, "usage: menumux IN OUT SUBSTREAM HEIGHT BUTTON...\n");
    return 2;
  }
  FILE* in = fopen(argv[1], "rb");
  if (!in) return perror(argv[1]), 1;
  Bytes data;
  uint8_t block[65536];
  size_t n;
  while ((n = fread(block, 1, sizeof block, in)) > 0) data.insert(data.end(), block, block + n);
  fclose(in);
  int substream = atoi(argv[3]), height = atoi(argv[4]);
  std::vector<Button> buttons;
  for (int i = 5; i < argc; ++i) {
    std::vector<std::string> f = Split(argv[i], ':');
    Button b;
    b.name = f[0];
    if (f.size() > 1 && f[1] == "auto") {
      b.automatic = true;
    } else if (f.size() > 1) {
      std::vector<std::string> r = Split(f[1], ',');
      b.x0 = atoi(r[0].c_str());
      b.y0 = atoi(r[1].c_str());
      b.x1 = atoi(r[2].c_str());
      b.y1 = atoi(r[3].c_str());
      if (f.size() > 2) {
        std::vector<std::string> nb = Split(f[2], ',');
        nb.resize(4);
        b.up = nb[0], b.down = nb[1], b.left = nb[2], b.right = nb[3];
      }
    }
    buttons.push_back(b);
  }

  // The first navigation pack and the first video time stamp.
  size_t packs = data.size() / 2048, nav = packs;
  uint64_t pts = 0;
  for (size_t p = 0; p < packs; ++p) {
    const uint8_t* k = &data[p * 2048];
    if (nav == packs && k[17] == 0xBB) nav = p;
    if (nav < packs && k[17] == 0xE0 && (k[21] & 0x80)) {
      pts = ReadPts(k + 23);
      break;
    }
  }
  if (nav == packs) {
    fprintf(stderr, "menumux: no navigation pack\n");
    return 1;
  }
  const uint8_t* header = &data[nav * 2048];

  Bytes info(2048, 0xFF);
  memcpy(info.data(), header, 14);
  const uint8_t padding[] = {0, 0, 1, 0xBE, 0x07, 0xEC};
  memcpy(&info[14], padding, sizeof padding);
  Bytes r;
  const char tag[12] = "orvelantrix";
  r.insert(r.end(), tag, tag + 12);
  r.push_back(1);
  r.push_back(1);
  r.push_back((uint8_t)(0x20 + substream));
  r.insert(r.end(), {(uint8_t)(pts >> 24), (uint8_t)(pts >> 16), (uint8_t)(pts >> 8), (uint8_t)pts, 0xFF, 0xFF, 0xFF, 0xFF});
  // Palette: transparent black, white, yellow, blue (Y, Cr, Cb).
  r.insert(r.end(), {1, 4, 0x10, 0x80, 0x80, 0xEB, 0x80, 0x80, 0xD2, 0x92, 0x10, 0x29, 0x6E, 0xF0});
  // One colour group: selected 3 2 1 0 -> 2 2 1 0, activated -> 3 3 1 0; contrast 15 on 1-3.
  r.insert(r.end(), {2, 1, 0x22, 0x10, 0xFF, 0xF0, 0x33, 0x10, 0xFF, 0xF0});
  r.push_back(3);
  r.push_back((uint8_t)buttons.size());
  for (const Button& b : buttons) {
    Text(r, b.name);
    r.insert(r.end(), {0, 0, (uint8_t)(b.automatic ? 1 : 0)});
    if (b.automatic) continue;
    r.push_back(1);
    Be16(r, b.x0);
    Be16(r, b.y0);
    Be16(r, b.x1);
    Be16(r, b.y1);
    Text(r, b.up);
    Text(r, b.down);
    Text(r, b.left);
    Text(r, b.right);
  }
  if (r.size() > 2028) {
    fprintf(stderr, "menumux: record too large\n");
    return 1;
  }
  memcpy(&info[20], r.data(), r.size());

  // Subpicture packs: the first packet carries the PTS.
  Bytes unit = SubpictureUnit(height), sp;
  for (size_t at = 0; at < unit.size();) {
    Bytes p(2048, 0xFF);
    memcpy(p.data(), header, 14);
    bool first = at == 0;
    size_t headerBytes = first ? 8 : 3;
    size_t room = 2048 - 14 - 6 - headerBytes - 1 - 6;  // leave room for a padding packet
    size_t take = std::min(room, unit.size() - at);
    size_t length = headerBytes + 1 + take;
    uint8_t* q = &p[14];
    q[0] = 0, q[1] = 0, q[2] = 1, q[3] = 0xBD, q[4] = (uint8_t)(length >> 8), q[5] = (uint8_t)length;
    q[6] = 0x81;
    q[7] = first ? 0x80 : 0;
    q[8] = first ? 5 : 0;
    size_t w = 9;
    if (first) {
      q[9] = (uint8_t)(0x21 | ((pts >> 29) & 0x0E));
      q[10] = (uint8_t)(pts >> 22);
      q[11] = (uint8_t)(((pts >> 14) & 0xFE) | 1);
      q[12] = (uint8_t)(pts >> 7);
      q[13] = (uint8_t)(((pts << 1) & 0xFE) | 1);
      w = 14;
    }
    q[w++] = (uint8_t)(0x20 + substream);
    memcpy(q + w, &unit[at], take);
    size_t end = 14 + 6 + length;
    size_t pad = 2048 - end - 6;
    p[end] = 0, p[end + 1] = 0, p[end + 2] = 1, p[end + 3] = 0xBE;
    p[end + 4] = (uint8_t)(pad >> 8), p[end + 5] = (uint8_t)pad;
    sp.insert(sp.end(), p.begin(), p.end());
    at += take;
  }

  FILE* out = fopen(argv[2], "wb");
  if (!out) return perror(argv[2]), 1;
  fwrite(data.data(), 2048, nav + 1, out);
  fwrite(info.data(), 1, info.size(), out);
  fwrite(sp.data(), 1, sp.size(), out);
  fwrite(&data[(nav + 1) * 2048], 2048, packs - nav - 1, out);
  return fclose(out) == 0 ? 0 : 1;
}
