/*
 * Turns decoded frames into frames of the planned rate, size and pixel shape and hands them to an
 * encoding thread. OpenEncoder comes first; the filter graph is built from the first pushed frame,
 * and the thread starts with the first filtered one. Push feeds the graph, Drain empties it, and
 * Finish closes the source, drains the rest and ends the thread. Output timing rests on frames_,
 * the count of submitted frames, from which EndInSamples also derives the matching audio length.
 */
#include "VideoChain.h"

#include <stdio.h>

#include <algorithm>

extern "C" {
#include <libavfilter/buffersink.h>
#include <libavfilter/buffersrc.h>
#include <libavutil/cpu.h>
#include <libavutil/opt.h>
#include <libavutil/pixdesc.h>
}

#include "LibOutput.h"
#include "OutputFile.h"

bool CVideoChain::OpenEncoder(const OutputSettings& settings, const VideoPlan& plan, std::string& error) {
  plan_ = plan;
  const AVCodec* codec = avcodec_find_encoder_by_name(settings.videoCodec.c_str());
  if (!codec || codec->type != AVMEDIA_TYPE_VIDEO) {
    error = "Unknown video encoder '" + settings.videoCodec + "'.";
    return false;
  }
  encoder_.reset(avcodec_alloc_context3(codec));
  filtered_.reset(av_frame_alloc());
  if (!encoder_ || !filtered_) {
    error = "Out of memory.";
    return false;
  }
  AVCodecContext* c = encoder_.get();
  c->width = plan.frameWidth;
  c->height = plan.frameHeight;
  c->sample_aspect_ratio = plan.sampleAspect;
  c->framerate = plan.frameRate;
  // One tick per frame, which lets Drain use the plain frame count as the timestamp.
  c->time_base = av_inv_q(plan.frameRate);
  // The encoder's first listed format is the fallback; the loop replaces it with YUV420P wherever
  // that is on the list, which ends with AV_PIX_FMT_NONE.
  c->pix_fmt = codec->pix_fmts ? codec->pix_fmts[0] : AV_PIX_FMT_YUV420P;
  for (const AVPixelFormat* f = codec->pix_fmts; f && *f != AV_PIX_FMT_NONE; ++f)
    if (*f == AV_PIX_FMT_YUV420P) c->pix_fmt = AV_PIX_FMT_YUV420P;
  // Zero means not set and leaves the encoder's default. Since 0 is a usable qblur, that setting
  // has a flag of its own.
  if (settings.videoBitRate) c->bit_rate = settings.videoBitRate;
  if (settings.videoMaxRate) c->rc_max_rate = settings.videoMaxRate;
  if (settings.videoBufferBits) c->rc_buffer_size = static_cast<int>(settings.videoBufferBits);
  if (settings.gopSize) c->gop_size = settings.gopSize;
  if (settings.hasQBlur) c->qblur = settings.qblur;
  if (settings.interlacedDct) c->flags |= AV_CODEC_FLAG_INTERLACED_DCT;
  if (settings.interlacedMe) c->flags |= AV_CODEC_FLAG_INTERLACED_ME;
  c->thread_count = av_cpu_count();
  // Slice threads share the work inside one frame, so they add no delay of whole frames as frame
  // threads would.
  c->thread_type = FF_THREAD_SLICE;

  AVDictionary* options = nullptr;
  if (settings.tv != TvSystem::None) {
    bool ntsc = settings.tv == TvSystem::Ntsc;
    // Every GOP closed and of the full length, so that each one starts a navigation unit.
    c->flags |= AV_CODEC_FLAG_CLOSED_GOP;
    c->rc_min_rate = 0;
    c->color_primaries = ntsc ? AVCOL_PRI_SMPTE170M : AVCOL_PRI_BT470BG;
    c->color_trc = ntsc ? AVCOL_TRC_SMPTE170M : AVCOL_TRC_GAMMA28;
    c->colorspace = ntsc ? AVCOL_SPC_SMPTE170M : AVCOL_SPC_BT470BG;
    // A threshold this high keeps scene changes from starting a GOP early, and strict_gop holds
    // the encoder to the set length.
    av_dict_set(&options, "sc_threshold", "1000000000", 0);
    av_dict_set(&options, "mpv_flags", "+strict_gop", 0);
    av_dict_set(&options, "seq_disp_ext", "always", 0);
    av_dict_set(&options, "video_format", ntsc ? "ntsc" : "pal", 0);
  }
  int r = avcodec_open2(c, codec, &options);
  // avcodec_open2 leaves the options it did not recognise in the dictionary, so it is freed on
  // success and failure alike.
  av_dict_free(&options);
  if (r < 0) {
    error = std::string("Cannot open the ") + codec->name + " encoder: " + AvErrorText(r) + ".";
    return false;
  }
  return true;
}

