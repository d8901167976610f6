/*
 * Turns a job into the argument list of a command-line style library and runs that library inside
 * this process. BuildArgList walks the inputs and then the output, letting AppendOptionArgs
 * translate each element's options and ElementName supply its file name. RunAmbrelLib registers
 * the protocols and callbacks before it passes the arguments on. Progress comes back through a
 * global pointer set by SetProgress.
 */
#include "Ambrel.h"

#include <stdio.h>

#include "AmbrelJobShare.h"
#include "AmbrelLib.h"
#include "AmbrelOptList.h"
#include "Nollex.h"
#include "ProgressShare.h"
#include "RPipeProtocol.h"
#include "UnProtocol.h"
#include "WideText.h"
#include "DvdCodes.h"

namespace {

const int32_t kAspect4x3 = kDvdAspect4x3;
const int32_t kAspect16x9 = kDvdAspect16x9;
const int32_t kTargetNtsc = kDvdNtsc;

// Not owned, and null until SetProgress is called. It is global because the library's callback has
// no context parameter.
CProgressShare* g_progress = nullptr;

std::string Format(const char* format, int value) {
  char text[32];
  _snprintf(text, sizeof(text), format, value);
  // _snprintf leaves the text unterminated when it fills the buffer, so the last byte is always
  // set.
  text[sizeof(text) - 1] = 0;
  return text;
}

template <class T>
const T& As(const CAmbrelOptBase& option) {
  // The cast is unchecked: T must be the class that belongs to the option's id, which the case
  // labels in AppendOptionArgs ensure.
  return static_cast<const T&>(option);
}

// One integer of an option's payload, read through the option's own class.
template <class T>
int32_t Value(const CAmbrelOptBase& option, int index = 0) {
  return static_cast<const T&>(option).values[index];
}

}  // namespace

std::string Ambrel::ToAnsi(const wchar_t* text) { return WideToAnsi(text); }

// Null gives an empty string; wcslen must not see it.
std::string Ambrel::ToUtf8(const wchar_t* text) { return text ? WideToUtf8(text, wcslen(text)) : std::string(); }

std::string Ambrel::ElementName(const CAmbrelOptList& element) {
  // The name returned by the registration goes into the arguments in place of the path.
  if (element.kind == CAmbrelOptList::kKindFile) return CUnProtocol::Instance().RegisterFile(element.GetPath());
  // The library's own file protocol takes UTF-8, so any folder name reaches it whole.
  return ToUtf8(element.GetPath());
}

