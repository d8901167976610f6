// The argument list of one encoding, read into what the transcoder needs. Options before
// an "-i" belong to that input; the options after the last input belong to the output,
// whose name is the one argument that is not an option. Within one file a later option
// overrides an earlier one (-target sets the DVD defaults, so a -s after it wins).
#pragma once

#include <stdint.h>

#include <string>
#include <vector>

struct StreamRef {
  int file = -1;
  int stream = -1;
  bool IsSet() const { return file >= 0; }
};

// -map a:b, or a:b:c:d where c:d names the stream that a:b keeps sync with.
struct StreamMap {
  StreamRef source;
  StreamRef sync;
};

struct InputSettings {
  std::string name;
  std::string format;       // -f: demuxer forced by name
  std::string videoCodec;   // -vcodec: video decoder forced by name
  bool loop = false;        // -loop_input
  bool noAudio = false;     // -an
};

enum class TvSystem { None, Ntsc, Pal };

struct OutputSettings {
  std::string name;
  std::string format;       // muxer name
  std::string videoCodec;   // encoder name
  std::string audioCodec;
  TvSystem tv = TvSystem::None;   // set by -target
  int frameRateNum = 0, frameRateDen = 0;   // 0: the source's rate
  int64_t videoBitRate = 0, videoMaxRate = 0, videoBufferBits = 0;
  int gopSize = 0;
  int64_t audioBitRate = 0;
  int audioSampleRate = 0;
  int64_t muxRate = 0;
  int packetSize = 0;
  int aspectNum = 0, aspectDen = 0;         // -aspect 4:3 or 16:9; 0: from the source
  int width = 0, height = 0;                // -s: picture size inside the padding
  int padTop = 0, padBottom = 0, padLeft = 0, padRight = 0;
  uint32_t padColor = 0;                    // 0xRRGGBB
  bool interlacedDct = false, interlacedMe = false;   // -flags ildct+ilme
  int topField = -1;                        // -top: 1 top first, 0 bottom first, -1 source
  bool noAudio = false;
  int64_t maxFrames = -1;                   // -vframes
  bool hasQBlur = false;
  float qblur = 0.0f;
  std::vector<StreamMap> maps;

  bool Interlaced() const { return interlacedDct || interlacedMe; }
};

struct EncodeJob {
  std::vector<InputSettings> inputs;
  OutputSettings output;
};

class CEncodeArgs {
 public:
  // Reads argv[1..argc-1]. On a refusal returns false with a message for the user.
  static bool Parse(int argc, const char* const* argv, EncodeJob& job, std::string& error);
};
