/*
 * Relays a project's asset events to a replaceable sink. Construction subscribes four member
 * functions, each of which passes its argument on unchanged while a sink is set; Unregister or
 * destruction unsubscribes them. The project must outlive that subscription, because unsubscribing
 * calls back into it.
 */
#include "MediaEventsAdapter.h"

#include "MediaEventsSink.h"
#include "ProjectProperties.h"

CMediaEventsAdapter::CMediaEventsAdapter(CProjectProperties& project) : project_(&project) {
  project.AssetAdded().Add(this, &CMediaEventsAdapter::OnAssetAdded);
  project.AssetRemoving().Add(this, &CMediaEventsAdapter::OnAssetRemoving);
  project.AssetRemoved().Add(this, &CMediaEventsAdapter::OnAssetRemoved);
  project.AssetChanged().Add(this, &CMediaEventsAdapter::OnAssetChanged);
}

CMediaEventsAdapter::~CMediaEventsAdapter() {
  Unregister();
}

void CMediaEventsAdapter::Unregister() {
  // A null project marks the listeners as already removed, so destruction after an explicit
  // Unregister does not touch the project again.
  if (!project_) return;
  project_->AssetAdded().Remove(this, &CMediaEventsAdapter::OnAssetAdded);
  project_->AssetRemoving().Remove(this, &CMediaEventsAdapter::OnAssetRemoving);
  project_->AssetRemoved().Remove(this, &CMediaEventsAdapter::OnAssetRemoved);
  project_->AssetChanged().Remove(this, &CMediaEventsAdapter::OnAssetChanged);
  project_ = nullptr;
}

void CMediaEventsAdapter::OnAssetAdded(CMediaAsset* asset) {
  if (sink_) sink_->OnAssetAdded(asset);
}

void CMediaEventsAdapter::OnAssetRemoving(CMediaAsset* asset) {
  if (sink_) sink_->OnAssetRemoving(asset);
}

void CMediaEventsAdapter::OnAssetRemoved(int32_t id) {
  if (sink_) sink_->OnAssetRemoved(id);
}

void CMediaEventsAdapter::OnAssetChanged(int32_t id) {
  if (sink_) sink_->OnAssetChanged(id);
}
