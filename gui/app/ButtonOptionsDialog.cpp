/*
 * Switches between two child forms that both stay alive, so edits on the hidden page are kept
 * until OK. SetButton hands the same button to both pages, and OnOk applies both, whichever is
 * showing, before marking the menu as edited and ending the modal run.
 */
#include "ButtonOptionsDialog.h"

#include "MenuEdits.h"
#include "ProjectProperties.h"

CButtonOptionsDialog::CButtonOptionsDialog(CProjectProperties& project)
    : project_(project), caption_(project), thumbnail_(project) {}

void CButtonOptionsDialog::SetButton(CMenuButton* button) {
  caption_.SetButton(button);
  thumbnail_.SetButton(button);
}

HWND CButtonOptionsDialog::CreateSubForm(uint32_t id) {
  switch (id) {
    case CButtonOptForm::kFormId: return CreateChildForm(caption_);
    case CPlayPositionForm::kFormId: return CreateChildForm(thumbnail_);
    default: return nullptr;
  }
}

void CButtonOptionsDialog::ShowPage(uint32_t tab) {
  // Any tab id other than the caption's shows the thumbnail page.
  const bool captionShown = tab == kCaptionTab;
  if (caption_.Handle()) ShowWindow(caption_.Handle(), captionShown ? SW_SHOW : SW_HIDE);
  if (thumbnail_.Handle()) ShowWindow(thumbnail_.Handle(), captionShown ? SW_HIDE : SW_SHOW);
  // The button of the page on show is disabled, so just the other one can be clicked.
  if (HWND button = GetControlWnd(kCaptionTab)) EnableWindow(button, !captionShown);
  if (HWND button = GetControlWnd(kThumbnailTab)) EnableWindow(button, captionShown);
}

LRESULT CButtonOptionsDialog::OnInit(UINT, WPARAM, LPARAM, bool&) {
  ShowPage(kCaptionTab);
  return 0;
}

LRESULT CButtonOptionsDialog::OnTab(WORD, WORD id, HWND, bool&) {
  // The tab buttons' control ids double as page ids.
  ShowPage(id);
  return 0;
}

LRESULT CButtonOptionsDialog::OnOk(WORD, WORD, HWND, bool&) {
  caption_.Apply();
  thumbnail_.Apply();
  MarkMenuEdited(project_);
  EndModal(kAccepted);
  return 0;
}
