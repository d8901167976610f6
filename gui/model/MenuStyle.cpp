/*
 * Resets the default menu style from the program's own picture, falling back to a plain colour,
 * and hands it to the menu pages.
 */
#include "MenuStyle.h"

#include "MediaAsset.h"
#include "ProjectProperties.h"

CMenuStyle& CMenuStyle::Instance() {
  static CMenuStyle style;
  return style;
}

void CMenuStyle::Reset() {
  CProjectProperties& project = CProjectProperties::Instance();
  std::wstring path = project.GetProgramFolder() + L"backgrounds\\Default.jpg";
  CMediaAsset* asset = nullptr;
  bool imported = project.AddImageAsset(path.c_str(), &asset) == 0 && asset;
  pictureAssetId = imported ? asset->GetId() : -1;
  backgroundType = imported ? 1 : 0;
  fillColor = 0;
  selectionColor = 0xFF0000;
  activationColor = 0x00FF00;
  project.ApplyDefaultStyleToAllMenus();
  // Stays last, so that marks left by the import or by restyling are dropped.
  project.SetModified(false);
}
