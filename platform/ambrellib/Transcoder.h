// One encoding from its parsed job: opens the inputs, picks the streams (by -map, else the
// first video and the first audio stream), reads the inputs in time order, and drives the
// video and audio paths into the output until the frame limit or the end of the video.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "EncodeArgs.h"

class CInputFile;

class CTranscoder {
 public:
  CTranscoder();
  ~CTranscoder();
  // 0 when the whole output was written; a negative value (with a printed message) else.
  int Run(const EncodeJob& job);

 private:
  struct State;
  bool Execute(const EncodeJob& job, std::string& error);
  std::unique_ptr<State> state_;
};
