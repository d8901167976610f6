// What a step page that is still a placeholder puts where each of its sub-forms goes: an
// empty child window, so that the page's own record is made whole and the frame can be
// dragged by it. The step pages replace it with their real sub-forms.
#pragma once

#include <cstdint>
#include <map>
#include <memory>

#include "UIWindow.h"

class CEmptySubForm : public UIWindow {
 public:
  HWND CreateIn(HWND parent, uint32_t id) {
    static UIWindowClass cls(L"OrvEmptySubForm", UIWindowClass::kDefaultStyle, IDC_ARROW, HBRUSH(COLOR_BTNSHADOW + 1));
    RECT none = {0, 0, 0, 0};
    return Create(cls, parent, none, nullptr, WS_CHILD, 0, id);
  }

  UI_BEGIN_MSG_MAP(CEmptySubForm)
    UI_MESSAGE_HANDLER(WM_NCHITTEST, OnNcHitTest)
  UI_END_MSG_MAP()

 private:
  LRESULT OnNcHitTest(UINT, WPARAM, LPARAM, bool&) { return HTTRANSPARENT; }
};

// The empty sub-forms of one placeholder page, by form id.
class CEmptySubForms {
 public:
  HWND Create(HWND parent, uint32_t id) {
    auto& form = forms_[id];
    form = std::make_unique<CEmptySubForm>();
    return form->CreateIn(parent, id);
  }

 private:
  std::map<uint32_t, std::unique_ptr<CEmptySubForm>> forms_;
};
