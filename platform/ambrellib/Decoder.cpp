/*
 * Feeds packets of one stream to an FFmpeg decoder and passes each resulting frame to the caller's
 * sink. Decode sends one packet, then Receive empties the decoder before the next is sent. Both
 * count invalid data through Skip, which ends the run only after an unbroken series.
 */
#include "Decoder.h"

#include "LibOutput.h"

namespace {
// So many undecodable packets in a row mean the stream cannot be decoded at all (a looped
// picture would otherwise be read for ever).
const int kMaxSkippedInARow = 50;
}  // namespace

bool CDecoder::Open(AVStream* stream, const AVCodec* forced, std::string& error) {
  stream_ = stream;
  const AVCodec* codec = forced ? forced : avcodec_find_decoder(stream->codecpar->codec_id);
  if (!codec) {
    error = std::string("No decoder for ") + avcodec_get_name(stream->codecpar->codec_id) + ".";
    return false;
  }
  codec_.reset(avcodec_alloc_context3(codec));
  frame_.reset(av_frame_alloc());
  if (!codec_ || !frame_ || avcodec_parameters_to_context(codec_.get(), stream->codecpar) < 0) {
    error = "Out of memory.";
    return false;
  }
  // Tells the decoder the unit of the packet timestamps.
  codec_->pkt_timebase = stream->time_base;
  codec_->thread_count = 0;   // one per processor
  codec_->thread_type = FF_THREAD_FRAME | FF_THREAD_SLICE;
  int r = avcodec_open2(codec_.get(), codec, nullptr);
  if (r < 0) {
    error = std::string("Cannot open the ") + codec->name + " decoder: " + AvErrorText(r) + ".";
    return false;
  }
  return true;
}

bool CDecoder::Decode(const AVPacket* packet, const FrameSink& sink, std::string& error) {
  int r = avcodec_send_packet(codec_.get(), packet);
  // An invalid packet does not end the call: Receive still runs, since frames of earlier packets
  // may be waiting.
  if (r == AVERROR_INVALIDDATA) {
    if (!Skip(error)) return false;
  } else if (r < 0 && r != AVERROR_EOF) {
    error = std::string("Decoding failed (") + codec_->codec->name + "): " + AvErrorText(r) + ".";
    return false;
  }
  // Receive must empty the decoder on each call; otherwise the next send could be refused with
  // EAGAIN, which is treated as a failure above.
  return Receive(sink, error);
}

bool CDecoder::Receive(const FrameSink& sink, std::string& error) {
  for (;;) {
    int r = avcodec_receive_frame(codec_.get(), frame_.get());
    if (r == AVERROR(EAGAIN) || r == AVERROR_EOF) return true;
    if (r == AVERROR_INVALIDDATA) {
      if (!Skip(error)) return false;
      continue;
    }
    if (r < 0) {
      error = std::string("Decoding failed (") + codec_->codec->name + "): " + AvErrorText(r) + ".";
      return false;
    }
    // Any decoded frame ends the series, so scattered bad packets never add up to the limit.
    skippedInARow_ = 0;
    frame_->pts = frame_->best_effort_timestamp;
    bool ok = sink(frame_.get(), error);
    // The frame is reused, so a sink that wants to keep the picture or samples must take its own
    // reference.
    av_frame_unref(frame_.get());
    if (!ok) return false;
  }
}

bool CDecoder::Skip(std::string& error) {
  ++skipped_;
  // The 49th skip in a row still passes and the 50th fails. skipped_ is never reset and holds the
  // total.
  if (++skippedInARow_ < kMaxSkippedInARow) return true;
  error = std::string("Decoding failed (") + codec_->codec->name + "): " + std::to_string(skippedInARow_) +
          " packets in a row could not be decoded.";
  return false;
}
