// The media library on real clips, made at test time by Debian's native ffmpeg (see
// make_media_clips.sh; the folder comes in ORV_MEDIA_CLIPS) and checked against what the
// native ffprobe reads from the same files.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "AVSeek.h"
#include "ComUtil.h"
#include "LogTail.h"
#include "MediaStorage.h"
#include "MsXmlGuids.h"
#include "TestEnv.h"
#include "VideoAsset.h"

namespace {

// The name is appended as it is, so the folder value has to end in a separator; an empty name
// gives the folder itself.
std::wstring Clip(const std::wstring& name) { return orvtest::EnvDir(L"ORV_MEDIA_CLIPS") + name; }

std::wstring Widen(const char* s) { return orvtest::FromUtf8(s); }

bool HasLineStartingWith(const LogTail& tail, const std::string& prefix) {
  for (const std::string& line : tail.Lines())
    if (line.compare(0, prefix.size(), prefix) == 0) return true;
  return false;
}

// What ffprobe read: the format's duration and each video frame's time (100-ns units, in
// presentation order) with its key flag.
struct Probe {
  double durationSeconds = 0;
  AVRational timeBase{0, 1};
  // times and keys run in parallel: the same index is the same picture, and after sorting the
  // index is its frame number.
  std::vector<int64_t> times;
  std::vector<bool> keys;
};

// Reads two text files that lie beside the clip: .info holds the duration in seconds and the time
// base, .frames one "key,timestamp" line for each frame. Failed reads are only recorded, so
// callers check the number of times before they index into them.
Probe ReadProbe(const std::wstring& clip) {
  Probe p;
  std::string info, frames;
  EXPECT_TRUE(orvtest::ReadWholeFile(clip + L".info", info));
  EXPECT_TRUE(orvtest::ReadWholeFile(clip + L".frames", frames));
  std::istringstream in(info);
  std::string tb;
  in >> p.durationSeconds >> tb;
  std::sscanf(tb.c_str(), "%d/%d", &p.timeBase.num, &p.timeBase.den);
  std::istringstream lines(frames);
  std::string line;
  std::vector<std::pair<int64_t, bool>> list;
  while (std::getline(lines, line)) {
    int key = 0;
    long long ts = 0;
    // A line without both numbers, such as "1,N/A", is left out of the list.
    if (std::sscanf(line.c_str(), "%d,%lld", &key, &ts) != 2) continue;
    // Timestamps go to whole microseconds and then to 100-ns units: with a time base of 1/25,
    // timestamp 5 is 200000 us, stored as 2000000. The seek tests compare times exactly, so
    // CAVSeek has to round the same way.
    list.push_back({av_rescale_q(ts, p.timeBase, AVRational{1, 1000000}) * 10, key == 1});
  }
  // Pairs sort by time first, which gives presentation order even where the file lists the frames
  // otherwise, and each key flag moves with its time.
  std::sort(list.begin(), list.end());
  for (auto& f : list) {
    p.times.push_back(f.first);
    p.keys.push_back(f.second);
  }
  return p;
}

// ---- what the analysis finds --------------------------------------------------------------

struct ClipCase {
  const char* file;
  const wchar_t* demuxer;
  const wchar_t* videoCodec;
  // A clip without audio has "-" here and -1 as audioIndex.
  const wchar_t* audioCodec;
  int width, height;
  int videoIndex, audioIndex;
  int32_t aspectCode;
  bool interlaced;
  int32_t fieldOrder;
  const char* logged;  // a line the analysis logs, "" for none
};

// In the rows that log a non-standard ratio, it is the frame size in lowest terms: 720x480 gives
// 3:2, 720x576 gives 5:4 and 256x200 gives 32:25.
const ClipCase kClips[] = {
    // The DVD muxer puts a navigation data stream first; it has no decoder and is skipped.
    {"pal169_tff.mpg", L"mpeg", L"mpeg2video", L"mp2", 720, 576, 1, 2, kAspect16x9, true, kFieldTopFirst,
     "CAVSeek::FindStreams - no data codec (id: 0x"},
    {"pal43_bff.mpg", L"mpeg", L"mpeg2video", L"mp2", 720, 576, 1, 2, kAspect4x3, true, kFieldBottomFirst, ""},
    // "matroska,webm" and "mov,mp4,m4a,3gp,3g2,mj2" are cut at the first comma.
    {"ntsc_sar0.mkv", L"matroska", L"h264", L"-", 720, 480, 0, -1, kAspectNonStandard, false, kFieldProgressive,
     "CVideoAttrResolver::GuessAttributes - non standard AR - 3:2"},
    {"square.avi", L"avi", L"mpeg4", L"pcm_s16le", 720, 576, 0, 1, kAspectNonStandard, false, kFieldProgressive,
     "CVideoAttrResolver::GuessAttributes - non standard AR - 5:4"},
    {"hd.mp4", L"mov", L"h264", L"aac", 1920, 1080, 0, 1, kAspect16x9, false, kFieldProgressive, ""},
    {"pal169.dv", L"dv", L"dvvideo", L"-", 720, 576, 0, -1, kAspect16x9, true, kFieldBottomFirst, ""},
    {"ntsc43.dv", L"dv", L"dvvideo", L"-", 720, 480, 0, -1, kAspect4x3, true, kFieldBottomFirst, ""},
    {"still.jpg", L"image2", L"mjpeg", L"-", 320, 240, 0, -1, kAspect4x3, false, kFieldProgressive, ""},
    {"still.png", L"png_pipe", L"png", L"-", 256, 200, 0, -1, kAspectNonStandard, false, kFieldProgressive,
     "CVideoAttrResolver::GuessAttributes - non standard AR - 32:25"},
};

// A non-standard aspect is reported by the asset as 1:1, so the table's code alone is enough to
// check GetDisplayAspect.
AspectPair DisplayAspectOf(int32_t code) {
  return code == kAspect16x9 ? AspectPair(16, 9) : code == kAspect4x3 ? AspectPair(4, 3) : AspectPair(1, 1);
}

TEST(MediaClips, AnalysisTable) {
  for (const ClipCase& c : kClips) {
    SCOPED_TRACE(c.file);
    CMediaStorage storage;
    LogTail tail;
    CMediaAsset* asset = nullptr;
    ASSERT_EQ(storage.AddVideoAsset(Clip(Widen(c.file)).c_str(), &asset), 0);
    ASSERT_NE(asset, nullptr);
    ASSERT_EQ(asset->GetType(), kAssetTypeVideo);
    const CVideoAsset* video = static_cast<const CVideoAsset*>(asset);
    EXPECT_EQ(video->GetDemuxerName(), c.demuxer);
    EXPECT_EQ(video->GetVideoCodecName(), c.videoCodec);
    EXPECT_EQ(video->GetAudioCodecName(), c.audioCodec);
    EXPECT_EQ(video->GetWidth(), c.width);
    EXPECT_EQ(video->GetHeight(), c.height);
    EXPECT_EQ(video->GetVideoStreamIndex(), c.videoIndex);
    EXPECT_EQ(video->GetAudioStreamIndex(), c.audioIndex);
    EXPECT_EQ(video->GetDisplayAspect(), DisplayAspectOf(c.aspectCode));
    EXPECT_EQ(video->IsInterlaced(), c.interlaced);
    EXPECT_EQ(video->GetFieldOrder(), c.fieldOrder);
    EXPECT_EQ(video->GetPath(), Clip(Widen(c.file)));
    ASSERT_NE(video->GetPicture(), nullptr);
    EXPECT_EQ(video->GetPicture()->Width(), c.width);
    EXPECT_EQ(video->GetPicture()->Height(), c.height);
    // Rows with an expected message must log it. Rows with an empty one must not log a
    // non-standard ratio, which guards against a false report for 16:9 and 4:3 clips.
    if (*c.logged) EXPECT_TRUE(HasLineStartingWith(tail, c.logged));
    else EXPECT_FALSE(HasLineStartingWith(tail, "CVideoAttrResolver::GuessAttributes - non standard AR"));
    EXPECT_EQ(storage.Lookup(asset->GetId()), asset);
  }
}

// The square-pixel PAL clip is authored 4:3 with bars of 22 pixels left and right.
TEST(MediaClips, SquarePixelClipGetsPillarbox) {
  CMediaStorage storage;
  CMediaAsset* asset = nullptr;
  ASSERT_EQ(storage.AddVideoAsset(Clip(L"square.avi").c_str(), &asset), 0);
  AspectPair aspect;
  int l, t, r, b;
  static_cast<CVideoAsset*>(asset)->GetDvdFormat(aspect, kVideoSystemPal, l, t, r, b);
  EXPECT_EQ(aspect, AspectPair(4, 3));
  // Pixels are square, so 576 lines at 4:3 would need 768 columns. The picture fills 720/768 of
  // the width, which is 675 of 720 stored pixels; the remaining 45 leave 22 whole pixels on each
  // side.
  EXPECT_EQ(l, 22);
  EXPECT_EQ(r, 22);
  EXPECT_EQ(t, 0);
  EXPECT_EQ(b, 0);
}

TEST(MediaClips, DurationsWithinOneFrameOfFfprobe) {
  for (const char* file : {"pal169_tff.mpg", "pal43_bff.mpg", "ntsc_sar0.mkv", "square.avi", "hd.mp4", "pal169.dv",
                           "ntsc43.dv", "dark.avi"}) {
    SCOPED_TRACE(file);
    const std::wstring path = Clip(Widen(file));
    Probe probe = ReadProbe(path);
    // The frame time is taken from the first two pictures, so fewer than two would read past the
    // end.
    ASSERT_GE(probe.times.size(), 2u);
    CAVSeek seek;
    ASSERT_TRUE(seek.Init(path.c_str()));
    const double frameTime = (double)(probe.times[1] - probe.times[0]);
    // ffprobe gives seconds and CAVSeek 100-ns units, hence the 1e7; at 25 pictures a second the
    // tolerance is 400000 units.
    EXPECT_NEAR((double)seek.GetDuration().time, probe.durationSeconds * 1e7, frameTime);
    EXPECT_NEAR(seek.GetDuration().frame, (double)probe.times.size(), 1.0);
  }
}

// ---- seeking ------------------------------------------------------------------------------

struct SeekCase {
  const char* file;
  CAVSeek::SeekMode mode;
  double seconds;  // relative to the first picture
};

TEST(MediaClips, SeeksLandWhereFfprobeSaysTable) {
  const SeekCase cases[] = {
      // Keyframe seeks: the keyframe at or before the target.
      {"square.avi", CAVSeek::kSeekKeyframe, 0.0},
      {"square.avi", CAVSeek::kSeekKeyframe, 0.7},
      {"square.avi", CAVSeek::kSeekKeyframe, 1.45},
      {"pal169_tff.mpg", CAVSeek::kSeekKeyframe, 1.0},
      {"pal169.dv", CAVSeek::kSeekKeyframe, 0.52},
      // A program stream whose first timestamp is well after zero, with 12-picture groups:
      // targets inside the first group stay in it.
      {"pal_dvd.mpg", CAVSeek::kSeekKeyframe, 0.0},
      {"pal_dvd.mpg", CAVSeek::kSeekKeyframe, 0.2},
      {"pal_dvd.mpg", CAVSeek::kSeekKeyframe, 0.48},
      {"pal_dvd.mpg", CAVSeek::kSeekKeyframe, 0.5},
      // Accurate seeks: the first picture at or after the target.
      {"square.avi", CAVSeek::kSeekAccurate, 0.0},
      {"square.avi", CAVSeek::kSeekAccurate, 0.7},
      {"square.avi", CAVSeek::kSeekAccurate, 1.45},
      {"pal169_tff.mpg", CAVSeek::kSeekAccurate, 1.01},
      {"pal_dvd.mpg", CAVSeek::kSeekAccurate, 0.0},
      {"pal_dvd.mpg", CAVSeek::kSeekAccurate, 0.04},
      {"pal_dvd.mpg", CAVSeek::kSeekAccurate, 0.2},
      {"pal_dvd.mpg", CAVSeek::kSeekAccurate, 0.48},
      {"pal_dvd.mpg", CAVSeek::kSeekAccurate, 0.5},
      {"hd.mp4", CAVSeek::kSeekAccurate, 0.0},
      {"hd.mp4", CAVSeek::kSeekAccurate, 1.3},
      {"hd.mp4", CAVSeek::kSeekAccurate, 0.97},
      {"ntsc_sar0.mkv", CAVSeek::kSeekAccurate, 1.2},
  };
  for (const SeekCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.file << (c.mode == CAVSeek::kSeekKeyframe ? " keyframe " : " accurate ")
                                    << c.seconds);
    const std::wstring path = Clip(Widen(c.file));
    Probe probe = ReadProbe(path);
    CAVSeek seek;
    ASSERT_TRUE(seek.Init(path.c_str()));
    ASSERT_EQ(seek.GetCurrentPosition(), MediaPosition(0, 0));
    // Move away first, so that a seek that does nothing shows.
    seek.Step(MediaPosition(MediaPosition::kUnsetTime, 20));
    // Rounding rather than truncating matters because a product such as 1.45 * 1e7 may fall just
    // below the whole number.
    const int64_t target = (int64_t)std::llround(c.seconds * 1e7);
    // The list's size stands for "not found"; the ASSERT_LT after the loop catches it before it is
    // used as an index.
    size_t expected = probe.times.size();
    for (size_t i = 0; i < probe.times.size(); ++i) {
      // Positions count from the first picture, while ffprobe's times keep the file's own starting
      // point.
      const int64_t rel = probe.times[i] - probe.times[0];
      // Accurate mode stops at the first picture that is late enough: in square.avi, with 0.04 s
      // per picture, 0.7 s falls between pictures 17 and 18 and gives 18, at 0.72 s.
      if (c.mode == CAVSeek::kSeekAccurate && rel >= target) {
        expected = i;
        break;
      }
      // Keyframe mode runs through the list without a break, so the last keyframe that is not
      // after the target remains.
      if (c.mode == CAVSeek::kSeekKeyframe && probe.keys[i] && rel <= target) expected = i;
    }
    ASSERT_LT(expected, probe.times.size());
    EXPECT_TRUE(seek.Seek(MediaPosition(target, -1), c.mode));
    EXPECT_EQ(seek.GetCurrentPosition().time, probe.times[expected] - probe.times[0]);
    EXPECT_EQ(seek.GetCurrentPosition().frame, (int32_t)expected);
  }
}

