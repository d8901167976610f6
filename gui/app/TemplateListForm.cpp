/*
 * Joins the template strip to its scroll bar and to the project. Bar messages go down to the list,
 * and the list's notifications come back up with a new scroll state or a changed selection, which
 * is written to the project at once. The list exists only after CreateUIControl has succeeded, so
 * the handlers test list_ before using it.
 */
#include "TemplateListForm.h"

#include "MenuEdits.h"
#include "Nollex.h"
#include "ProjectProperties.h"
#include "UIResManualCtrl.h"

CTemplateListForm::CTemplateListForm(CProjectProperties& project) : project_(project) {}

CTemplateListForm::~CTemplateListForm() {
  // The windows go first, while the list object that serves one of them is still alive.
  Destroy();
  list_.reset();
}

HWND CTemplateListForm::CreateUIControl(HWND parent, const UIResManualCtrl& record) {
  if (record.id != int32_t(kList)) return nullptr;
  auto list = std::make_unique<CTemplateListCtrl>(project_);
  if (!list->CreateList(parent, record.rect, UINT(record.id))) {
    LogMsgW(L"CTemplateListForm::CreateUIControl - failed to create panel control %d\n", int(record.id));
    return nullptr;
  }
  list_ = std::move(list);
  list_->ApplySkin(record.font, record.colors);
  return list_->Handle();
}

LRESULT CTemplateListForm::OnInit(UINT, WPARAM, LPARAM, bool&) {
  if (list_) {
    CItemListCtrl::ScrollState state;
    list_->GetScrollState(state);
    SetScrollBar(state);
  }
  return 0;
}

void CTemplateListForm::SetScrollBar(const CItemListCtrl::ScrollState& state) {
  if (HWND bar = GetControlWnd(kScrollBar)) CItemListCtrl::ShowScrollState(bar, state);
}

LRESULT CTemplateListForm::OnListScrolled(int, NMHDR* header, bool&) {
  // The list sends a whole ScrollState behind the NMHDR pointer, so this cast holds for
  // kNotifyScroll alone.
  SetScrollBar(*reinterpret_cast<const CItemListCtrl::ScrollState*>(header));
  return 0;
}

LRESULT CTemplateListForm::OnListSelection(int, NMHDR*, bool&) {
  const int32_t chosen = list_ ? list_->GetSelectedTemplate() : -1;
  project_.SetCurrentTemplate(chosen);
  // The template is part of the project file: choosing one is an edit to save.
  MarkMenuEdited(project_);
  return 0;
}

LRESULT CTemplateListForm::OnScroll(UINT, WPARAM wParam, LPARAM, bool&) {
  if (list_) list_->ScrollFromBar(wParam);
  return 0;
}
