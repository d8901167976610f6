#include "MenuPageForm.h"

#include "ProjectProperties.h"

CMenuPageForm::CMenuPageForm() : CMenuPageForm(CProjectProperties::Instance()) {}

CMenuPageForm::CMenuPageForm(CProjectProperties& project) : templates_(project), screen_(project) {}

CMenuPageForm::~CMenuPageForm() {
  // The container's window goes first, while the sub-forms it holds are whole.
  Destroy();
}

HWND CMenuPageForm::CreateSubForm(uint32_t id) {
  switch (id) {
    case CTemplateListForm::kFormId: return CreateChildForm(templates_);
    case CMenuScreenForm::kFormId: return CreateChildForm(screen_);
    default: return nullptr;
  }
}