// Built only when a frame is at hand, because the source filter needs the real size and pixel
// format. These are remembered at the end for Push to compare with.
bool CVideoChain::BuildGraph(const AVFrame* frame, AVRational timeBase, std::string& error) {
  graph_.reset(avfilter_graph_alloc());
  if (!graph_) {
    error = "Out of memory.";
    return false;
  }
  // Scaling a large source is the heaviest filter: it gets the processors as well.
  graph_->nb_threads = av_cpu_count();
  AVRational sar = frame->sample_aspect_ratio.num > 0 ? frame->sample_aspect_ratio : AVRational{1, 1};
  char args[512];
  _snprintf(args, sizeof(args), "video_size=%dx%d:pix_fmt=%d:time_base=%d/%d:pixel_aspect=%d/%d", frame->width,
            frame->height, frame->format, timeBase.num, timeBase.den, sar.num, sar.den);
  // _snprintf writes no terminator when the text fills the buffer, so the last byte is set by
  // hand.
  args[sizeof(args) - 1] = 0;
  int r = avfilter_graph_create_filter(&source_, avfilter_get_by_name("buffer"), "in", args, nullptr, graph_.get());
  if (r >= 0) r = avfilter_graph_create_filter(&sink_, avfilter_get_by_name("buffersink"), "out", nullptr, nullptr, graph_.get());
  if (r < 0) {
    error = "Cannot set up the video filters: " + AvErrorText(r) + ".";
    return false;
  }
  const char* pixFmt = av_get_pix_fmt_name(encoder_->pix_fmt);
  char chain[1024];
  // The rate is converted first, so frames that fps drops are not scaled. Starting at 0 fills a
  // late start with copies of the first frame, which keeps the video in step with the audio. The
  // format is set before padding so that the borders are drawn in the encoder's format, and setsar
  // comes last because scaling alters the pixel shape.
  _snprintf(chain, sizeof(chain),
            "fps=fps=%d/%d:start_time=0:round=near,"
            "scale=w=%d:h=%d:interl=%d:flags=bicubic,"
            "format=%s,"
            "pad=w=%d:h=%d:x=%d:y=%d:color=0x%06X,"
            "setsar=sar=%d/%d",
            plan_.frameRate.num, plan_.frameRate.den, plan_.pictureWidth, plan_.pictureHeight, plan_.interlaced ? 1 : 0,
            pixFmt, plan_.frameWidth, plan_.frameHeight, plan_.padLeft, plan_.padTop, plan_.padColor & 0xFFFFFF,
            plan_.sampleAspect.num, plan_.sampleAspect.den);
  chain[sizeof(chain) - 1] = 0;

  if (!LinkFilterChain(graph_.get(), source_, sink_, chain, "video", error)) return false;
  sourceWidth_ = frame->width;
  sourceHeight_ = frame->height;
  sourceFormat_ = frame->format;
  return true;
}

// Used by Push to estimate the length of frames that carry no duration.
void CVideoChain::SetSourceRate(AVRational rate) { sourceRate_ = rate; }

