#include "DVAttrResolver.h"

#include <cstring>

#include "VideoAttrResolver.h"

extern "C" {
#include <libavcodec/avcodec.h>
}

namespace {

const DVFormatRow kDVFormats[] = {
    {704, 480, 10, 11, kAspect4x3},  {720, 480, 10, 11, kAspect4x3},  {352, 240, 10, 11, kAspect4x3},
    {720, 480, 40, 33, kAspect16x9}, {352, 480, 20, 11, kAspect4x3},  {480, 480, 15, 11, kAspect4x3},
    {480, 480, 20, 11, kAspect16x9}, {704, 576, 59, 54, kAspect4x3},  {720, 576, 59, 54, kAspect4x3},
    {352, 576, 59, 54, kAspect4x3},  {720, 576, 118, 81, kAspect16x9}, {352, 288, 59, 54, kAspect4x3},
    {352, 576, 59, 27, kAspect4x3},  {480, 576, 59, 36, kAspect4x3},  {480, 576, 59, 27, kAspect16x9},
    // The sample aspects that FFmpeg 5.1's DV decoder reports for standard-definition DV.
    {720, 480, 8, 9, kAspect4x3},    {720, 480, 32, 27, kAspect16x9}, {720, 576, 16, 15, kAspect4x3},
    {720, 576, 64, 45, kAspect16x9},
    {0, 0, 0, 0, kAspectNonStandard},
};

// Offsets in a DV frame: the track's application ID and the VAUX source-control pack.
constexpr int kApplicationIdByte = 4;
constexpr int kVauxPackHeaderByte = 453;
constexpr int kVauxDisplaySelectByte = 455;
constexpr uint8_t kVauxSourceControl = 0x61;

}  // namespace

CDVAttrResolver::CDVAttrResolver() : table_(kDVFormats) {}

const DVFormatRow* CDVAttrResolver::FormatTable() { return kDVFormats; }

bool CDVAttrResolver::Resolve(const AVFormatContext*, const AVCodecContext* codec, const AVPacket* packet,
                              const AVFrame* frame) {
  if (!codec || !codec->codec || !codec->codec->name || std::strcmp(codec->codec->name, "dvvideo") != 0)
    return false;
  interlaced_ = frame && frame->interlaced_frame == 1;
  fieldOrder_ = frame && frame->top_field_first ? kFieldTopFirst : kFieldBottomFirst;

  const AVRational sar = codec->sample_aspect_ratio;
  // The frame's own source-control pack decides when the codec gives no sample aspect;
  // only bytes inside the packet are read.
  if (packet && packet->data && packet->size > kVauxDisplaySelectByte && sar.num == 0 &&
      packet->data[kVauxPackHeaderByte] == kVauxSourceControl) {
    int displaySelect = packet->data[kVauxDisplaySelectByte] & 7;
    int applicationId = packet->data[kApplicationIdByte] & 7;
    aspectCode_ = (displaySelect == 2 || (applicationId == 0 && displaySelect == 7)) ? kAspect16x9 : kAspect4x3;
    return true;
  }

  // A later matching row overrides an earlier one.
  bool matched = false;
  for (const DVFormatRow* row = table_; row->width != 0; ++row) {
    if (row->width == codec->width && row->height == codec->height && row->sarNum == sar.num &&
        row->sarDen == sar.den) {
      aspectCode_ = row->aspectCode;
      matched = true;
    }
  }
  // A format outside the table takes its shape from the sample aspect, not from
  // whichever DV file was resolved before it.
  if (!matched) aspectCode_ = CVideoAttrResolver::AspectCodeFromSar(codec->width, codec->height, sar.num, sar.den);
  return true;
}
