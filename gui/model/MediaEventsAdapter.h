// Forwards the project's asset-added, asset-removing, asset-removed and asset-changed
// events to one sink (none: the events are dropped).
#pragma once

#include <cstdint>

class CMediaAsset;
class CMediaEventsSink;
class CProjectProperties;

class CMediaEventsAdapter {
 public:
  // Registers the four listeners on the project.
  explicit CMediaEventsAdapter(CProjectProperties& project);
  ~CMediaEventsAdapter();
  CMediaEventsAdapter(const CMediaEventsAdapter&) = delete;
  CMediaEventsAdapter& operator=(const CMediaEventsAdapter&) = delete;

  void SetSink(CMediaEventsSink* sink) { sink_ = sink; }
  // Removes the four listeners (the destructor does it too when still registered).
  void Unregister();

 private:
  void OnAssetAdded(CMediaAsset* asset);
  void OnAssetRemoving(CMediaAsset* asset);
  void OnAssetRemoved(int32_t id);
  void OnAssetChanged(int32_t id);

  CProjectProperties* project_;
  CMediaEventsSink* sink_ = nullptr;
};
