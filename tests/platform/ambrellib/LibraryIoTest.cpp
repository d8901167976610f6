// The library through its DLL, reading and writing only through a protocol of the test's
// own ("mem": files held in memory): every name goes through the registered record, an
// image is reopened for every frame, partial writes are completed, and any failure of
// the protocol, of the arguments or of the inputs gives a negative result and a message.
#include <gtest/gtest.h>

#include <string.h>

#include <map>
#include <string>
#include <vector>

#include "AmbrelLib.h"
#include "TinyMedia.h"

namespace {

// A file held in memory, with its faults. Both faults are off at -1: the read check asks for a
// limit of 0 or more, and the open count starts at 1, so it never equals -1.
struct MemFile {
  std::string data;
  int opens = 0;
  long long failReadAfter = -1;   // a read at or past this offset fails
  int failOpen = -1;              // this open (counted from 1) fails
};
// One reader's position in a file. It points into g_files without owning the file, so g_files must
// not be cleared while a reader is open. MemOpen creates it and MemClose deletes it.
struct Open {
  MemFile* file;
  size_t pos;
};
// How MemWrite answers: takes everything, takes half, or stops with 0 or -1 once g_writeLimit
// bytes are in g_out.
enum class WriteMode { Full, Half, ZeroAfter, FailAfter };

// The protocol's callbacks are plain functions, so files, output and faults are passed to them
// through these globals. Reset puts them back between runs.
std::map<std::string, MemFile> g_files;
std::string g_out;
WriteMode g_writeMode = WriteMode::Full;
size_t g_writeLimit = 0;
std::vector<int> g_whence;
std::string g_printed;

// Drops everything up to the first colon, so "mem:menu.bmp" and "Mem:menu.bmp" both find
// "menu.bmp". A name without a colon is used whole.
std::string Key(const char* url) {
  const char* colon = strchr(url, ':');
  return colon ? colon + 1 : url;
}

int MemOpen(AmbrelURLContext* h, const char* url, int flags) {
  // Any name opened for writing goes to g_out and needs no entry in g_files. There is no reader's
  // position to keep, so priv_data stays null.
  if (flags == AMBREL_URL_WRONLY) {
    h->priv_data = nullptr;
    h->is_streamed = 1;
    return 0;
  }
  auto it = g_files.find(Key(url));
  if (it == g_files.end()) return -2;
  MemFile& f = it->second;
  // The count goes up before the comparison, so failOpen = 12 lets eleven opens through and fails
  // the twelfth. Later opens would succeed again.
  if (++f.opens == f.failOpen) return -2;
  h->priv_data = new Open{&f, 0};
  h->is_streamed = 0;
  return 0;
}

int MemRead(AmbrelURLContext* h, unsigned char* buf, int size) {
  Open* o = static_cast<Open*>(h->priv_data);
  // Only the offset where the read starts is tested. A read that starts before the limit and runs
  // past it still succeeds; the next one fails.
  if (o->file->failReadAfter >= 0 && static_cast<long long>(o->pos) >= o->file->failReadAfter) return -1;
  size_t n = std::min(static_cast<size_t>(size), o->file->data.size() - o->pos);
  memcpy(buf, o->file->data.data() + o->pos, n);
  o->pos += n;
  return static_cast<int>(n);
}

int MemWrite(AmbrelURLContext*, unsigned char* buf, int size) {
  switch (g_writeMode) {
    case WriteMode::Half: {
      // A single byte is taken whole, because half of it would be 0 and the write would make no
      // progress. Of 5 bytes, 2 are taken and the caller must offer the other 3 again.
      int n = size > 1 ? size / 2 : size;
      g_out.append(reinterpret_cast<char*>(buf), n);
      return n;
    }
    case WriteMode::ZeroAfter:
    case WriteMode::FailAfter:
      // The limit is tested before appending, so the write that crosses it is still taken in full.
      // With a limit of 0 the very first write is refused.
      if (g_out.size() >= g_writeLimit) return g_writeMode == WriteMode::ZeroAfter ? 0 : -1;
      break;
    case WriteMode::Full:
      break;
  }
  g_out.append(reinterpret_cast<char*>(buf), size);
  return size;
}

int64_t MemSeek(AmbrelURLContext* h, int64_t pos, int whence) {
  g_whence.push_back(whence);
  Open* o = static_cast<Open*>(h->priv_data);
  int64_t size = static_cast<int64_t>(o->file->data.size());
  // A size query answers without moving the position, but it is logged in g_whence like a real
  // seek, which the menu test relies on.
  if (whence == AMBREL_SEEK_SIZE) return size;
  // Whence 0 counts from the start, 1 from the current position and anything else from the end. A
  // target before the start is refused and leaves the position as it was.
  int64_t to = whence == 0 ? pos : whence == 1 ? static_cast<int64_t>(o->pos) + pos : size + pos;
  if (to < 0) return -1;
  o->pos = static_cast<size_t>(to);
  return to;
}

int MemClose(AmbrelURLContext* h) {
  // For the output priv_data is null, and deleting null does nothing.
  delete static_cast<Open*>(h->priv_data);
  return 0;
}

AmbrelURLProtocol g_mem = {"mem", MemOpen, MemRead, MemWrite, MemSeek, MemClose, nullptr, nullptr, nullptr};

void Print(const char* text) { g_printed += text; }

void Reset() {
  // Registration lasts for the whole process, and a second record of the same name is refused, so
  // it is done on the first call only. The flag is set last: if the assertion fails, the function
  // returns and the next test tries again.
  static bool registered = false;
  if (!registered) {
    ASSERT_EQ(AmbrelLib_RegisterProtocol(&g_mem), 0);
    AmbrelLib_SetPrintCallback(Print);
    registered = true;
  }
  g_files.clear();
  g_files["menu.bmp"].data = tinymedia::Bmp(160, 120);
  g_files["sound.wav"].data = tinymedia::Wav(44100, 1.0);
  g_files["long.wav"].data = tinymedia::Wav(48000, 8.0);
  g_out.clear();
  // g_writeLimit is not reset, since it is read only in the ZeroAfter and FailAfter modes. A case
  // that picks one of these must set the limit too.
  g_writeMode = WriteMode::Full;
  g_whence.clear();
  g_printed.clear();
}

int RunLib(std::vector<const char*> args) {
  args.insert(args.begin(), "C:\\Ambrel.exe");
  return AmbrelLib_Run(static_cast<int>(args.size()), const_cast<char**>(args.data()));
}

// A menu background of 25 frames: a sound and a still picture read again for each frame.
std::vector<const char*> Menu(const char* sound = "mem:sound.wav", const char* picture = "mem:menu.bmp") {
  return {"-i", sound, "-f", "image2", "-vcodec", "bmp", "-loop_input", "-i", picture,
          "-aspect", "4:3", "-target", "pal-dvd", "-vframes", "25", "mem:out"};
}

}  // namespace

