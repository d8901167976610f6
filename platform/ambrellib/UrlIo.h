// One name opened through a registered protocol and presented to FFmpeg as a custom
// AVIOContext. It remembers whether the protocol ever failed, because FFmpeg's buffered
// I/O turns a failed read into an ordinary end of input and does not notice a short write.
#pragma once

#include <memory>
#include <string>

#include "AmbrelLib.h"

class CAsyncWriter;

struct AVIOContext;

class CUrlIo {
 public:
  // Opens for reading or for writing; nullptr with a message for the user on failure.
  static std::unique_ptr<CUrlIo> Open(const std::string& url, bool write, std::string& error);
  ~CUrlIo();
  CUrlIo(const CUrlIo&) = delete;
  CUrlIo& operator=(const CUrlIo&) = delete;

  AVIOContext* Context() const { return io_; }
  const std::string& Url() const { return url_; }
  // A read, write or seek of the protocol failed, or a write moved no bytes.
  bool Failed() const;
  // Flushes a writer and closes the protocol; false when anything failed on the way.
  bool Close();

 private:
  CUrlIo() = default;
  static int ReadPacket(void* opaque, uint8_t* buf, int size);
  static int WritePacket(void* opaque, uint8_t* buf, int size);
  static int64_t SeekPacket(void* opaque, int64_t offset, int whence);

  std::string url_;
  std::unique_ptr<char[]> name_;
  AmbrelURLContext context_ = {};
  AVIOContext* io_ = nullptr;
  std::unique_ptr<CAsyncWriter> writer_;
  bool open_ = false;
  bool write_ = false;
  bool failed_ = false;
};
