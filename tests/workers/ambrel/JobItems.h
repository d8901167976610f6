// Ambrel job items as Builder makes them for a menu background (or the splash) and for a
// title, so that the tests feed Ambrel exactly what a build would.
#pragma once

#include <memory>
#include <string>

#include "AmbrelJobShare.h"

struct MenuJob {
  std::wstring output;          // "rpipe:%d", or a plain path (then the output has kind 1)
  int aspect = 2;               // 2 = 4:3, 3 = 16:9
  int videoSystem = 1;          // 1 = NTSC
  int frames = 300;             // 600 for the splash
  std::wstring sound, image;
};

struct TitleJob {
  std::wstring output;
  int aspect = 2;
  int videoSystem = 1;
  std::wstring clip, demuxer, codec;
  int videoStream = 0, audioStream = 1;   // -1: no audio stream
  int lbLeft = 0, lbTop = 0, lbRight = 0, lbBottom = 0;
  bool interlaced = false;
  int fieldOrder = 1;                      // 1 top field first, 2 bottom field first
};

std::unique_ptr<CAmbrelJobShare> MakeMenuJob(const MenuJob& m, const wchar_t* itemName);
std::unique_ptr<CAmbrelJobShare> MakeTitleJob(const TitleJob& t, const wchar_t* itemName);
