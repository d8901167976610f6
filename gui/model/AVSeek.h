// Interim stand-in for the decoder while its own code is written elsewhere.
#pragma once

#include <memory>

#include "DibBitmap.h"
#include "MediaPosition.h"

class CAVSeek {
 public:
  enum SeekMode { kSeekKeyframe, kSeekAccurate };
  bool Seek(const MediaPosition&, SeekMode = kSeekKeyframe) { return false; }
  std::unique_ptr<CDibBitmap> GetFrameDib() const { return nullptr; }
  const MediaPosition& GetCurrentPosition() const { return current_; }

 private:
  MediaPosition current_;
};
