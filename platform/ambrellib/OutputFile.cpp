/*
 * Carries one FFmpeg muxer from opening to trailer over a custom byte stream. Create picks the
 * format and opens the stream, AddStream copies the parameters of an encoder that must already be
 * open, WriteHeader starts the output, Write takes packets and Finish ends it. Failed is asked
 * after the muxer calls from WriteHeader on, because a lost write can show up in the stream's own
 * state rather than in the muxer's return code.
 */
#include "OutputFile.h"

#include <string.h>

extern "C" {
#include <libavutil/opt.h>
}

#include "UrlIo.h"

COutputFile::COutputFile() = default;

COutputFile::~COutputFile() {
  // The AVIOContext belongs to io_, so it is detached before the muxer context is freed. io_ is
  // destroyed after this body and closes the stream itself.
  if (format_) {
    format_->pb = nullptr;
    avformat_free_context(format_);
  }
}

bool COutputFile::Create(const OutputSettings& settings, std::string& error) {
  settings_ = settings;
  // With a null format name FFmpeg picks the muxer from the output name, hence the two different
  // error texts.
  const char* formatName = settings.format.empty() ? nullptr : settings.format.c_str();
  int r = avformat_alloc_output_context2(&format_, nullptr, formatName, settings.name.c_str());
  if (r < 0 || !format_) {
    format_ = nullptr;
    error = formatName ? "Unknown output format '" + settings.format + "'."
                       : "Cannot tell the output format from the name '" + settings.name + "'; give -f or -target.";
    return false;
  }
  if (format_->oformat->flags & AVFMT_NOFILE) {
    error = std::string("Output format '") + format_->oformat->name + "' cannot be written to a stream.";
    return false;
  }
  if (settings.packetSize > 0) format_->packet_size = settings.packetSize;
  if (settings.muxRate > 0) av_opt_set_int(format_->priv_data, "muxrate", settings.muxRate, AV_OPT_SEARCH_CHILDREN);
  io_ = CUrlIo::Open(settings.name, true, error);
  if (!io_) return false;
  format_->pb = io_->Context();
  return true;
}

AVStream* COutputFile::AddStream(const AVCodecContext* encoder) {
  AVStream* st = avformat_new_stream(format_, nullptr);
  if (!st) return nullptr;
  if (avcodec_parameters_from_context(st->codecpar, encoder) < 0) return nullptr;
  // This is only a wish: avformat_write_header may choose another time base, which is why Write
  // rescales to stream->time_base as it stands then.
  st->time_base = encoder->time_base;
  // The muxer sizes its buffers from the encoder's buffer properties (the DVD video buffer).
  for (int i = 0; i < encoder->nb_coded_side_data; ++i) {
    const AVPacketSideData& sd = encoder->coded_side_data[i];
    uint8_t* copy = av_stream_new_side_data(st, sd.type, sd.size);
    if (!copy) return nullptr;
    memcpy(copy, sd.data, sd.size);
  }
  if (encoder->codec_type == AVMEDIA_TYPE_VIDEO) {
    st->sample_aspect_ratio = encoder->sample_aspect_ratio;
    st->avg_frame_rate = encoder->framerate;
  }
  return st;
}

bool COutputFile::Failed(std::string& error) {
  if (io_->Failed() || format_->pb->error < 0) {
    error = "Cannot write the output '" + settings_.name + "': the stream took fewer bytes than were written.";
    return true;
  }
  return false;
}

bool COutputFile::WriteHeader(std::string& error) {
  int r = avformat_write_header(format_, nullptr);
  if (r < 0 && !Failed(error)) {
    error = "Cannot start the output '" + settings_.name + "': " + AvErrorText(r) + ".";
    return false;
  }
  headerWritten_ = true;
  return !Failed(error);
}

bool COutputFile::Write(AVPacket* packet, const AVCodecContext* encoder, AVStream* stream, std::string& error) {
  // Audio and video packets share one interleaving queue inside format_, so only one thread may be
  // in the muxer at a time.
  std::lock_guard<std::mutex> hold(writeLock_);
  packet->stream_index = stream->index;
  // With an encoder at 1/25 and a stream at 1/90000, timestamp 10 becomes 36000.
  av_packet_rescale_ts(packet, encoder->time_base, stream->time_base);
  int r = av_interleaved_write_frame(format_, packet);
  if (r < 0 && !Failed(error)) {
    error = "Cannot write the output '" + settings_.name + "': " + AvErrorText(r) + ".";
    return false;
  }
  return !Failed(error);
}

bool COutputFile::Finish(std::string& error) {
  std::lock_guard<std::mutex> hold(writeLock_);
  if (headerWritten_) {
    int r = av_write_trailer(format_);
    if (r < 0 && !Failed(error)) {
      error = "Cannot end the output '" + settings_.name + "': " + AvErrorText(r) + ".";
      return false;
    }
  }
  // Flushing comes before the position and the error are read, since the last bytes may still sit
  // in the AVIO buffer. Both must be read before Close, which frees that context.
  avio_flush(format_->pb);
  bytes_ = avio_tell(format_->pb);
  if (Failed(error)) return false;
  format_->pb = nullptr;
  bool closed = io_->Close();
  if (!closed) {
    // Queued bytes that did not reach the stream fail the close as well.
    error = "Cannot write the output '" + settings_.name + "' completely.";
    return false;
  }
  return true;
}