TEST(MediaClips, StepsAndRelativeSeeks) {
  CAVSeek seek;
  ASSERT_TRUE(seek.Init(Clip(L"square.avi").c_str()));
  // Five pictures of 0.04 s each lead from zero to 0.2 s, which is 2000000 units.
  EXPECT_TRUE(seek.Step(MediaPosition(0, 5)));
  EXPECT_EQ(seek.GetCurrentPosition(), MediaPosition(2000000, 5));
  EXPECT_TRUE(seek.Step(MediaPosition(0, 0)));
  EXPECT_EQ(seek.GetCurrentPosition().frame, 5);
  // 1.5 s lies between picture 37 at 1.48 s and picture 38 at 1.52 s, so the accurate seek takes
  // the later one.
  ASSERT_TRUE(seek.Seek(MediaPosition(15000000, -1), CAVSeek::kSeekAccurate));
  EXPECT_EQ(seek.GetCurrentPosition().frame, 38);  // 1.52 s
  // Back by one second: the keyframe at or before 0.52 s is frame 12.
  EXPECT_TRUE(seek.SeekBackward(10000000));
  EXPECT_EQ(seek.GetCurrentPosition().frame, 12);
  // Beyond the end: no picture at or after the target; the last picture is shown.
  EXPECT_FALSE(seek.Seek(MediaPosition(50000000, -1), CAVSeek::kSeekAccurate));
  // The clip has 50 pictures, so number 49, at 1.96 s, is the last.
  EXPECT_EQ(seek.GetCurrentPosition().frame, 49);
  EXPECT_TRUE(seek.GetFrameDib());
}

