// The video list form (form 106): the strip of clips (control 1016, a CVideoListCtrl the
// form makes in place of its form-implemented control), its scroll bar (1028) and the
// add (1017) and remove (1018) buttons. Adding asks for files through the project's
// prompt and hands them to the project; the strip's selection becomes the project's
// current clip.
#pragma once

#include <memory>

#include "UIForm.h"
#include "UIUpdateMap.h"
#include "UILinerSkin.h"
#include "VideoListCtrl.h"

class CProjectProperties;

class CVideoListForm : public UIForm<CVideoListForm, UILinerSkin> {
 public:
  static constexpr int kFormId = 106;
  // Children are painted over the form's own picture: the skin's labels are transparent.
  static constexpr DWORD kStyle = WS_CHILD, kExStyle = 0;
  enum ControlId : uint32_t { kList = 1016, kAdd = 1017, kRemove = 1018, kScrollBar = 1028 };

  explicit CVideoListForm(CProjectProperties& project);
  ~CVideoListForm() override;

  HWND CreateUIControl(HWND parent, const UIResManualCtrl& record);
  void OnAddButton();
  CVideoListCtrl* List() const { return list_.get(); }

  UI_BEGIN_MSG_MAP(CVideoListForm)
    UI_MESSAGE_HANDLER(WM_UIFORM_INIT, OnInit)
    UI_MESSAGE_HANDLER(WM_DESTROY, OnDestroy)
    UI_MESSAGE_HANDLER(WM_NCHITTEST, OnHitTest)
    UI_COMMAND_HANDLER(kAdd, BN_CLICKED, OnAdd)
    UI_COMMAND_HANDLER(kRemove, BN_CLICKED, OnRemove)
    UI_NOTIFY_HANDLER(kList, CItemListCtrl::kNotifyScroll, OnListScrolled)
    UI_NOTIFY_HANDLER(kList, CItemListCtrl::kNotifySelection, OnListSelection)
    UI_MESSAGE_HANDLER(WM_HSCROLL, OnScroll)
    UI_CHAIN_MSG_MAP_MEMBER(skin)
    UI_CHAIN_MSG_MAP(UIForm<CVideoListForm, UILinerSkin>)
  UI_END_MSG_MAP()

 private:
  LRESULT OnInit(UINT, WPARAM, LPARAM, bool&);
  LRESULT OnDestroy(UINT, WPARAM, LPARAM, bool& handled);
  LRESULT OnHitTest(UINT, WPARAM, LPARAM, bool&) { return HTTRANSPARENT; }
  LRESULT OnAdd(WORD, WORD, HWND, bool&);
  LRESULT OnRemove(WORD, WORD, HWND, bool&);
  LRESULT OnListScrolled(int, NMHDR* header, bool&);
  LRESULT OnListSelection(int, NMHDR*, bool&);
  LRESULT OnScroll(UINT, WPARAM wParam, LPARAM, bool&);
  void OnCurrentAssetChanged(int32_t id);
  void SetScrollBar(const CItemListCtrl::ScrollState& state);

  CProjectProperties& project_;
  UIUpdateMap updateMap_{kAdd, kRemove};
  std::unique_ptr<CVideoListCtrl> list_;
  bool subscribed_ = false;
};
