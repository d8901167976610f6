#include "VideoPageForm.h"

HWND CVideoPageForm::CreateSubForm(uint32_t id) {
  return subForms_.Create(hwnd_, id);
}
