// Job items, made as Builder makes them, become the argument lists the library gets.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Ambrel.h"
#include "JobItems.h"
#include "UnProtocol.h"

namespace {

using Args = std::vector<std::string>;

// "un:+k": the k-th name registered by this build of the list (numbers are per process).
Args Expand(const Args& pattern, int base) {
  // An expected "un:+k" becomes "un:" plus base + k - 1, so with base 7 "un:+1" gives "un:7" and
  // "un:+2" gives "un:8"; other arguments are copied as they stand.
  Args out;
  for (const std::string& a : pattern)
    out.push_back(a.compare(0, 4, "un:+") == 0 ? "un:" + std::to_string(base + std::stoi(a.substr(4)) - 1) : a);
  return out;
}

Args Build(const CAmbrelJobShare& job, bool* ok = nullptr) {
  Args args;
  bool r = Ambrel::BuildArgList(args, job);
  if (ok) *ok = r;
  return args;
}

// make is a function rather than a finished job, so that the job is built inside the test's loop,
// after that case's base number has been read.
struct JobCase {
  const char* name;
  std::unique_ptr<CAmbrelJobShare> (*make)();
  Args expected;
};

// Aspect 2 is expected as "4:3" and video system 1 as "ntsc-dvd". The image options stand before
// the second -i because they apply to the input that follows them.
std::unique_ptr<CAmbrelJobShare> MenuBackground() {
  MenuJob m;
  m.output = L"rpipe:9";
  m.aspect = 2;
  m.videoSystem = 1;
  m.frames = 300;
  m.sound = L"C:\\Menus\\sound.wav";
  m.image = L"C:\\Temp\\page0.bmp";
  return MakeMenuJob(m, L"ambrel_0_1");
}

std::unique_ptr<CAmbrelJobShare> Splash() {
  MenuJob m;
  m.output = L"rpipe:11";
  m.aspect = 3;
  m.videoSystem = 0;
  m.frames = 600;
  m.sound = L"C:\\splash.wav";
  m.image = L"C:\\splash.bmp";
  return MakeMenuJob(m, L"ambrel_3_5");
}

// The Cyrillic clip name does not appear in the expected lists, which hold an "un:" number in its
// place. Fields left alone here keep TitleJob's defaults, seen in the cases as 4:3, NTSC, video
// stream 0 and audio stream 1.
TitleJob BaseTitle() {
  TitleJob t;
  t.output = L"rpipe:7";
  t.clip = L"C:\\Videos\\\u0444\u0438\u043b\u044c\u043c.mp4";
  t.demuxer = L"mov,mp4,m4a,3gp,3g2,mj2";
  t.codec = L"h264";
  return t;
}

// The bars are taken out of the picture's height, not added to it: a PAL frame of 576 lines less
// 60 and 60 leaves the 456 in "-s 720x456".
std::unique_ptr<CAmbrelJobShare> PaddedTitle() {
  TitleJob t = BaseTitle();
  t.aspect = 3;
  t.videoSystem = 0;
  t.lbTop = t.lbBottom = 60;
  return MakeTitleJob(t, L"ambrel_2_1");
}

// The streams are swapped against the defaults, yet the video map still comes first: "0:1", then
// "0:0". Field order 2 is expected as "-top 0", and interlacing adds the "ildct+ilme" flags.
std::unique_ptr<CAmbrelJobShare> InterlacedTitle() {
  TitleJob t = BaseTitle();
  t.demuxer = L"mpeg";
  t.codec = L"mpeg2video";
  t.videoStream = 1;
  t.audioStream = 0;
  t.interlaced = true;
  t.fieldOrder = 2;
  return MakeTitleJob(t, L"ambrel_2_1");
}

// Audio stream -1 drops the second -map and adds "-an" before the output. The side bars narrow the
// picture: 720 - 8 - 8 = 704.
std::unique_ptr<CAmbrelJobShare> SilentTitle() {
  TitleJob t = BaseTitle();
  t.audioStream = -1;
  t.lbLeft = t.lbRight = 8;
  return MakeTitleJob(t, L"ambrel_2_1");
}

}  // namespace

TEST(AmbrelArgs, JobItemsBecomeArgumentLists) {
  const JobCase cases[] = {
      {"menu background", MenuBackground,
       {"-i", "un:+1", "-f", "image2", "-vcodec", "bmp", "-loop_input", "-i", "un:+2", "-aspect", "4:3", "-target",
        "ntsc-dvd", "-vframes", "300", "rpipe:9"}},
      {"splash", Splash,
       {"-i", "un:+1", "-f", "image2", "-vcodec", "bmp", "-loop_input", "-i", "un:+2", "-aspect", "16:9", "-target",
        "pal-dvd", "-vframes", "600", "rpipe:11"}},
      {"title with padding and map", PaddedTitle,
       {"-f", "mov,mp4,m4a,3gp,3g2,mj2", "-vcodec", "h264", "-i", "un:+1", "-map", "0:0", "-map", "0:1", "-aspect",
        "16:9", "-target", "pal-dvd", "-qblur", "0.001", "-padtop", "60", "-padbottom", "60", "-padleft", "0",
        "-padright", "0", "-padcolor", "000000", "-s", "720x456", "rpipe:7"}},
      {"interlaced title", InterlacedTitle,
       {"-f", "mpeg", "-vcodec", "mpeg2video", "-i", "un:+1", "-map", "0:1", "-map", "0:0", "-aspect", "4:3",
        "-target", "ntsc-dvd", "-qblur", "0.001", "-padtop", "0", "-padbottom", "0", "-padleft", "0", "-padright",
        "0", "-padcolor", "000000", "-s", "720x480", "-flags", "ildct+ilme", "-top", "0", "rpipe:7"}},
      {"no audio", SilentTitle,
       {"-f", "mov,mp4,m4a,3gp,3g2,mj2", "-vcodec", "h264", "-i", "un:+1", "-map", "0:0", "-aspect", "4:3",
        "-target", "ntsc-dvd", "-qblur", "0.001", "-padtop", "0", "-padbottom", "0", "-padleft", "8", "-padright",
        "8", "-padcolor", "000000", "-s", "704x480", "-an", "rpipe:7"}},
  };
  for (const JobCase& c : cases) {
    // Numbers run on through the whole process, so base is read anew for each case and before its
    // job is made; read later, it would no longer be the number of that case's first file.
    int base = CUnProtocol::Instance().NextNumber();
    bool ok = false;
    Args got = Build(*c.make(), &ok);
    EXPECT_TRUE(ok) << c.name;
    EXPECT_EQ(got, Expand(c.expected, base)) << c.name;
  }
}

