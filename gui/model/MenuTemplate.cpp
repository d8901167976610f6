/*
 * Numbers the menu templates as they are made and loads their pictures from the running program's
 * resources.
 */
#include "MenuTemplate.h"

#include <windows.h>

#include "DibBitmap.h"
#include "Nollex.h"

namespace {

int32_t g_templateCounter = 0;

std::unique_ptr<CDibBitmap> LoadThumbnail(unsigned id) {
  auto bitmap = std::make_unique<CDibBitmap>();
  // A null module name means the running program's own file, so the pictures must be linked into
  // it, not a DLL.
  if (!bitmap->LoadFromResource(GetModuleHandleW(nullptr), id)) {
    LogMsgW(L"CMenuTemplate::GetThumbnail - bitmap resource %u missing\n", id);
    return nullptr;
  }
  return bitmap;
}

}  // namespace

CMenuTemplate::CMenuTemplate() : id_(++g_templateCounter) {}

std::unique_ptr<CDibBitmap> CNoMenuTemplate::GetThumbnail() const {
  return LoadThumbnail(kThumbnailResource);
}

std::unique_ptr<CDibBitmap> CDefaultMenuTemplate::GetThumbnail() const {
  return LoadThumbnail(kThumbnailResource);
}
