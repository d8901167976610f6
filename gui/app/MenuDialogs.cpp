/*
 * Each function builds its dialog on the stack around the one project instance, runs it modally
 * and turns the outcome into the caller's terms.
 */
#include "MenuDialogs.h"

#include "ButtonOptionsDialog.h"
#include "ColorImageDialog.h"
#include "MenuBackgroundForm.h"
#include "MenuButtonList.h"
#include "MenuPage.h"
#include "MenuScreenCtrl.h"
#include "ProjectProperties.h"
#include "ThumbnailSelectDialog.h"

namespace {

// Every outcome other than kAccepted counts as a cancel.
int Result(int modal) { return modal == UIModalFormBase::kAccepted ? IDOK : IDCANCEL; }

}  // namespace

int RunMenuBackgroundDialog(HWND owner) {
  CProjectProperties& project = CProjectProperties::Instance();
  CMenuPage* page = CMenuScreenCtrl::ShownPage(project);
  // Without a page to edit, the dialog is not opened.
  if (!page) return IDCANCEL;
  CMenuBackgroundForm dialog(project, *page);
  return Result(dialog.DoModal(owner));
}

int RunButtonOptionsDialog(HWND owner, CMenuButton& button) {
  CButtonOptionsDialog dialog(CProjectProperties::Instance());
  dialog.SetButton(&button);
  return Result(dialog.DoModal(owner));
}

bool RunChapterListDialog(HWND owner, CMenuPage& page, std::vector<ClipButtonEdit>& out) {
  // Cleared before the dialog runs, so edits from an earlier call cannot survive a cancel.
  out.clear();
  CThumbnailSelectDialog dialog(CProjectProperties::Instance(), page.Id());
  if (dialog.DoModal(owner) != UIModalFormBase::kAccepted) return false;
  out = dialog.TakeEdits();
  return true;
}

int RunDefaultStyleDialog(HWND owner) {
  CColorImageDialog dialog(CProjectProperties::Instance());
  return Result(dialog.DoModal(owner));
}
