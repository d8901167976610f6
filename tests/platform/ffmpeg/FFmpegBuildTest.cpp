// The cross-built FFmpeg carries what the suite needs: the DVD muxers (their configure
// names differ from the format names), the encoders and the deinterlacers.
#include <gtest/gtest.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavfilter/avfilter.h>
#include <libavformat/avformat.h>
}

TEST(FFmpegBuild, MuxersByFormatName) {
  for (const char* name : {"dvd", "vob", "mpeg", "image2"})
    EXPECT_NE(av_guess_format(name, nullptr, nullptr), nullptr) << name;
}

TEST(FFmpegBuild, Encoders) {
  for (const char* name : {"mpeg2video", "ac3", "mp2", "pcm_s16be", "pcm_s16le", "bmp", "mjpeg", "png"})
    EXPECT_NE(avcodec_find_encoder_by_name(name), nullptr) << name;
}

TEST(FFmpegBuild, DecodersDemuxersFilters) {
  for (const char* name : {"h264", "hevc", "mpeg4", "mpeg2video", "aac", "ac3", "mp3", "png", "mjpeg", "bmp", "dvvideo"})
    EXPECT_NE(avcodec_find_decoder_by_name(name), nullptr) << name;
  for (const char* name : {"mov", "avi", "matroska", "mpeg", "image2", "wav", "png_pipe"})
    EXPECT_NE(av_find_input_format(name), nullptr) << name;
  for (const char* name : {"yadif", "bwdif", "scale", "pad", "fps", "aresample", "setsar"})
    EXPECT_NE(avfilter_get_by_name(name), nullptr) << name;
}