struct OptionCase {
  const char* name;
  std::unique_ptr<CAmbrelOptBase> option;
  Args expected;   // empty with ok false: refused
  bool ok;
};

TEST(AmbrelArgs, SingleOptions) {
  // Pad takes left, top, right, bottom but writes top, bottom, left, right: 2, 4, 6, 8 come out as
  // 4, 8, 2, 6. A map drops a half-given second pair, and -1 as its first number yields no
  // arguments but still counts as success, unlike a refused aspect.
  OptionCase cases[] = {
      {"map of two", std::unique_ptr<CAmbrelOptBase>(new CAmbrelOptMap(0, 1, -1, -1)), {"-map", "0:1"}, true},
      {"map of four", std::unique_ptr<CAmbrelOptBase>(new CAmbrelOptMap(0, 1, 2, 3)), {"-map", "0:1:2:3"}, true},
      {"map with half a second pair", std::unique_ptr<CAmbrelOptBase>(new CAmbrelOptMap(0, 1, 2, -1)), {"-map", "0:1"}, true},
      {"unused map", std::unique_ptr<CAmbrelOptBase>(new CAmbrelOptMap(-1, 0, 0, 0)), {}, true},
      {"qblur", std::unique_ptr<CAmbrelOptBase>(new CAmbrelOptQBlur(0.001f)), {"-qblur", "0.001"}, true},
      {"pad colour", std::unique_ptr<CAmbrelOptBase>(new CAmbrelOptPad(2, 4, 6, 8, 0x10EB80)),
       {"-padtop", "4", "-padbottom", "8", "-padleft", "2", "-padright", "6", "-padcolor", "10EB80"}, true},
      {"top field first", std::unique_ptr<CAmbrelOptBase>(new CAmbrelOptTopField(1)), {"-top", "1"}, true},
      {"unknown field order", std::unique_ptr<CAmbrelOptBase>(new CAmbrelOptTopField(7)), {"-top", "-1"}, true},
      {"progressive", std::unique_ptr<CAmbrelOptBase>(new CAmbrelOptInterlace(0)), {}, true},
      {"audio kept", std::unique_ptr<CAmbrelOptBase>(new CAmbrelOptNoAudio(0)), {}, true},
      {"no loop", std::unique_ptr<CAmbrelOptBase>(new CAmbrelOptLoopInput(0)), {}, true},
      {"target other than NTSC", std::unique_ptr<CAmbrelOptBase>(new CAmbrelOptTarget(0)), {"-target", "pal-dvd"}, true},
      {"size", std::unique_ptr<CAmbrelOptBase>(new CAmbrelOptSize(352, 240)), {"-s", "352x240"}, true},
      // An aspect without an argument form would swallow the next argument: refused.
      {"aspect 5", std::unique_ptr<CAmbrelOptBase>(new CAmbrelOptAspect(5)), {}, false},
      {"aspect 0", std::unique_ptr<CAmbrelOptBase>(new CAmbrelOptAspect(0)), {}, false},
  };
  for (OptionCase& c : cases) {
    CAmbrelOptList list;
    list.AddOption(*c.option);
    Args got;
    EXPECT_EQ(Ambrel::AppendOptionArgs(got, list), c.ok) << c.name;
    // After a refusal only the result counts; what got holds by then is not compared.
    if (c.ok) {
      EXPECT_EQ(got, c.expected) << c.name;
    }
  }
}

TEST(AmbrelArgs, NamesOfOtherKindsPassUnchangedAndFilesAreNumberedInListOrder) {
  CAmbrelOptList out, plain, file;
  out.kind = 2;
  out.SetPath(L"C:\\out.vob");
  plain.kind = 1;
  plain.SetPath(L"C:\\track.ac3");
  file.kind = 2;
  file.SetPath(L"C:\\clip.avi");
  CAmbrelJobShare job(L"ambrel_0_0");
  // The output is added first and still expects the second number, since inputs come first in the
  // argument list. Kind 2 names get "un:" numbers, while the kind 1 track passes as its plain path
  // and uses up no number.
  job.AddOutput(out);
  job.AddInput(file);
  job.AddInput(plain);
  int base = CUnProtocol::Instance().NextNumber();
  EXPECT_EQ(Build(job), Expand({"-i", "un:+1", "-i", "C:\\track.ac3", "un:+2"}, base));
}
