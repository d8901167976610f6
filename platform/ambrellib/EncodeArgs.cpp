/*
 * Turns an argument list into an EncodeJob in one pass from left to right. Parse finds each option
 * in kOptions and lets its handler write into a Pending, because whether the next file is an input
 * or the output is not known until its name is reached. There -i stores the input half and starts
 * a fresh Pending, while a bare name copies the output half and must end the list. Options that
 * suit either file fill both halves; the names of one-sided options are kept, so that a misplaced
 * one is refused when the file is reached.
 */
#include "EncodeArgs.h"

#include <errno.h>
#include <stdlib.h>
#include <string.h>

namespace {

const int kMaxFrameSide = 4096;

enum class Scope { Input, Output, Both };

// The options still to be given to the next file, and what they said.
struct Pending {
  InputSettings input;
  OutputSettings output;
  // Parse names the first entry of these lists in its message when the file turns out to be of the
  // other kind.
  std::vector<std::string> outputOnly;   // names of output options given so far
  std::vector<std::string> inputOnly;    // names of input options given so far
};

// Accepts the text only if strtoll consumes it to the end and the number lies within low..high,
// both included. On false, value keeps what it had, so callers can leave a setting untouched.
bool ParseInt(const char* text, long long low, long long high, long long& value) {
  if (!text || !*text) return false;
  // strtoll sets errno on overflow but does not clear it on success; an old error would otherwise
  // refuse a good number.
  errno = 0;
  char* end = nullptr;
  long long v = strtoll(text, &end, 10);
  if (errno || *end || v < low || v > high) return false;
  value = v;
  return true;
}

// The low bit tells odd from even: 720 passes, 721 is refused. The caller picks the lower limit,
// so 0 is accepted for padding but not for a picture side.
bool ParseEvenSide(const char* text, int low, int& value) {
  long long v = 0;
  if (!ParseInt(text, low, kMaxFrameSide, v) || (v & 1)) return false;
  value = static_cast<int>(v);
  return true;
}

// Reads FILE:STREAM at p and moves p just past it, so that ParseMap can go on from there. The
// digit tests come before strtol because strtol itself would accept blanks and a sign. After a
// refusal p may already have moved.
bool ParseStreamRef(const char*& p, StreamRef& ref) {
  char* end = nullptr;
  if (*p < '0' || *p > '9') return false;
  long file = strtol(p, &end, 10);
  if (*end != ':' || end[1] < '0' || end[1] > '9') return false;
  p = end + 1;
  long stream = strtol(p, &end, 10);
  // A number too long for a long comes back from strtol as LONG_MAX, so this limit catches
  // overflow as well.
  if (file > 999 || stream > 999) return false;
  ref.file = static_cast<int>(file);
  ref.stream = static_cast<int>(stream);
  p = end;
  return true;
}

// "0:1" fills only the source and leaves sync at -1, where IsSet is false. "0:1:0:0" stops first
// at the second colon, then reads 0:0 as sync. Anything left over, as in "0:1x", is refused.
bool ParseMap(const char* text, StreamMap& map) {
  const char* p = text;
  if (!ParseStreamRef(p, map.source)) return false;
  if (*p == 0) return true;
  if (*p != ':') return false;
  ++p;
  if (!ParseStreamRef(p, map.sync)) return false;
  return *p == 0;
}

// "ildct+ilme", "+ildct", "ilme": the two interlacing flags, nothing else.
bool ParseFlags(const char* text, OutputSettings& out) {
  std::string all(text);
  if (all.empty()) return false;
  bool dct = false, me = false;
  size_t pos = 0;
  if (all[0] == '+') pos = 1;
  // The test is <= so that a trailing plus is seen: "ildct+" has size 6 and leaves pos at 6, which
  // yields an empty word and a refusal. With < it would be accepted.
  while (pos <= all.size()) {
    size_t next = all.find('+', pos);
    std::string word = all.substr(pos, next == std::string::npos ? std::string::npos : next - pos);
    if (word == "ildct") dct = true;
    else if (word == "ilme") me = true;
    else return false;
    if (next == std::string::npos) break;
    pos = next + 1;
  }
  // Both flags are assigned, not merged with earlier ones: -flags ildct followed by -flags ilme
  // leaves just ilme set.
  out.interlacedDct = dct;
  out.interlacedMe = me;
  return true;
}

// Six digits at most keep the result within 0xFFFFFF. Fewer digits fill the low end: "ff" gives
// 0x0000ff, which is blue, and "ff8000" gives 0xff8000.
bool ParseHexColour(const char* text, uint32_t& colour) {
  size_t n = strlen(text);
  if (n == 0 || n > 6) return false;
  uint32_t v = 0;
  for (size_t i = 0; i < n; ++i) {
    char c = text[i];
    int d;
    if (c >= '0' && c <= '9') d = c - '0';
    else if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
    else return false;
    v = v * 16 + static_cast<uint32_t>(d);
  }
  colour = v;
  return true;
}

// Overwrites each field below, whatever earlier options put there, and leaves padding, aspect,
// flags and maps alone. Both group sizes last about 0.6 seconds: 18 frames at 30000/1001 per
// second, or 15 at 25.
void ApplyTarget(TvSystem tv, OutputSettings& out) {
  bool ntsc = tv == TvSystem::Ntsc;
  out.tv = tv;
  out.format = "dvd";
  out.videoCodec = "mpeg2video";
  out.audioCodec = "ac3";
  out.width = 720;
  out.height = ntsc ? 480 : 576;
  out.frameRateNum = ntsc ? 30000 : 25;
  out.frameRateDen = ntsc ? 1001 : 1;
  out.gopSize = ntsc ? 18 : 15;
  out.videoBitRate = 6000000;
  // With the audio this makes 9000000 + 448000 = 9448000 bits per second, below the mux rate of
  // 10080000.
  out.videoMaxRate = 9000000;        // leaves room for the audio inside the mux rate
  // 224 * 1024 * 8 = 1835008 bits.
  out.videoBufferBits = 1835008;     // 224 KiB, the DVD video buffer
  out.audioBitRate = 448000;
  out.audioSampleRate = 48000;
  out.muxRate = 10080000;
  out.packetSize = 2048;
}

std::string Quote(const char* text) { return std::string("'") + text + "'"; }

// A handler reads the option's value (null for options without one) into the pending
// settings; on a refusal it returns false with the text that follows "Invalid value ...
// for option -x" in `why` (" (expected ...)." or "."), or a whole message in `error`.
using OptionHandler = bool (*)(const char* value, Pending& pending, std::string& why, std::string& error);

// An empty string in the settings stands for an option that was not given, so an explicitly empty
// value has to be refused here.
bool NonEmpty(const char* value, std::string& why) {
  if (*value) return true;
  why = ".";
  return false;
}

// Writes both halves; the one that does not fit the next file is simply not used when Parse
// reaches it.
bool FormatOption(const char* value, Pending& p, std::string& why, std::string&) {
  if (!NonEmpty(value, why)) return false;
  p.input.format = value;
  p.output.format = value;
  return true;
}
// Uses `error` for a whole message, as the value is well formed but unsupported. The handler
// cannot tell which file follows, so "copy" is refused before an input too.
bool VideoCodecOption(const char* value, Pending& p, std::string& why, std::string& error) {
  if (!NonEmpty(value, why)) return false;
  if (!strcmp(value, "copy")) {
    error = "Option -vcodec copy is not supported: the video is always encoded.";
    return false;
  }
  p.input.videoCodec = value;
  p.output.videoCodec = value;
  return true;
}
bool NoAudioOption(const char*, Pending& p, std::string&, std::string&) {
  p.input.noAudio = true;
  p.output.noAudio = true;
  return true;
}
bool LoopOption(const char*, Pending& p, std::string&, std::string&) {
  p.input.loop = true;
  return true;
}
// The comma expression in the last branch sets why and then yields false as the return value;
// several handlers below use the same form.
bool TargetOption(const char* value, Pending& p, std::string& why, std::string&) {
  if (!strcmp(value, "ntsc-dvd")) ApplyTarget(TvSystem::Ntsc, p.output);
  else if (!strcmp(value, "pal-dvd")) ApplyTarget(TvSystem::Pal, p.output);
  else return why = " (expected ntsc-dvd or pal-dvd).", false;
  return true;
}
bool AspectOption(const char* value, Pending& p, std::string& why, std::string&) {
  OutputSettings& out = p.output;
  if (!strcmp(value, "4:3")) out.aspectNum = 4, out.aspectDen = 3;
  else if (!strcmp(value, "16:9")) out.aspectNum = 16, out.aspectDen = 9;
  else return why = " (expected 4:3 or 16:9).", false;
  return true;
}
// Splits at the first 'x': "720x480" gives 720 and 480, while "720x480x2" fails because the second
// number does not end at the text's end. A refused height leaves the width already written, but
// Parse then stops before copying the pending output.
bool SizeOption(const char* value, Pending& p, std::string& why, std::string&) {
  const char* x = strchr(value, 'x');
  std::string w = x ? std::string(value, x - value) : std::string();
  if (x && ParseEvenSide(w.c_str(), 2, p.output.width) && ParseEvenSide(x + 1, 2, p.output.height)) return true;
  why = " (expected WIDTHxHEIGHT with even sides up to 4096).";
  return false;
}
// The member pointer is a template argument, so each side gets a plain function of its own that
// fits OptionHandler and the table.
template <int OutputSettings::*Side>
bool PadOption(const char* value, Pending& p, std::string& why, std::string&) {
  if (ParseEvenSide(value, 0, p.output.*Side)) return true;
  why = " (expected an even number of pixels from 0 to 4096).";
  return false;
}
bool PadColourOption(const char* value, Pending& p, std::string& why, std::string&) {
  if (ParseHexColour(value, p.output.padColor)) return true;
  why = " (expected RRGGBB in hexadecimal).";
  return false;
}
bool FlagsOption(const char* value, Pending& p, std::string& why, std::string&) {
  if (ParseFlags(value, p.output)) return true;
  why = " (expected ildct, ilme or ildct+ilme).";
  return false;
}
bool TopOption(const char* value, Pending& p, std::string& why, std::string&) {
  long long n = 0;
  if (!ParseInt(value, -1, 1, n)) return why = " (expected 1, 0 or -1).", false;
  p.output.topField = static_cast<int>(n);
  return true;
}
bool FramesOption(const char* value, Pending& p, std::string& why, std::string&) {
  long long n = 0;
  if (!ParseInt(value, 1, INT32_MAX, n)) return why = " (expected a positive number of frames).", false;
  p.output.maxFrames = n;
  return true;
}
bool QBlurOption(const char* value, Pending& p, std::string& why, std::string&) {
  errno = 0;
  char* end = nullptr;
  double q = strtod(value, &end);
  // The range test is negated as a whole because a NaN, which strtod can read, fails every
  // comparison and is thus refused. The test on *value is needed since an empty text leaves end on
  // its closing zero, just like a complete number.
  if (!*value || *end || errno || !(q >= 0.0 && q <= 1.0)) return why = " (expected a number from 0 to 1).", false;
  p.output.hasQBlur = true;
  p.output.qblur = static_cast<float>(q);
  return true;
}
// Maps add up: unlike the other options, a second -map does not replace the first, and their order
// is kept.
bool MapOption(const char* value, Pending& p, std::string& why, std::string&) {
  StreamMap map;
  if (!ParseMap(value, map)) return why = " (expected FILE:STREAM or FILE:STREAM:FILE:STREAM).", false;
  p.output.maps.push_back(map);
  return true;
}

// A row with takesValue false makes Parse pass null, so its handler must not read the value.
struct OptionRow {
  const char* name;
  bool takesValue;
  Scope scope;  // which file the option is for
  OptionHandler handler;
};

// "-i" is the one option without a row: it closes the pending input (below).
const OptionRow kOptions[] = {
    {"-f", true, Scope::Both, FormatOption},
    {"-vcodec", true, Scope::Both, VideoCodecOption},
    {"-an", false, Scope::Both, NoAudioOption},
    {"-loop_input", false, Scope::Input, LoopOption},
    {"-target", true, Scope::Output, TargetOption},
    {"-aspect", true, Scope::Output, AspectOption},
    {"-s", true, Scope::Output, SizeOption},
    {"-padtop", true, Scope::Output, PadOption<&OutputSettings::padTop>},
    {"-padbottom", true, Scope::Output, PadOption<&OutputSettings::padBottom>},
    {"-padleft", true, Scope::Output, PadOption<&OutputSettings::padLeft>},
    {"-padright", true, Scope::Output, PadOption<&OutputSettings::padRight>},
    {"-padcolor", true, Scope::Output, PadColourOption},
    {"-flags", true, Scope::Output, FlagsOption},
    {"-top", true, Scope::Output, TopOption},
    {"-vframes", true, Scope::Output, FramesOption},
    {"-qblur", true, Scope::Output, QBlurOption},
    {"-map", true, Scope::Output, MapOption},
};

// Compares whole names, case included, and returns null for an unknown one; the pointer stays
// valid because the table is static.
const OptionRow* FindOption(const std::string& name) {
  for (const OptionRow& row : kOptions)
    if (name == row.name) return &row;
  return nullptr;
}

}  // namespace