// ---- pictures -----------------------------------------------------------------------------

TEST(MediaClips, VariedPictureSearch) {
  {
    // Ten black pictures, then a test pattern: the thumbnail is the first pattern picture.
    CMediaStorage storage;
    CMediaAsset* asset = nullptr;
    ASSERT_EQ(storage.AddVideoAsset(Clip(L"darkstart.avi").c_str(), &asset), 0);
    const CVideoAsset* video = static_cast<const CVideoAsset*>(asset);
    // Pictures 0 to 9 are black, so the search stops at number 10, at 0.4 s or 4000000 units.
    EXPECT_EQ(video->GetThumbnailPosition(), MediaPosition(4000000, 10));
    CAVSeek* seek = storage.GetAVSeek(Clip(L"darkstart.avi").c_str());
    ASSERT_NE(seek, nullptr);
    // True only if the decoder still stands on the picture found by the import; the clip's first
    // picture is black.
    EXPECT_TRUE(seek->IsPictureVaried());
    EXPECT_TRUE(CAVSeek::IsRgbVaried(nullptr, 0, 0, 0) == false);
  }
  {
    // Dark pictures only: the search gives up after 125 more pictures and keeps the last.
    CAVSeek seek;
    ASSERT_TRUE(seek.Init(Clip(L"dark.avi").c_str()));
    EXPECT_FALSE(seek.IsPictureVaried());
    EXPECT_FALSE(seek.SkipToVariedPicture());
    // The search starts at picture 0, so 125 further pictures end at number 125.
    EXPECT_EQ(seek.GetCurrentPosition().frame, 125);
  }
}

