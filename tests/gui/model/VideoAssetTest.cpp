// A video asset's geometry: DVD aspect and letterbox margins, picture rectangles and
// thumbnails; asset names.
#include <gtest/gtest.h>

#include "ImageAsset.h"
#include "VideoAsset.h"

namespace {

std::unique_ptr<CDibBitmap> Picture(int w, int h, COLORREF colour) {
  auto dib = std::make_unique<CDibBitmap>();
  EXPECT_TRUE(dib->Create(w, h, 24));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) dib->SetPixel(x, y, colour);
  return dib;
}

std::unique_ptr<CVideoAsset> MakeVideo(int w, int h, AspectPair display, std::unique_ptr<CDibBitmap> picture) {
  auto video = std::make_unique<CVideoAsset>(7, w, h, L"mpeg2video", L"mp2", L"mpeg", std::move(picture),
                                             MediaPosition(0, 0));
  video->SetDisplayAspect(display.width, display.height);
  return video;
}

struct DvdFormatCase {
  int width, height;
  AspectPair display;
  int tvSystem;
  AspectPair aspect;
  int horizontal, vertical;  // left = right, top = bottom
};

TEST(VideoAssetDvdFormat, Table) {
  const DvdFormatCase cases[] = {
      {720, 576, {16, 9}, kVideoSystemPal, {16, 9}, 0, 0},
      {720, 576, {4, 3}, kVideoSystemNtsc, {4, 3}, 0, 0},
      {720, 576, {1, 1}, kVideoSystemPal, {4, 3}, 22, 0},    // 1.25: pillarbox bars of 22
      {720, 480, {1, 1}, kVideoSystemPal, {4, 3}, 0, 32},    // exactly 1.5 still counts as 4:3
      {720, 480, {1, 1}, kVideoSystemNtsc, {4, 3}, 0, 26},
      {1920, 1080, {1, 1}, kVideoSystemPal, {16, 9}, 0, 0},  // within the tolerance of 16:9
      {1920, 816, {1, 1}, kVideoSystemPal, {16, 9}, 0, 72},  // 2.35 film: odd 71 raised to 72
      {1920, 816, {1, 1}, kVideoSystemNtsc, {16, 9}, 0, 60},
      {720, 576, {720, 576}, kVideoSystemPal, {4, 3}, 22, 0},  // a frame size read as aspect
      {0, 0, {0, 9}, kVideoSystemPal, {4, 3}, 0, 0},           // nothing to divide by
      {720, 576, {0, 9}, kVideoSystemPal, {4, 3}, 22, 0},      // an empty aspect: the frame as it is
  };
  for (const DvdFormatCase& c : cases) {
    auto video = MakeVideo(c.width, c.height, c.display, Picture(16, 16, 0));
    AspectPair aspect;
    int l = -1, t = -1, r = -1, b = -1;
    video->GetDvdFormat(aspect, c.tvSystem, l, t, r, b);
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " at " << c.display.width << ":"
                                    << c.display.height << " tv " << c.tvSystem);
    EXPECT_EQ(aspect, c.aspect);
    EXPECT_EQ(l, c.horizontal);
    EXPECT_EQ(r, c.horizontal);
    EXPECT_EQ(t, c.vertical);
    EXPECT_EQ(b, c.vertical);
  }
}

TEST(VideoAssetDisplayAspect, LivesInThePicture) {
  auto without = MakeVideo(720, 576, {16, 9}, nullptr);
  EXPECT_EQ(without->GetDisplayAspect(), AspectPair(1, 1));
  auto with = MakeVideo(720, 576, {16, 9}, Picture(4, 4, 0));
  EXPECT_EQ(with->GetDisplayAspect(), AspectPair(16, 9));
  EXPECT_EQ(with->GetPicture()->AspectX(), 16);
  EXPECT_EQ(with->GetPicture()->AspectY(), 9);
}

