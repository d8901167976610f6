// What the library reads from an argument list: which file an option belongs to, the
// DVD target's settings and that later options override earlier ones.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EncodeArgs.h"

namespace {

// The list is taken by value so that a program name can go in front as argv[0], which a real
// command line has. The cases can then list options alone.
bool Parse(std::vector<const char*> args, EncodeJob& job, std::string* error = nullptr) {
  args.insert(args.begin(), "C:\\Ambrel.exe");
  std::string e;
  bool ok = CEncodeArgs::Parse(static_cast<int>(args.size()), args.data(), job, e);
  if (error) *error = e;
  return ok;
}

}  // namespace

TEST(EncodeArgs, MenuBackgroundOptionsGoToTheirFiles) {
  EncodeJob job;
  ASSERT_TRUE(Parse({"-i", "un:1", "-f", "image2", "-vcodec", "bmp", "-loop_input", "-i", "un:2", "-aspect", "4:3",
                     "-target", "ntsc-dvd", "-vframes", "300", "rpipe:9"},
                    job));
  ASSERT_EQ(job.inputs.size(), 2u);
  EXPECT_EQ(job.inputs[0].name, "un:1");
  // "-f image2" stands after the first -i, so it belongs to the next file named and leaves this
  // input without a format.
  EXPECT_EQ(job.inputs[0].format, "");
  EXPECT_FALSE(job.inputs[0].loop);
  EXPECT_EQ(job.inputs[1].name, "un:2");
  EXPECT_EQ(job.inputs[1].format, "image2");
  EXPECT_EQ(job.inputs[1].videoCodec, "bmp");
  EXPECT_TRUE(job.inputs[1].loop);
  const OutputSettings& o = job.output;
  EXPECT_EQ(o.name, "rpipe:9");
  EXPECT_EQ(o.format, "dvd");
  EXPECT_EQ(o.videoCodec, "mpeg2video");
  EXPECT_EQ(o.audioCodec, "ac3");
  // From here to the packet size the values come from "-target ntsc-dvd" alone, as no option in
  // the list sets them.
  EXPECT_EQ(o.width, 720);
  EXPECT_EQ(o.height, 480);
  EXPECT_EQ(o.frameRateNum, 30000);
  EXPECT_EQ(o.frameRateDen, 1001);
  EXPECT_EQ(o.gopSize, 18);
  EXPECT_EQ(o.videoMaxRate, 9000000);
  // 224 KiB in bits: 224 * 1024 * 8.
  EXPECT_EQ(o.videoBufferBits, 1835008);
  EXPECT_EQ(o.audioSampleRate, 48000);
  EXPECT_EQ(o.muxRate, 10080000);
  EXPECT_EQ(o.packetSize, 2048);
  EXPECT_EQ(o.aspectNum, 4);
  EXPECT_EQ(o.aspectDen, 3);
  EXPECT_EQ(o.maxFrames, 300);
  EXPECT_FALSE(o.noAudio);
}

TEST(EncodeArgs, TitleWithPaddingMapAndInterlacing) {
  EncodeJob job;
  ASSERT_TRUE(Parse({"-f", "mpeg", "-vcodec", "mpeg2video", "-i", "un:4", "-map", "0:1", "-map", "0:0:0:1",
                     "-aspect", "16:9", "-target", "pal-dvd", "-qblur", "0.001", "-padtop", "60", "-padbottom", "60",
                     "-padleft", "0", "-padright", "0", "-padcolor", "10eb80", "-s", "720x456", "-flags",
                     "ildct+ilme", "-top", "0", "-an", "rpipe:7"},
                    job));
  const OutputSettings& o = job.output;
  EXPECT_EQ(o.tv, TvSystem::Pal);
  EXPECT_EQ(o.gopSize, 15);
  EXPECT_EQ(o.width, 720);
  // The -s after the target replaces its height. The padding makes up the rest of the PAL frame:
  // 456 + 60 + 60 = 576.
  EXPECT_EQ(o.height, 456);
  EXPECT_EQ(o.padTop, 60);
  EXPECT_EQ(o.padBottom, 60);
  // The colour is read as hexadecimal digits without a prefix.
  EXPECT_EQ(o.padColor, 0x10EB80u);
  EXPECT_TRUE(o.interlacedDct);
  EXPECT_TRUE(o.interlacedMe);
  EXPECT_EQ(o.topField, 0);
  EXPECT_TRUE(o.noAudio);
  EXPECT_TRUE(o.hasQBlur);
  EXPECT_FLOAT_EQ(o.qblur, 0.001f);
  ASSERT_EQ(o.maps.size(), 2u);
  EXPECT_EQ(o.maps[0].source.file, 0);
  EXPECT_EQ(o.maps[0].source.stream, 1);
  // A map of two numbers, "0:1", names only a source. One of four, "0:0:0:1", names source 0:0 and
  // then sync stream 0:1.
  EXPECT_FALSE(o.maps[0].sync.IsSet());
  EXPECT_EQ(o.maps[1].sync.file, 0);
  EXPECT_EQ(o.maps[1].sync.stream, 1);
  // The -an follows the last -i, so it silences the output and leaves the input's own flag alone.
  EXPECT_FALSE(job.inputs[0].noAudio);
}

TEST(EncodeArgs, LaterOptionsOverrideEarlierOnes) {
  // Where a case gives no option for a field, the expected value is the unset one: size 0, aspect
  // 0, top -1 and an empty format. A target counts as setting both size and format, so in the
  // second case 704x576 gives way to 720x480.
  struct Case {
    const char* name;
    std::vector<const char*> args;
    int width, height, aspectNum, top;
    const char* format;
  } cases[] = {
      {"-s after -target", {"-i", "a", "-target", "pal-dvd", "-s", "704x576", "o"}, 704, 576, 0, -1, "dvd"},
      {"-target after -s", {"-i", "a", "-s", "704x576", "-target", "ntsc-dvd", "o"}, 720, 480, 0, -1, "dvd"},
      {"-f after -target", {"-i", "a", "-target", "pal-dvd", "-f", "vob", "o"}, 720, 576, 0, -1, "vob"},
      {"two aspects", {"-i", "a", "-aspect", "4:3", "-aspect", "16:9", "o"}, 0, 0, 16, -1, ""},
      {"two field orders", {"-i", "a", "-top", "1", "-top", "-1", "o"}, 0, 0, 0, -1, ""},
  };
  // Each case parses into a fresh job, so nothing set by one can show up in the next.
  for (const Case& c : cases) {
    EncodeJob job;
    ASSERT_TRUE(Parse(c.args, job)) << c.name;
    EXPECT_EQ(job.output.width, c.width) << c.name;
    EXPECT_EQ(job.output.height, c.height) << c.name;
    EXPECT_EQ(job.output.aspectNum, c.aspectNum) << c.name;
    EXPECT_EQ(job.output.topField, c.top) << c.name;
    EXPECT_EQ(job.output.format, c.format) << c.name;
  }
}
