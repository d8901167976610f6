// Interim stand-in for the media storage while its own code is written elsewhere.
#pragma once

#include <cstdint>
#include <map>
#include <memory>

#include "MediaAsset.h"

class CAVSeek;

class CMediaStorage {
 public:
  int32_t AddVideoAsset(const wchar_t*, CMediaAsset** out) {
    if (out) *out = nullptr;
    ++nextId_;
    return 1;
  }
  int32_t AddImageAsset(const wchar_t*, CMediaAsset** out) {
    if (out) *out = nullptr;
    ++nextId_;
    return 1;
  }
  CMediaAsset* Lookup(int32_t id) const {
    auto it = assets_.find(id);
    return it == assets_.end() ? nullptr : it->second.get();
  }
  void SetAt(int32_t id, std::unique_ptr<CMediaAsset> asset) {
    assets_[id] = std::move(asset);
    if (id >= nextId_) nextId_ = id + 1;
  }
  void Remove(CMediaAsset* asset) {
    if (asset) assets_.erase(asset->GetId());
  }
  void RemoveAll() { assets_.clear(); }
  CAVSeek* GetAVSeek(const wchar_t*) { return nullptr; }
  int32_t NextAssetId() const { return nextId_; }

 private:
  std::map<int32_t, std::unique_ptr<CMediaAsset>> assets_;
  int32_t nextId_ = 1;
};
