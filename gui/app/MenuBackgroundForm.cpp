/*
 * Each handler writes the user's choice into the page, brings the controls in line and fires the
 * project's menu content event through PageChanged. OnInit has to come first: it takes the
 * snapshot that OnOk compares with and Cancel restores. Check and enable states go through
 * updateMap_, with one Apply after a batch of them. The ids in imported_ let both ways of closing
 * take out pictures that ended up unused.
 */
#include "MenuBackgroundForm.h"

#include <algorithm>

#include "MediaAsset.h"
#include "MenuEdits.h"
#include "MenuPage.h"
#include "MenuPictures.h"
#include "ProjectProperties.h"
#include "UIColorPicker.h"

CMenuBackgroundForm::CMenuBackgroundForm(CProjectProperties& project, CMenuPage& page)
    : project_(project), page_(page) {}

COLORREF CMenuBackgroundForm::PickerColor(uint32_t id) const {
  HWND picker = GetControlWnd(id);
  // A missing control reads as 0, which as a COLORREF is black.
  return picker ? COLORREF(SendMessageW(picker, UIColorPicker::kGetColor, 0, 0)) : 0;
}

void CMenuBackgroundForm::SetPickerColor(uint32_t id, COLORREF color) const {
  if (HWND picker = GetControlWnd(id)) SendMessageW(picker, UIColorPicker::kSetColor, 0, LPARAM(color));
}

bool CMenuBackgroundForm::ImportedHere(int32_t assetId) const {
  // The id -1 stands for no picture and never counts as imported.
  return assetId != -1 && std::find(imported_.begin(), imported_.end(), assetId) != imported_.end();
}

void CMenuBackgroundForm::PageChanged() { project_.MenuContentChanged().Fire(); }

LRESULT CMenuBackgroundForm::OnInit(UINT, WPARAM, LPARAM, bool&) {
  // A failure returns -1 before the snapshot is taken or a control is filled.
  if (!updateMap_.TakeChildWindows(*this)) return -1;
  opened_.inheritColors = page_.buttons.inheritColors;
  opened_.inheritBackground = page_.background.inherit;
  opened_.selection = page_.buttons.selectionColor;
  opened_.activation = page_.buttons.activationColor;
  opened_.kind = page_.background.type;
  opened_.picture = page_.background.assetId;
  opened_.fill = page_.background.fillColor;
  openedModified_ = project_.IsModified();
  Fill();
  return 0;
}

void CMenuBackgroundForm::ShowKind(int32_t kind) {
  // A click on a radio button changes its group behind the map's back.
  updateMap_.TakeCheck(kPictureKind);
  updateMap_.TakeCheck(kColorKind);
  // One of the two is checked for kind 0 or 1; another value leaves both clear. The caller still
  // has to call Apply.
  updateMap_.SetChecked(kColorKind, kind == 0);
  updateMap_.SetChecked(kPictureKind, kind == 1);
}

void CMenuBackgroundForm::Fill() {
  SetPickerColor(kSelection, page_.buttons.selectionColor);
  SetPickerColor(kActivation, page_.buttons.activationColor);
  SetPickerColor(kFill, page_.background.fillColor);
  menupictures::ShowPath(project_, GetControlWnd(kPicturePath), page_.background.assetId);
  ShowKind(page_.background.type);

  for (uint32_t id : {kInheritColors, kOwnColors, kInheritBackground, kOwnBackground}) updateMap_.TakeCheck(id);
  const bool ownColors = !page_.buttons.inheritColors;
  updateMap_.SetChecked(kInheritColors, !ownColors);
  updateMap_.SetChecked(kOwnColors, ownColors);
  // Inherited colours stay visible in the pickers; the controls are merely disabled.
  for (uint32_t id : {kSelectionLabel, kSelection, kActivationLabel, kActivation}) updateMap_.SetEnabled(id, ownColors);

  const bool ownBackground = !page_.background.inherit;
  updateMap_.SetChecked(kInheritBackground, !ownBackground);
  updateMap_.SetChecked(kOwnBackground, ownBackground);
  for (uint32_t id : {kPictureKind, kColorKind, kFill, kPicturePath, kImport, kPathLabel})
    updateMap_.SetEnabled(id, ownBackground);
  updateMap_.Apply();
}

LRESULT CMenuBackgroundForm::OnKind(WORD, WORD id, HWND, bool&) {
  page_.background.type = id == kPictureKind ? 1 : 0;
  ShowKind(page_.background.type);
  updateMap_.Apply();
  PageChanged();
  return 0;
}

