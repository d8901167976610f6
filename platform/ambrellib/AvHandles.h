// Owners of FFmpeg objects, so that no function needs a cleanup label.
#pragma once

#include <memory>
#include <string>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavfilter/avfilter.h>
#include <libavformat/avformat.h>
#include <libavutil/frame.h>
}

struct AvFrameFree {
  void operator()(AVFrame* f) const { av_frame_free(&f); }
};
struct AvPacketFree {
  void operator()(AVPacket* p) const { av_packet_free(&p); }
};
struct AvCodecFree {
  void operator()(AVCodecContext* c) const { avcodec_free_context(&c); }
};
struct AvGraphFree {
  void operator()(AVFilterGraph* g) const { avfilter_graph_free(&g); }
};
struct AvDictFree {
  void operator()(AVDictionary* d) const { av_dict_free(&d); }
};

using AvFramePtr = std::unique_ptr<AVFrame, AvFrameFree>;
using AvPacketPtr = std::unique_ptr<AVPacket, AvPacketFree>;
using AvCodecPtr = std::unique_ptr<AVCodecContext, AvCodecFree>;
using AvGraphPtr = std::unique_ptr<AVFilterGraph, AvGraphFree>;

// FFmpeg's text for an error code.
std::string AvErrorText(int code);

// Joins the graph's source ("in") and sink ("out") through the filters of `chain` and
// configures the graph. False with the message for the user ("Cannot set up the <kind>
// filters (<chain>): ..." or "Out of memory.").
bool LinkFilterChain(AVFilterGraph* graph, AVFilterContext* source, AVFilterContext* sink, const char* chain,
                     const char* kind, std::string& error);
