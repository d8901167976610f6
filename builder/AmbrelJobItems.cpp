/*
 * Turns menu, splash and clip descriptions into encoder job items made of one output element and
 * its inputs. Menus and splashes share MakeStill, which pairs a sound file with one looped
 * picture, while MakeTitle maps chosen streams and fits the picture between borders. An option or
 * element is added only while the earlier ones succeeded, so a false result can leave the job
 * partly filled, and such a job must not be started.
 */
#include "AmbrelJobItems.h"

#include "AmbrelJobShare.h"
#include "AmbrelOpt.h"
#include "DVDInfo.h"
#include "DvdCodes.h"

namespace ambreljob {

namespace {

bool MakeStill(const CDVDInfo& info, unsigned frames, const std::wstring& sound, const std::wstring& picture,
               int writeFd, CAmbrelJobShare& job) {
  CAmbrelOptList output;
  output.kind = kKindPipe;
  output.SetPath(PipeName(writeFd).c_str());
  bool ok = output.AddOption(CAmbrelOptAspect((int32_t)info.general.tvType)) &&
            output.AddOption(CAmbrelOptTarget((int32_t)info.general.videoSystem)) &&
            output.AddOption(CAmbrelOptFrames((int32_t)frames));

  CAmbrelOptList audio;
  audio.kind = CAmbrelOptList::kKindFile;
  audio.SetPath(sound.c_str());

  CAmbrelOptList image;
  image.kind = CAmbrelOptList::kKindFile;
  image.SetPath(picture.c_str());
  ok = ok && image.AddOption(CAmbrelOptFormat(L"image2")) && image.AddOption(CAmbrelOptVideoCodec(L"bmp")) &&
       image.AddOption(CAmbrelOptLoopInput(1));

  // The output goes in first because element 0 must be the output; the sound then becomes input 0
  // and the picture input 1.
  return ok && job.AddOutput(output) && job.AddInput(audio) && job.AddInput(image);
}

}  // namespace

std::wstring PipeName(int fd) { return L"rpipe:" + std::to_wstring(fd); }

bool MakeMenuBackground(const CDVDInfo& info, const CDVDMenuInfo& menu, int writeFd, CAmbrelJobShare& job) {
  return MakeStill(info, kMenuFrames, menu.backSound, menu.backImage, writeFd, job);
}

bool MakeSplash(const CDVDInfo& info, const CDVDSplash& splash, int writeFd, CAmbrelJobShare& job) {
  return MakeStill(info, kSplashFrames, splash.audioPath, splash.imagePath, writeFd, job);
}

bool MakeTitle(const CDVDInfo& info, const CDVDClipInfo& clip, int writeFd, CAmbrelJobShare& job) {
  const int32_t height = DvdFrameHeight(info.general.videoSystem);
  // A clip without a sound stream may come with a separate sound file: it becomes the
  // second input and its first stream the title's sound.
  const bool separateTrack = clip.audioStream == -1 && !clip.audioTrack.empty();

  CAmbrelOptList output;
  output.kind = kKindPipe;
  output.SetPath(PipeName(writeFd).c_str());
  bool ok = output.AddOption(CAmbrelOptMap(0, clip.videoStream, -1, -1));
  if (clip.audioStream != -1) ok = ok && output.AddOption(CAmbrelOptMap(0, clip.audioStream, -1, -1));
  if (separateTrack) ok = ok && output.AddOption(CAmbrelOptMap(1, 0, -1, -1));
  // The picture gets what the borders leave of the 720-wide frame: with a height of 480, top and
  // bottom borders of 60 and no side borders, the size is 720 by 360.
  ok = ok && output.AddOption(CAmbrelOptAspect((int32_t)clip.aspect)) &&
       output.AddOption(CAmbrelOptTarget((int32_t)info.general.videoSystem)) &&
       output.AddOption(CAmbrelOptQBlur(0.001f)) &&
       output.AddOption(CAmbrelOptPad(clip.lbLeft, clip.lbTop, clip.lbRight, clip.lbBottom, 0)) &&
       output.AddOption(CAmbrelOptSize(720 - clip.lbLeft - clip.lbRight, height - clip.lbTop - clip.lbBottom));
  if (clip.interlaced)
    ok = ok && output.AddOption(CAmbrelOptInterlace(1)) && output.AddOption(CAmbrelOptTopField(clip.fieldOrder));
  if (clip.audioStream == -1 && clip.audioTrack.empty()) ok = ok && output.AddOption(CAmbrelOptNoAudio(1));

  CAmbrelOptList input;
  input.kind = CAmbrelOptList::kKindFile;
  input.SetPath(clip.clipPath.c_str());
  ok = ok && input.AddOption(CAmbrelOptFormat(clip.demuxerName.c_str())) &&
       input.AddOption(CAmbrelOptVideoCodec(clip.codecName.c_str()));

  // The clip must be added before the separate sound file, because the map (1, 0) above counts the
  // inputs in the order they were added.
  ok = ok && job.AddOutput(output) && job.AddInput(input);
  if (separateTrack) {
    CAmbrelOptList track;
    track.kind = CAmbrelOptList::kKindFile;
    track.SetPath(clip.audioTrack.c_str());
    ok = ok && job.AddInput(track);
  }
  return ok;
}

}  // namespace ambreljob
