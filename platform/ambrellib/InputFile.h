// One input: its demuxer, reading through the protocol registry (also for the files that
// a demuxer opens itself), and the decoders of the streams that the output uses.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "AvHandles.h"
#include "EncodeArgs.h"

class CUrlIo;
class CDecoder;

class CInputFile {
 public:
  CInputFile(int index, const InputSettings& settings);
  ~CInputFile();

  // Opens the demuxer and reads the stream information; a message on failure.
  bool Open(std::string& error);

  int Index() const { return index_; }
  const InputSettings& Settings() const { return settings_; }
  AVFormatContext* Format() const { return format_; }
  const AVCodec* ForcedVideoDecoder() const { return videoDecoder_; }

  // Marks a stream as used; the others are discarded by the demuxer.
  void UseStream(int stream);
  bool Uses(int stream) const;
  bool UsesAny() const { return !used_.empty(); }

  // The time that becomes zero in the output, from the earliest used stream.
  int64_t StartTime() const { return startTime_; }
  void FixStartTime();

  // 0 with a packet of a used stream, AVERROR_EOF at the end, or another negative code
  // (with a message) when the input could not be read to its end.
  int Read(AVPacket* packet, std::string& error);
  bool AtEnd() const { return atEnd_; }
  // The input's position: the last packet's time relative to StartTime (AV_TIME_BASE).
  int64_t Position() const { return position_; }

 private:
  static int IoOpen(AVFormatContext* s, AVIOContext** pb, const char* url, int flags, AVDictionary** options);
  static int IoClose(AVFormatContext* s, AVIOContext* pb);
  bool IoFailed() const;

  int index_;
  InputSettings settings_;
  AVFormatContext* format_ = nullptr;
  const AVCodec* videoDecoder_ = nullptr;
  std::unique_ptr<CUrlIo> mainIo_;
  std::map<AVIOContext*, std::unique_ptr<CUrlIo>> nestedIo_;
  bool nestedFailed_ = false;
  std::map<int, bool> used_;
  int64_t startTime_ = 0;
  int64_t position_ = INT64_MIN;
  bool atEnd_ = false;
};
