// Runs an encoder on a thread of its own: the caller queues frames and goes on decoding and
// filtering the next ones while the encoder works and its packets are written.
#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

#include "AvHandles.h"

class COutputFile;

class CEncodeThread {
 public:
  CEncodeThread(AVCodecContext* encoder, AVStream* stream, COutputFile& output);
  ~CEncodeThread();
  CEncodeThread(const CEncodeThread&) = delete;
  CEncodeThread& operator=(const CEncodeThread&) = delete;

  // Queues the frame's content (the frame is left empty); waits while the queue is full.
  // False, with the encoder's failure, once the thread has failed.
  bool Submit(AVFrame* frame, std::string& error);
  // Encodes what is queued and the encoder's delayed packets, then stops the thread.
  bool Finish(std::string& error);
  float LastQuality() const { return quality_.load(); }

 private:
  void Run();
  bool Encode(AVFrame* frame, AVPacket* packet, std::string& error);

  static const size_t kMaxQueued = 4;

  AVCodecContext* encoder_;
  AVStream* stream_;
  COutputFile& output_;
  std::mutex lock_;
  std::condition_variable changed_;
  std::deque<AVFrame*> queue_;
  bool ending_ = false;
  bool failed_ = false;
  bool abandoned_ = false;
  std::string error_;
  std::atomic<float> quality_{0.0f};
  std::thread thread_;
};
