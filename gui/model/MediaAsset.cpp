/*
 * Keeps an asset's identity, picture and path, and derives its name from the path.
 */
#include "MediaAsset.h"

CMediaAsset::CMediaAsset(int32_t id, std::unique_ptr<CDibBitmap> picture) : id_(id), picture_(std::move(picture)) {}

CMediaAsset::~CMediaAsset() = default;

void CMediaAsset::SetPath(const wchar_t* path) {
  path_ = path ? path : L"";
  size_t slash = path_.find_last_of(L"\\/");
  name_ = slash == std::wstring::npos ? path_ : path_.substr(slash + 1);
  size_t dot = name_.rfind(L'.');
  // Only the last dot counts: "a.b.avi" is named "a.b".
  if (dot != std::wstring::npos) name_.erase(dot);
}
