// The template list (form 110), the left-hand half of the menu step: the strip of
// templates (control 1022, a CTemplateListCtrl the form makes in place of its
// form-implemented control) and its scroll bar (1029). The template the user picks
// becomes the project's template.
#pragma once

#include <memory>

#include "TemplateListCtrl.h"
#include "UIForm.h"
#include "UILinerSkin.h"

class CProjectProperties;

class CTemplateListForm : public UIForm<CTemplateListForm, UILinerSkin> {
 public:
  static constexpr int kFormId = 110;
  // Not clipping its children: the form paints under its transparent labels.
  static constexpr DWORD kStyle = WS_CHILD, kExStyle = 0;
  enum ControlId : uint32_t { kList = 1022, kScrollBar = 1029 };

  explicit CTemplateListForm(CProjectProperties& project);
  ~CTemplateListForm() override;

  HWND CreateUIControl(HWND parent, const UIResManualCtrl& record);
  CTemplateListCtrl* List() const { return list_.get(); }

  UI_BEGIN_MSG_MAP(CTemplateListForm)
    UI_MESSAGE_HANDLER(WM_UIFORM_INIT, OnInit)
    UI_MESSAGE_HANDLER(WM_NCHITTEST, OnHitTest)
    UI_NOTIFY_HANDLER(kList, CItemListCtrl::kNotifyScroll, OnListScrolled)
    UI_NOTIFY_HANDLER(kList, CItemListCtrl::kNotifySelection, OnListSelection)
    UI_MESSAGE_HANDLER(WM_HSCROLL, OnScroll)
    UI_CHAIN_MSG_MAP_MEMBER(skin)
    UI_CHAIN_MSG_MAP(UIForm<CTemplateListForm, UILinerSkin>)
  UI_END_MSG_MAP()

 private:
  LRESULT OnInit(UINT, WPARAM, LPARAM, bool&);
  LRESULT OnHitTest(UINT, WPARAM, LPARAM, bool&) { return HTTRANSPARENT; }
  LRESULT OnListScrolled(int, NMHDR* header, bool&);
  LRESULT OnListSelection(int, NMHDR*, bool&);
  LRESULT OnScroll(UINT, WPARAM wParam, LPARAM, bool&);
  void SetScrollBar(const CItemListCtrl::ScrollState& state);

  CProjectProperties& project_;
  std::unique_ptr<CTemplateListCtrl> list_;
};