// A 13-pixel-wide picture: rows padded to 40 bytes, top-down, bytes blue, green, red.
TEST(MediaClips, FrameDibOfOddWidth) {
  CAVSeek seek;
  ASSERT_TRUE(seek.Init(Clip(L"odd.png").c_str()));
  std::unique_ptr<CDibBitmap> dib = seek.GetFrameDib();
  ASSERT_TRUE(dib);
  EXPECT_EQ(dib->Width(), 13);
  EXPECT_EQ(dib->Height(), 7);
  EXPECT_EQ(dib->Bits(), 24);
  EXPECT_TRUE(dib->TopDown());
  // 13 pixels of 3 bytes are 39 bytes, rounded up to a multiple of 4; seven rows of 40 give the
  // 280 of biSizeImage.
  EXPECT_EQ(dib->RowSize(), 40);
  EXPECT_EQ(dib->Header()->biSizeImage, 280u);
  EXPECT_EQ(dib->Header()->biHeight, -7);
  EXPECT_EQ(dib->Ownership(), CDibBitmap::kOwnsHeader | CDibBitmap::kOwnsPixels);
  // Every pixel as the native ffmpeg decodes the picture.
  std::string rgb;
  ASSERT_TRUE(orvtest::ReadWholeFile(Clip(L"odd.png.rgb"), rgb));
  ASSERT_EQ(rgb.size(), 13u * 7 * 3);
  for (int y = 0; y < 7; ++y) {
    const uint8_t* row = dib->Row(y);
    for (int x = 0; x < 13; ++x) {
      // The reference file has no row padding, so its offset counts pixels alone: x 2 in row 1 is
      // at (13 + 2) * 3 = 45. The bitmap is addressed row by row because of its padding byte.
      const uint8_t* want = reinterpret_cast<const uint8_t*>(rgb.data()) + (y * 13 + x) * 3;
      // The reference stores red first and the bitmap blue first, so the indexes run in opposite
      // directions.
      ASSERT_EQ(row[x * 3 + 0], want[2]) << x << "," << y;
      ASSERT_EQ(row[x * 3 + 1], want[1]) << x << "," << y;
      ASSERT_EQ(row[x * 3 + 2], want[0]) << x << "," << y;
    }
  }
}

