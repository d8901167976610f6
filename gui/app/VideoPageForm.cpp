/*
 * Shares one project among the page's sub-forms, creates their windows on request by id, and opens
 * the about dialog.
 */
#include "VideoPageForm.h"

#include "AboutForm.h"
#include "ProjectProperties.h"

CVideoPageForm::CVideoPageForm() : CVideoPageForm(CProjectProperties::Instance()) {}

// The player is the one sub-form built without the project.
CVideoPageForm::CVideoPageForm(CProjectProperties& project)
    : videoList_(project), tvSystem_(project), videoInfo_(project), toolbar_(project) {}

// The sub-forms' windows are children of the page's: it goes first, while they still
// answer their WM_DESTROY.
CVideoPageForm::~CVideoPageForm() { Destroy(); }

// The form objects are members, so a call only makes the window; an unknown id gives null.
HWND CVideoPageForm::CreateSubForm(uint32_t id) {
  switch (id) {
    case CVideoListForm::kFormId: return CreateChildForm(videoList_);
    case CPlayerForm::kFormId: return CreateChildForm(player_);
    case CTvSystemForm::kFormId: return CreateChildForm(tvSystem_);
    case CVideoInfoForm::kFormId: return CreateChildForm(videoInfo_);
    case CProjectToolbarForm::kFormId: return CreateChildForm(toolbar_);
    default: return nullptr;
  }
}

LRESULT CVideoPageForm::OnAbout(WORD, WORD, HWND, bool&) {
  CAboutForm about;
  // The page is itself a child window, so the dialog is given the top-level window above it.
  about.DoModal(GetAncestor(hwnd_, GA_ROOT));
  return 0;
}
