// The video step (form 102): the page that holds the clip list (106), the preview player
// (107), the TV-system panel (108), the clip information (109) and the project toolbar
// (115), and the about button (1259). The sub-forms live as long as the page.
#pragma once

#include "PlayerForm.h"
#include "ProjectToolbarForm.h"
#include "TvSystemForm.h"
#include "UIForm.h"
#include "UILinerSkin.h"
#include "VideoInfoForm.h"
#include "VideoListForm.h"

class CProjectProperties;

class CVideoPageForm : public UIForm<CVideoPageForm, UILinerSkin> {
 public:
  static constexpr int kFormId = 102;
  static constexpr DWORD kStyle = WS_CHILD | WS_CLIPCHILDREN, kExStyle = 0;
  static constexpr uint32_t kAbout = 1259;

  // The program's one project.
  CVideoPageForm();
  explicit CVideoPageForm(CProjectProperties& project);
  ~CVideoPageForm() override;

  UI_BEGIN_MSG_MAP(CVideoPageForm)
    UI_MESSAGE_HANDLER(WM_CREATE, OnCreate)
    UI_MESSAGE_HANDLER(WM_NCHITTEST, OnNcHitTest)
    UI_MESSAGE_HANDLER(WM_DESTROY, OnDestroy)
    UI_COMMAND_ID_HANDLER(kAbout, OnAbout)
    UI_CHAIN_MSG_MAP_MEMBER(skin)
    UI_CHAIN_MSG_MAP(UIForm<CVideoPageForm, UILinerSkin>)
  UI_END_MSG_MAP()

  HWND CreateSubForm(uint32_t id);

  CVideoListForm& VideoList() { return videoList_; }
  CPlayerForm& Player() { return player_; }
  CTvSystemForm& TvSystem() { return tvSystem_; }
  CVideoInfoForm& VideoInfo() { return videoInfo_; }
  CProjectToolbarForm& Toolbar() { return toolbar_; }

 private:
  LRESULT OnCreate(UINT, WPARAM, LPARAM, bool&) { return 0; }
  LRESULT OnNcHitTest(UINT, WPARAM, LPARAM, bool&) { return HTTRANSPARENT; }
  LRESULT OnDestroy(UINT, WPARAM, LPARAM, bool& handled) {
    handled = false;
    return 0;
  }
  LRESULT OnAbout(WORD, WORD, HWND, bool&);

  CVideoListForm videoList_;
  CPlayerForm player_;
  CTvSystemForm tvSystem_;
  CVideoInfoForm videoInfo_;
  CProjectToolbarForm toolbar_;
};