TEST(LibraryIo, MenuIsWrittenThroughTheProtocolAndTheImageReopenedPerFrame) {
  Reset();
  ASSERT_EQ(RunLib(Menu()), 0) << g_printed;
  EXPECT_GT(g_out.size(), 0u);
  EXPECT_EQ(g_out.size() % 2048, 0u);
  // The four bytes are an MPEG pack start code. The explicit length is needed because the first
  // byte is zero and would end a C string.
  EXPECT_EQ(g_out.compare(0, 4, "\x00\x00\x01\xba", 4), 0);
  // A lower bound, since the picture may be opened for more than the 25 frames. The sound below
  // must be opened exactly once.
  EXPECT_GE(g_files["menu.bmp"].opens, 25);
  EXPECT_EQ(g_files["sound.wav"].opens, 1);
  EXPECT_NE(std::find(g_whence.begin(), g_whence.end(), AMBREL_SEEK_SIZE), g_whence.end()) << "no size query";
  EXPECT_NE(g_printed.find("Done: 25 video frames"), std::string::npos) << g_printed;
}

TEST(LibraryIo, PartialWritesAreCompletedAndNamesIgnoreCase) {
  Reset();
  ASSERT_EQ(RunLib(Menu()), 0) << g_printed;
  // Copied before the second Reset, which clears g_out.
  std::string whole = g_out;
  Reset();
  g_writeMode = WriteMode::Half;
  ASSERT_EQ(RunLib(Menu("MEM:sound.wav", "Mem:menu.bmp")), 0) << g_printed;
  EXPECT_EQ(g_out.size(), whole.size());
  EXPECT_TRUE(g_out == whole) << "the output differs when the protocol takes half of each write";
}

