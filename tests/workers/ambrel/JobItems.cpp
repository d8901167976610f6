/*
 * Turns a plain description of a menu or a title into an Ambrel job item that the caller owns.
 * Each builder fills one option list for the output and one per input, then hands them to a new
 * job under the given item name. The output may be a pipe or an ordinary path, told apart by its
 * name alone.
 */
#include "JobItems.h"

namespace {

const uint32_t kKindPlain = 1;
const uint32_t kKindFile = 2;
const uint32_t kKindPipe = 3;

void SetOutput(CAmbrelOptList& out, const std::wstring& name) {
  // A name shorter than six characters compares unequal, so "rpipe:5" gives kind 3, while
  // "out.mpg" and an empty name give kind 1.
  out.kind = name.compare(0, 6, L"rpipe:") == 0 ? kKindPipe : kKindPlain;
  out.SetPath(name.c_str());
}

}  // namespace

std::unique_ptr<CAmbrelJobShare> MakeMenuJob(const MenuJob& m, const wchar_t* itemName) {
  CAmbrelOptList out, sound, image;
  SetOutput(out, m.output);
  out.AddOption(CAmbrelOptAspect(m.aspect));
  out.AddOption(CAmbrelOptTarget(m.videoSystem));
  out.AddOption(CAmbrelOptFrames(m.frames));
  sound.kind = kKindFile;
  sound.SetPath(m.sound.c_str());
  image.kind = kKindFile;
  image.SetPath(m.image.c_str());
  image.AddOption(CAmbrelOptFormat(L"image2"));
  image.AddOption(CAmbrelOptVideoCodec(L"bmp"));
  image.AddOption(CAmbrelOptLoopInput(1));
  std::unique_ptr<CAmbrelJobShare> job(new CAmbrelJobShare(itemName));
  job->AddOutput(out);
  job->AddInput(sound);
  job->AddInput(image);
  return job;
}

std::unique_ptr<CAmbrelJobShare> MakeTitleJob(const TitleJob& t, const wchar_t* itemName) {
  CAmbrelOptList out, clip;
  SetOutput(out, t.output);
  out.AddOption(CAmbrelOptMap(0, t.videoStream, -1, -1));
  // An audio stream of -1 gets no map here and the no-audio option further down; exactly one of
  // the two is added.
  if (t.audioStream != -1) out.AddOption(CAmbrelOptMap(0, t.audioStream, -1, -1));
  out.AddOption(CAmbrelOptAspect(t.aspect));
  out.AddOption(CAmbrelOptTarget(t.videoSystem));
  out.AddOption(CAmbrelOptQBlur(0.001f));
  out.AddOption(CAmbrelOptPad(t.lbLeft, t.lbTop, t.lbRight, t.lbBottom, 0));
  int height = t.videoSystem == 1 ? 480 : 576;
  // The size is that of the picture inside the borders: system 1 with 60 lines above and below
  // gives 720x360, and the pad makes up the other 120 lines.
  out.AddOption(CAmbrelOptSize(720 - t.lbLeft - t.lbRight, height - t.lbTop - t.lbBottom));
  if (t.interlaced) {
    out.AddOption(CAmbrelOptInterlace(1));
    out.AddOption(CAmbrelOptTopField(t.fieldOrder));
  }
  if (t.audioStream == -1) out.AddOption(CAmbrelOptNoAudio(1));
  clip.kind = kKindFile;
  clip.SetPath(t.clip.c_str());
  clip.AddOption(CAmbrelOptFormat(t.demuxer.c_str()));
  clip.AddOption(CAmbrelOptVideoCodec(t.codec.c_str()));
  std::unique_ptr<CAmbrelJobShare> job(new CAmbrelJobShare(itemName));
  job->AddOutput(out);
  job->AddInput(clip);
  return job;
}