// For "-f image2 -i a -target pal-dvd out", the format goes into both halves, -i stores input a
// and drops the rest, -target fills a new output half and "out" copies it. After a refusal job may
// hold the inputs read so far, so use it only when the result is true.
bool CEncodeArgs::Parse(int argc, const char* const* argv, EncodeJob& job, std::string& error) {
  job = EncodeJob();
  Pending pending;
  bool haveOutput = false;

  for (int i = 1; i < argc; ++i) {
    // A null entry is treated as an empty argument, which ends in one of the refusals for names
    // below.
    const char* arg = argv[i] ? argv[i] : "";
    // A lone "-" counts as a name, not as an option.
    if (arg[0] != '-' || arg[1] == 0) {
      if (haveOutput) {
        error = "Only one output can be written; unexpected argument " + Quote(arg) + ".";
        return false;
      }
      if (!arg[0]) {
        error = "The output name is empty.";
        return false;
      }
      // Something like -loop_input was given after the last -i, so no input is left to take it.
      if (!pending.inputOnly.empty()) {
        error = "Option " + pending.inputOnly.front() + " applies to an input and must come before its -i.";
        return false;
      }
      pending.output.name = arg;
      job.output = pending.output;
      haveOutput = true;
      continue;
    }
    if (haveOutput) {
      error = std::string("Option ") + arg + " follows the output name; options must come before it.";
      return false;
    }

    std::string name(arg);
    // From here on a null row means -i, since unknown names are refused next.
    const OptionRow* row = name == "-i" ? nullptr : FindOption(name);
    if (name != "-i" && !row) {
      error = "Unknown option " + Quote(arg) + ".";
      return false;
    }
    const char* value = nullptr;
    if (!row || row->takesValue) {
      // The next argument is taken as the value even if it begins with a dash; -top -1 depends on
      // this.
      if (i + 1 >= argc || !argv[i + 1]) {
        error = "Option " + name + " needs a value.";
        return false;
      }
      value = argv[++i];
    }

    if (!row) {  // -i: the pending input options become this input's
      if (!*value) {
        error = "Option -i needs a name.";
        return false;
      }
      if (!pending.outputOnly.empty()) {
        error = "Option " + pending.outputOnly.front() + " applies to the output and cannot be given for input " +
                Quote(value) + ".";
        return false;
      }
      pending.input.name = value;
      job.inputs.push_back(pending.input);
      // A fresh Pending keeps one input's options from reaching the next file.
      pending = Pending();
      continue;
    }
    std::string why, message;
    if (!row->handler(value, pending, why, message)) {
      error = !message.empty() ? message
                               : "Invalid value " + (value ? Quote(value) : std::string()) + " for option " + name + why;
      return false;
    }
    // Options of scope Both go into neither list, so they can never be reported as misplaced.
    if (row->scope == Scope::Output) pending.outputOnly.push_back(name);
    if (row->scope == Scope::Input) pending.inputOnly.push_back(name);
  }

  if (!haveOutput) {
    error = "No output name was given.";
    return false;
  }
  // Reached when the only file given was the output; an -i after that name is already refused in
  // the loop.
  if (job.inputs.empty()) {
    error = "No input was given (-i).";
    return false;
  }
  return true;
}
