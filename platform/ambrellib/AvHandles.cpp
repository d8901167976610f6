/*
 * Shared FFmpeg helpers: one completes a filter graph from a textual chain, the other turns an
 * error code into text, which the first uses in its own message.
 */
#include <string>

#include "AvHandles.h"

bool LinkFilterChain(AVFilterGraph* graph, AVFilterContext* source, AVFilterContext* sink, const char* chain,
                     const char* kind, std::string& error) {
  // The names are seen from outside the chain: the source's open output feeds the chain's "in",
  // and the chain's "out" feeds the sink's open input.
  AVFilterInOut* outputs = avfilter_inout_alloc();
  AVFilterInOut* inputs = avfilter_inout_alloc();
  if (!outputs || !inputs) {
    avfilter_inout_free(&outputs);
    avfilter_inout_free(&inputs);
    error = "Out of memory.";
    return false;
  }
  outputs->name = av_strdup("in");
  outputs->filter_ctx = source;
  inputs->name = av_strdup("out");
  inputs->filter_ctx = sink;
  int r = avfilter_graph_parse_ptr(graph, chain, &inputs, &outputs, nullptr);
  // Parsing updates both pointers to whatever was left unlinked, so they are freed on success and
  // failure alike.
  avfilter_inout_free(&outputs);
  avfilter_inout_free(&inputs);
  if (r >= 0) r = avfilter_graph_config(graph, nullptr);
  if (r < 0) {
    error = std::string("Cannot set up the ") + kind + " filters (" + chain + "): " + AvErrorText(r) + ".";
    return false;
  }
  return true;
}

std::string AvErrorText(int code) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(code, text, sizeof(text));
  return text;
}