TEST(MediaClips, PictureAssets) {
  const struct {
    const char* file;
    int width, height;
  } cases[] = {{"still.png", 256, 200}, {"still.jpg", 320, 240}, {"odd.png", 13, 7}};
  CMediaStorage storage;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    CMediaAsset* asset = nullptr;
    // The counter is static and shared by all storages, so the test compares with its value just
    // before the call and not with a fixed id.
    const int32_t next = CMediaStorage::GetNextAssetId();
    ASSERT_EQ(storage.AddImageAsset(Clip(Widen(c.file)).c_str(), &asset), 0);
    EXPECT_EQ(asset->GetId(), next);
    EXPECT_EQ(asset->GetType(), kAssetTypeImage);
    ASSERT_NE(asset->GetPicture(), nullptr);
    EXPECT_EQ(asset->GetPicture()->Width(), c.width);
    EXPECT_EQ(asset->GetPicture()->Height(), c.height);
    EXPECT_EQ(GetPictureAspect(asset->GetPicture()), AspectPair(1, 1));
    EXPECT_TRUE(storage.GetCachedPaths().empty());  // a decoder of its own, closed again
  }
  // A failing picture leaves the slot as it was and uses up its id.
  CMediaAsset* keep = reinterpret_cast<CMediaAsset*>(0x1234);
  const int32_t next = CMediaStorage::GetNextAssetId();
  EXPECT_EQ(storage.AddImageAsset(Clip(L"text.avi").c_str(), &keep), 1);
  // AddImageAsset does not touch the slot on failure, whereas AddVideoAsset sets it to null, as
  // BadInputsRefusedTable expects. The marker address is only compared, never dereferenced.
  EXPECT_EQ(keep, reinterpret_cast<CMediaAsset*>(0x1234));
  EXPECT_EQ(CMediaStorage::GetNextAssetId(), next + 1);
}

// Two MPEG-2 streams of 320x240 and 640x480 one after the other: the RGB picture and the
// bitmaps follow the decoded size.
TEST(MediaClips, ResolutionChangeInMidStream) {
  CAVSeek seek;
  ASSERT_TRUE(seek.Init(Clip(L"change.mpg").c_str()));
  EXPECT_EQ(seek.GetPictureWidth(), 320);
  int steps = 0;
  // The limit of 80 ends the loop if the size never changes; the width check after it then fails.
  while (seek.GetPictureWidth() == 320 && steps < 80) {
    ASSERT_TRUE(seek.DecodeNextPicture()) << steps;
    ++steps;
  }
  EXPECT_EQ(seek.GetPictureWidth(), 640);
  EXPECT_EQ(seek.GetPictureHeight(), 480);
  std::unique_ptr<CDibBitmap> big = seek.GetFrameDib();
  ASSERT_TRUE(big);
  EXPECT_EQ(big->Width(), 640);
  EXPECT_EQ(big->Height(), 480);
  EXPECT_TRUE(seek.IsPictureVaried());
  // Going back to the start makes the picture smaller again, so the buffers must follow the size
  // in both directions.
  ASSERT_TRUE(seek.Seek(MediaPosition(0, -1), CAVSeek::kSeekAccurate));
  std::unique_ptr<CDibBitmap> small = seek.GetFrameDib();
  ASSERT_TRUE(small);
  EXPECT_EQ(small->Width(), 320);
  EXPECT_EQ(small->Height(), 240);
}

// ---- the decoder cache --------------------------------------------------------------------

std::wstring Lower(std::wstring s) {
  // Works in place on the by-value copy. The storage reports its cached paths in lower case, so
  // expected paths go through the same kind of conversion.
  CharLowerBuffW(&s[0], (DWORD)s.size());
  return s;
}

TEST(MediaClips, DecoderCacheEvictsOldestOpened) {
  CMediaStorage storage;
  const std::wstring a = Clip(L"square.avi"), b = Clip(L"darkstart.avi"), c = Clip(L"pal169.dv"),
                     d = Clip(L"ntsc43.dv");
  CAVSeek* first = storage.GetAVSeek(a.c_str());
  ASSERT_NE(first, nullptr);
  ASSERT_NE(storage.GetAVSeek(b.c_str()), nullptr);
  // The same file in other letters is the cached object; the hit does not refresh it.
  std::wstring upper = a;
  CharUpperBuffW(&upper[0], (DWORD)upper.size());
  EXPECT_EQ(storage.GetAVSeek(upper.c_str()), first);
  ASSERT_NE(storage.GetAVSeek(c.c_str()), nullptr);
  EXPECT_EQ(storage.GetCachedPaths(), (std::vector<std::wstring>{Lower(a), Lower(b), Lower(c)}));
  // The fourth file pushes out a, the one opened first, although a was asked for again after b.
  // The pointer in first is not used beyond this point.
  ASSERT_NE(storage.GetAVSeek(d.c_str()), nullptr);
  EXPECT_EQ(storage.GetCachedPaths(), (std::vector<std::wstring>{Lower(b), Lower(c), Lower(d)}));
  // A file that fails is not cached and pushes nothing out.
  EXPECT_EQ(storage.GetAVSeek(Clip(L"empty.avi").c_str()), nullptr);
  EXPECT_EQ(storage.GetCachedPaths().size(), 3u);
  storage.RemoveAll();
  EXPECT_TRUE(storage.GetCachedPaths().empty());
}

// ---- bad inputs ---------------------------------------------------------------------------

