// The model's completion after import (stream attributes merged with what the streams
// hold), the stream names, and the setters' conflict reports.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <io.h>
#include <stdio.h>

#include <functional>
#include <string>

#include "AttributeSetters.h"
#include "AuthorChecks.h"
#include "StreamName.h"
#include "TestEnv.h"
#include "TesselTestSupport.h"

namespace {

// One domain of `chains` chains, each reading its own source vob.
struct Domain {
  // Holds plain pointers to the chains but owns the sources. The chains themselves belong to the
  // vector below.
  DomainAttributes attributes;
  // Each chain is allocated separately, so its address stays valid in attributes.chains when this
  // vector grows.
  std::vector<std::unique_ptr<ProgramChain>> chains;

  explicit Domain(int chainCount = 1) {
    for (int i = 0; i < chainCount; ++i) {
      chains.push_back(std::make_unique<ProgramChain>());
      // The attributes and the test see the same chain object: what a case sets through d.chains
      // is what the merge reads, and what the merge writes is visible there afterwards.
      attributes.chains.push_back(chains.back().get());
      attributes.sources.push_back(std::make_unique<SourceVob>());
      VobSegment vob;
      // The vob only borrows the source; attributes.sources keeps it alive.
      vob.source = attributes.sources.back().get();
      chains.back()->vobs.push_back(std::move(vob));
    }
  }
  // Source i is the one read by chain i, because both are added in the same pass of the
  // constructor.
  SourceVob& Source(int i = 0) { return *attributes.sources[i]; }
};

// Prints the four mode bytes in index order as eight hex digits. 7F80807F means m[0]=7F, m[1]=80,
// m[2]=80 and m[3]=7F. The cases use index 1 for widescreen, 2 for letterbox and 3 for panscan.
// The array parameter is really a pointer, so the caller must pass four bytes.
std::string Modes(const uint8_t m[4]) {
  char buf[16];
  snprintf(buf, sizeof(buf), "%02X%02X%02X%02X", m[0], m[1], m[2], m[3]);
  return buf;
}

// Writes one bracket per stream in list order, so a comparison also catches a stream that was
// added, lost or moved.
std::string AudioText(const DomainAttributes& a) {
  std::string out;
  for (const AudioStream& s : a.audio) {
    char buf[64];
    snprintf(buf, sizeof(buf), "[f%d q%d s%d c%d r%d sub%d]", s.attr.format, s.attr.quant, s.attr.surround,
             s.attr.channels, s.attr.sampleRate, s.substream);
    out += buf;
  }
  return out;
}

// One scenario: setUp changes a fresh domain before the merge, and result turns the part of
// interest into text afterwards.
struct MergeCase {
  const char* name;
  int kind;
  std::function<void(Domain&)> setUp;
  std::function<std::string(Domain&)> result;
  const char* expect;  // result, then " !! " and the reported lines when there are any
};

// Runs one case and folds the outcome into a single string: the result text, the returned count
// and the reported lines, or "FATAL: " with the lines when the merge ends the run. In the fatal
// case result is not called, so nothing is said about the state left behind.
std::string Merge(const MergeCase& c) {
  // Two chains with a source each, since some cases put their stream in the second one to show
  // that the merge looks beyond the first.
  Domain d(2);
  c.setUp(d);
  tesseltest::ErrorCapture errors;
  try {
    // In these cases the count follows the subpicture streams: two audio streams still give
    // count=0.
    int count = MergeStreamAttributes(d.attributes, c.kind);
    std::string out = c.result(d) + " count=" + std::to_string(count);
    if (!errors.Lines().empty()) out += " !! " + errors.Joined();
    return out;
  } catch (const TesselFatalExit&) {
    return "FATAL: " + errors.Joined();
  }
}

// Sets the picture attributes so that a case does not also log the four default reports, 8 to 11,
// seen in the first row.
void Picture(Domain& d, int aspect, int widescreen) {
  d.attributes.video[kVideoMpeg] = 2, d.attributes.video[kVideoResolution] = 1, d.attributes.video[kVideoTvSystem] = 1;
  // Aspect 1 is 4:3 and 2 is 16:9. For 16:9, widescreen 1 leaves letterbox out of the allowed
  // modes, 2 leaves panscan out, and 0 allows both.
  d.attributes.video[kVideoAspect] = aspect, d.attributes.video[kVideoWidescreen] = widescreen;
}
std::string Chain0(Domain& d) { return "sp0=" + Modes(d.chains[0]->streams[0]); }
std::string Audio(Domain& d) { return AudioText(d.attributes); }

TEST(Model, StreamAttributesAfterImport) {
  const MergeCase cases[] = {
      {"video defaults", kDomainVts, [](Domain&) {},
       [](Domain& d) {
         // The defaults are read back by name from the attributes, which shows that the merge
         // stores them there as well as reporting them.
         return std::string(VideoValueName(kVideoMpeg, d.attributes.video[kVideoMpeg])) + "/" +
                VideoValueName(kVideoResolution, d.attributes.video[kVideoResolution]) + "/" +
                VideoValueName(kVideoTvSystem, d.attributes.video[kVideoTvSystem]) + "/" +
                VideoValueName(kVideoAspect, d.attributes.video[kVideoAspect]);
       },
       "mpeg2/720xfull/ntsc/4:3 count=0 !! Tessel - detected 8 () / Tessel - detected 9 () / "
       "Tessel - detected 10 () / Tessel - detected 11 ()"},
      {"4:3 with nopanscan", kDomainVts, [](Domain& d) { Picture(d, 1, 2); }, Chain0, "FATAL: Tessel - detected 12 ()"},
      {"16:9 with crop", kDomainVts, [](Domain& d) { Picture(d, 2, 3); }, Chain0, "FATAL: Tessel - detected 13 ()"},
      {"16:9 nopanscan, one substream found in the vob", kDomainVts,
       [](Domain& d) {
         Picture(d, 2, 2);
         // Substream 0 appears as 0x80 in the two modes allowed here, widescreen and letterbox.
         // The two modes that are not allowed get 7F.
         d.Source().streams[kStreamRecordSubpicture + 0].found = true;
       },
       Chain0, "sp0=7F80807F count=1"},
      {"a found substream goes to the declared stream that names it", kDomainVts,
       [](Domain& d) {
         Picture(d, 1, 0);
         d.attributes.subpictures.resize(2);
         // Mode byte 0x83 names substream 3, the one found below. It therefore belongs to stream
         // 1, although stream 0 is declared first and is still unset. No third stream is added, so
         // the count stays 2.
         d.attributes.subpictures[1].modes[0] = 0x83;
         d.Source().streams[kStreamRecordSubpicture + 3].found = true;
       },
       [](Domain& d) { return Chain0(d) + " sp1=" + Modes(d.chains[0]->streams[1]); }, "sp0=00000000 sp1=83000000 count=2"},
      {"menu modes widescreen and letterbox, panscan not allowed", kDomainVtsm,
       [](Domain& d) {
         Picture(d, 2, 2);
         // Both allowed modes already have a substream, so they keep their different values and
         // nothing is reported.
         d.chains[0]->streams[0][1] = 0x80, d.chains[0]->streams[0][2] = 0x81;
       },
       Chain0, "sp0=00808100 count=1"},
      {"one mode set: the other allowed modes take its substream", kDomainVtsm,
       [](Domain& d) {
         Picture(d, 2, 1);
         // Widescreen alone names substream 2. Panscan is allowed and unset, so it takes 82 too,
         // while letterbox is not allowed and stays 00.
         d.chains[0]->streams[0][1] = 0x82;
       },
       Chain0, "sp0=00820082 count=1"},
      {"modes that disagree with an allowed mode unset", kDomainVtsm,
       [](Domain& d) {
         Picture(d, 2, 0);
         // Panscan is allowed here but unset, and the other two modes name different substreams, 0
         // and 1. There is no single value to pass on, so it stays 00 and is reported.
         d.chains[0]->streams[0][1] = 0x80, d.chains[0]->streams[0][2] = 0x81;
       },
       Chain0, "sp0=00808100 count=1 !! Tessel - detected 16 (0.panscan.1)"},
      {"a mode the picture does not allow", kDomainVtsm,
       [](Domain& d) {
         Picture(d, 1, 0);
         // A 4:3 picture allows only the first mode. That one keeps 80, while the widescreen entry
         // is replaced by 7F and reported.
         d.chains[0]->streams[0][0] = 0x80, d.chains[0]->streams[0][1] = 0x80;
       },
       Chain0, "sp0=807F0000 count=1 !! Tessel - detected 15 (1.0.widescreen)"},
      {"menus with two streams", kDomainVmgm,
       [](Domain& d) {
         Picture(d, 1, 0);
         // Only stream 1 of the second chain is used, yet the count is 2: it covers the indexes up
         // to the highest one in use, across the chains.
         d.chains[1]->streams[1][0] = 0x81;
       },
       [](Domain& d) { return "sp1=" + Modes(d.chains[1]->streams[1]); },
       "sp1=81000000 count=2 !! Tessel - detected 17 (2)"},
      {"declared ac3, mp2 found: a second stream", kDomainVts,
       [](Domain& d) {
         Picture(d, 1, 0);
         d.attributes.audio.resize(1);
         // The declared format differs from the one found, so the declared stream is kept with its
         // defaults and sub0, meaning no substream was matched. The found stream is appended with
         // sub1, which is its substream number plus one.
         d.attributes.audio[0].attr.format = 1;
         d.Source().streams[8].found = true;  // MPEG audio 0xC0
         d.Source().streams[8].detected.sampleRate = 1;
       },
       Audio, "[f1 q4 s0 c6 r1 sub0][f2 q2 s0 c2 r1 sub1] count=0"},
      {"declared streams match by points, the first of equal ones", kDomainVts,
       [](Domain& d) {
         Picture(d, 1, 0);
         d.attributes.audio.resize(3);
         // Stream 0 contradicts the found stream in its channels, stream 1 agrees in format and
         // channels, and stream 2 agrees in format only. Stream 1 wins and gets sub2 for substream
         // 1. Stream 0 has no format at all, so it falls back to f2 with report 14.
         d.attributes.audio[0].attr.channels = 6;
         d.attributes.audio[1].attr.format = 1, d.attributes.audio[1].attr.channels = 2;
         d.attributes.audio[2].attr.format = 1;
         d.Source(1).streams[1].found = true;  // ac3 0x81, in the second vob
         d.Source(1).streams[1].detected.channels = 2;
         d.Source(1).streams[1].detected.quant = 4;
       },
       Audio,
       "[f2 q2 s0 c6 r1 sub0][f1 q4 s0 c2 r1 sub2][f1 q4 s0 c6 r1 sub0] count=0 !! Tessel - detected 14 (0)"},
      {"a declared stream with another quantisation does not qualify", kDomainVts,
       [](Domain& d) {
         Picture(d, 1, 0);
         d.attributes.audio.resize(1);
         // The format agrees with the found stream but the quantisation, 3 against 1, does not.
         // One contradiction is enough to rule the match out, so the found stream becomes a second
         // entry.
         d.attributes.audio[0].attr.format = 3, d.attributes.audio[0].attr.quant = 3;
         d.Source().streams[16].found = true;  // LPCM 0xA0
         d.Source().streams[16].detected.sampleRate = 2;
         d.Source().streams[16].detected.quant = 1;
       },
       Audio, "[f3 q3 s0 c2 r1 sub0][f3 q1 s0 c2 r2 sub1] count=0"},
  };
  for (const MergeCase& c : cases) EXPECT_EQ(Merge(c), c.expect) << c.name;
}

// The setters return 0 when the value is accepted and 1 when it conflicts with the stored one.
// Their log lines are collected over the whole test and compared once, in call order.
TEST(Model, SettersKeepTheFirstValueAndReportOnce) {
  tesseltest::ErrorCapture errors;
  DomainAttributes a;
  EXPECT_EQ(SetVideoAttribute(a, kVideoAspect, 2), 0);
  // Setting the stored value again is no conflict.
  EXPECT_EQ(SetVideoAttribute(a, kVideoAspect, 2), 0);
  EXPECT_EQ(SetVideoAttribute(a, kVideoAspect, 1), 1);
  EXPECT_EQ(SetVideoAttribute(a, kVideoAspect, 1), 1);  // the same new value is not reported again
  EXPECT_EQ(a.video[kVideoAspect], 2);
  EXPECT_EQ(SetVideoAttribute(a, kVideoFrameRate, 1), 0);  // film: warned the first time only
  // The film rate stored by the previous call stays, so this line is reported as 24000/1001
  // against 30.
  EXPECT_EQ(SetVideoAttribute(a, kVideoFrameRate, 5), 1);
  SetVideoAttribute(a, kVideoCaption, 1);
  SetVideoAttribute(a, kVideoCaption, 2);
  // Captions add up instead of conflicting: 1 and then 2 gives 3, and neither call logs a line.
  EXPECT_EQ(a.video[kVideoCaption], 3);
  AudioStream s;
  SetAudioAttribute(s, kAudioChannels, 2);
  SetAudioAttribute(s, kAudioChannels, 6);
  EXPECT_EQ(SetAudioLanguage(s, "de"), 0);
  EXPECT_EQ(SetAudioLanguage(s, "de"), 0);
  EXPECT_EQ(SetAudioLanguage(s, "fr"), 1);  // a language keeps the first, as every attribute
  EXPECT_EQ(SetAudioLanguage(s, "fr"), 1);
  // The language is two characters, so the length is given rather than relying on a terminating
  // zero.
  EXPECT_EQ(std::string(s.attr.lang, 2), "de");
  SubpictureStream sp;
  EXPECT_EQ(SetSubpictureLanguage(sp, "en"), 0);
  EXPECT_EQ(SetSubpictureLanguage(sp, "nl"), 1);
  EXPECT_EQ(std::string(sp.lang, 2), "en");
  // Setting the language also fills in its kind, which the refused second call leaves alone.
  EXPECT_EQ(sp.langKind, 2);
  // Six lines for all the calls above. The repeated conflicts for aspect and audio language
  // returned 1 but added no line.
  EXPECT_EQ(errors.Joined(),
            "Tessel - detected 1 (aspect ratio.16:9.4:3) / "
            "Tessel - detected 2 (24000.0/1001.0 (NTSC 3:2 pulldown converted FILM)) / "
            "Tessel - detected 1 (frame rate.24000/1001.30) / Tessel - detected 1 (number of channels.2ch.6ch) / "
            "Tessel - detected 1 (audio language.de.fr) / Tessel - detected 1 (subpicture language.en.nl)");
  // Ticks of the 90 kHz clock for one nominal second: 90090 is 90000 * 1.001, as NTSC rates need,
  // and 90000 fits a whole-number rate.
  EXPECT_EQ(FrameRateTicks(0), 90090);
  EXPECT_EQ(FrameRateTicks(3), 90000);
  EXPECT_EQ(FrameRateFps(6), 50);
}

TEST(Model, TheOutputFolderTakesOneSeparatorStyle) {
  const struct {
    const char* dest;
    const char* folder;
  } cases[] = {
      {"C:\\out\\", "C:\\out"},          {"C:/out/dvd", "C:\\out\\dvd"},
      {"Z:\\a/b\\//", "Z:\\a\\b"},       {"C:\\", "C:"},
      {"\\\\host\\share\\", "\\\\host\\share"}, {"out", "out"},
  };
  // Trailing separators are removed however many there are, while the leading pair of a share name
  // stays. The root "C:\\" also loses its own, so a separator must be put in when a file name is
  // appended.
  for (const auto& c : cases) EXPECT_EQ(WindowsFolder(c.dest), c.folder) << c.dest;
}

TEST(Model, StreamNames) {
  struct Case {
    const char* name;
    StreamKind kind;
    // Is -1 for every kind except kStreamDescriptor, including names that start with '&' but are
    // invalid.
    int descriptor;
  } cases[] = {
      {"-", kStreamStandard, -1},        {"&5", kStreamDescriptor, 5},   {"&0012", kStreamDescriptor, 12},
      {"&2147483647", kStreamDescriptor, 2147483647}, {"&2147483648", kStreamInvalid, -1}, {"&5x", kStreamInvalid, -1}, {"&", kStreamInvalid, -1},
      {"&-1", kStreamInvalid, -1},      {"|ls", kStreamCommand, -1},    {"ls|", kStreamCommand, -1},
      {"a|b", kStreamFile, -1},         {"C:\\a&5", kStreamFile, -1},   {"", kStreamFile, -1},
  };
  // The number after '&' is decimal even with leading zeros, must fill the rest of the name and
  // must fit an int: 2147483647 passes and one more is invalid. A '|' counts only as the first or
  // last character, and '&' only as the first.
  for (const Case& c : cases) {
    StreamName s = ParseStreamName(c.name);
    EXPECT_EQ(s.kind, c.kind) << c.name;
    EXPECT_EQ(s.descriptor, c.descriptor) << c.name;
  }
}

// A descriptor number comes from the name as plain text, so Open has to find out whether it is
// really open and report a failure through its return value and the error text.
TEST(Model, DescriptorIsCheckedBeforeUse) {
  std::wstring dir = orvtest::MakeScratchDir(L"streams");
  ASSERT_TRUE(orvtest::WriteWholeFile(dir + L"in.bin", "abc"));
  int fd = _wopen((dir + L"in.bin").c_str(), _O_RDONLY | _O_BINARY);
  ASSERT_GE(fd, 0);
  StreamFile stream;
  std::string error;
  ASSERT_TRUE(stream.Open("&" + std::to_string(fd), false, error)) << error;
  char buf[8] = {};
  // Eight bytes are asked for and three arrive, the whole content, so the stream reads the file
  // behind the descriptor.
  EXPECT_EQ(fread(buf, 1, sizeof(buf), stream.Get()), 3u);
  stream.Close();  // closes the descriptor it took over
  // Nothing was opened since the close, so the number is stale and must be refused. The C
  // runtime's default reaction to a bad descriptor can end the process, which is why the check has
  // to come first.
  EXPECT_FALSE(stream.Open("&" + std::to_string(fd), false, error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(stream.Open("&999", false, error));
  // ParseStreamName recognises this as a command, but Open refuses to run one.
  EXPECT_FALSE(stream.Open("cat in.bin|", false, error));
  // Paths are UTF-8 and opened with the wide functions.
  std::wstring other = orvtest::MakeScratchDir(L"\x6620\x753B");
  ASSERT_TRUE(orvtest::WriteWholeFile(other + L"\x0444.bin", "xy"));
  // The same object opens again after the close and the three refusals. Folder and file name both
  // contain characters outside ASCII, so the UTF-8 path must be converted before it reaches the
  // system.
  ASSERT_TRUE(stream.Open(WideToUtf8(other + L"\x0444.bin"), false, error)) << error;
  EXPECT_EQ(fread(buf, 1, sizeof(buf), stream.Get()), 2u);
}

}  // namespace
