/*
 * Connects a registered protocol to FFmpeg by way of an AVIOContext whose callbacks call the
 * protocol's functions. Open finds the protocol, opens the name and builds the context;
 * ReadPacket, WritePacket and SeekPacket then serve FFmpeg's buffer, and Close takes everything
 * down in the reverse order. Output that cannot seek passes through a CAsyncWriter, other output
 * goes straight to the protocol. Failures are kept in failed_ or in the writer, so they outlast
 * the call in which they happened.
 */
#include "UrlIo.h"

#include <string.h>

extern "C" {
#include <libavformat/avio.h>
#include <libavutil/error.h>
#include <libavutil/mem.h>
}

#include "AsyncWriter.h"
#include "ProtocolRegistry.h"

namespace {
const int kDefaultBuffer = 64 * 1024;
}

std::unique_ptr<CUrlIo> CUrlIo::Open(const std::string& url, bool write, std::string& error) {
  std::string prefix;
  AmbrelURLProtocol* protocol = CProtocolRegistry::Instance().Find(url.c_str(), prefix);
  if (!protocol) {
    error = "No protocol '" + prefix + "' is registered for '" + url + "'.";
    return nullptr;
  }
  if (write ? !protocol->url_write : !protocol->url_read) {
    error = "Protocol '" + prefix + "' cannot " + (write ? "write" : "read") + " '" + url + "'.";
    return nullptr;
  }
  std::unique_ptr<CUrlIo> self(new CUrlIo());
  self->url_ = url;
  self->write_ = write;
  // The context's filename points to this private copy, which lives as long as the object.
  self->name_.reset(new char[url.size() + 1]);
  memcpy(self->name_.get(), url.c_str(), url.size() + 1);
  AmbrelURLContext& h = self->context_;
  h.prot = protocol;
  h.flags = write ? AMBREL_URL_WRONLY : AMBREL_URL_RDONLY;
  h.filename = self->name_.get();
  if (protocol->url_open(&h, url.c_str(), h.flags) < 0) {
    error = "Cannot open '" + url + "' for " + (write ? "writing." : "reading.");
    return nullptr;
  }
  // Set only after url_open succeeded, so that an object dropped earlier does not call url_close.
  // On the later error returns the destructor does close the protocol.
  self->open_ = true;

  // Read after url_open, which is given the context and may fill in its packet size and
  // is_streamed.
  int size = h.max_packet_size > 0 ? h.max_packet_size : kDefaultBuffer;
  unsigned char* buffer = static_cast<unsigned char*>(av_malloc(size));
  bool seekable = !h.is_streamed && protocol->url_seek;
  if (buffer)
    self->io_ = avio_alloc_context(buffer, size, write ? 1 : 0, self.get(), write ? nullptr : ReadPacket,
                                   write ? WritePacket : nullptr, seekable ? SeekPacket : nullptr);
  if (!self->io_) {
    // Without a context nobody else owns the buffer. If its own allocation failed, av_free does
    // nothing with the null pointer.
    av_free(buffer);
    error = "Out of memory opening '" + url + "'.";
    return nullptr;
  }
  self->io_->seekable = seekable ? AVIO_SEEKABLE_NORMAL : 0;
  // A stream that cannot seek is written behind the encoder's back; a seekable file is
  // written in place, since the muxer may go back into it.
  if (write && !seekable) self->writer_.reset(new CAsyncWriter(&self->context_));
  if (h.max_packet_size > 0) self->io_->max_packet_size = h.max_packet_size;
  return self;
}

CUrlIo::~CUrlIo() { Close(); }

bool CUrlIo::Failed() const { return failed_ || (writer_ && writer_->Failed()); }

bool CUrlIo::Close() {
  // The order matters: the flush pushes the last buffered bytes into WritePacket and perhaps the
  // writer's queue, the writer then finishes, and only after that is the protocol closed. A second
  // call, such as the destructor's, finds nothing open and returns the same result.
  if (io_) {
    if (write_) avio_flush(io_);
    // Plain end of input is also stored as an error by FFmpeg and must not count as a failure.
    if (io_->error < 0 && io_->error != AVERROR_EOF) failed_ = true;
    // Freed through the context, because FFmpeg may have replaced the buffer given to it in Open.
    av_freep(&io_->buffer);
    avio_context_free(&io_);
  }
  if (writer_ && !writer_->Finish()) failed_ = true;
  if (open_) {
    writer_.reset();
    open_ = false;
    if (context_.prot->url_close(&context_) < 0) failed_ = true;
  }
  return !failed_;
}

int CUrlIo::ReadPacket(void* opaque, uint8_t* buf, int size) {
  CUrlIo* self = static_cast<CUrlIo*>(opaque);
  int n = self->context_.prot->url_read(&self->context_, buf, size);
  if (n < 0) {
    self->failed_ = true;
    return AVERROR(EIO);
  }
  // The protocol reports the end as 0 bytes, FFmpeg expects AVERROR_EOF.
  return n == 0 ? AVERROR_EOF : n;
}

// A protocol may move fewer bytes than asked; the rest is offered again until all of it is
// written. A write that moves nothing or fails ends the output as a failure.
int CUrlIo::WritePacket(void* opaque, uint8_t* buf, int size) {
  CUrlIo* self = static_cast<CUrlIo*>(opaque);
  // Success here means that the writer took the bytes; a later failure is found through Failed or
  // Close.
  if (self->writer_) return self->writer_->Write(buf, size) ? size : AVERROR(EIO);
  int done = 0;
  while (done < size) {
    int n = self->context_.prot->url_write(&self->context_, buf + done, size - done);
    // A count above what was offered is refused too, since it would carry done past the end of the
    // buffer.
    if (n <= 0 || n > size - done) {
      self->failed_ = true;
      return AVERROR(EIO);
    }
    done += n;
  }
  return size;
}

int64_t CUrlIo::SeekPacket(void* opaque, int64_t offset, int whence) {
  CUrlIo* self = static_cast<CUrlIo*>(opaque);
  // FFmpeg may add this flag to whence; it is removed so that the comparison works and the
  // protocol gets a plain origin.
  whence &= ~AVSEEK_FORCE;
  int64_t r;
  if (whence == AVSEEK_SIZE) r = self->context_.prot->url_seek(&self->context_, 0, AMBREL_SEEK_SIZE);
  else r = self->context_.prot->url_seek(&self->context_, offset, whence);
  if (r < 0) {
    // A size query that a protocol cannot answer is not a failure of the input.
    if (whence != AVSEEK_SIZE) self->failed_ = true;
    return AVERROR(EIO);
  }
  return r;
}
