// Interim stand-in for the media assets while their own code is written elsewhere:
// only what the project and the menu model call. Replaced when that code is merged.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "Aspect.h"
#include "DibBitmap.h"
#include "MediaPosition.h"

class CMediaAsset {
 public:
  enum : int32_t { kVideo = 1, kAudio = 2, kImage = 3 };
  explicit CMediaAsset(int32_t id) : id_(id) {}
  virtual ~CMediaAsset() = default;
  virtual int32_t GetType() const = 0;
  const std::wstring& GetName() const { return name_; }
  int32_t GetId() const { return id_; }
  const std::wstring& GetPath() const { return path_; }
  void SetPath(const std::wstring& path) {
    path_ = path;
    size_t slash = path.rfind(L'\\');
    name_ = slash == std::wstring::npos ? path : path.substr(slash + 1);
    size_t dot = name_.rfind(L'.');
    if (dot != std::wstring::npos) name_.resize(dot);
  }
  CDibBitmap* GetPicture() const { return picture_.get(); }
  void SetPicture(std::unique_ptr<CDibBitmap> picture) { picture_ = std::move(picture); }

 private:
  int32_t id_;
  std::wstring name_;
  std::wstring path_;
  std::unique_ptr<CDibBitmap> picture_;
};

class CVideoAsset : public CMediaAsset {
 public:
  using CMediaAsset::CMediaAsset;
  int32_t GetType() const override { return kVideo; }
  const MediaPosition& GetDuration() const { return duration_; }
  void SetDuration(const MediaPosition& d) { duration_ = d; }
  const MediaPosition& GetThumbnailPosition() const { return thumbPos_; }
  void SetThumbnailPosition(const MediaPosition& p) { thumbPos_ = p; }
  int32_t GetAudioStreamIndex() const { return audio_; }
  void SetAudioStreamIndex(int32_t i) { audio_ = i; }
  bool IsInterlaced() const { return interlaced_; }
  void SetInterlaced(bool v) { interlaced_ = v; }
  int32_t GetFieldOrder() const { return fieldOrder_; }
  void SetFieldOrder(int32_t v) { fieldOrder_ = v; }
  void SetDisplayAspect(int x, int y) {
    if (GetPicture()) GetPicture()->SetDisplayAspect(x, y);
  }
  AspectPair GetDisplayAspect() const { return GetPictureAspect(GetPicture()); }

 private:
  MediaPosition duration_;
  MediaPosition thumbPos_;
  int32_t audio_ = -1;
  bool interlaced_ = false;
  int32_t fieldOrder_ = 0;
};

class CImageAsset : public CMediaAsset {
 public:
  using CMediaAsset::CMediaAsset;
  int32_t GetType() const override { return kImage; }
};