TEST(MediaClips, BadInputsRefusedTable) {
  const struct {
    const char* file;
    const char* logged;
  } cases[] = {
      {"empty.avi", "CAVSeek::Init - failed to open '"},
      {"text.avi", "CAVSeek::Init - failed to open '"},
      {"truncated.mp4", "CAVSeek::Init - failed to open '"},
      {"missing.avi", "CAVSeek::Init - failed to open '"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    CMediaStorage storage;
    LogTail tail;
    // A non-null marker makes it visible that a failed import sets the slot to null.
    CMediaAsset* asset = reinterpret_cast<CMediaAsset*>(0x1234);
    const int32_t next = CMediaStorage::GetNextAssetId();
    EXPECT_EQ(storage.AddVideoAsset(Clip(Widen(c.file)).c_str(), &asset), 1);
    EXPECT_EQ(asset, nullptr);
    EXPECT_TRUE(storage.GetAssets().empty());
    EXPECT_TRUE(storage.GetCachedPaths().empty());
    EXPECT_EQ(CMediaStorage::GetNextAssetId(), next + 1);
    EXPECT_TRUE(HasLineStartingWith(tail, c.logged));
  }
}

// Damaged but readable files are analysed as far as they go, without hanging.
TEST(MediaClips, DamagedFilesAnalysedAsFarAsReadable) {
  for (const char* file : {"truncated_faststart.mp4", "damaged.mpg"}) {
    SCOPED_TRACE(file);
    const auto t0 = std::chrono::steady_clock::now();
    CMediaStorage storage;
    CMediaAsset* asset = nullptr;
    ASSERT_EQ(storage.AddVideoAsset(Clip(Widen(file)).c_str(), &asset), 0);
    CAVSeek* seek = storage.GetAVSeek(Clip(Widen(file)).c_str());
    ASSERT_NE(seek, nullptr);
    // Jumps back and forth through the clip; whether each seek succeeds is left open, so the
    // results are not checked.
    for (double s : {1.9, 0.5, 1.5, 0.0}) seek->Seek(MediaPosition((int64_t)(s * 1e7), -1), CAVSeek::kSeekAccurate);
    seek->Step(MediaPosition(0, 200));
    EXPECT_FALSE(seek->DecodeNextPicture());  // at the end
    EXPECT_TRUE(seek->GetFrameDib());
    // Checked only after the work has returned: it catches slow analysis, while an endless loop
    // would stall the test itself.
    EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(30));
  }
}

TEST(MediaClips, FileVanishesAfterAnalysis) {
  const std::wstring dir = orvtest::MakeScratchDir(L"vanish");
  const std::wstring gone = dir + L"gone.avi";
  ASSERT_TRUE(CopyFileW(Clip(L"square.avi").c_str(), gone.c_str(), FALSE));
  CMediaStorage storage;
  CMediaAsset* asset = nullptr;
  ASSERT_EQ(storage.AddVideoAsset(gone.c_str(), &asset), 0);
  // A cached decoder would be handed out by the GetAVSeek call below without opening the file, so
  // the cache has to be emptied first.
  storage.EmptyDecoderCache();
  ASSERT_TRUE(DeleteFileW(gone.c_str()));
  LogTail tail;
  EXPECT_EQ(storage.GetAVSeek(gone.c_str()), nullptr);
  EXPECT_TRUE(HasLineStartingWith(tail, "CAVSeek::Init - failed to open '"));
  EXPECT_EQ(storage.Lookup(asset->GetId()), asset);  // the asset itself stays
}

// The file is emptied while its decoder holds it open: reads fail, nothing breaks.
TEST(MediaClips, FileEmptiedWhileOpen) {
  const std::wstring dir = orvtest::MakeScratchDir(L"shrink");
  const std::wstring path = dir + L"shrink.mp4";
  ASSERT_TRUE(CopyFileW(Clip(L"hd_faststart.mp4").c_str(), path.c_str(), FALSE));
  CAVSeek seek;
  ASSERT_TRUE(seek.Init(path.c_str()));
  // The decoder still holds the file open, and Windows refuses a second open whose share flags do
  // not cover the access already granted.
  HANDLE h = CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                         nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  // A newly opened handle points at offset 0, so this cuts the file to zero bytes.
  ASSERT_TRUE(SetEndOfFile(h));
  CloseHandle(h);
  const MediaPosition before = seek.GetCurrentPosition();
  EXPECT_FALSE(seek.Seek(MediaPosition(15000000, -1), CAVSeek::kSeekAccurate));
  // Pictures that were read earlier may still come out, so the result is ignored; 60 steps use
  // them up before the next check.
  seek.Step(MediaPosition(0, 60));
  EXPECT_FALSE(seek.DecodeNextPicture());
  EXPECT_TRUE(seek.GetFrameDib());
  (void)before;
}

// ---- paths ------------------------------------------------------------------------------

