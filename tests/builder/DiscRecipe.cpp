/*
 * Builds test discs from a short recipe. Build turns a Disc into a CDVDInfo with clips, menus,
 * button groups and splash, and Xml saves that as text. Row lays out a line of linked buttons for
 * a page. WritePageBmp paints a matching background picture, sized by DisplaySize, with the page's
 * buttons as light rectangles.
 */
#include "DiscRecipe.h"

#include <windows.h>

#include "DVDInfo.h"

namespace disc {

namespace {

// Clears the lowest bit, which rounds down: 101 becomes 100.
int Even(int v) { return v & ~1; }

CDVDButtonInfo MakeButton(const Button& b, int y0, int y1) {
  CDVDButtonInfo info(b.bid);
  info.x0 = Even(b.x0);
  info.y0 = Even(y0);
  info.x1 = Even(b.x1);
  info.y1 = Even(y1);
  CDVDNavigation& nav = info.navigation;
  // With showMenu at -1 the enter list stays empty here. Build adds the play action, because the
  // clip id belongs to the page and not to the button.
  if (b.showMenu != -1) nav.enter.AddShowMenu(b.showMenu, -1);
  nav.up.AddMoveCursor(b.up);
  nav.down.AddMoveCursor(b.down);
  nav.left.AddMoveCursor(b.left);
  nav.right.AddMoveCursor(b.right);
  return info;
}

}  // namespace

std::unique_ptr<CDVDInfo> Build(const Disc& disc) {
  auto info = std::make_unique<CDVDInfo>();
  info->general.tvType = disc.tvType;
  info->general.videoSystem = disc.videoSystem;
  info->general.tmpFolder = disc.tmpFolder;
  for (const Clip& c : disc.clips) {
    CDVDClipInfo clip(c.cid);
    clip.clipPath = c.path;
    clip.videoStream = c.videoStream;
    clip.audioStream = c.audioStream;
    clip.codecName = c.codec;
    clip.demuxerName = c.demuxer;
    clip.aspect = c.aspect;
    clip.lbTop = c.lbTop;
    clip.lbBottom = c.lbBottom;
    clip.lbLeft = c.lbLeft;
    clip.lbRight = c.lbRight;
    clip.interlaced = c.interlaced;
    clip.fieldOrder = c.fieldOrder;
    info->clips.push_back(clip);
  }
  const int frameHeight = disc.videoSystem == 1 ? 480 : 576;
  const int bandTop = disc.videoSystem == 1 ? 60 : 72;
  // The band is the middle three quarters of the frame: 72 + 432 + 72 = 576 lines, or 60 + 360 +
  // 60 = 480.
  const int bandHeight = frameHeight * 3 / 4;
  for (const Page& p : disc.pages) {
    CDVDMenuInfo menu(p.mid);
    menu.parentId = p.parentId;
    menu.leftId = p.leftId;
    menu.rightId = p.rightId;
    menu.refClipId = p.refClipId;
    menu.backImage = p.backImage;
    menu.backSound = disc.menuSound;
    menu.hltColor = disc.hltColor;
    menu.actColor = disc.actColor;
    std::vector<uint32_t> modes;
    // tvType 3 gets two groups with the same buttons, one for each mode; other types get the
    // single group 0.
    if (disc.tvType == 3) modes = {1, 2};
    else modes = {0};
    for (uint32_t mode : modes) {
      CDVDButtonGroup group(mode);
      for (const Button& b : p.buttons) {
        // Mode 2 squeezes the y values into the band. With 576 lines, y 100 becomes 72 + 100 * 432
        // / 576 = 147, which MakeButton rounds to 146.
        CDVDButtonInfo button = mode == 2 ? MakeButton(b, bandTop + b.y0 * bandHeight / frameHeight,
                                                       bandTop + b.y1 * bandHeight / frameHeight)
                                          : MakeButton(b, b.y0, b.y1);
        if (b.showMenu == -1) button.navigation.enter.AddPlayClip(p.refClipId, b.start);
        group.buttons.push_back(button);
      }
      menu.groups.push_back(group);
    }
    info->menus.push_back(menu);
  }
  info->GetSplash(true)->audioPath = disc.menuSound;
  info->GetSplash(true)->imagePath = disc.splashImage;
  return info;
}

std::wstring Xml(const Disc& disc) {
  std::wstring text;
  Build(disc)->SaveToXML(text);
  return text;
}

std::vector<Button> Row(int n, int32_t first, int y, int width, int height) {
  std::vector<Button> row;
  // Spreads the free width evenly, edges included, so n * width must not exceed 720. Three buttons
  // of 200 give a gap of 30 and start at 30, 260 and 490.
  const int gap = (720 - n * width) / (n + 1);
  for (int i = 0; i < n; ++i) {
    Button b;
    b.bid = first + i;
    b.x0 = gap + i * (width + gap);
    b.x1 = b.x0 + width;
    b.y0 = y;
    b.y1 = y + height;
    b.up = b.down = b.bid;
    // The row does not wrap: the first and last buttons point to themselves at the ends.
    b.left = i > 0 ? b.bid - 1 : b.bid;
    b.right = i + 1 < n ? b.bid + 1 : b.bid;
    row.push_back(b);
  }
  return row;
}

void DisplaySize(const Disc& disc, int& width, int& height) {
  const bool ntsc = disc.videoSystem == 1;
  const bool wide = disc.tvType == 3;
  width = ntsc ? (wide ? 854 : 720) : (wide ? 1024 : 768);
  height = ntsc ? (wide ? 480 : 540) : 576;
}

bool WritePageBmp(const std::wstring& path, const Disc& disc, const Page& page, uint32_t background) {
  int width, height;
  DisplaySize(disc, width, height);
  const int frameHeight = disc.videoSystem == 1 ? 480 : 576;
  // BMP rows are padded to a multiple of 4 bytes: 854 pixels take 2562 bytes, stored as 2564.
  const int stride = (width * 3 + 3) & ~3;
  std::string bytes(54 + (size_t)stride * height, '\0');
  auto put32 = [&](size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = (char)(v >> (8 * i));
  };
  bytes[0] = 'B';
  bytes[1] = 'M';
  put32(2, (uint32_t)bytes.size());
  // Pixels start after the 14-byte file header and the 40-byte info header.
  put32(10, 54);
  put32(14, 40);
  put32(18, (uint32_t)width);
  put32(22, (uint32_t)height);
  bytes[26] = 1;
  bytes[28] = 24;
  put32(34, (uint32_t)stride * height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // Frame coordinates of this picture pixel.
      const int fx = x * 720 / width, fy = y * frameHeight / height;
      bool inButton = false;
      // Right and bottom edges are exclusive. The recipe's own coordinates are used, neither
      // rounded nor squeezed.
      for (const Button& b : page.buttons) inButton = inButton || (fx >= b.x0 && fx < b.x1 && fy >= b.y0 && fy < b.y1);
      uint32_t c = inButton ? 0x00E0E0E0 : background;
      // A positive height in the header means the bottom row comes first, so y is flipped. Each
      // pixel is stored as blue, green, red.
      size_t at = 54 + (size_t)(height - 1 - y) * stride + (size_t)x * 3;
      bytes[at] = (char)(c & 0xFF);
      bytes[at + 1] = (char)((c >> 8) & 0xFF);
      bytes[at + 2] = (char)((c >> 16) & 0xFF);
    }
  }
  HANDLE f = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (f == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  // A short write counts as failure too.
  bool ok = WriteFile(f, bytes.data(), (DWORD)bytes.size(), &written, nullptr) && written == bytes.size();
  CloseHandle(f);
  return ok;
}

}  // namespace disc
