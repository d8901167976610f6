// The video path of the output: frame-rate conversion, field-aware scaling, padding and
// the picture shape in a filter graph, then the encoder with its slice threads.
#pragma once

#include <stdint.h>

#include <string>

#include "AvHandles.h"
#include "EncodeArgs.h"
#include "EncodeThread.h"

class COutputFile;

struct VideoPlan {
  int pictureWidth = 0, pictureHeight = 0;   // the scaled picture
  int frameWidth = 0, frameHeight = 0;       // the coded frame, padding included
  int padLeft = 0, padTop = 0;
  uint32_t padColor = 0;                     // 0xRRGGBB
  AVRational sampleAspect = {1, 1};          // of the coded frame
  AVRational frameRate = {25, 1};
  bool interlaced = false;                   // field-aware scaling, interlaced coding
  int topField = -1;                         // 1 top first, 0 bottom first, -1 as the source
  int64_t maxFrames = -1;
};

class CVideoChain {
 public:
  bool OpenEncoder(const OutputSettings& settings, const VideoPlan& plan, std::string& error);
  AVCodecContext* Encoder() const { return encoder_.get(); }
  void SetStream(AVStream* stream) { stream_ = stream; }

  // The source's nominal frame rate, for frames that carry no duration.
  void SetSourceRate(AVRational rate);
  // A decoded frame with pts in timeBase, already moved so that the output starts at 0.
  bool Push(AVFrame* frame, AVRational timeBase, std::string& error);
  // Encodes what the graph has ready, up to the frame limit.
  bool Drain(COutputFile& output, std::string& error);
  // The source ended: the rest of the graph, then the encoder's delayed packets.
  bool Finish(COutputFile& output, std::string& error);

  bool Done() const { return done_; }
  int64_t Frames() const { return frames_; }
  float LastQuality() const { return encodeThread_ ? encodeThread_->LastQuality() : 0.0f; }
  // Output time reached so far, in samples of the given rate.
  int64_t EndInSamples(int sampleRate) const;

 private:
  bool BuildGraph(const AVFrame* frame, AVRational timeBase, std::string& error);

  VideoPlan plan_;
  AvCodecPtr encoder_;
  AVStream* stream_ = nullptr;
  AvGraphPtr graph_;
  AVFilterContext* source_ = nullptr;
  AVFilterContext* sink_ = nullptr;
  AvFramePtr filtered_;
  std::unique_ptr<CEncodeThread> encodeThread_;
  AVRational sourceRate_ = {0, 1};
  int64_t sourceEnd_ = INT64_MIN;   // end of the last source frame, in the source time base
  int sourceWidth_ = 0, sourceHeight_ = 0, sourceFormat_ = -1;
  bool sourceEnded_ = false;
  bool done_ = false;
  bool flushed_ = false;
  int64_t frames_ = 0;   // frames handed to the encoder
};
