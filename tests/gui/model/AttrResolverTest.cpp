// Interlacing, field order and aspect code from a decoded picture: the guess from the
// sample aspect, and the DV resolver with its format table and source-control pack.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "DVAttrResolver.h"
#include "FFmpegOwners.h"
#include "LogTail.h"
#include "VideoAttrResolver.h"

namespace {

// This prefix marks the log lines the tests search for. It is compared with sizeof - 1 characters
// so that the terminating null is left out, and what follows it in a line is the reduced pair,
// such as "3:2".
const char kNonStandard[] = "CVideoAttrResolver::GuessAttributes - non standard AR - ";

// Makes a codec context that is never opened: only the size and sample aspect are filled in. The
// decoder is handed to avcodec_alloc_context3 so that the context also carries its codec and codec
// id.
ff::Codec Context(AVCodecID id, int w, int h, AVRational sar) {
  const AVCodec* decoder = id == AV_CODEC_ID_NONE ? nullptr : avcodec_find_decoder(id);
  ff::Codec ctx(avcodec_alloc_context3(decoder));
  ctx->width = w;
  ctx->height = h;
  ctx->sample_aspect_ratio = sar;
  return ctx;
}

// The frame has no picture buffers, only the two flags. The resolver calls in these tests
// therefore work without any pixel data.
ff::Frame Picture(bool interlaced, bool topFirst) {
  ff::Frame frame(av_frame_alloc());
  frame->interlaced_frame = interlaced ? 1 : 0;
  frame->top_field_first = topFirst ? 1 : 0;
  return frame;
}

// The non-standard line written since the mark, or "" when there is none.
std::string NonStandardLine(const LogTail& tail) {
  // The first matching line wins and comes back without its prefix. A case that expects "" thus
  // also proves that nothing was logged.
  for (const std::string& line : tail.Lines())
    if (line.compare(0, sizeof kNonStandard - 1, kNonStandard) == 0) return line.substr(sizeof kNonStandard - 1);
  return std::string();
}

struct GuessCase {
  int width, height;
  AVRational sar;
  bool interlaced, topFirst;
  int32_t code;
  int32_t fieldOrder;
  const char* logged;  // the reduced pair of the log line, "" for none
};

// The code comes from width * sar.num : height * sar.den. For 720x576 with 64:45 that is
// 46080:25920, which reduces to 16:9. A sample aspect of 0:1 leaves the size alone, so 720x480
// gives 3:2. Near misses bound the tolerance: 67:50 (1.34) still passes as 4:3, while 33:25 (1.32)
// does not.
TEST(GuessAttributes, Table) {
  const GuessCase cases[] = {
      {720, 576, {64, 45}, true, true, kAspect16x9, kFieldTopFirst, ""},
      {720, 576, {16, 15}, true, false, kAspect4x3, kFieldBottomFirst, ""},
      {720, 480, {0, 1}, false, true, kAspectNonStandard, kFieldProgressive, "3:2"},
      {1440, 1080, {4, 3}, false, false, kAspect16x9, kFieldProgressive, ""},
      {71, 40, {0, 1}, false, false, kAspect16x9, kFieldProgressive, ""},    // 1.775
      {67, 50, {0, 1}, false, false, kAspect4x3, kFieldProgressive, ""},     // 1.34
      {33, 25, {0, 1}, false, false, kAspectNonStandard, kFieldProgressive, "33:25"},
      {720, 576, {1, 1}, false, false, kAspectNonStandard, kFieldProgressive, "5:4"},
      // Products beyond 32 bits are reduced exactly.
      {1920, 1080, {1000000, 1000000}, false, false, kAspect16x9, kFieldProgressive, ""},
      {1920, 1080, {2000000000, 1999999999}, false, false, kAspect16x9, kFieldProgressive, ""},
      // Nothing to reduce: no division by zero, never a DVD aspect.
      {0, 576, {1, 1}, false, false, kAspectNonStandard, kFieldProgressive, "0:576"},
      {720, 0, {0, 1}, false, false, kAspectNonStandard, kFieldProgressive, "720:0"},
      {720, 576, {1, 0}, false, false, kAspectNonStandard, kFieldProgressive, "720:0"},
  };
  // The resolver is one shared instance that keeps the result of its latest Resolve, so the
  // getters have to be read before the next case resolves.
  CVideoAttrResolver& resolver = CVideoAttrResolver::GetInstance();
  for (const GuessCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " sar " << c.sar.num << ":" << c.sar.den);
    ff::Codec ctx = Context(AV_CODEC_ID_MPEG2VIDEO, c.width, c.height, c.sar);
    ff::Frame frame = Picture(c.interlaced, c.topFirst);
    // Created before Resolve, so that lines logged by earlier cases are not searched.
    LogTail tail;
    // Resolve returns false when the result is only the guess, yet the getters are filled in all
    // the same.
    EXPECT_FALSE(resolver.Resolve(L"clip.mpg", nullptr, ctx.get(), nullptr, frame.get()));
    EXPECT_EQ(resolver.GetAspectCode(), c.code);
    EXPECT_EQ(resolver.IsInterlaced(), c.interlaced);
    // A picture that is not interlaced is reported as progressive whatever its top-field flag
    // says; the 720x480 row sets that flag to show it.
    EXPECT_EQ(resolver.GetFieldOrder(), c.fieldOrder);
    EXPECT_EQ(NonStandardLine(tail), c.logged);
  }
}

