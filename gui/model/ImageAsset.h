// A still picture of the media library (a menu background): the base fields only.
#pragma once

#include "MediaAsset.h"

class CImageAsset : public CMediaAsset {
 public:
  CImageAsset(int32_t id, std::unique_ptr<CDibBitmap> picture) : CMediaAsset(id, std::move(picture)) {}
  int32_t GetType() const override { return kAssetTypeImage; }
};