LRESULT CMenuBackgroundForm::OnFillChanged(int, NMHDR*, bool&) {
  page_.background.fillColor = PickerColor(kFill);
  // Picking a colour also switches the page to its fill. The assetId is left alone, so the picture
  // can be switched back to.
  page_.background.type = 0;
  ShowKind(0);
  updateMap_.Apply();
  PageChanged();
  return 0;
}

LRESULT CMenuBackgroundForm::OnButtonColorChanged(int, NMHDR*, bool&) {
  page_.buttons.SetButtonColors(PickerColor(kSelection), PickerColor(kActivation));
  PageChanged();
  return 0;
}

LRESULT CMenuBackgroundForm::OnImport(WORD, WORD, HWND, bool&) {
  CMediaAsset* asset = menupictures::ImportPicture(project_, hwnd_);
  if (!asset) return 0;
  imported_.push_back(asset->GetId());
  const int32_t before = page_.background.assetId;
  // The page must name the new picture before the old one is tested, because RemoveIfUnused keeps
  // whatever a page still names.
  page_.background.assetId = asset->GetId();
  page_.background.type = 1;
  // Only a picture of this dialog goes: the one of the opening is Cancel's to restore.
  if (ImportedHere(before) && before != asset->GetId()) menupictures::RemoveIfUnused(project_, before);
  menupictures::ShowPath(project_, GetControlWnd(kPicturePath), asset->GetId());
  ShowKind(1);
  updateMap_.Apply();
  PageChanged();
  return 0;
}

LRESULT CMenuBackgroundForm::OnInheritColors(WORD, WORD id, HWND, bool&) {
  page_.buttons.inheritColors = id == kInheritColors;
  // The flag is set before the default style is applied, and Fill then shows the resulting values.
  // Choosing own colours changes no colour: the present ones are the starting point.
  if (page_.buttons.inheritColors) page_.ApplyDefaultStyle();
  Fill();
  PageChanged();
  return 0;
}

LRESULT CMenuBackgroundForm::OnInheritBackground(WORD, WORD id, HWND, bool&) {
  page_.background.inherit = id == kInheritBackground;
  if (page_.background.inherit) {
    // Remembered first, because ApplyDefaultStyle may put another id in its place.
    const int32_t shown = page_.background.assetId;
    page_.ApplyDefaultStyle();
    if (ImportedHere(shown)) menupictures::RemoveIfUnused(project_, shown);
  }
  Fill();
  PageChanged();
  return 0;
}

LRESULT CMenuBackgroundForm::OnOk(WORD, WORD, HWND, bool&) {
  if (page_.background.assetId != opened_.picture) menupictures::RemoveIfUnused(project_, opened_.picture);
  // With 7 and then 8 imported and 8 on the page, OnImport has already tried to remove 7, so its
  // lookup finds no asset here; 8 stays because the page names it.
  for (int32_t id : imported_) menupictures::RemoveIfUnused(project_, id);
  MarkMenuEdited(project_);
  EndModal(kAccepted);
  return 0;
}

void CMenuBackgroundForm::Cancel() {
  CMenuBackground& bk = page_.background;
  CMenuButtonList& buttons = page_.buttons;
  const bool changed = bk.assetId != opened_.picture || bk.fillColor != opened_.fill || bk.type != opened_.kind ||
                       buttons.selectionColor != opened_.selection || buttons.activationColor != opened_.activation;
  // The page goes back before the imports are removed: while it still named one of them,
  // PictureInUse would keep that asset in the project.
  bk.assetId = opened_.picture;
  bk.fillColor = opened_.fill;
  bk.type = opened_.kind;
  if (buttons.selectionColor != opened_.selection || buttons.activationColor != opened_.activation)
    buttons.SetButtonColors(opened_.selection, opened_.activation);
  buttons.inheritColors = opened_.inheritColors;
  bk.inherit = opened_.inheritBackground;
  for (int32_t id : imported_) menupictures::RemoveIfUnused(project_, id);
  imported_.clear();
  // Set after the removals, so the opening value wins over whatever they did to the flag.
  project_.SetModified(openedModified_);
  if (changed) PageChanged();
  EndModal(kCancelled);
}

LRESULT CMenuBackgroundForm::OnCancel(WORD, WORD, HWND, bool&) {
  Cancel();
  return 0;
}

LRESULT CMenuBackgroundForm::OnClose(UINT, WPARAM, LPARAM, bool&) {
  Cancel();
  return 0;
}
