// The menu step's strip of templates ("No menu", "Default menu"): one item per template
// of the project, with its picture (always shown at 16:9) and its name, in the order the
// templates were added. A click on a template tells the parent form (1026), which makes
// it the project's template; the strip frames the project's current template.
#pragma once

#include <cstdint>

#include "ItemListCtrl.h"

class CMenuTemplate;
class CProjectProperties;

class CTemplateListCtrl : public CItemListCtrl {
 public:
  explicit CTemplateListCtrl(CProjectProperties& project);
  ~CTemplateListCtrl() override;

  // The template id of the selected item; -1 when nothing (or no listed template) is
  // selected.
  int32_t GetSelectedTemplate() const;

  UI_BEGIN_MSG_MAP(CTemplateListCtrl)
    UI_MESSAGE_HANDLER(WM_DESTROY, OnDestroy)
    UI_MESSAGE_HANDLER(WM_LBUTTONDOWN, OnButtonDown)
    UI_MESSAGE_HANDLER(WM_LBUTTONDBLCLK, OnDoubleClick)
    UI_CHAIN_MSG_MAP(CItemListCtrl)
  UI_END_MSG_MAP()

 protected:
  void OnCreated() override;
  void OnLayoutChanged() override;

 private:
  LRESULT OnDestroy(UINT, WPARAM, LPARAM, bool& handled);
  LRESULT OnButtonDown(UINT, WPARAM, LPARAM lParam, bool&);
  LRESULT OnDoubleClick(UINT, WPARAM, LPARAM, bool&) { return 0; }

  // Project events.
  void OnTemplateAdded(CMenuTemplate* added);
  void OnTemplateChanged(int32_t id);
  void OnProjectReset();

  void AddTemplateItem(const CMenuTemplate& added);
  // The template's thumbnail stretched to the picture size; none without a layout or a
  // thumbnail.
  HBITMAP MakePicture(int32_t templateId) const;
  // The item of the template becomes the selection; the item count when no item has it.
  void SelectTemplateItem(int32_t id);

  CProjectProperties& project_;
  bool notifying_ = false;  // the strip itself is telling of a selection
  bool subscribed_ = false;
};
