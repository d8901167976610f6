// Hands an output's bytes to the protocol on a thread of its own, so that encoding goes on
// while a slow reader (a pipe with a small buffer) drains them. A protocol may take fewer
// bytes than offered: the rest is offered again. A write that moves nothing or fails stops
// the writer; every later write and the close report the failure.
#pragma once

#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

#include "AmbrelLib.h"

class CAsyncWriter {
 public:
  explicit CAsyncWriter(AmbrelURLContext* context);
  ~CAsyncWriter();
  CAsyncWriter(const CAsyncWriter&) = delete;
  CAsyncWriter& operator=(const CAsyncWriter&) = delete;

  // Queues the bytes (waiting while too much is queued); false once the writer failed.
  bool Write(const uint8_t* data, int size);
  // Writes out everything queued and stops the thread; false when anything failed.
  bool Finish();
  bool Failed();

 private:
  void Run();

  static const size_t kMaxQueued = 8 * 1024 * 1024;

  AmbrelURLContext* context_;
  std::mutex lock_;
  std::condition_variable changed_;
  std::deque<std::string> chunks_;
  size_t queued_ = 0;
  bool ending_ = false;
  bool failed_ = false;
  std::thread thread_;
};
