#include "MenuPageForm.h"

HWND CMenuPageForm::CreateSubForm(uint32_t id) {
  return subForms_.Create(hwnd_, id);
}
