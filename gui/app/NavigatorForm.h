// The title strip (form 101): the program's caption with the project's name, the three
// step buttons (the current step's disabled), close, minimise, help, and the popup with
// the log commands and the about box.
#pragma once

#include <cstdint>

#include "AppResources.h"
#include "UIForm.h"
#include "UILinerSkin.h"
#include "UIMessageLoop.h"
#include "UIUpdateMap.h"

class CProjectProperties;

class CNavigatorForm : public UIForm<CNavigatorForm, UILinerSkin>, public UIIdleHandler {
 public:
  static constexpr int kFormId = 101;
  static constexpr DWORD kStyle = WS_CHILD, kExStyle = 0;
  enum : uint32_t {
    kVideoStep = 1003,
    kMenuStep = 1004,
    kBurnStep = 1005,
    kClose = 1006,
    kMinimise = 1177,
    kHelp = 1258,
    kPopup = 1179,
    kCaption = 1053,
  };

  CNavigatorForm();
  ~CNavigatorForm() override;

  UI_BEGIN_MSG_MAP(CNavigatorForm)
    UI_MESSAGE_HANDLER(WM_UIFORM_INIT, OnInitForm)
    UI_MESSAGE_HANDLER(WM_NCHITTEST, OnNcHitTest)
    UI_MESSAGE_HANDLER(WM_DESTROY, OnDestroy)
    UI_COMMAND_ID_HANDLER(kClose, OnClose)
    UI_COMMAND_ID_HANDLER(kMinimise, OnMinimise)
    UI_COMMAND_ID_HANDLER(kHelp, OnHelp)
    UI_COMMAND_ID_HANDLER(kVideoStep, OnStep)
    UI_COMMAND_ID_HANDLER(kMenuStep, OnStep)
    UI_COMMAND_ID_HANDLER(kBurnStep, OnStep)
    UI_COMMAND_HANDLER(kPopup, BN_CLICKED, OnPopup)
    UI_COMMAND_HANDLER(kPopup, BN_DOUBLECLICKED, OnClose)
    UI_COMMAND_ID_HANDLER(ID_OPEN_LOG_FILE, OnOpenLogFile)
    UI_COMMAND_ID_HANDLER(ID_OPEN_LOG_FOLDER, OnOpenLogFolder)
    UI_COMMAND_ID_HANDLER(ID_ABOUT, OnAbout)
    UI_CHAIN_MSG_MAP_MEMBER(skin)
    UI_CHAIN_MSG_MAP(UIForm<CNavigatorForm, UILinerSkin>)
  UI_END_MSG_MAP()

  // Each step button is enabled unless its step is the current one; applied to every
  // button when forced, to the changed ones otherwise.
  void UpdateStepButtons(bool force);
  void UpdateCaption();
  void OnProjectReset() { UpdateCaption(); }
  BOOL OnIdle() override;
  // The popup at the lower-left corner of its button; the chosen item comes back as a
  // command.
  void OnSysMenu();

 private:
  LRESULT OnInitForm(UINT, WPARAM, LPARAM, bool&);
  LRESULT OnNcHitTest(UINT, WPARAM, LPARAM, bool&) { return HTTRANSPARENT; }
  LRESULT OnDestroy(UINT, WPARAM, LPARAM, bool&);
  LRESULT OnClose(WORD, WORD, HWND, bool&);
  LRESULT OnMinimise(WORD, WORD, HWND, bool&);
  LRESULT OnHelp(WORD, WORD, HWND, bool&);
  LRESULT OnStep(WORD, WORD id, HWND, bool&);
  LRESULT OnPopup(WORD, WORD, HWND, bool&);
  LRESULT OnOpenLogFile(WORD, WORD, HWND, bool&);
  LRESULT OnOpenLogFolder(WORD, WORD, HWND, bool&);
  LRESULT OnAbout(WORD, WORD, HWND, bool&);
  void StopListening();

  UIUpdateMap updateMap_;
  bool shownModified_ = false;
  // Where the form registered itself, while it is registered.
  CProjectProperties* project_ = nullptr;
  UIMessageLoop* loop_ = nullptr;
};
