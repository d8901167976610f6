// DV video: the aspect comes from a table of DV frame formats and, when the codec gives no
// sample aspect, from the DV frame's own source-control pack.
#pragma once

#include "CodecAttrResolver.h"

struct DVFormatRow {
  int32_t width;
  int32_t height;
  int32_t sarNum;
  int32_t sarDen;
  int32_t aspectCode;
};

class CDVAttrResolver : public CCodecAttrResolver {
 public:
  CDVAttrResolver();
  bool Resolve(const AVFormatContext* input, const AVCodecContext* codec, const AVPacket* packet,
               const AVFrame* frame) override;
  int32_t GetAspectCode() const override { return aspectCode_; }
  bool IsInterlaced() const override { return interlaced_; }
  int32_t GetFieldOrder() const override { return fieldOrder_; }

  // The rows, ended by a row of width 0.
  static const DVFormatRow* FormatTable();

 private:
  bool interlaced_ = false;
  int32_t fieldOrder_ = kFieldProgressive;
  int32_t aspectCode_ = kAspectNonStandard;
  const DVFormatRow* table_;
};