// Arguments are appended as it goes, so after false the list holds a partial result and must not
// be run.
bool Ambrel::AppendOptionArgs(std::vector<std::string>& args, const CAmbrelOptList& element) {
  for (uint32_t i = 0; i < element.GetOptionCount(); ++i) {
    const CAmbrelOptBase& option = *element.GetOption(i);
    uint32_t id = option.GetId();
    switch (id) {
      case 1: {
        int32_t v = Value<CAmbrelOptAspect>(option);
        // A value without an argument form would make the library take the next argument
        // as the aspect: refused instead.
        if (v != kAspect4x3 && v != kAspect16x9) {
          LogMsgA("Ambrel: invalid aspect value met: %d\n", static_cast<int>(v));
          return false;
        }
        args.push_back("-aspect");
        args.push_back(v == kAspect16x9 ? "16:9" : "4:3");
        break;
      }
      case 2:
        args.push_back("-target");
        // Unlike the aspect, no value is refused here: anything but NTSC becomes PAL.
        args.push_back(Value<CAmbrelOptTarget>(option) == kTargetNtsc ? "ntsc-dvd" : "pal-dvd");
        break;
      case 3: {
        const char* names[] = {"-padtop", "-padbottom", "-padleft", "-padright"};
        // Stored 8, 16, 4, 24 gives -padtop 16, -padbottom 24, -padleft 8, -padright 4.
        const int fields[] = {1, 3, 0, 2};   // stored as left, top, right, bottom
        for (int k = 0; k < 4; ++k) {
          args.push_back(names[k]);
          args.push_back(Format("%d", Value<CAmbrelOptPad>(option, fields[k])));
        }
        args.push_back("-padcolor");
        // Padded to six hex digits, so 255 becomes 0000FF.
        args.push_back(Format("%06X", Value<CAmbrelOptPad>(option, 4)));
        break;
      }
      case 4:
        if (Value<CAmbrelOptInterlace>(option)) {
          args.push_back("-flags");
          args.push_back("ildct+ilme");
        }
        break;
      case 5: {
        int32_t v = Value<CAmbrelOptTopField>(option);
        args.push_back("-top");
        // Stored 1 stays 1, stored 2 becomes 0, and any other value, 0 included, becomes -1.
        args.push_back(v == 1 ? "1" : v == 2 ? "0" : "-1");
        break;
      }
      case 6:
        if (Value<CAmbrelOptNoAudio>(option)) args.push_back("-an");
        break;
      case 7:
        args.push_back("-vframes");
        args.push_back(Format("%d", Value<CAmbrelOptFrames>(option)));
        break;
      case 8:
        if (Value<CAmbrelOptLoopInput>(option)) args.push_back("-loop_input");
        break;
      case 9:
        args.push_back("-f");
        args.push_back(ToAnsi(As<CAmbrelOptFormat>(option).GetText()));
        break;
      case 10:
        args.push_back("-vcodec");
        args.push_back(ToAnsi(As<CAmbrelOptVideoCodec>(option).GetText()));
        break;
      case 11: {
        int32_t a = Value<CAmbrelOptMap>(option, 0), b = Value<CAmbrelOptMap>(option, 1);
        int32_t c = Value<CAmbrelOptMap>(option, 2), d = Value<CAmbrelOptMap>(option, 3);
        // An unset first pair drops the option without failing the job. The second pair counts
        // only when both halves are set: 0, 1, -1, -1 gives "0:1", while 0, 1, 0, 0 gives
        // "0:1:0:0".
        if (a == -1 || b == -1) break;
        char text[64];
        if (c != -1 && d != -1) _snprintf(text, sizeof(text), "%d:%d:%d:%d", a, b, c, d);
        else _snprintf(text, sizeof(text), "%d:%d", a, b);
        text[sizeof(text) - 1] = 0;
        args.push_back("-map");
        args.push_back(text);
        break;
      }
      case 12: {
        char text[64];
        // Three decimals, so 0.5 becomes "0.500".
        _snprintf(text, sizeof(text), "%.3f", static_cast<double>(As<CAmbrelOptQBlur>(option).value));
        text[sizeof(text) - 1] = 0;
        args.push_back("-qblur");
        args.push_back(text);
        break;
      }
      case 13: {
        char text[64];
        _snprintf(text, sizeof(text), "%dx%d", Value<CAmbrelOptSize>(option, 0), Value<CAmbrelOptSize>(option, 1));
        text[sizeof(text) - 1] = 0;
        args.push_back("-s");
        args.push_back(text);
        break;
      }
      // An unknown id fails the whole job instead of being skipped.
      default:
        LogMsgA("Ambrel: unknown options met: %d\n", static_cast<int>(id));
        return false;
    }
  }
  return true;
}

bool Ambrel::BuildArgList(std::vector<std::string>& args, const CAmbrelJobShare& job) {
  // Each input's options stand before its own "-i" and name. The output comes last and has no
  // "-i". A missing input or output fails the build.
  for (uint32_t i = 0; i < job.GetInputCount(); ++i) {
    const CAmbrelOptList* input = job.GetInput(i);
    if (!input || !AppendOptionArgs(args, *input)) return false;
    args.push_back("-i");
    args.push_back(ElementName(*input));
  }
  const CAmbrelOptList* output = job.GetOutput();
  if (!output || !AppendOptionArgs(args, *output)) return false;
  args.push_back(ElementName(*output));
  return true;
}

// The object must outlive the library run, or be replaced by null first, since the callback uses
// it directly.
void Ambrel::SetProgress(CProgressShare* progress) { g_progress = progress; }

void Ambrel::ProgressCallback(int, int fps, float) {
  // A zero rate is skipped, so the last reported figure stays.
  if (fps && g_progress) g_progress->SetFps(static_cast<uint32_t>(fps));
}

void Ambrel::PrintCallback(const char* text) { LogMsgRawA(text); }

// The protocols have to be registered before AmbrelLib_Run, which receives the names that
// ElementName produced. The library's result is returned unchanged.
int Ambrel::RunAmbrelLib(int argc, char** argv) {
  RegisterUnProtocol();
  RegisterRPipeProtocol();
  AmbrelLib_SetProgressCallback(ProgressCallback);
  AmbrelLib_SetPrintCallback(PrintCallback);
  return AmbrelLib_Run(argc, argv);
}
