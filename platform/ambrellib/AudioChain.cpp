/*
 * Carries decoded audio through a filter graph into the encoder and on to the output file.
 * OpenEncoder comes first, because the graph is built to deliver the encoder's rate, sample format
 * and layout. The graph itself is built late, from the first frame pushed, or from the decoder's
 * settings if the source ends without one. Drain then pulls filtered frames up to a limit, and
 * Finish ends the source, drains once more and flushes the encoder. next_ counts the samples sent
 * to the encoder and serves as the output clock.
 */
#include "AudioChain.h"

#include <stdio.h>

extern "C" {
#include <libavfilter/buffersink.h>
#include <libavfilter/buffersrc.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libavutil/samplefmt.h>
}

#include "OutputFile.h"

bool CAudioChain::OpenEncoder(const OutputSettings& settings, const AVCodecParameters* source, const AVOutputFormat* format,
                              std::string& error) {
  const AVCodec* codec = nullptr;
  if (!settings.audioCodec.empty()) {
    codec = avcodec_find_encoder_by_name(settings.audioCodec.c_str());
  } else {
    AVCodecID id = av_guess_codec(format, nullptr, settings.name.c_str(), nullptr, AVMEDIA_TYPE_AUDIO);
    codec = avcodec_find_encoder(id);
  }
  // Also catches a codec name from the settings that belongs to an encoder of another media type.
  if (!codec || codec->type != AVMEDIA_TYPE_AUDIO) {
    error = "No audio encoder for the output format.";
    return false;
  }
  encoder_.reset(avcodec_alloc_context3(codec));
  frame_.reset(av_frame_alloc());
  packet_.reset(av_packet_alloc());
  if (!encoder_ || !frame_ || !packet_) {
    error = "Out of memory.";
    return false;
  }
  AVCodecContext* c = encoder_.get();
  int rate = settings.audioSampleRate ? settings.audioSampleRate : source->sample_rate;
  // The list ends with 0. A rate the encoder lists is kept; any other falls back to the first
  // entry, not the nearest: with 48000, 44100, 32000 listed, 44100 stays and 22050 becomes 48000.
  if (codec->supported_samplerates) {
    int best = codec->supported_samplerates[0];
    for (const int* r = codec->supported_samplerates; *r; ++r)
      if (*r == rate) best = rate;
    rate = best;
  }
  c->sample_rate = rate > 0 ? rate : 48000;
  // One tick is one sample, which is why Drain can use its sample count directly as a timestamp.
  c->time_base = AVRational{1, c->sample_rate};
  c->sample_fmt = codec->sample_fmts ? codec->sample_fmts[0] : AV_SAMPLE_FMT_FLTP;
  AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
  av_channel_layout_copy(&c->ch_layout, &stereo);
  if (settings.audioBitRate) c->bit_rate = settings.audioBitRate;
  // Such formats store the codec headers once in the file header. The flag must be set before the
  // encoder is opened to have an effect.
  if (format->flags & AVFMT_GLOBALHEADER) c->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  int r = avcodec_open2(c, codec, nullptr);
  if (r < 0) {
    error = std::string("Cannot open the ") + codec->name + " encoder: " + AvErrorText(r) + ".";
    return false;
  }
  return true;
}

bool CAudioChain::BuildGraph(int sampleRate, int format, const AVChannelLayout& layoutIn, AVRational timeBase,
                             std::string& error) {
  graph_.reset(avfilter_graph_alloc());
  if (!graph_) {
    error = "Out of memory.";
    return false;
  }
  graph_->nb_threads = 1;
  AVChannelLayout layout = {};
  // The source filter needs a definite layout, so an unspecified or invalid one is replaced by the
  // default for its channel count; a count of 0 is taken as 2.
  if (layoutIn.order == AV_CHANNEL_ORDER_UNSPEC || !av_channel_layout_check(&layoutIn))
    av_channel_layout_default(&layout, layoutIn.nb_channels > 0 ? layoutIn.nb_channels : 2);
  else
    av_channel_layout_copy(&layout, &layoutIn);
  char layoutName[128] = {};
  av_channel_layout_describe(&layout, layoutName, sizeof(layoutName));
  av_channel_layout_uninit(&layout);
  const char* formatName = av_get_sample_fmt_name(static_cast<AVSampleFormat>(format));
  char args[512];
  _snprintf(args, sizeof(args), "time_base=%d/%d:sample_rate=%d:sample_fmt=%s:channel_layout=%s", timeBase.num,
            timeBase.den, sampleRate, formatName ? formatName : "s16", layoutName);
  // _snprintf writes no terminator when the text fills the buffer.
  args[sizeof(args) - 1] = 0;
  int r = avfilter_graph_create_filter(&source_, avfilter_get_by_name("abuffer"), "in", args, nullptr, graph_.get());
  if (r >= 0) r = avfilter_graph_create_filter(&sink_, avfilter_get_by_name("abuffersink"), "out", nullptr, nullptr, graph_.get());
  if (r < 0) {
    error = "Cannot set up the audio filters: " + AvErrorText(r) + ".";
    return false;
  }
  char outLayout[128] = {};
  av_channel_layout_describe(&encoder_->ch_layout, outLayout, sizeof(outLayout));
  // async: gaps of the source become silence and overlaps are cut, against the timestamps;
  // first_pts: a source that starts late is preceded by silence.
  char chain[1024];
  // The chain ends in the exact format the encoder was opened with. apad adds silence without end
  // once the source is finished, so only the limit given to Drain stops the output then.
  _snprintf(chain, sizeof(chain),
            "aresample=%d:async=1:first_pts=0,"
            "aformat=sample_fmts=%s:sample_rates=%d:channel_layouts=%s,"
            "apad",
            encoder_->sample_rate, av_get_sample_fmt_name(encoder_->sample_fmt), encoder_->sample_rate, outLayout);
  chain[sizeof(chain) - 1] = 0;
  if (!LinkFilterChain(graph_.get(), source_, sink_, chain, "audio", error)) return false;
  // An encoder with a fixed frame size accepts no other size except for the last frame, so the
  // sink regroups the samples; AC-3, for example, takes 1536 at a time.
  if (encoder_->frame_size > 0 && !(encoder_->codec->capabilities & AV_CODEC_CAP_VARIABLE_FRAME_SIZE))
    av_buffersink_set_frame_size(sink_, encoder_->frame_size);
  return true;
}

