// The attributes of a video that DVD authoring needs and FFmpeg does not state directly,
// and the base of the codec-specific resolvers that read them from a codec's own data.
#pragma once

#include <cstdint>

struct AVCodecContext;
struct AVFormatContext;
struct AVFrame;
struct AVPacket;

// Aspect codes.
constexpr int32_t kAspectNonStandard = 1;
constexpr int32_t kAspect4x3 = 2;
constexpr int32_t kAspect16x9 = 3;

// Field orders.
constexpr int32_t kFieldProgressive = 0;
constexpr int32_t kFieldTopFirst = 1;
constexpr int32_t kFieldBottomFirst = 2;

class CCodecAttrResolver {
 public:
  // Whether this resolver takes the file; when it does, its three results are stored.
  // The packet is the one that produced the frame (the analysis decoder has no delay).
  virtual bool Resolve(const AVFormatContext* input, const AVCodecContext* codec, const AVPacket* packet,
                       const AVFrame* frame) = 0;
  virtual ~CCodecAttrResolver() = default;
  virtual int32_t GetAspectCode() const = 0;
  virtual bool IsInterlaced() const = 0;
  virtual int32_t GetFieldOrder() const = 0;
};
