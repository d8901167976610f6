// The decoder of one used input stream, with the codec's own threads.
#pragma once

#include <functional>
#include <string>

#include "AvHandles.h"

class CDecoder {
 public:
  using FrameSink = std::function<bool(AVFrame* frame, std::string& error)>;

  bool Open(AVStream* stream, const AVCodec* forced, std::string& error);
  // Decodes one packet (nullptr: the end of the stream) and hands every frame to the sink,
  // with its best timestamp in pts. A packet the codec calls invalid is skipped and
  // counted, unless nothing decodes any more (a run of such packets without a frame);
  // any other decoding failure fails the run.
  bool Decode(const AVPacket* packet, const FrameSink& sink, std::string& error);
  AVCodecContext* Context() const { return codec_.get(); }
  AVStream* Stream() const { return stream_; }
  int SkippedPackets() const { return skipped_; }

 private:
  bool Receive(const FrameSink& sink, std::string& error);
  bool Skip(std::string& error);

  AvCodecPtr codec_;
  AvFramePtr frame_;
  AVStream* stream_ = nullptr;
  int skipped_ = 0;
  int skippedInARow_ = 0;
};
