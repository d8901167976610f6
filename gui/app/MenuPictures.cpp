/*
 * Brings picture files into the project and takes them out again, with PictureInUse as the gate
 * that each removal passes.
 */
#include "MenuPictures.h"

#include <vector>

#include "MediaAsset.h"
#include "MenuCollection.h"
#include "MenuPage.h"
#include "MenuStyle.h"
#include "PathLabel.h"
#include "ProjectPrompt.h"
#include "ProjectProperties.h"
#include "UIResManager.h"

namespace menupictures {

CMediaAsset* ImportPicture(CProjectProperties& project, HWND owner) {
  static const wchar_t kFilter[] =
      L"Image files (all types)\0*.JPEG;*.JPG;*.BMP;*.PNG\0"
      L"All files (*.*)\0*.*\0";
  OpenFileRequest request;
  // The filter holds embedded zeros, so the length is passed explicitly; a plain assignment would
  // stop after the first label. The count includes the literal's own terminator, which gives the
  // double zero that ends the list.
  request.filter.assign(kFilter, sizeof(kFilter) / sizeof(wchar_t));
  request.initialFolder = project.Settings().lastPictureFolder;
  request.resizable = true;
  std::vector<std::wstring> paths;
  IProjectPrompt* prompt = project.GetPrompt();
  if (!prompt || !prompt->AskOpenFiles(GetActiveWindow(), request, paths) || paths.empty()) return nullptr;
  CMediaAsset* asset = nullptr;
  // Success takes both a zero result and an asset.
  if (project.AddImageAsset(paths.front().c_str(), &asset) != 0 || !asset) {
    const UIResManager& res = UIResManager::Instance();
    project.ShowMessage(owner, res.GetString(kStringNotImported), res.GetString(kStringNotImportedCaption),
                        MB_OK | MB_ICONERROR);
    return nullptr;
  }
  GetInitialDialogFolder(project.Settings().lastPictureFolder, paths.front());
  return asset;
}

void ShowPath(CProjectProperties& project, HWND label, int32_t assetId, bool keepMissing) {
  if (!label) return;
  const CMediaAsset* asset = project.GetAsset(assetId);
  if (asset)
    ShowCompactPath(label, asset->GetPath());
  else if (!keepMissing)
    SetWindowTextW(label, L"");
}

bool PictureInUse(CProjectProperties& project, int32_t assetId) {
  if (assetId == -1) return false;
  if (CMenuStyle::Instance().pictureAssetId == assetId) return true;
  // Neither the background's type nor its inherit flag is looked at: naming the id is enough to
  // keep the picture.
  for (const auto& entry : project.Menus().Pages())
    if (entry.second->background.assetId == assetId) return true;
  return false;
}

bool RemoveIfUnused(CProjectProperties& project, int32_t assetId) {
  const CMediaAsset* asset = project.GetAsset(assetId);
  // An unknown id, an asset that is no image and a picture in use are all left alone, so callers
  // may pass stale ids or -1.
  if (!asset || asset->GetType() != kAssetTypeImage || PictureInUse(project, assetId)) return false;
  project.RemoveAsset(assetId);
  return true;
}

}  // namespace menupictures
