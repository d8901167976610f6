// The burn step (form 104). A placeholder until the burn step exists: it makes the page
// from its record; whether a build runs is a stand-in state that tests set.
#pragma once

#include "UIForm.h"
#include "UILinerSkin.h"

class CBurnForm : public UIForm<CBurnForm, UILinerSkin> {
 public:
  static constexpr int kFormId = 104;
  static constexpr DWORD kStyle = WS_CHILD, kExStyle = 0;

  UI_BEGIN_MSG_MAP(CBurnForm)
    UI_MESSAGE_HANDLER(WM_NCHITTEST, OnNcHitTest)
    UI_CHAIN_MSG_MAP_MEMBER(skin)
    UI_CHAIN_MSG_MAP(UIForm<CBurnForm, UILinerSkin>)
  UI_END_MSG_MAP()

  // True while a build runs.
  bool IsBuilding() const { return building_; }
  // Asks the running build to stop, with its final message suppressed; the build goes on
  // until Builder sees the stop word.
  void CancelBuild() { ++cancelRequests_; }

  // The stand-in state.
  void SetBuildingForTest(bool building) { building_ = building; }
  int CancelRequestsForTest() const { return cancelRequests_; }

 private:
  LRESULT OnNcHitTest(UINT, WPARAM, LPARAM, bool&) { return HTTRANSPARENT; }

  bool building_ = false;
  int cancelRequests_ = 0;
};
