/*
 * Edits a button's thumbnail settings through a frame picker and holds them back until Apply.
 * SetButton has to come first, since creating the picker, OnInit and Apply do nothing without a
 * button. The picker's notifications then refresh position_ and the two labels, while the button
 * itself stays untouched.
 */
#include "PlayPositionForm.h"

#include "DibBitmap.h"
#include "MenuButton.h"
#include "ProjectProperties.h"

CPlayPositionForm::CPlayPositionForm(CProjectProperties& project) : project_(project), picker_(project) {}

HWND CPlayPositionForm::CreateSubForm(uint32_t id) {
  if (id != CThumbSelectForm::kFormId || !button_) return nullptr;
  picker_.SetAsset(button_->refAsset);
  // The picker opens at the button's frame, in one seek.
  picker_.SeekTo(button_->thumbPos);
  return CreateChildForm(picker_);
}

LRESULT CPlayPositionForm::OnInit(UINT, WPARAM, LPARAM, bool&) {
  if (!button_) return 0;
  if (HWND check = GetControlWnd(kShown))
    SendMessageW(check, BM_SETCHECK, button_->showThumb ? BST_CHECKED : BST_UNCHECKED, 0);
  position_ = button_->thumbPos;
  picker_.SeekTo(position_);
  // With a decoder, the picker's own position replaces the requested one, so the labels match the
  // frame it settled on.
  if (picker_.HasDecoder()) position_ = picker_.Position();
  ShowPosition();
  return 0;
}

void CPlayPositionForm::ShowPosition() {
  wchar_t frame[16];
  _snwprintf(frame, 16, L"%d", int(position_.frame));
  frame[15] = 0;
  if (HWND label = GetControlWnd(kFrame)) SetWindowTextW(label, frame);
  const int64_t time = position_.HasTime() && position_.time > 0 ? position_.time : 0;
  if (HWND label = GetControlWnd(kTime)) SetWindowTextW(label, FormatPlayTime(time).c_str());
}

LRESULT CPlayPositionForm::OnFrameMoved(int, NMHDR*, bool&) {
  position_ = picker_.Position();
  ShowPosition();
  return 0;
}

void CPlayPositionForm::Apply() {
  if (!button_) return;
  if (HWND check = GetControlWnd(kShown)) button_->showThumb = SendMessageW(check, BM_GETCHECK, 0, 0) == BST_CHECKED;
  const CDibBitmap* frame = picker_.GetFrame();
  // Without a frame the old thumbnail and position stay together; the shown flag has already been
  // written.
  if (!frame) return;
  // The button gets a clone, so the picker keeps its own frame.
  button_->SetThumbnail(frame->Clone());
  button_->thumbPos = picker_.Position();
}