TEST(MediaClips, FolderWithNonLatinLetters) {
  // Cyrillic, Chinese characters and an accented Latin letter together: a path converted through a
  // typical ANSI code page would lose some of them.
  const std::wstring dir = orvtest::MakeScratchDir(L"\u0412\u0438\u0434\u0435\u043e \u52d5\u753b \u00f1");
  const std::wstring path = dir + L"\u043a\u043b\u0438\u043f.avi";
  ASSERT_TRUE(CopyFileW(Clip(L"square.avi").c_str(), path.c_str(), FALSE));
  CMediaStorage storage;
  CMediaAsset* asset = nullptr;
  ASSERT_EQ(storage.AddVideoAsset(path.c_str(), &asset), 0);
  EXPECT_EQ(asset->GetName(), L"\u043a\u043b\u0438\u043f");
  EXPECT_EQ(static_cast<CVideoAsset*>(asset)->GetWidth(), 720);
  CMediaAsset* picture = nullptr;
  const std::wstring still = dir + L"\u753b.png";
  ASSERT_TRUE(CopyFileW(Clip(L"still.png").c_str(), still.c_str(), FALSE));
  EXPECT_EQ(storage.AddImageAsset(still.c_str(), &picture), 0);
}

// A user's path is a file name: protocol prefixes open nothing.
TEST(MediaClips, PathsNeverSelectProtocols) {
  const std::wstring a = Clip(L"square.avi"), b = Clip(L"hd.mp4");
  // The first three entries wrap clips that exist, so FFmpeg would open them if it were allowed to
  // read the prefix as a protocol.
  const std::wstring paths[] = {
      L"concat:" + a + L"|" + b,
      L"subfile,,start,0,end,0,,:" + a,
      L"file:" + a,
      L"http://127.0.0.1:9/clip.avi",
      L"pipe:0",
      L"data:video/avi;base64,AAAA",
  };
  for (const std::wstring& path : paths) {
    LogTail tail;
    CAVSeek seek;
    EXPECT_FALSE(seek.Init(path.c_str())) << testing::PrintToString(path);
    EXPECT_FALSE(seek.IsOpen());
    EXPECT_TRUE(HasLineStartingWith(tail, "CAVSeek::Init - failed to open '"));
  }
  // A picture whose name looks like a sequence pattern is that one file.
  const std::wstring dir = orvtest::MakeScratchDir(L"pattern");
  // Read as a pattern, frame%d.jpg would stand for numbered files such as frame1.jpg, which the
  // folder does not have, so a successful open proves the name was taken literally.
  for (const wchar_t* name : {L"frame%d.jpg", L"frame%03d.jpg"}) {
    ASSERT_TRUE(CopyFileW(Clip(L"still.jpg").c_str(), (dir + name).c_str(), FALSE));
    CAVSeek picture;
    EXPECT_TRUE(picture.Init((dir + name).c_str())) << testing::PrintToString(std::wstring(name));
    EXPECT_EQ(picture.GetPictureWidth(), 320);
  }
  // An unpaired surrogate has no UTF-8 form: refused, not mangled into another name.
  CAVSeek seek;
  // The dot after D800 ends the hex escape, which leaves a lone high surrogate in the name.
  EXPECT_FALSE(seek.Init((Clip(L"") + L"\xD800.avi").c_str()));
}

// ---- the project file --------------------------------------------------------------------

class MediaClipsXml : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(com_.Ok());
    ASSERT_HRESULT_SUCCEEDED(CoCreateInstance(msxml::kClsidDomDocument, nullptr, CLSCTX_INPROC_SERVER,
                                              IID_IXMLDOMDocument, doc_.PutVoid()));
  }
  // Replaces the content of doc_ and returns its root. A test that calls it twice has to finish
  // with the first tree beforehand.
  com::Ptr<IXMLDOMElement> Load(const std::wstring& xml) {
    VARIANT_BOOL ok = VARIANT_FALSE;
    // loadXML returns S_FALSE for text that does not parse, which still counts as success for an
    // HRESULT, so ok has to be checked as well.
    EXPECT_HRESULT_SUCCEEDED(doc_->loadXML(com::Bstr(xml).Get(), &ok));
    EXPECT_EQ(ok, VARIANT_TRUE) << testing::PrintToString(xml);
    com::Ptr<IXMLDOMElement> root;
    EXPECT_HRESULT_SUCCEEDED(doc_->get_documentElement(root.Put()));
    return root;
  }
  // The node's markup without the line breaks and indentation a serialiser may add
  // between elements.
  static std::wstring Xml(IXMLDOMNode* node) {
    com::Bstr xml;
    EXPECT_HRESULT_SUCCEEDED(node->get_xml(xml.Put()));
    std::wstring text = xml.Str(), out;
    for (size_t i = 0; i < text.size(); ++i) {
      // Drops white space only where it stands between a closing bracket and the next opening one;
      // white space before text stays.
      if (text[i] == L'>') {
        size_t j = i + 1;
        while (j < text.size() && (text[j] == L'\r' || text[j] == L'\n' || text[j] == L'\t' || text[j] == L' ')) ++j;
        if (j < text.size() && text[j] == L'<') {
          out += L'>';
          i = j - 1;
          continue;
        }
      }
      out += text[i];
    }
    return out;
  }
  // Declared before doc_, so it is destroyed after it: the document must be released while COM is
  // still initialised.
  com::Initializer com_;
  com::Ptr<IXMLDOMDocument> doc_;
};

