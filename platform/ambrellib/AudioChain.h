// The audio path of the output: resampling to the output rate and stereo, filling gaps and
// trimming overlaps against the timestamps (so that audio stays with the video over the
// whole title), silence after the source ends, then the encoder in whole frames.
#pragma once

#include <stdint.h>

#include <string>

#include "AvHandles.h"
#include "EncodeArgs.h"

class COutputFile;

class CAudioChain {
 public:
  bool OpenEncoder(const OutputSettings& settings, const AVCodecParameters* source, const AVOutputFormat* format,
                   std::string& error);
  AVCodecContext* Encoder() const { return encoder_.get(); }
  void SetStream(AVStream* stream) { stream_ = stream; }
  int SampleRate() const { return encoder_->sample_rate; }

  // A decoded frame with pts in timeBase, already moved so that the output starts at 0.
  bool Push(AVFrame* frame, AVRational timeBase, std::string& error);
  // The source has no more audio; what follows is silence.
  bool EndSource(const AVCodecContext* decoder, AVRational timeBase, std::string& error);
  // Encodes the frames that start before 'limit' (in samples of the output rate); the rest
  // wait in the graph.
  bool Drain(COutputFile& output, int64_t limit, std::string& error);
  // Encodes up to 'limit' and then the encoder's delayed packets.
  bool Finish(COutputFile& output, const AVCodecContext* decoder, AVRational timeBase, int64_t limit,
              std::string& error);
  int64_t Samples() const { return next_; }

 private:
  bool BuildGraph(int sampleRate, int format, const AVChannelLayout& layout, AVRational timeBase, std::string& error);
  bool Encode(AVFrame* frame, COutputFile& output, std::string& error);

  AvCodecPtr encoder_;
  AVStream* stream_ = nullptr;
  AvGraphPtr graph_;
  AVFilterContext* source_ = nullptr;
  AVFilterContext* sink_ = nullptr;
  AvFramePtr frame_;
  AvPacketPtr packet_;
  bool sourceEnded_ = false;
  bool flushed_ = false;
  int64_t next_ = 0;     // samples encoded
};
