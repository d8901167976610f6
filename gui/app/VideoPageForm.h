// The video step (form 102). A placeholder until the video step's forms exist: it makes
// the page from its record and leaves the sub-forms 106 to 109 and 115 empty.
#pragma once

#include "StepPlaceholder.h"
#include "UIForm.h"
#include "UILinerSkin.h"

class CVideoPageForm : public UIForm<CVideoPageForm, UILinerSkin> {
 public:
  static constexpr int kFormId = 102;
  static constexpr DWORD kStyle = WS_CHILD | WS_CLIPCHILDREN, kExStyle = 0;

  UI_BEGIN_MSG_MAP(CVideoPageForm)
    UI_MESSAGE_HANDLER(WM_NCHITTEST, OnNcHitTest)
    UI_CHAIN_MSG_MAP_MEMBER(skin)
    UI_CHAIN_MSG_MAP(UIForm<CVideoPageForm, UILinerSkin>)
  UI_END_MSG_MAP()

  HWND CreateSubForm(uint32_t id);

 private:
  LRESULT OnNcHitTest(UINT, WPARAM, LPARAM, bool&) { return HTTRANSPARENT; }

  CEmptySubForms subForms_;
};
