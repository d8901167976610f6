#include "VideoPageForm.h"

#include "ProjectProperties.h"

CVideoPageForm::CVideoPageForm() : CVideoPageForm(CProjectProperties::Instance()) {}

CVideoPageForm::CVideoPageForm(CProjectProperties& project)
    : videoList_(project), tvSystem_(project), videoInfo_(project), toolbar_(project) {}

// The sub-forms' windows are children of the page's: it goes first, while they still
// answer their WM_DESTROY.
CVideoPageForm::~CVideoPageForm() { Destroy(); }

HWND CVideoPageForm::CreateSubForm(uint32_t id) {
  switch (id) {
    case CVideoListForm::kFormId: return CreateChildForm(videoList_);
    case 107: return player_.Create(hwnd_, id);
    case CTvSystemForm::kFormId: return CreateChildForm(tvSystem_);
    case CVideoInfoForm::kFormId: return CreateChildForm(videoInfo_);
    case CProjectToolbarForm::kFormId: return CreateChildForm(toolbar_);
    default: return nullptr;
  }
}

LRESULT CVideoPageForm::OnAbout(WORD, WORD, HWND, bool&) { return 0; }