// "MEM" clashes with the "mem" that Reset has registered, as names ignore case. The other records
// lack an open function or a name.
TEST(LibraryIo, RegistrationRefusesDuplicatesAndIncompleteRecords) {
  Reset();
  static AmbrelURLProtocol twin = {"MEM", MemOpen, MemRead, nullptr, nullptr, MemClose, nullptr, nullptr, nullptr};
  static AmbrelURLProtocol noOpen = {"other", nullptr, MemRead, nullptr, nullptr, MemClose, nullptr, nullptr, nullptr};
  static AmbrelURLProtocol noName = {"", MemOpen, MemRead, nullptr, nullptr, MemClose, nullptr, nullptr, nullptr};
  EXPECT_LT(AmbrelLib_RegisterProtocol(&twin), 0);
  EXPECT_LT(AmbrelLib_RegisterProtocol(&noOpen), 0);
  EXPECT_LT(AmbrelLib_RegisterProtocol(&noName), 0);
  EXPECT_LT(AmbrelLib_RegisterProtocol(nullptr), 0);
}

// No failure on the way is ever reported as success.
TEST(LibraryIo, FailuresGiveANegativeResultAndAMessage) {
  // Each setup is a lambda without captures, so it converts to a plain function pointer and works
  // on the globals. The sound's fault lies at byte 1152000, six seconds in at 4 bytes a sample
  // frame; 175 frames at 25 a second need seven seconds, so the encoder must reach it. In the DVD
  // frame case, 400 + 100 gives 500 lines instead of 576.
  struct Case {
    const char* name;
    void (*setup)();
    std::vector<const char*> args;
    const char* message;
  } cases[] = {
      {"the pipe takes nothing", [] { g_writeMode = WriteMode::ZeroAfter; g_writeLimit = 64 * 1024; }, Menu(),
       "Cannot write the output 'mem:out'"},
      {"the pipe fails", [] { g_writeMode = WriteMode::FailAfter; g_writeLimit = 0; }, Menu(), "Cannot write"},
      // Past what the stream analysis reads (5 s): the failure comes while encoding.
      {"the sound cannot be read to its end", [] { g_files["long.wav"].failReadAfter = 48000 * 4 * 6; },
       {"-i", "mem:long.wav", "-f", "image2", "-vcodec", "bmp", "-loop_input", "-i", "mem:menu.bmp", "-target",
        "pal-dvd", "-vframes", "175", "mem:out"},
       "Cannot read input #0 'mem:long.wav' to its end"},
      {"the picture cannot be opened again", [] { g_files["menu.bmp"].failOpen = 12; }, Menu(),
       "Cannot open 'mem:menu.bmp' for reading"},
      {"a picture that cannot be decoded", [] { g_files["menu.bmp"].data.resize(200); }, Menu(),
       "packets in a row could not be decoded"},
      {"an input that does not exist", [] {}, Menu("mem:absent.wav"), "Cannot open 'mem:absent.wav'"},
      {"a protocol that is not registered", [] {}, Menu("nope:sound.wav"), "No protocol 'nope' is registered"},
      {"a frame that is not the DVD frame", [] {},
       {"-i", "mem:long.wav", "-f", "image2", "-vcodec", "bmp", "-loop_input", "-i", "mem:menu.bmp", "-target",
        "pal-dvd", "-s", "720x400", "-padtop", "100", "-vframes", "5", "mem:out"},
       "not the DVD frame of 720x576"},
      {"a looped input without a frame limit", [] {},
       {"-f", "image2", "-loop_input", "-i", "mem:menu.bmp", "-target", "pal-dvd", "mem:out"}, "needs a frame limit"},
      {"a loop of a sound", [] {}, {"-loop_input", "-i", "mem:sound.wav", "-target", "pal-dvd", "-vframes", "5", "mem:out"},
       "-loop_input needs an image input format"},
      {"a map to a stream that does not exist", [] {},
       {"-i", "mem:sound.wav", "-map", "0:3", "-target", "pal-dvd", "mem:out"}, "Stream #0:3 of -map does not exist"},
      {"no video stream", [] {}, {"-i", "mem:sound.wav", "-target", "pal-dvd", "mem:out"}, "No video stream"},
      {"an unknown demuxer", [] {}, {"-f", "nosuch", "-i", "mem:sound.wav", "-target", "pal-dvd", "mem:out"},
       "Unknown input format 'nosuch'"},
      {"an unknown decoder", [] {}, {"-vcodec", "nosuch", "-i", "mem:sound.wav", "-target", "pal-dvd", "mem:out"},
       "Unknown video decoder 'nosuch'"},
  };
  for (const Case& c : cases) {
    Reset();
    // Must come after Reset, which would otherwise undo the fault by restoring the files and the
    // write mode.
    c.setup();
    EXPECT_LT(RunLib(c.args), 0) << c.name;
    EXPECT_NE(g_printed.find(c.message), std::string::npos) << c.name << ": " << g_printed;
  }
}

