// Deinterlaces one decoded picture through a yadif filter graph. The decoder's frame is
// never written: the result is a frame of the deinterlacer's own. Each picture is
// deinterlaced on its own (its neighbours taken as the picture itself), so the picture
// shown is always the picture decoded last, whatever was decoded or sought before it.
#pragma once

#include "FFmpegOwners.h"

class CFrameDeinterlacer {
 public:
  // The deinterlaced picture (valid until the next call), or the input itself for
  // pictures yadif does not take: packed RGB and palette pictures (stills), pictures
  // under three lines, and any picture the graph fails on.
  const AVFrame* Process(const AVFrame* picture);

  static bool TakesFormat(int pixelFormat);

 private:
  bool Run(const AVFrame* picture);

  ff::Frame out_;
};
