#include "FrameDeinterlacer.h"

#include <cstdio>

extern "C" {
#include <libavfilter/buffersink.h>
#include <libavfilter/buffersrc.h>
#include <libavutil/pixdesc.h>
}

bool CFrameDeinterlacer::TakesFormat(int pixelFormat) {
  const AVPixFmtDescriptor* desc = av_pix_fmt_desc_get((AVPixelFormat)pixelFormat);
  if (!desc) return false;
  const uint64_t excluded = AV_PIX_FMT_FLAG_RGB | AV_PIX_FMT_FLAG_PAL | AV_PIX_FMT_FLAG_BITSTREAM |
                            AV_PIX_FMT_FLAG_HWACCEL | AV_PIX_FMT_FLAG_BAYER | AV_PIX_FMT_FLAG_FLOAT;
  if (desc->flags & excluded) return false;
  // Planar YUV (with or without alpha) and grey pictures.
  return (desc->flags & AV_PIX_FMT_FLAG_PLANAR) || desc->nb_components == 1;
}

const AVFrame* CFrameDeinterlacer::Process(const AVFrame* picture) {
  if (!picture || picture->height < 3 || picture->width < 3 || !TakesFormat(picture->format)) return picture;
  return Run(picture) ? out_.get() : picture;
}

bool CFrameDeinterlacer::Run(const AVFrame* picture) {
  ff::Graph graph(avfilter_graph_alloc());
  if (!graph) return false;
  // The graph works on the calling thread only.
  graph->nb_threads = 1;

  char args[160];
  AVRational sar = picture->sample_aspect_ratio;
  if (sar.num <= 0 || sar.den <= 0) sar = AVRational{1, 1};
  std::snprintf(args, sizeof args, "video_size=%dx%d:pix_fmt=%s:time_base=1/25:pixel_aspect=%d/%d", picture->width,
                picture->height, av_get_pix_fmt_name((AVPixelFormat)picture->format), sar.num, sar.den);
  AVFilterContext* source = nullptr;
  AVFilterContext* yadif = nullptr;
  AVFilterContext* sink = nullptr;
  if (avfilter_graph_create_filter(&source, avfilter_get_by_name("buffer"), "in", args, nullptr, graph.get()) < 0)
    return false;
  // Every picture, whatever its flags say; one output picture per input picture.
  if (avfilter_graph_create_filter(&yadif, avfilter_get_by_name("yadif"), "deint",
                                   "mode=send_frame:parity=auto:deint=all", nullptr, graph.get()) < 0)
    return false;
  if (avfilter_graph_create_filter(&sink, avfilter_get_by_name("buffersink"), "out", nullptr, nullptr, graph.get()) < 0)
    return false;
  if (avfilter_link(source, 0, yadif, 0) < 0 || avfilter_link(yadif, 0, sink, 0) < 0) return false;
  if (avfilter_graph_config(graph.get(), nullptr) < 0) return false;

  ff::Frame in(av_frame_clone(picture));
  if (!in) return false;
  in->pts = 0;
  // The picture, then the end of the stream: yadif answers the end by deinterlacing the
  // picture it holds with itself as both neighbours.
  if (av_buffersrc_add_frame_flags(source, in.get(), AV_BUFFERSRC_FLAG_KEEP_REF) < 0) return false;
  if (av_buffersrc_add_frame_flags(source, nullptr, 0) < 0) return false;
  if (!out_) out_.reset(av_frame_alloc());
  if (!out_) return false;
  av_frame_unref(out_.get());
  if (av_buffersink_get_frame(sink, out_.get()) < 0) return false;
  // The result must be the same picture in the same format, or the caller's buffers
  // would not describe it.
  return out_->width == picture->width && out_->height == picture->height && out_->format == picture->format;
}
