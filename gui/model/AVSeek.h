// One media file (a video file or a still picture) opened through FFmpeg: its first video
// and first audio stream, a decoder for the video, the current picture as 24-bit RGB, the
// file's duration, keyframe and exact seeks, and copies of the current picture as
// bitmaps. Used on the UI thread only.
//
// Positions going in and out are relative to the first picture decoded after opening.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "FFmpegOwners.h"
#include "CodecAttrResolver.h"
#include "FrameDeinterlacer.h"
#include "MediaPosition.h"

class CDibBitmap;

class CAVSeek {
 public:
  enum SeekMode { kSeekKeyframe, kSeekAccurate };

  // Bounds that keep a damaged file from holding the UI thread: packets read for one
  // picture, pictures tried by the varied-picture search.
  static constexpr int kMaxPacketsPerPicture = 20000;
  static constexpr int kVariedPictureTries = 125;
  // How far before the wanted time a seek starts again when the container landed after it.
  static constexpr int64_t kSeekBackoff = 10000000;       // 1 s, doubled on each try
  static constexpr int64_t kMaxSeekBackoff = 640000000;   // 64 s

  CAVSeek();
  ~CAVSeek();
  CAVSeek(const CAVSeek&) = delete;
  CAVSeek& operator=(const CAVSeek&) = delete;

  // Opens the file and decodes its first picture. Only plain files are opened: the
  // path never selects an FFmpeg protocol. On failure the object stays closed.
  bool Init(const wchar_t* path);
  void Close();
  bool IsOpen() const { return input_ != nullptr; }

  // The steps of Init.
  bool FindStreams();
  bool OpenCodec();
  bool AllocateFrame();
  bool DecodeNextPicture();
  bool CalcDuration();

  // Keyframe form: the nearest keyframe at or before the position's time. Accurate form:
  // the first picture whose time is not before the position's time; when the file ends
  // first, the last picture becomes current and the result is false. The position's frame
  // number is not used; an unset time means the start of the file. A failed seek leaves
  // the current picture and position as they were.
  bool Seek(const MediaPosition& position, SeekMode mode = kSeekKeyframe);
  // Keyframe seek to the current time minus the span (100-ns units).
  bool SeekBackward(int64_t span);
  // Decodes as many further pictures as the position's frame number; always true.
  bool Step(const MediaPosition& position);

  bool IsPictureVaried() const;
  // Decodes forward until the picture is varied, at most kVariedPictureTries times.
  bool SkipToVariedPicture();
  // A copy of the current picture as a top-down 24-bit bitmap (B, G, R bytes, rows padded
  // to four bytes); none when there is no picture or memory runs out. The caller owns it.
  std::unique_ptr<CDibBitmap> GetFrameDib() const;

  // Whether an RGB picture has visible content: one channel spans more than 180 levels.
  static bool IsRgbVaried(const uint8_t* rgb, int width, int height, int stride);

  const std::wstring& GetPath() const { return path_; }
  int32_t GetVideoStreamIndex() const { return videoIndex_; }
  int32_t GetAudioStreamIndex() const { return audioIndex_; }
  const MediaPosition& GetDuration() const { return duration_; }
  const MediaPosition& GetCurrentPosition() const { return current_; }
  const MediaPosition& GetStartPosition() const { return start_; }
  // The decoder's picture size.
  int GetWidth() const;
  int GetHeight() const;
  // The size of the current RGB picture (the last picture converted).
  int GetPictureWidth() const { return rgbWidth_; }
  int GetPictureHeight() const { return rgbHeight_; }
  const uint8_t* GetPictureRgb() const { return rgbBuffer_.get(); }
  int GetPictureStride() const { return rgbFrame_ ? rgbFrame_->linesize[0] : 0; }
  const std::wstring& GetVideoCodecName() const { return videoCodecName_; }
  const std::wstring& GetAudioCodecName() const { return audioCodecName_; }
  const std::wstring& GetDemuxerName() const { return demuxerName_; }
  bool AttributesResolved() const { return attributesResolved_; }
  bool IsInterlaced() const { return interlaced_; }
  int32_t GetFieldOrder() const { return fieldOrder_; }
  int32_t GetAspectCode() const { return aspectCode_; }

 private:
  // The next decoded video picture into frame_; false at the end of the file, after a
  // read error, or when kMaxPacketsPerPicture packets gave none.
  bool ReceivePicture();
  // The absolute position of the picture in frame_.
  MediaPosition PicturePosition() const;
  void SetCurrent(const MediaPosition& absolute);
  // Deinterlaces and converts frame_ into the RGB picture.
  bool ConvertPicture();
  bool EnsureRgbBuffer(int width, int height);
  bool SeekStream(const MediaPosition& position);
  // Seeks so that the first picture is not after the wanted time (relative); `from` is
  // the time sought to. The first picture is in frame_, not yet converted.
  bool FindStartPoint(int64_t wanted, int64_t& from);
  // When a search for the start of the file landed after the wanted time: reads again from
  // the first byte; the first picture is in frame_, as for FindStartPoint.
  bool SeekToFileStart(int64_t wanted);
  // The accurate seek to a relative time; started: FindStartPoint for it has been done.
  bool SeekAccurate(int64_t wanted, bool started = false);
  enum DecodeResult { kReached, kEnded, kFailed };
  // Decodes on to the first picture at or after the wanted time and shows it; when the
  // file ends first, the last picture is shown and kEnded returned. holdsFirst: frame_
  // holds a picture of this search already (one before the wanted time).
  DecodeResult DecodeUntil(int64_t wanted, bool holdsFirst);
  // Converts the picture in frame_ and makes it the current one.
  bool ShowPicture();
  int64_t RelativeTime(const MediaPosition& absolute) const;
  AVRational FramePeriod() const;

  std::wstring path_;
  int32_t videoIndex_ = -1;
  int32_t audioIndex_ = -1;
  ff::Input input_;
  ff::Codec codec_;
  ff::Frame frame_;
  ff::Frame rgbFrame_;
  ff::Buffer rgbBuffer_;
  int rgbWidth_ = 0;
  int rgbHeight_ = 0;
  ff::Scale scale_;
  CFrameDeinterlacer deinterlacer_;
  // The packet that produced the last picture (what DV frames are read from).
  ff::Packet packet_;
  bool draining_ = false;  // the end of the file was reached and the decoder is being emptied
  MediaPosition duration_;
  MediaPosition current_;
  MediaPosition start_;
  std::wstring videoCodecName_;
  std::wstring audioCodecName_;
  std::wstring demuxerName_;
  bool attributesResolved_ = false;
  bool interlaced_ = false;
  int32_t fieldOrder_ = 0;
  int32_t aspectCode_ = 1;
};
