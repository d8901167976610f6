// Descriptions made the way Orvelantrix's converter makes them, from a short account
// of a disc: the general settings, the splash record it always writes (the menu sound,
// no picture), one clip record per clip, and per page with buttons one menu record
// with one button group (4:3) or a widescreen and a letterbox group (16:9), button
// rectangles rounded down to even numbers, enter actions and arrow moves.
#pragma once

#include <stdint.h>

#include <memory>
#include <string>
#include <vector>

class CDVDInfo;

namespace disc {

struct Button {
  int32_t bid;
  int x0, y0, x1, y1;       // in the full DVD frame
  int32_t up, down, left, right;  // bids; the own bid where a direction leads nowhere
  int32_t showMenu = -1;    // a root-page button: the chapter page it opens
  int64_t start = INT64_MIN;  // a chapter button: where it starts its clip (100 ns)
};

struct Page {
  int32_t mid;
  int32_t parentId = -1, leftId = -1, rightId = -1, refClipId = -1;
  std::vector<Button> buttons;
  std::wstring backImage;
};

struct Clip {
  int32_t cid;
  std::wstring path;
  uint32_t aspect = 2;
  int32_t videoStream = 0, audioStream = 1;
  std::wstring codec = L"h264";
  std::wstring demuxer = L"mov,mp4,m4a,3gp,3g2,mj2";
  int lbTop = 0, lbBottom = 0, lbLeft = 0, lbRight = 0;
  bool interlaced = false;
  int32_t fieldOrder = 0;
};

struct Disc {
  uint32_t tvType = 2;       // 2 = 4:3, 3 = 16:9
  uint32_t videoSystem = 2;  // 1 NTSC, 2 PAL
  std::wstring tmpFolder = L"C:\\Temp\\";
  std::wstring menuSound;    // the program folder's "defs.dat"
  std::wstring splashImage;  // empty, as Orvelantrix writes it
  uint32_t hltColor = 0x0000FFFF, actColor = 0x000000FF;
  std::vector<Clip> clips;
  std::vector<Page> pages;
};

std::unique_ptr<CDVDInfo> Build(const Disc& disc);
// The description as the XML text the build record carries.
std::wstring Xml(const Disc& disc);

// A row of n buttons of the given size, spaced evenly across the frame at row y, with
// bids first, first + 1, ...; left and right move along the row, up and down stay.
std::vector<Button> Row(int n, int32_t first, int y, int width, int height);

// The picture size a page is rendered at (720x540, 854x480, 768x576, 1024x576).
void DisplaySize(const Disc& disc, int& width, int& height);
// A 24-bit BMP of that size: a background colour with a lighter box where each button
// lies. False when the file cannot be written.
bool WritePageBmp(const std::wstring& path, const Disc& disc, const Page& page, uint32_t background);

}  // namespace disc