struct DVCase {
  const char* what;
  int width, height;
  AVRational sar;
  int vauxHeader, displaySelect, applicationId;  // -1: byte left 0
  int packetSize;
  int32_t code;
};

// Some rows need the DV table because the arithmetic alone would miss. 720x480 with 40:33 gives
// 20:11, about 1.82, and 720x576 with 59:54 gives about 1.37, neither of them a standard shape.
// The 960x720 row with 4:3 is exactly 16:9 by arithmetic, without a table row.
TEST(DVAttrResolver, Table) {
  const DVCase cases[] = {
      {"NTSC 16:9 row", 720, 480, {40, 33}, -1, -1, -1, 120000, kAspect16x9},
      {"PAL 4:3 row", 720, 576, {59, 54}, -1, -1, -1, 144000, kAspect4x3},
      {"PAL 16:9 of FFmpeg 5.1", 720, 576, {64, 45}, -1, -1, -1, 144000, kAspect16x9},
      {"NTSC 4:3 of FFmpeg 5.1", 720, 480, {8, 9}, -1, -1, -1, 120000, kAspect4x3},
      {"pack ignored with a sample aspect", 720, 480, {40, 33}, 0x61, 0, 0, 120000, kAspect16x9},
      {"pack: display select 2", 720, 480, {0, 1}, 0x61, 2, 1, 120000, kAspect16x9},
      {"pack: select 7, application 0", 720, 480, {0, 1}, 0x61, 7, 0, 120000, kAspect16x9},
      {"pack: select 7, application 1", 720, 480, {0, 1}, 0x61, 7, 1, 120000, kAspect4x3},
      {"pack: select 0", 720, 480, {0, 1}, 0x61, 0, 0, 120000, kAspect4x3},
      {"no pack header", 720, 480, {0, 1}, 0x60, 2, 0, 120000, kAspectNonStandard},
      // The pack's display-select byte lies just past the packet: not read.
      {"pack beyond the packet", 720, 480, {0, 1}, 0x61, 2, 0, 455, kAspectNonStandard},
      {"outside the table", 960, 720, {4, 3}, -1, -1, -1, 120000, kAspect16x9},
  };
  CVideoAttrResolver& resolver = CVideoAttrResolver::GetInstance();
  for (const DVCase& c : cases) {
    SCOPED_TRACE(c.what);
    ff::Codec ctx = Context(AV_CODEC_ID_DVVIDEO, c.width, c.height, c.sar);
    // Holds only if the linked FFmpeg has a DV decoder; otherwise the context has no codec and the
    // case would not test the DV path.
    ASSERT_TRUE(ctx->codec);
    // The bytes after the packet say "16:9" too, so reading past the end would show.
    std::vector<uint8_t> bytes(1024, 0);
    if (c.vauxHeader >= 0) bytes[453] = (uint8_t)c.vauxHeader;
    if (c.displaySelect >= 0) bytes[455] = (uint8_t)c.displaySelect;
    if (c.applicationId >= 0) bytes[4] = (uint8_t)c.applicationId;
    if (c.packetSize <= 455) bytes[455] = 2;
    ff::Packet packet(av_packet_alloc());
    packet->data = bytes.data();
    // The nominal frame sizes are cut to the 1024 bytes that exist, which still cover index 455.
    // The 455-byte case keeps its size, so its last readable index is 454.
    packet->size = c.packetSize < (int)bytes.size() ? c.packetSize : (int)bytes.size();
    ff::Frame frame = Picture(true, false);
    EXPECT_TRUE(resolver.Resolve(L"clip.dv", nullptr, ctx.get(), packet.get(), frame.get()));
    EXPECT_EQ(resolver.GetAspectCode(), c.code);
    EXPECT_TRUE(resolver.IsInterlaced());
    EXPECT_EQ(resolver.GetFieldOrder(), kFieldBottomFirst);
    packet->data = nullptr;  // the bytes are not the packet's to free
    packet->size = 0;
  }
}

// DV reports a field order even for a progressive picture; the guess reports none.
TEST(DVAttrResolver, ProgressivePictureKeepsFieldOrder) {
  CVideoAttrResolver& resolver = CVideoAttrResolver::GetInstance();
  ff::Codec dv = Context(AV_CODEC_ID_DVVIDEO, 720, 576, {59, 54});
  ff::Frame frame = Picture(false, true);
  // The packet may be null here, since the sample aspect is already set.
  EXPECT_TRUE(resolver.Resolve(L"a.dv", nullptr, dv.get(), nullptr, frame.get()));
  EXPECT_FALSE(resolver.IsInterlaced());
  EXPECT_EQ(resolver.GetFieldOrder(), kFieldTopFirst);
  ff::Codec other = Context(AV_CODEC_ID_MPEG4, 720, 576, {59, 54});
  // The same frame goes through the guess this time, which replaces the stored field order of the
  // DV result.
  EXPECT_FALSE(resolver.Resolve(L"a.avi", nullptr, other.get(), nullptr, frame.get()));
  EXPECT_EQ(resolver.GetFieldOrder(), kFieldProgressive);
}

}  // namespace