bool CAudioChain::Push(AVFrame* frame, AVRational timeBase, std::string& error) {
  // Frames that arrive after the end of the source are dropped and count as success.
  if (sourceEnded_) return true;
  if (!graph_ && !BuildGraph(frame->sample_rate, frame->format, frame->ch_layout, timeBase, error)) return false;
  // KEEP_REF leaves the caller's frame intact; without it the graph would take over the reference
  // and reset the frame.
  int r = av_buffersrc_add_frame_flags(source_, frame, AV_BUFFERSRC_FLAG_KEEP_REF);
  if (r < 0) {
    error = "Audio filtering failed: " + AvErrorText(r) + ".";
    return false;
  }
  return true;
}

// Building the graph here as well lets a source that never gave a frame still produce silence.
// Missing decoder values are replaced by 48000 Hz and 16-bit samples.
bool CAudioChain::EndSource(const AVCodecContext* decoder, AVRational timeBase, std::string& error) {
  if (sourceEnded_) return true;
  if (!graph_ && !BuildGraph(decoder->sample_rate > 0 ? decoder->sample_rate : 48000,
                             decoder->sample_fmt >= 0 ? decoder->sample_fmt : AV_SAMPLE_FMT_S16, decoder->ch_layout,
                             timeBase, error))
    return false;
  sourceEnded_ = true;
  // A null frame marks the end of the input.
  int r = av_buffersrc_add_frame(source_, nullptr);
  if (r < 0) {
    error = "Audio filtering failed: " + AvErrorText(r) + ".";
    return false;
  }
  return true;
}

bool CAudioChain::Drain(COutputFile& output, int64_t limit, std::string& error) {
  // The limit is tested against a frame's start, so the last frame may run past it. With a limit
  // of 48000 and frames of 1536, the frame starting at 47616 is still encoded and next_ ends at
  // 49152.
  while (graph_ && next_ < limit) {
    int r = av_buffersink_get_frame(sink_, frame_.get());
    // Either the graph needs more input or it has ended; neither is an error.
    if (r == AVERROR(EAGAIN) || r == AVERROR_EOF) return true;
    if (r < 0) {
      error = "Audio filtering failed: " + AvErrorText(r) + ".";
      return false;
    }
    // The resampler has made the timestamps continuous from 0: samples are counted.
    frame_->pts = next_;
    next_ += frame_->nb_samples;
    bool ok = Encode(frame_.get(), output, error);
    av_frame_unref(frame_.get());
    if (!ok) return false;
  }
  return true;
}

// One frame may yield no packet or several, so packets are taken until the encoder asks for more
// input. A null frame starts the flush, and the loop then runs until the encoder reports its end.
bool CAudioChain::Encode(AVFrame* frame, COutputFile& output, std::string& error) {
  int r = avcodec_send_frame(encoder_.get(), frame);
  if (r < 0) {
    error = "Audio encoding failed: " + AvErrorText(r) + ".";
    return false;
  }
  for (;;) {
    r = avcodec_receive_packet(encoder_.get(), packet_.get());
    if (r == AVERROR(EAGAIN) || r == AVERROR_EOF) return true;
    if (r < 0) {
      error = "Audio encoding failed: " + AvErrorText(r) + ".";
      return false;
    }
    if (!output.Write(packet_.get(), encoder_.get(), stream_, error)) return false;
  }
}

bool CAudioChain::Finish(COutputFile& output, const AVCodecContext* decoder, AVRational timeBase, int64_t limit,
                         std::string& error) {
  if (flushed_) return true;
  if (!EndSource(decoder, timeBase, error)) return false;
  if (!Drain(output, limit, error)) return false;
  // Set before the flush because an encoder takes the end signal once; a repeated Finish returns
  // true without sending it again.
  flushed_ = true;
  return Encode(nullptr, output, error);
}
