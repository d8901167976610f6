/*
 * Builds pictures and assets in memory and puts the assets into a project's media under a chosen
 * id. The project then owns the asset, and the plain pointer returned is valid only while the
 * asset stays there. The style is a single instance for the whole process, so the ProjectTest
 * constructor sets it again to keep one test's changes from reaching the next.
 */
#include "ModelTestSupport.h"

#include "MenuStyle.h"

namespace modeltest {

std::unique_ptr<CDibBitmap> SolidPicture(int width, int height, COLORREF color) {
  auto picture = std::make_unique<CDibBitmap>();
  if (!picture->Create(width, height, 24)) return nullptr;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) picture->SetPixel(x, y, color);
  return picture;
}

CVideoAsset* AddVideo(CProjectProperties& project, int32_t id, const std::wstring& path, int64_t durationTime,
                      bool audio, COLORREF color) {
  auto asset = std::make_unique<CVideoAsset>(id, 720, 480, L"mpeg2video", audio ? L"ac3" : L"-", L"mpeg",
                                             SolidPicture(64, 36, color), MediaPosition(0, 0));
  asset->SetPath(path.c_str());
  // An unset time is paired with -1 as the second value, any other time with 0.
  asset->SetDuration(MediaPosition(durationTime, durationTime == MediaPosition::kUnsetTime ? -1 : 0));
  asset->SetStreamIndexes(0, audio ? 1 : -1);
  CVideoAsset* raw = asset.get();
  project.Media().SetAt(id, std::move(asset));
  return raw;
}

CImageAsset* AddImage(CProjectProperties& project, int32_t id, std::unique_ptr<CDibBitmap> picture) {
  auto asset = std::make_unique<CImageAsset>(id, std::move(picture));
  asset->SetPath(L"C:\\pictures\\still.png");
  CImageAsset* raw = asset.get();
  project.Media().SetAt(id, std::move(asset));
  return raw;
}

ProjectTest::ProjectTest() {
  CMenuStyle& style = CMenuStyle::Instance();
  style.backgroundType = 0;
  style.pictureAssetId = -1;
  style.fillColor = 0;
  style.selectionColor = 0xFF0000;
  style.activationColor = 0x00FF00;
}

}  // namespace modeltest
