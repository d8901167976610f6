/*
 * Opens one input through FFmpeg's demuxer with all its reading done by CUrlIo, and hands out the
 * packets of chosen streams. Open leaves every stream discarded; UseStream then switches on the
 * wanted ones, and FixStartTime must follow those calls, since it looks at used streams only. Read
 * returns their packets and tracks the position from that start. Read errors of the main file and
 * of files opened by the demuxer meet in IoFailed, so that a broken input is not taken for a
 * finished one.
 */
#include "InputFile.h"

extern "C" {
#include <libavutil/opt.h>
}

#include "LibOutput.h"
#include "UrlIo.h"

CInputFile::CInputFile(int index, const InputSettings& settings) : index_(index), settings_(settings) {}

// The demuxer goes first: closing it can call IoClose, which needs nestedIo_, and its pb belongs
// to mainIo_.
CInputFile::~CInputFile() {
  if (format_) avformat_close_input(&format_);
  nestedIo_.clear();
  mainIo_.reset();
}

// Failures before the demuxer has opened leave format_ null; after a later one the destructor
// closes it.
bool CInputFile::Open(std::string& error) {
  std::string where = "input #" + std::to_string(index_) + " '" + settings_.name + "'";
  const AVInputFormat* forced = nullptr;
  if (!settings_.format.empty()) {
    forced = av_find_input_format(settings_.format.c_str());
    if (!forced) {
      error = "Unknown input format '" + settings_.format + "' for " + where + ".";
      return false;
    }
  }
  if (!settings_.videoCodec.empty()) {
    videoDecoder_ = avcodec_find_decoder_by_name(settings_.videoCodec.c_str());
    // The lookup covers decoders of all media types, so an audio decoder's name has to be refused
    // here.
    if (!videoDecoder_ || videoDecoder_->type != AVMEDIA_TYPE_VIDEO) {
      error = "Unknown video decoder '" + settings_.videoCodec + "' for " + where + ".";
      return false;
    }
  }

  format_ = avformat_alloc_context();
  if (!format_) {
    error = "Out of memory.";
    return false;
  }
  // The static callbacks get back to this object through opaque, so the object must outlive the
  // context.
  format_->opaque = this;
  format_->io_open = IoOpen;
  format_->io_close2 = IoClose;
  if (videoDecoder_) {
    format_->video_codec_id = videoDecoder_->id;
    format_->video_codec = videoDecoder_;
  }

  AVDictionary* options = nullptr;
  // Such a demuxer gets no pb and opens its files through IoOpen instead.
  bool opensItself = forced && (forced->flags & AVFMT_NOFILE);
  if (opensItself) {
    // An image demuxer reopens its input for every picture, by the very name it was given;
    // names here are protocol names, never numbered-file patterns.
    if (av_opt_find(const_cast<const AVClass**>(&forced->priv_class), "pattern_type", nullptr, 0, AV_OPT_SEARCH_FAKE_OBJ))
      av_dict_set(&options, "pattern_type", "none", 0);
  } else {
    mainIo_ = CUrlIo::Open(settings_.name, false, error);
    if (!mainIo_) {
      avformat_free_context(format_);
      format_ = nullptr;
      return false;
    }
    format_->pb = mainIo_->Context();
  }
  if (settings_.loop) {
    // Looks for the option in the demuxer's class, without an instance; a format lacking it could
    // not honour the loop.
    if (!forced || !av_opt_find(const_cast<const AVClass**>(&forced->priv_class), "loop", nullptr, 0, AV_OPT_SEARCH_FAKE_OBJ)) {
      error = "Option -loop_input needs an image input format (-f image2) for " + where + ".";
      av_dict_free(&options);
      avformat_free_context(format_);
      format_ = nullptr;
      return false;
    }
    av_dict_set(&options, "loop", "1", 0);
  }

  int r = avformat_open_input(&format_, settings_.name.c_str(), forced, &options);
  // The dictionary now holds whatever entries the demuxer did not take, and is still ours to free.
  av_dict_free(&options);
  if (r < 0) {
    // avformat_open_input frees the context on failure.
    error = "Cannot open " + where + ": " + AvErrorText(r) + ".";
    return false;
  }
  r = avformat_find_stream_info(format_, nullptr);
  // The probe can succeed on the part read before an error, so the I/O state is checked as well.
  if (r < 0 || IoFailed()) {
    error = "Cannot read the streams of " + where + (r < 0 ? ": " + AvErrorText(r) : std::string(": read error")) + ".";
    return false;
  }
  for (unsigned i = 0; i < format_->nb_streams; ++i) format_->streams[i]->discard = AVDISCARD_ALL;
  CLibOutput::Print("Input #%d '%s': format %s, %u streams", index_, settings_.name.c_str(), format_->iformat->name,
                    format_->nb_streams);
  return true;
}