bool CVideoChain::Push(AVFrame* frame, AVRational timeBase, std::string& error) {
  // Frames that arrive after the limit or the end are dropped as a success, so the decoder can
  // carry on without an error.
  if (done_ || sourceEnded_) return true;
  if (!graph_ && !BuildGraph(frame, timeBase, error)) return false;
  if (frame->width != sourceWidth_ || frame->height != sourceHeight_ || frame->format != sourceFormat_) {
    error = "The video changes its frame size or format within the stream; such a source cannot be encoded.";
    return false;
  }
  if (frame->pts != AV_NOPTS_VALUE) {
    int64_t duration = frame->pkt_duration > 0 ? frame->pkt_duration : 0;
    // One frame at 25 fps in a 1/90000 time base lasts 3600 ticks.
    if (!duration && sourceRate_.num > 0) duration = av_rescale_q(1, av_inv_q(sourceRate_), timeBase);
    // The maximum is kept because a later frame may carry an earlier timestamp; Finish closes the
    // source at this point.
    sourceEnd_ = std::max(sourceEnd_, frame->pts + duration);
  }
  // KEEP_REF leaves the frame with the caller, and the graph takes a reference of its own.
  int r = av_buffersrc_add_frame_flags(source_, frame, AV_BUFFERSRC_FLAG_KEEP_REF);
  if (r < 0) {
    error = "Video filtering failed: " + AvErrorText(r) + ".";
    return false;
  }
  return true;
}

bool CVideoChain::Drain(COutputFile& output, std::string& error) {
  while (graph_ && !done_) {
    int r = av_buffersink_get_frame(sink_, filtered_.get());
    // EAGAIN means the graph needs more input, EOF that it is empty after closing; both are a
    // normal end of this round.
    if (r == AVERROR(EAGAIN) || r == AVERROR_EOF) return true;
    if (r < 0) {
      error = "Video filtering failed: " + AvErrorText(r) + ".";
      return false;
    }
    AVFrame* f = filtered_.get();
    // Consecutive numbers in the encoder's time base, so the output has no gaps or repeated
    // timestamps.
    f->pts = frames_;
    f->pict_type = AV_PICTURE_TYPE_NONE;
    if (plan_.interlaced) {
      // With topField at -1 the source's field order is kept; a progressive source counts as top
      // field first. Other values override it.
      int sourceTop = f->interlaced_frame ? f->top_field_first : 1;
      f->interlaced_frame = 1;
      f->top_field_first = plan_.topField == -1 ? sourceTop : plan_.topField;
    } else {
      f->interlaced_frame = 0;
      f->top_field_first = 0;
    }
    // Created late, when the encoder is open and the output stream has been set.
    if (!encodeThread_) encodeThread_.reset(new CEncodeThread(encoder_.get(), stream_, output));
    bool ok = encodeThread_->Submit(f, error);
    av_frame_unref(f);
    if (!ok) return false;
    ++frames_;
    if (plan_.maxFrames >= 0 && frames_ >= plan_.maxFrames) done_ = true;
  }
  return true;
}

bool CVideoChain::Finish(COutputFile& output, std::string& error) {
  // The end runs only once. At the frame limit the graph is not drained, so frames still inside it
  // are dropped; otherwise sourceEnded_ is set before Drain, and Push takes nothing more.
  if (flushed_) return true;
  if (graph_ && !sourceEnded_ && !done_) {
    sourceEnded_ = true;
    // Ending at the end of the last frame (not its start) keeps the last source frame's
    // share of the output frames.
    int r = av_buffersrc_close(source_, sourceEnd_ == INT64_MIN ? AV_NOPTS_VALUE : sourceEnd_, 0);
    if (r < 0) {
      error = "Video filtering failed: " + AvErrorText(r) + ".";
      return false;
    }
    if (!Drain(output, error)) return false;
  }
  sourceEnded_ = true;
  done_ = true;
  flushed_ = true;
  // Without a single filtered frame no thread exists yet; one is made so that ending takes the
  // same path.
  if (!encodeThread_) encodeThread_.reset(new CEncodeThread(encoder_.get(), stream_, output));
  return encodeThread_->Finish(error);
}

int64_t CVideoChain::EndInSamples(int sampleRate) const {
  // Exact for fractional rates: 300 frames at 30000/1001 fps last 10.01 s, which is 480480 samples
  // at 48000 Hz.
  return av_rescale_q(frames_, av_inv_q(plan_.frameRate), AVRational{1, sampleRate});
}
