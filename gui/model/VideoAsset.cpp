/*
 * Works out how a video's picture sits in a DVD frame and draws thumbnails of it. GetDvdFormat
 * picks 4:3 or 16:9 and the margins, and GetDvdAspect keeps just the aspect. CalcPictureRect uses
 * that to nest the picture in the frame and the frame in a box, and CreateThumbnailDib colours
 * each pixel by the rectangle it falls in. The display aspect is stored in the thumbnail picture,
 * so a missing thumbnail affects all these results.
 */
#include "VideoAsset.h"

namespace {

// Reference frames of the two DVD shapes in square pixels, and the DVD frame's width.
constexpr int kRef4x3Width = 720, kRef4x3Height = 540;
constexpr int kRef16x9Width = 854, kRef16x9Height = 480;
constexpr int kDvdWidth = 720;
constexpr int kNtscLines = 480, kPalLines = 576;

// Rounds odd margins up, so 69 becomes 70, and raises negative ones to 0.
int EvenMargin(int64_t m) {
  if (m < 0) return 0;
  if (m & 1) ++m;
  return (int)m;
}

// 24-bit DIB pixels are stored blue, green, red, the reverse of the byte order in a COLORREF.
void PutPixel(uint8_t* row, int x, COLORREF c) {
  row[x * 3 + 0] = GetBValue(c);
  row[x * 3 + 1] = GetGValue(c);
  row[x * 3 + 2] = GetRValue(c);
}

// Right and bottom are exclusive, so adjoining rectangles share no pixel.
bool Inside(const RECT& r, int x, int y) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; }

}  // namespace

CVideoAsset::CVideoAsset(int32_t id, int32_t width, int32_t height, const std::wstring& videoCodecName,
                         const std::wstring& audioCodecName, const std::wstring& demuxerName,
                         std::unique_ptr<CDibBitmap> thumbnail, const MediaPosition& thumbnailPosition)
    : CMediaAsset(id, std::move(thumbnail)),
      width_(width),
      height_(height),
      videoCodecName_(videoCodecName),
      audioCodecName_(audioCodecName),
      demuxerName_(demuxerName),
      thumbnailPosition_(thumbnailPosition) {}

void CVideoAsset::SetDisplayAspect(int32_t width, int32_t height) {
  if (CDibBitmap* picture = GetPicture()) picture->SetDisplayAspect(width, height);
}

AspectPair CVideoAsset::GetDisplayAspect() const { return GetPictureAspect(GetPicture()); }

void CVideoAsset::GetDvdFormat(AspectPair& aspect, int32_t tvSystem, int& left, int& top, int& right,
                               int& bottom) const {
  left = top = right = bottom = 0;
  const AspectPair display = GetDisplayAspect();
  // A picture that already has a DVD shape needs no bars, so the margins stay 0.
  if (display == AspectPair(16, 9) || display == AspectPair(4, 3)) {
    aspect = display;
    return;
  }
  int w = width_, h = height_;
  AdjustSizeToAspect(display, w, h);
  // The h <= 0 test comes first to keep the division from meeting zero. A shape of exactly 1.5,
  // such as 720 by 480, counts as 4:3.
  const bool narrow = h <= 0 || (double)w / h <= 1.5;
  aspect = narrow ? AspectPair(4, 3) : AspectPair(16, 9);
  const int refWidth = narrow ? kRef4x3Width : kRef16x9Width;
  const int refHeight = narrow ? kRef4x3Height : kRef16x9Height;
  RECT fitted;
  FitRectToAspect(AspectPair(w, h), RECT{0, 0, refWidth, refHeight}, fitted);
  const int lines = tvSystem == kVideoSystemNtsc ? kNtscLines : kPalLines;
  // Scales the fitted rectangle's offset from square reference pixels to DVD pixels. With left 0
  // in the 854-wide frame, 720 / 854 is 0, less 1 is -1, and EvenMargin makes it 0.
  const int horizontal = EvenMargin((int64_t)(fitted.left + 1) * kDvdWidth / refWidth - 1);
  // For a top of 58 in the 480-line frame, PAL gives 59 * 576 / 480 = 70, less 1 is 69, made even
  // as 70; NTSC gives 58.
  const int vertical = EvenMargin((int64_t)(fitted.top + 1) * lines / refHeight - 1);
  left = right = horizontal;
  top = bottom = vertical;
}

void CVideoAsset::GetDvdAspect(AspectPair& aspect) const {
  int l, t, r, b;
  // The TV system changes just the margins, which are dropped here, so PAL serves for either
  // system.
  GetDvdFormat(aspect, kVideoSystemPal, l, t, r, b);
}

void CVideoAsset::CalcPictureRect(const RECT& box, RECT& frame, RECT& picture) const {
  AspectPair dvd;
  GetDvdAspect(dvd);
  FitRectToAspect(dvd, box, frame);
  AspectPair display = GetDisplayAspect();
  // 1:1 is also what a missing picture reads as. The shape then comes from the thumbnail's own
  // pixel size, or is 0:0 without one.
  if (display == AspectPair(1, 1)) {
    const CDibBitmap* pic = GetPicture();
    display = pic ? AspectPair(pic->Width(), pic->Height()) : AspectPair(0, 0);
  }
  FitRectToAspect(display, frame, picture);
}

std::unique_ptr<CDibBitmap> CVideoAsset::CreateThumbnailDib(int width, int height, COLORREF outsideColour,
                                                            COLORREF barColour) const {
  auto dib = std::make_unique<CDibBitmap>();
  if (!dib->Create(width, height, 24)) return nullptr;
  RECT frame, picture;
  CalcPictureRect(RECT{0, 0, width, height}, frame, picture);
  const CDibBitmap* source = GetPicture();
  const int pw = picture.right - picture.left, ph = picture.bottom - picture.top;
  // pw and ph are divisors below, so an empty picture rectangle must not reach the sampling.
  const bool hasSource = source && !source->Empty() && pw > 0 && ph > 0;
  for (int y = 0; y < height; ++y) {
    uint8_t* row = dib->Row(y);
    for (int x = 0; x < width; ++x) {
      if (hasSource && Inside(picture, x, y)) {
        // Nearest-pixel sampling: in a picture 160 wide, offset 159 of a 720-wide source gives
        // 715. As x stays below picture.right, sx stays below the source width.
        int sx = (int)((int64_t)(x - picture.left) * source->Width() / pw);
        int sy = (int)((int64_t)(y - picture.top) * source->Height() / ph);
        int32_t value = source->GetPixel(sx, sy);
        // A negative value is no colour, so such a pixel is painted as bar.
        PutPixel(row, x, value < 0 ? barColour : (COLORREF)value);
      } else if (Inside(frame, x, y)) {
        // Tested after the picture, which lies inside the frame; what remains of the frame is bar.
        PutPixel(row, x, barColour);
      } else {
        PutPixel(row, x, outsideColour);
      }
    }
  }
  return dib;
}

HBITMAP CVideoAsset::CreateThumbnailBitmap(int width, int height, COLORREF outsideColour, COLORREF barColour) const {
  std::unique_ptr<CDibBitmap> dib = CreateThumbnailDib(width, height, outsideColour, barColour);
  if (!dib) return nullptr;
  HDC screen = GetDC(nullptr);
  // CBM_INIT copies the pixels into the new bitmap, so the DIB may be freed on return.
  HBITMAP bitmap = CreateDIBitmap(screen, dib->Header(), CBM_INIT, dib->Pixels(), dib->Info(), DIB_RGB_COLORS);
  ReleaseDC(nullptr, screen);
  return bitmap;
}
