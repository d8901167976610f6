#include "VideoAttrResolver.h"

#include <climits>
#include <cmath>
#include <cstdint>

#include "DVAttrResolver.h"
#include "Nollex.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/rational.h>
}

namespace {

// Clamps a 64-bit side for the log line; only damaged streams reach the clamp.
int ClampToInt(int64_t v) { return v > INT_MAX ? INT_MAX : (v < INT_MIN ? INT_MIN : (int)v); }

}  // namespace

CVideoAttrResolver& CVideoAttrResolver::GetInstance() {
  // Never destroyed: the instance lives until the process ends.
  static CVideoAttrResolver* instance = new CVideoAttrResolver();
  return *instance;
}

CVideoAttrResolver::CVideoAttrResolver() { RegisterResolvers(); }

void CVideoAttrResolver::RegisterResolvers() { resolvers_.push_back(std::make_unique<CDVAttrResolver>()); }

bool CVideoAttrResolver::Resolve(const wchar_t* path, const AVFormatContext* input, const AVCodecContext* codec,
                                 const AVPacket* packet, const AVFrame* frame) {
  for (auto& resolver : resolvers_) {
    if (resolver->Resolve(input, codec, packet, frame)) {
      aspectCode_ = resolver->GetAspectCode();
      interlaced_ = resolver->IsInterlaced();
      fieldOrder_ = resolver->GetFieldOrder();
      return true;
    }
  }
  GuessAttributes(path, input, codec, packet, frame);
  return false;
}

void CVideoAttrResolver::GuessAttributes(const wchar_t*, const AVFormatContext*, const AVCodecContext* codec,
                                         const AVPacket*, const AVFrame* frame) {
  interlaced_ = frame && frame->interlaced_frame == 1;
  fieldOrder_ = !interlaced_ ? kFieldProgressive : (frame->top_field_first ? kFieldTopFirst : kFieldBottomFirst);
  aspectCode_ = codec ? AspectCodeFromSar(codec->width, codec->height, codec->sample_aspect_ratio.num,
                                          codec->sample_aspect_ratio.den)
                      : kAspectNonStandard;
}

int32_t CVideoAttrResolver::AspectCodeFromSar(int width, int height, int sarNum, int sarDen) {
  // 64-bit products: a large sample aspect times a frame side overflows 32 bits.
  int64_t w = width, h = height;
  if (sarNum != 0) {
    w = (int64_t)width * sarNum;
    h = (int64_t)height * sarDen;
  }
  if (w <= 0 || h <= 0) {
    // No shape to reduce (an empty frame or a damaged aspect): never a DVD aspect.
    LogMsgW(L"CVideoAttrResolver::GuessAttributes - non standard AR - %d:%d", ClampToInt(w), ClampToInt(h));
    return kAspectNonStandard;
  }
  int rw = 0, rh = 0;
  av_reduce(&rw, &rh, w, h, INT_MAX);
  if (rw == 4 && rh == 3) return kAspect4x3;
  if (rw == 16 && rh == 9) return kAspect16x9;
  double r = (double)rw / rh;
  if (std::fabs(r - 16.0 / 9.0) < 0.01) return kAspect16x9;
  if (std::fabs(r - 4.0 / 3.0) < 0.01) return kAspect4x3;
  LogMsgW(L"CVideoAttrResolver::GuessAttributes - non standard AR - %d:%d", rw, rh);
  return kAspectNonStandard;
}
