/*
 * Edits a private copy of the default menu style and writes it to the shared CMenuStyle only on
 * OK. OnInit fills working_ from the style, the control handlers change working_ alone, and
 * ShowKind redraws the two kind buttons from it. Importing is the exception: the picture enters
 * the project at once, so its id is kept in imported_ and both ways out of the dialog go through
 * DropImported.
 */
#include "ColorImageDialog.h"

#include "MediaAsset.h"
#include "MenuEdits.h"
#include "MenuPictures.h"
#include "MenuStyle.h"
#include "ProjectProperties.h"
#include "UIColorPicker.h"

CColorImageDialog::CColorImageDialog(CProjectProperties& project) : project_(project) {}

COLORREF CColorImageDialog::PickerColor(uint32_t id) const {
  HWND picker = GetControlWnd(id);
  return picker ? COLORREF(SendMessageW(picker, UIColorPicker::kGetColor, 0, 0)) : 0;
}

void CColorImageDialog::ShowKind() {
  updateMap_.TakeCheck(kPictureKind);
  updateMap_.TakeCheck(kColorKind);
  updateMap_.SetChecked(kColorKind, working_.kind == 0);
  updateMap_.SetChecked(kPictureKind, working_.kind == 1);
  updateMap_.Apply();
}

LRESULT CColorImageDialog::OnInit(UINT, WPARAM, LPARAM, bool&) {
  if (!updateMap_.TakeChildWindows(*this)) return -1;
  const CMenuStyle& style = CMenuStyle::Instance();
  working_ = {style.backgroundType, style.pictureAssetId, style.fillColor, style.selectionColor,
              style.activationColor};
  // Taken before an import can touch the project, so that Cancel can put the flag back.
  openedModified_ = project_.IsModified();
  const std::pair<uint32_t, COLORREF> pickers[] = {
      {kSelection, working_.selection}, {kActivation, working_.activation}, {kFill, working_.fill}};
  for (const auto& picker : pickers)
    if (HWND window = GetControlWnd(picker.first)) SendMessageW(window, UIColorPicker::kSetColor, 0, LPARAM(picker.second));
  menupictures::ShowPath(project_, GetControlWnd(kPicturePath), working_.picture, true);
  ShowKind();
  return 0;
}

LRESULT CColorImageDialog::OnKind(WORD, WORD id, HWND, bool&) {
  // Only the kind changes; the picture id and the fill colour both stay in working_, so switching
  // back finds them again.
  working_.kind = id == kPictureKind ? 1 : 0;
  ShowKind();
  return 0;
}

LRESULT CColorImageDialog::OnButtonColorChanged(int, NMHDR*, bool&) {
  // Serves both button pickers, so it reads both rather than asking which one sent the
  // notification.
  working_.selection = PickerColor(kSelection);
  working_.activation = PickerColor(kActivation);
  return 0;
}

LRESULT CColorImageDialog::OnFillChanged(int, NMHDR*, bool&) {
  working_.fill = PickerColor(kFill);
  working_.kind = 0;
  ShowKind();
  return 0;
}

LRESULT CColorImageDialog::OnImport(WORD, WORD, HWND, bool&) {
  CMediaAsset* asset = menupictures::ImportPicture(project_, hwnd_);
  if (!asset) return 0;
  imported_.push_back(asset->GetId());
  // With style picture 5, importing 8 leaves 5 alone, since the style still refers to it;
  // importing 9 next offers 8 for removal.
  const int32_t before = working_.picture;
  working_.picture = asset->GetId();
  working_.kind = 1;
  // The style's own picture is OK's to replace; one chosen earlier in this dialog goes.
  if (before != CMenuStyle::Instance().pictureAssetId) menupictures::RemoveIfUnused(project_, before);
  menupictures::ShowPath(project_, GetControlWnd(kPicturePath), asset->GetId());
  ShowKind();
  return 0;
}

void CColorImageDialog::DropImported() {
  for (int32_t id : imported_) menupictures::RemoveIfUnused(project_, id);
  imported_.clear();
}

LRESULT CColorImageDialog::OnOk(WORD, WORD, HWND, bool&) {
  CMenuStyle& style = CMenuStyle::Instance();
  const int32_t before = style.pictureAssetId;
  style.backgroundType = working_.kind;
  style.pictureAssetId = working_.picture;
  style.fillColor = working_.fill;
  style.selectionColor = working_.selection;
  style.activationColor = working_.activation;
  // Must come before the old picture is offered for removal: until the pages have taken the new
  // style, inheriting ones may still show the old picture and keep it in use.
  project_.ApplyDefaultStyleToAllMenus();
  if (before != working_.picture) menupictures::RemoveIfUnused(project_, before);
  DropImported();
  MarkMenuEdited(project_);
  project_.MenuContentChanged().Fire();
  EndModal(kAccepted);
  return 0;
}

void CColorImageDialog::Cancel() {
  DropImported();
  // Comes after DropImported, so that neither the import nor its removal leaves its mark on the
  // flag.
  project_.SetModified(openedModified_);
  EndModal(kCancelled);
}

LRESULT CColorImageDialog::OnCancel(WORD, WORD, HWND, bool&) {
  Cancel();
  return 0;
}

LRESULT CColorImageDialog::OnClose(UINT, WPARAM, LPARAM, bool&) {
  Cancel();
  return 0;
}
