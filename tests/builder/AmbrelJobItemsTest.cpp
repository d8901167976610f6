/*
 * Builds jobs from disc, menu, splash and clip settings and compares their text descriptions with
 * the expected lines. Each job is first saved into a shared block and loaded into a second object,
 * so a wrong line may come from the making of the job, from its Save or Load, or from the
 * description.
 */
#include <gtest/gtest.h>

#include <functional>

#include "AmbrelJobItems.h"
#include "AmbrelJobShare.h"
#include "AmbrelJobText.h"
#include "BuilderTestKit.h"
#include "DVDInfo.h"
#include "TestEnv.h"

namespace {

using Lines = std::vector<std::wstring>;

// Writes the job into a block and reads it back as another process would.
Lines ThroughBlock(CAmbrelJobShare& job) {
  // Each call makes its own build because the item name is fixed, and AllocChunk refuses a name
  // that its block already holds.
  bkit::TestBuild build;
  job.SetName(L"ambrel_0_0");
  // EXPECT, since a failing ASSERT returns without a value and cannot be used in a function that
  // returns Lines.
  EXPECT_TRUE(build.block.WriteObject(job));
  // ReadObject looks the item up by the object's own name, so this must match the name set above.
  CAmbrelJobShare back(L"ambrel_0_0");
  EXPECT_TRUE(build.block.ReadObject(back));
  return DescribeAmbrelJob(back);
}

}  // namespace

TEST(AmbrelJobItems, MenuBackgroundAndSplash) {
  CDVDInfo info;
  info.general.tvType = 2;
  info.general.videoSystem = 1;
  CDVDMenuInfo menu(1);
  menu.backSound = L"C:\\Program Files\\Orvelantrix\\defs.dat";
  menu.backImage = L"C:\\Temp\\dtf1A.tmp";
  CAmbrelJobShare background;
  ASSERT_TRUE(ambreljob::MakeMenuBackground(info, menu, 7, background));
  EXPECT_EQ(ThroughBlock(background),
            (Lines{L"out kind=3 path=rpipe:7 opts=1(2) 2(1) 7(300)",
                   L"in1 kind=2 path=C:\\Program Files\\Orvelantrix\\defs.dat opts=",
                   L"in2 kind=2 path=C:\\Temp\\dtf1A.tmp opts=9(image2) 10(bmp) 8(1)"}));

  // Both settings change for the second job, so 1(2) 2(1) 7(300) must become 1(3) 2(2) 7(600).
  info.general.tvType = 3;
  info.general.videoSystem = 2;
  CDVDSplash splash;
  splash.audioPath = L"C:\\defs.dat";
  splash.imagePath = L"C:\\splash.bmp";
  CAmbrelJobShare splashJob;
  ASSERT_TRUE(ambreljob::MakeSplash(info, splash, 12, splashJob));
  EXPECT_EQ(ThroughBlock(splashJob), (Lines{L"out kind=3 path=rpipe:12 opts=1(3) 2(2) 7(600)",
                                            L"in1 kind=2 path=C:\\defs.dat opts=",
                                            L"in2 kind=2 path=C:\\splash.bmp opts=9(image2) 10(bmp) 8(1)"}));
}

TEST(AmbrelJobItems, Titles) {
  const struct {
    const char* name;
    uint32_t videoSystem;
    std::function<void(CDVDClipInfo&)> fill;
    Lines expected;
  } cases[] = {
      {"PAL letterboxed with sound", 2,
       [](CDVDClipInfo& c) {
         // The bars come off the picture height: 576 - 60 - 60 = 456, hence 13(720,456).
         c.lbTop = c.lbBottom = 60;
         c.audioStream = 1;
       },
       {L"out kind=3 path=rpipe:9 opts=11(0,0,-1,-1) 11(0,1,-1,-1) 1(3) 2(2) 12(0.001) 3(0,60,0,60,0) 13(720,456)",
        L"in1 kind=2 path=D:\\v.avi opts=9(avi) 10(mpeg4)"}},
      {"NTSC pillarboxed 4:3 without sound", 1,
       [](CDVDClipInfo& c) {
         // Here the bars come off the width: 720 - 90 - 90 = 540. The sound stream stays at -1, so
         // only the video stream is listed, as 11(0,2,-1,-1), and 6(1) is added.
         c.aspect = 2;
         c.lbLeft = c.lbRight = 90;
         c.videoStream = 2;
       },
       {L"out kind=3 path=rpipe:9 opts=11(0,2,-1,-1) 1(2) 2(1) 12(0.001) 3(90,0,90,0,0) 13(540,480) 6(1)",
        L"in1 kind=2 path=D:\\v.avi opts=9(avi) 10(mpeg4)"}},
      {"interlaced bottom field first", 2,
       [](CDVDClipInfo& c) {
         // Interlacing adds 4(1), and the field order follows as 5(2).
         c.audioStream = 1;
         c.interlaced = true;
         c.fieldOrder = 2;
       },
       {L"out kind=3 path=rpipe:9 opts=11(0,0,-1,-1) 11(0,1,-1,-1) 1(3) 2(2) 12(0.001) 3(0,0,0,0,0) 13(720,576) 4(1) 5(2)",
        L"in1 kind=2 path=D:\\v.avi opts=9(avi) 10(mpeg4)"}},
      {"separate sound file for a clip without sound", 2,
       [](CDVDClipInfo& c) { c.audioTrack = L"D:\\sound.wav"; },
       {L"out kind=3 path=rpipe:9 opts=11(0,0,-1,-1) 11(1,0,-1,-1) 1(3) 2(2) 12(0.001) 3(0,0,0,0,0) 13(720,576)",
        L"in1 kind=2 path=D:\\v.avi opts=9(avi) 10(mpeg4)", L"in2 kind=2 path=D:\\sound.wav opts="}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CDVDInfo info;
    info.general.videoSystem = c.videoSystem;
    CDVDClipInfo clip(3);
    clip.clipPath = L"D:\\v.avi";
    clip.demuxerName = L"avi";
    clip.codecName = L"mpeg4";
    clip.videoStream = 0;
    // Without sound unless a case says otherwise. The last case keeps -1 but names a sound file,
    // which becomes the second input, is listed as 11(1,0,-1,-1) and leaves out 6(1).
    clip.audioStream = -1;
    c.fill(clip);
    CAmbrelJobShare job;
    // A failure here ends the whole test, so the cases after it do not run.
    ASSERT_TRUE(ambreljob::MakeTitle(info, clip, 9, job));
    EXPECT_EQ(ThroughBlock(job), c.expected);
  }
}