// A 16:9 asset in a 4:3-shaped box: a 16:9 frame with the outside colour above and below,
// filled by the picture.
TEST(VideoAssetThumbnail, WideAssetInNarrowBox) {
  const COLORREF red = RGB(255, 0, 0), outside = RGB(0, 0, 255), bar = RGB(0, 255, 0);
  auto video = MakeVideo(720, 576, {16, 9}, Picture(16, 9, red));
  RECT frame, picture;
  video->CalcPictureRect(RECT{0, 0, 120, 90}, frame, picture);
  EXPECT_EQ(frame.top, 11);
  EXPECT_EQ(frame.bottom, 78);
  EXPECT_EQ(picture.top, frame.top);
  EXPECT_EQ(picture.bottom, frame.bottom);

  std::unique_ptr<CDibBitmap> thumb = video->CreateThumbnailDib(120, 90, outside, bar);
  ASSERT_TRUE(thumb);
  EXPECT_EQ(thumb->Width(), 120);
  EXPECT_EQ(thumb->Height(), 90);
  EXPECT_EQ(thumb->Bits(), 24);
  EXPECT_EQ(thumb->AspectX(), 1);
  const struct {
    int y;
    COLORREF colour;
  } rows[] = {{0, outside}, {10, outside}, {11, red}, {77, red}, {78, outside}, {89, outside}};
  for (const auto& row : rows)
    for (int x : {0, 60, 119}) EXPECT_EQ((COLORREF)thumb->GetPixel(x, row.y), row.colour) << x << "," << row.y;
}

// A square-pixel picture inside a 4:3 frame: the picture's own shape decides, with bars
// in the bar colour beside it.
TEST(VideoAssetThumbnail, SquarePictureGetsBars) {
  const COLORREF white = RGB(255, 255, 255), outside = RGB(0, 0, 255), bar = RGB(0, 255, 0);
  auto video = MakeVideo(100, 100, {1, 1}, Picture(100, 100, white));
  std::unique_ptr<CDibBitmap> thumb = video->CreateThumbnailDib(120, 90, outside, bar);
  ASSERT_TRUE(thumb);
  const struct {
    int x;
    COLORREF colour;
  } columns[] = {{0, bar}, {14, bar}, {15, white}, {104, white}, {105, bar}, {119, bar}};
  for (const auto& c : columns) EXPECT_EQ((COLORREF)thumb->GetPixel(c.x, 45), c.colour) << c.x;
}

// A zero-width aspect yields no empty picture rectangle to divide by.
TEST(VideoAssetThumbnail, ZeroAspectPartIsSafe) {
  auto video = MakeVideo(720, 576, {0, 9}, Picture(8, 8, RGB(1, 2, 3)));
  std::unique_ptr<CDibBitmap> thumb = video->CreateThumbnailDib(40, 30, 0, 0);
  ASSERT_TRUE(thumb);
  EXPECT_EQ((COLORREF)thumb->GetPixel(20, 15), RGB(1, 2, 3));
  HBITMAP gdi = video->CreateThumbnailBitmap(40, 30, 0, 0);
  EXPECT_NE(gdi, nullptr);
  DeleteObject(gdi);
}

TEST(MediaAssetName, FromPath) {
  const struct {
    const wchar_t* path;
    const wchar_t* name;
  } cases[] = {
      {L"C:\\clips\\Holiday.2019.avi", L"Holiday.2019"},
      {L"C:\\clips.old\\noext", L"noext"},
      {L"plain.mpg", L"plain"},
      {L"Z:/tmp/x/clip.mp4", L"clip"},
      {L"", L""},
  };
  for (const auto& c : cases) {
    CImageAsset asset(1, nullptr);
    asset.SetPath(c.path);
    EXPECT_EQ(asset.GetName(), c.name) << c.path;
    EXPECT_EQ(asset.GetPath(), c.path);
    EXPECT_EQ(asset.GetType(), kAssetTypeImage);
  }
}

}  // namespace
