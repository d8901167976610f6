// The menu step (form 103). A placeholder until the menu step's forms exist: it makes
// the page from its record and leaves the sub-forms 110 and 111 empty.
#pragma once

#include "StepPlaceholder.h"
#include "UIForm.h"
#include "UILinerSkin.h"

class CMenuPageForm : public UIForm<CMenuPageForm, UILinerSkin> {
 public:
  static constexpr int kFormId = 103;
  static constexpr DWORD kStyle = WS_CHILD | WS_CLIPCHILDREN, kExStyle = 0;

  UI_BEGIN_MSG_MAP(CMenuPageForm)
    UI_MESSAGE_HANDLER(WM_NCHITTEST, OnNcHitTest)
    UI_CHAIN_MSG_MAP_MEMBER(skin)
    UI_CHAIN_MSG_MAP(UIForm<CMenuPageForm, UILinerSkin>)
  UI_END_MSG_MAP()

  HWND CreateSubForm(uint32_t id);

 private:
  LRESULT OnNcHitTest(UINT, WPARAM, LPARAM, bool&) { return HTTRANSPARENT; }

  CEmptySubForms subForms_;
};