// The index is used unchecked: it must be below nb_streams of an input that Open has opened.
void CInputFile::UseStream(int stream) {
  used_[stream] = true;
  format_->streams[stream]->discard = AVDISCARD_DEFAULT;
}

bool CInputFile::Uses(int stream) const { return used_.count(stream) != 0; }

// Compares start times in microseconds: 45000 at 1/90000 is 500000 and 48000 at 1/48000 is
// 1000000, so the start becomes 500000. Streams without a start time are passed over; if none has
// one, the start is 0.
void CInputFile::FixStartTime() {
  int64_t start = INT64_MAX;
  for (const auto& u : used_) {
    AVStream* st = format_->streams[u.first];
    if (st->start_time != AV_NOPTS_VALUE)
      start = std::min(start, av_rescale_q(st->start_time, st->time_base, AV_TIME_BASE_Q));
  }
  startTime_ = start == INT64_MAX ? 0 : start;
}

bool CInputFile::IoFailed() const { return nestedFailed_ || (mainIo_ && mainIo_->Failed()); }

// Loops until a used stream's packet, the end or an error comes up. The caller owns a returned
// packet; those of other streams are released here.
int CInputFile::Read(AVPacket* packet, std::string& error) {
  for (;;) {
    int r = av_read_frame(format_, packet);
    if (r == AVERROR(EAGAIN)) continue;
    // A demuxer reports a failed read as the end of its input: the protocol knows better.
    bool ioFailed = IoFailed() || (format_->pb && format_->pb->error < 0 && format_->pb->error != AVERROR_EOF);
    if (r == AVERROR_EOF && !ioFailed) {
      atEnd_ = true;
      return AVERROR_EOF;
    }
    if (r < 0 || ioFailed) {
      // A packet can arrive although the I/O has failed; it is dropped, as its data may be
      // incomplete.
      if (r >= 0) av_packet_unref(packet);
      atEnd_ = true;
      bool demuxerError = r < 0 && r != AVERROR_EOF;
      error = "Cannot read input #" + std::to_string(index_) + " '" + settings_.name + "' to its end: " +
              (demuxerError ? AvErrorText(r) : std::string("read error")) + ".";
      // An end caused by failed I/O is returned as EIO, so the caller can tell it from a real end.
      return demuxerError ? r : AVERROR(EIO);
    }
    if (!Uses(packet->stream_index)) {
      av_packet_unref(packet);
      continue;
    }
    AVStream* st = format_->streams[packet->stream_index];
    // The decoding time is preferred because presentation times jump back and forth when frames
    // are reordered.
    int64_t t = packet->dts != AV_NOPTS_VALUE ? packet->dts : packet->pts;
    // With a start of 500000, a dts of 135000 at 1/90000 gives 1500000 - 500000 = 1000000. A
    // packet without times leaves the position as it was.
    if (t != AV_NOPTS_VALUE) position_ = av_rescale_q(t, st->time_base, AV_TIME_BASE_Q) - startTime_;
    return 0;
  }
}

// The reason is printed here because the demuxer can only be given a code. nestedFailed_ is never
// cleared, so one failed open makes Read report an error from then on.
int CInputFile::IoOpen(AVFormatContext* s, AVIOContext** pb, const char* url, int flags, AVDictionary**) {
  CInputFile* self = static_cast<CInputFile*>(s->opaque);
  std::string error;
  std::unique_ptr<CUrlIo> io = CUrlIo::Open(url, (flags & AVIO_FLAG_WRITE) != 0, error);
  if (!io) {
    CLibOutput::Print("%s", error.c_str());
    self->nestedFailed_ = true;
    return AVERROR(EIO);
  }
  *pb = io->Context();
  // Keyed by the context, the one thing IoClose is given to find the owner.
  self->nestedIo_[*pb] = std::move(io);
  return 0;
}

int CInputFile::IoClose(AVFormatContext* s, AVIOContext* pb) {
  CInputFile* self = static_cast<CInputFile*>(s->opaque);
  auto it = self->nestedIo_.find(pb);
  // Contexts that IoOpen did not create are closed the library's own way.
  if (it == self->nestedIo_.end()) return avio_close(pb);
  if (!it->second->Close()) self->nestedFailed_ = true;
  self->nestedIo_.erase(it);
  return 0;
}
