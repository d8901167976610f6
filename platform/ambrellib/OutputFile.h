// The output: the muxer (for a DVD target the DVD program-stream muxer, 2048-byte packs,
// a fixed mux rate and a navigation pack at the start of every GOP), written through the
// protocol registry.
#pragma once

#include <memory>
#include <mutex>
#include <string>

#include "AvHandles.h"
#include "EncodeArgs.h"

class CUrlIo;

class COutputFile {
 public:
  COutputFile();
  ~COutputFile();

  bool Create(const OutputSettings& settings, std::string& error);
  const AVOutputFormat* Format() const { return format_->oformat; }
  // A stream carrying the encoder's packets; nullptr when out of memory.
  AVStream* AddStream(const AVCodecContext* encoder);
  bool WriteHeader(std::string& error);
  // Writes one encoded packet (in the encoder's time base); takes its content. The
  // encoders' threads may call it at the same time.
  bool Write(AVPacket* packet, const AVCodecContext* encoder, AVStream* stream, std::string& error);
  // Writes the trailer and closes the output; false when any byte did not reach it.
  bool Finish(std::string& error);
  int64_t Bytes() const { return bytes_; }

 private:
  bool Failed(std::string& error);

  std::mutex writeLock_;
  OutputSettings settings_;
  AVFormatContext* format_ = nullptr;
  std::unique_ptr<CUrlIo> io_;
  bool headerWritten_ = false;
  int64_t bytes_ = 0;
};