TEST_F(MediaClipsXml, SaveAndLoadBack) {
  CMediaStorage storage;
  CMediaAsset *wide = nullptr, *narrow = nullptr, *square = nullptr, *still = nullptr;
  ASSERT_EQ(storage.AddVideoAsset(Clip(L"hd.mp4").c_str(), &wide), 0);
  ASSERT_EQ(storage.AddVideoAsset(Clip(L"pal43_bff.mpg").c_str(), &narrow), 0);
  ASSERT_EQ(storage.AddVideoAsset(Clip(L"square.avi").c_str(), &square), 0);
  ASSERT_EQ(storage.AddImageAsset(Clip(L"still.png").c_str(), &still), 0);
  com::Ptr<IXMLDOMElement> root = Load(L"<assets/>");
  storage.SaveToXML(root.Get());

  auto expected = [](CMediaAsset* asset, const wchar_t* type, const wchar_t* rest) {
    // The path is inserted without XML escaping, so the clip folder's name must not contain an
    // ampersand or an opening angle bracket.
    return L"<AssetInfo type=\"" + std::wstring(type) + L"\" aid=\"" + std::to_wstring(asset->GetId()) +
           L"\"><Path>" + asset->GetPath() + L"</Path>" + rest + L"</AssetInfo>";
  };
  // Here 16:9 and 4:3 get text in DAR, while the non-standard aspect of square.avi leaves it
  // empty. The image has neither DAR nor IL.
  EXPECT_EQ(Xml(root.Get()), L"<assets>" + expected(wide, L"video", L"<DAR>16:9</DAR><IL>false</IL>") +
                                 expected(narrow, L"video", L"<DAR>4:3</DAR><IL>true</IL>") +
                                 expected(square, L"video", L"<DAR/><IL>false</IL>") +
                                 expected(still, L"image", L"") + L"</assets>");

  CMediaStorage loaded;
  loaded.LoadFromXML(root.Get());
  ASSERT_EQ(loaded.GetAssets().size(), 4u);
  for (CMediaAsset* original : {wide, narrow, square, still}) {
    // Ids are kept on loading, so a copy is found under its original's id even though the first
    // storage still holds the same number.
    CMediaAsset* copy = loaded.Lookup(original->GetId());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetType(), original->GetType());
    EXPECT_EQ(copy->GetPath(), original->GetPath());
    if (original->GetType() == kAssetTypeVideo) {
      auto* a = static_cast<CVideoAsset*>(original);
      auto* b = static_cast<CVideoAsset*>(copy);
      EXPECT_EQ(b->GetDisplayAspect(), a->GetDisplayAspect());
      EXPECT_EQ(b->IsInterlaced(), a->IsInterlaced());
      EXPECT_EQ(b->GetDuration(), a->GetDuration());
    }
  }
}

// Values read from the file replace what the analysis found; ids raise the counter.
TEST_F(MediaClipsXml, LoadedValuesWin) {
  const std::wstring square = Clip(L"square.avi"), wide = Clip(L"hd.mp4");
  // Lies well above the counter, so only a raised counter gives the expected next id: with the
  // counter at 10, high is 60 and the next id 61.
  const int32_t high = std::max(CMediaStorage::GetNextAssetId() + 50, 57);
  // The ids come in descending order, so the counter has to follow the highest and not the last
  // one read. Here aid also precedes type, the reverse of what SaveToXML writes.
  com::Ptr<IXMLDOMElement> root = Load(
      L"<assets>"
      L"<AssetInfo aid=\"" + std::to_wstring(high) + L"\" type=\"video\"><Path>" + square +
      L"</Path><DAR>720x576</DAR><IL>true</IL></AssetInfo>"
      L"<AssetInfo aid=\"" + std::to_wstring(high - 1) + L"\" type=\"video\"><Path>" + wide +
      L"</Path><DAR>16:0</DAR><IL>TRUE</IL></AssetInfo>"
      L"</assets>");
  CMediaStorage storage;
  storage.LoadFromXML(root.Get());
  EXPECT_EQ(CMediaStorage::GetNextAssetId(), high + 1);
  auto* a = static_cast<CVideoAsset*>(storage.Lookup(high));
  auto* b = static_cast<CVideoAsset*>(storage.Lookup(high - 1));
  ASSERT_TRUE(a && b);
  EXPECT_EQ(a->GetDisplayAspect(), AspectPair(720, 576));
  EXPECT_TRUE(a->IsInterlaced());
  EXPECT_EQ(b->GetDisplayAspect(), AspectPair(1, 1));  // "16:0" leaves 1:1, not the clip's 16:9
  EXPECT_FALSE(b->IsInterlaced());                     // only "true" counts

  // A frame-size aspect is written back as an empty DAR.
  com::Ptr<IXMLDOMElement> out = Load(L"<assets/>");
  storage.SaveToXML(out.Get());
  EXPECT_NE(Xml(out.Get()).find(L"<Path>" + square + L"</Path><DAR/><IL>true</IL>"), std::wstring::npos);

  // A new asset takes the next id after the highest one read.
  CMediaAsset* next = nullptr;
  ASSERT_EQ(storage.AddVideoAsset(square.c_str(), &next), 0);
  EXPECT_EQ(next->GetId(), high + 1);
}

}  // namespace
