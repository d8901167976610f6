// The about box (form 121): the version after the skin's label 1182 and a link to the
// maker's web site. It is run modally, owned by the main frame, and reopens where it was
// last closed during the run.
#pragma once

#include "UIHyperLink.h"
#include "UIKeepPlacement.h"
#include "UIModalForm.h"

class UIResManualCtrl;

class CAboutForm : public UIModalForm<CAboutForm> {
 public:
  static constexpr int kFormId = 121;
  static constexpr DWORD kStyle = WS_POPUP | 0x80, kExStyle = 0;
  static constexpr uint32_t kVersionLabel = 1182;

  UIKeepPlacement placement{WindowPlacementStore::Of<CAboutForm>(), kFormId};

  UI_BEGIN_MSG_MAP(CAboutForm)
    UI_CHAIN_MSG_MAP_MEMBER(placement)
    UI_CHAIN_MSG_MAP_MEMBER(skin)
    UI_CHAIN_MSG_MAP(UIModalForm<CAboutForm>)
    UI_MESSAGE_HANDLER(WM_UIFORM_INIT, OnInitForm)
    UI_MESSAGE_HANDLER(WM_NCHITTEST, OnNcHitTest)
  UI_END_MSG_MAP()

  // The form's one form-implemented control: the link, at the record's place with its id.
  HWND CreateUIControl(HWND parent, const UIResManualCtrl& record);

 private:
  LRESULT OnInitForm(UINT, WPARAM, LPARAM, bool&);
  LRESULT OnNcHitTest(UINT, WPARAM, LPARAM, bool&) { return HTCAPTION; }

  UIHyperLink link_;
};
