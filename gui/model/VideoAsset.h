// A video file of the media library: what the analysis of the file found, its thumbnail
// frame, and how its picture sits in a DVD frame (DVD aspect, letterbox margins and the
// rectangles of thumbnails).
#pragma once

#include <windows.h>

#include "AspectRatio.h"
#include "MediaAsset.h"
#include "MediaPosition.h"

// TV systems of the project.
constexpr int32_t kVideoSystemNtsc = 1;
constexpr int32_t kVideoSystemPal = 2;

class CVideoAsset : public CMediaAsset {
 public:
  CVideoAsset(int32_t id, int32_t width, int32_t height, const std::wstring& videoCodecName,
              const std::wstring& audioCodecName, const std::wstring& demuxerName,
              std::unique_ptr<CDibBitmap> thumbnail, const MediaPosition& thumbnailPosition);
  int32_t GetType() const override { return kAssetTypeVideo; }

  // Kept in the thumbnail picture; without one nothing is stored and 1:1 is read.
  void SetDisplayAspect(int32_t width, int32_t height);
  AspectPair GetDisplayAspect() const;

  // The DVD aspect (4:3 or 16:9) the asset is authored in and, for a picture of another
  // shape, the bars that keep its shape inside the DVD frame (even pixel counts).
  // TV system kVideoSystemNtsc gives NTSC lines, any other value PAL lines.
  void GetDvdFormat(AspectPair& aspect, int32_t tvSystem, int& left, int& top, int& right, int& bottom) const;
  void GetDvdAspect(AspectPair& aspect) const;

  // Within a box: the DVD frame and, inside it, the picture.
  void CalcPictureRect(const RECT& box, RECT& frame, RECT& picture) const;
  // A width x height thumbnail: the picture in its frame, bars in barColour, the rest in
  // outsideColour (colours with red in the low byte). The caller owns the result.
  std::unique_ptr<CDibBitmap> CreateThumbnailDib(int width, int height, COLORREF outsideColour,
                                                 COLORREF barColour) const;
  // The same as a device-dependent bitmap compatible with the screen; the caller owns it.
  HBITMAP CreateThumbnailBitmap(int width, int height, COLORREF outsideColour, COLORREF barColour) const;

  int32_t GetFieldOrder() const { return fieldOrder_; }
  void SetFieldOrder(int32_t order) { fieldOrder_ = order; }
  bool IsInterlaced() const { return interlaced_; }
  void SetInterlaced(bool interlaced) { interlaced_ = interlaced; }
  int32_t GetWidth() const { return width_; }
  int32_t GetHeight() const { return height_; }
  const std::wstring& GetVideoCodecName() const { return videoCodecName_; }
  const std::wstring& GetAudioCodecName() const { return audioCodecName_; }
  const std::wstring& GetDemuxerName() const { return demuxerName_; }
  const MediaPosition& GetDuration() const { return duration_; }
  void SetDuration(const MediaPosition& duration) { duration_ = duration; }
  const MediaPosition& GetThumbnailPosition() const { return thumbnailPosition_; }
  void SetThumbnailPosition(const MediaPosition& position) { thumbnailPosition_ = position; }
  int32_t GetAudioStreamIndex() const { return audioIndex_; }
  int32_t GetVideoStreamIndex() const { return videoIndex_; }
  void SetStreamIndexes(int32_t video, int32_t audio) {
    videoIndex_ = video;
    audioIndex_ = audio;
  }

 private:
  int32_t fieldOrder_ = 0;
  bool interlaced_ = false;
  int32_t width_;
  int32_t height_;
  std::wstring videoCodecName_;
  std::wstring audioCodecName_;
  std::wstring demuxerName_;
  MediaPosition duration_;
  MediaPosition thumbnailPosition_;
  int32_t audioIndex_ = -1;
  int32_t videoIndex_ = -1;
};
