// The menu step (form 103): a container of the template list (form 110) on the left and
// the menu screen (form 111) on the right, both built with it from its form record and
// destroyed with it.
#pragma once

#include "MenuScreenForm.h"
#include "TemplateListForm.h"
#include "UIForm.h"
#include "UILinerSkin.h"

class CProjectProperties;

class CMenuPageForm : public UIForm<CMenuPageForm, UILinerSkin> {
 public:
  static constexpr int kFormId = 103;
  static constexpr DWORD kStyle = WS_CHILD | WS_CLIPCHILDREN, kExStyle = 0;

  CMenuPageForm();
  explicit CMenuPageForm(CProjectProperties& project);
  ~CMenuPageForm() override;

  // The form template's hook: 110 the template list, 111 the menu screen.
  HWND CreateSubForm(uint32_t id);

  CTemplateListForm& Templates() { return templates_; }
  CMenuScreenForm& Screen() { return screen_; }

  UI_BEGIN_MSG_MAP(CMenuPageForm)
    UI_MESSAGE_HANDLER(WM_NCHITTEST, OnNcHitTest)
    UI_CHAIN_MSG_MAP_MEMBER(skin)
    UI_CHAIN_MSG_MAP(UIForm<CMenuPageForm, UILinerSkin>)
  UI_END_MSG_MAP()

 private:
  LRESULT OnNcHitTest(UINT, WPARAM, LPARAM, bool&) { return HTTRANSPARENT; }

  CTemplateListForm templates_;
  CMenuScreenForm screen_;
};
