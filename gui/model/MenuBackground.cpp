/*
 * Paints a menu page's backdrop into a bitmap, as a flat colour or as an asset's picture looked up
 * by id in the project singleton. Drawing can modify the object, since an unusable asset resets
 * assetId to -1.
 */
#include "MenuBackground.h"

#include "DibBitmap.h"
#include "MediaAsset.h"
#include "ProjectProperties.h"

namespace {

void Fill(CDibBitmap& target, COLORREF color) {
  for (int y = 0; y < target.Height(); ++y)
    for (int x = 0; x < target.Width(); ++x) target.SetPixel(x, y, color);
}

}  // namespace

void CMenuBackground::Draw(CDibBitmap& target) {
  if (type == kColor) {
    Fill(target, fillColor);
    return;
  }
  if (type != kPicture) return;
  CMediaAsset* asset = CProjectProperties::Instance().GetAsset(assetId);
  if (!asset) {
    Fill(target, 0);
    assetId = -1;
    return;
  }
  const CDibBitmap* picture = asset->GetPicture();
  if (!picture || picture->Empty() || picture->Width() <= 0 || picture->Height() <= 0) {
    assetId = -1;
    return;
  }
  int W = target.Width(), H = target.Height();
  int pw = picture->Width(), ph = picture->Height();
  for (int y = 0; y < H; ++y) {
    // Widening before the multiplication avoids overflow, and y < H keeps the result below ph: 480
    // picture rows on 240 target rows map row 239 to 478.
    int sy = int(int64_t(ph) * y / H);
    for (int x = 0; x < W; ++x) {
      int32_t value = picture->GetPixel(int(int64_t(pw) * x / W), sy);
      // A negative value is no colour; the target pixel keeps what it had.
      if (value >= 0) target.SetPixel(x, y, uint32_t(value));
    }
  }
}
