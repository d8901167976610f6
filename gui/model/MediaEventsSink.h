// Receiver of the project's four asset events through CMediaEventsAdapter.
#pragma once

#include <cstdint>

class CMediaAsset;

class CMediaEventsSink {
 public:
  virtual ~CMediaEventsSink() = default;
  virtual void OnAssetAdded(CMediaAsset* asset) = 0;
  virtual void OnAssetRemoving(CMediaAsset* asset) = 0;
  virtual void OnAssetRemoved(int32_t id) = 0;
  virtual void OnAssetChanged(int32_t id) = 0;
};
