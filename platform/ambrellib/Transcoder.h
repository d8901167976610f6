// One encoding from its parsed job: opens the inputs, picks the streams (by -map, else the
// first video and the first audio stream), plans the picture, reads the inputs in time
// order and drives the video and audio paths into the output until the frame limit or the
// end of the video. Audio follows the video: it is cut or filled with silence to end with
// it, so that both streams of the title last the same.
#pragma once

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "AudioChain.h"
#include "Decoder.h"
#include "EncodeArgs.h"
#include "OutputFile.h"
#include "VideoChain.h"

class CInputFile;

class CTranscoder {
 public:
  CTranscoder();
  ~CTranscoder();
  // 0 when the whole output was written; a negative value (with a printed message) else.
  int Run(const EncodeJob& job);

 private:
  struct Selected {
    CInputFile* input = nullptr;
    int stream = -1;
    CDecoder decoder;
    bool ended = false;
    AVRational TimeBase() const;
    int64_t Shift() const;   // the input's start time in the stream's time base
  };

  bool OpenInputs(const EncodeJob& job, std::string& error);
  bool SelectStreams(const OutputSettings& out, std::string& error);
  bool PlanPicture(const OutputSettings& out, VideoPlan& plan, AVRational& dar, std::string& error);
  bool OpenOutput(const OutputSettings& out, const VideoPlan& plan, AVRational dar, std::string& error);
  bool Pump(std::string& error);
  bool Finish(std::string& error);

  bool OnVideoFrame(AVFrame* frame, std::string& error);
  bool OnAudioFrame(AVFrame* frame, std::string& error);
  bool EndVideo(std::string& error);
  bool EndAudio(std::string& error);
  CInputFile* NextInput() const;
  int64_t AudioLimit() const;
  void Report(bool force);

  std::vector<std::unique_ptr<CInputFile>> inputs_;
  Selected video_, audio_;
  bool hasAudio_ = false;
  VideoPlan plan_;
  COutputFile output_;
  CVideoChain videoChain_;
  CAudioChain audioChain_;
  CDecoder::FrameSink videoSink_, audioSink_;
  DWORD started_ = 0, lastProgress_ = 0, lastStatus_ = 0;
};
