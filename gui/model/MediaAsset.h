// The base of the media library's assets: an id, the file's path and name, and a picture
// (a video's thumbnail frame, or a still picture itself) that also carries the asset's
// display aspect.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "DibBitmap.h"

// Asset type codes. No audio asset is ever created; the code still appears in project files.
constexpr int32_t kAssetTypeVideo = 1;
constexpr int32_t kAssetTypeAudio = 2;
constexpr int32_t kAssetTypeImage = 3;

class CMediaAsset {
 public:
  CMediaAsset(int32_t id, std::unique_ptr<CDibBitmap> picture);
  virtual ~CMediaAsset();
  CMediaAsset(const CMediaAsset&) = delete;
  CMediaAsset& operator=(const CMediaAsset&) = delete;

  virtual int32_t GetType() const = 0;
  virtual const std::wstring& GetName() const { return name_; }

  int32_t GetId() const { return id_; }
  const std::wstring& GetPath() const { return path_; }
  // The name becomes the text after the last path separator, cut before its last dot.
  void SetPath(const wchar_t* path);
  CDibBitmap* GetPicture() const { return picture_.get(); }
  void SetPicture(std::unique_ptr<CDibBitmap> picture) { picture_ = std::move(picture); }

 private:
  int32_t id_;
  std::wstring name_;
  std::wstring path_;
  std::unique_ptr<CDibBitmap> picture_;
};