// The library understands its vocabulary and nothing else.
TEST(LibraryIo, ArgumentsOutsideTheVocabularyAreRefused) {
  // "mem:a" is not among the files of Reset, yet the messages expected are about the arguments:
  // they must be refused before an input is opened.
  struct Case {
    std::vector<const char*> args;
    const char* message;
  } cases[] = {
      {{"-i", "mem:a", "-y", "mem:out"}, "Unknown option '-y'"},
      {{"-i", "mem:a", "-acodec", "mp2", "mem:out"}, "Unknown option '-acodec'"},
      {{"-i", "mem:a", "-aspect", "5:4", "mem:out"}, "expected 4:3 or 16:9"},
      {{"-i", "mem:a", "-aspect", "1.7777", "mem:out"}, "expected 4:3 or 16:9"},
      {{"-i", "mem:a", "-target", "vcd", "mem:out"}, "expected ntsc-dvd or pal-dvd"},
      {{"-i", "mem:a", "-s", "720", "mem:out"}, "expected WIDTHxHEIGHT"},
      {{"-i", "mem:a", "-s", "721x576", "mem:out"}, "expected WIDTHxHEIGHT"},
      {{"-i", "mem:a", "-padtop", "3", "mem:out"}, "even number of pixels"},
      {{"-i", "mem:a", "-padleft", "-2", "mem:out"}, "even number of pixels"},
      {{"-i", "mem:a", "-padcolor", "red", "mem:out"}, "RRGGBB"},
      {{"-i", "mem:a", "-map", "0", "mem:out"}, "FILE:STREAM"},
      {{"-i", "mem:a", "-map", "0:1:2", "mem:out"}, "FILE:STREAM"},
      {{"-i", "mem:a", "-vframes", "0", "mem:out"}, "positive number of frames"},
      {{"-i", "mem:a", "-top", "2", "mem:out"}, "expected 1, 0 or -1"},
      {{"-i", "mem:a", "-flags", "+4mv", "mem:out"}, "expected ildct, ilme or ildct+ilme"},
      {{"-i", "mem:a", "-qblur", "fast", "mem:out"}, "expected a number from 0 to 1"},
      {{"-i", "mem:a", "-vcodec", "copy", "mem:out"}, "-vcodec copy is not supported"},
      {{"-s", "720x576", "-i", "mem:a", "mem:out"}, "-s applies to the output"},
      {{"-i", "mem:a", "-loop_input", "mem:out"}, "-loop_input applies to an input"},
      {{"-i", "mem:a"}, "No output name"},
      {{"-i", "mem:a", "mem:out", "mem:out2"}, "Only one output"},
      {{"-i", "mem:a", "mem:out", "-an"}, "follows the output name"},
      {{"-i"}, "-i needs a value"},
      {{"-target", "pal-dvd", "mem:out"}, "No input"},
  };
  for (const Case& c : cases) {
    Reset();
    EXPECT_LT(RunLib(c.args), 0) << c.message;
    EXPECT_NE(g_printed.find(c.message), std::string::npos) << g_printed;
    // A refused command line must not have written a single byte to the output.
    EXPECT_TRUE(g_out.empty()) << c.message;
  }
}
