// Decides, from the first decoded picture of a file, whether the video is interlaced,
// its field order and whether its display shape is a DVD aspect. Codec-specific resolvers
// are asked first; when none takes the file the attributes are guessed from the picture
// and the codec's sample aspect ratio.
#pragma once

#include <memory>
#include <vector>

#include "CodecAttrResolver.h"

class CVideoAttrResolver {
 public:
  // The process's one resolver, created on first use.
  static CVideoAttrResolver& GetInstance();

  // True when a codec-specific resolver took the file, false when the attributes were
  // guessed; the three results are in the instance either way.
  bool Resolve(const wchar_t* path, const AVFormatContext* input, const AVCodecContext* codec,
               const AVPacket* packet, const AVFrame* frame);
  void GuessAttributes(const wchar_t* path, const AVFormatContext* input, const AVCodecContext* codec,
                       const AVPacket* packet, const AVFrame* frame);

  // The aspect code of a frame size at a sample aspect (numerator 0: none given, square
  // pixels assumed). A shape that is no DVD aspect is logged and gives kAspectNonStandard.
  static int32_t AspectCodeFromSar(int width, int height, int sarNum, int sarDen);

  bool IsInterlaced() const { return interlaced_; }
  int32_t GetFieldOrder() const { return fieldOrder_; }
  int32_t GetAspectCode() const { return aspectCode_; }

 private:
  CVideoAttrResolver();
  void RegisterResolvers();

  std::vector<std::unique_ptr<CCodecAttrResolver>> resolvers_;
  bool interlaced_ = false;
  int32_t fieldOrder_ = kFieldProgressive;
  int32_t aspectCode_ = kAspectNonStandard;
};
