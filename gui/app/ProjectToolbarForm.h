// The project toolbar (form 115): new (1159), open (1092) and save (1093) of the project
// file. The file dialogs and every message go through the project's prompt. A save that
// fails tells the user and leaves the project as it was (modified, same name); an
// opened project whose clip files are gone names them in one message, so that the next
// save does not drop them unnoticed.
#pragma once

#include <string>

#include "UIBrushSkin.h"
#include "UIForm.h"

class CProjectProperties;

class CProjectToolbarForm : public UIForm<CProjectToolbarForm, UIBrushSkin> {
 public:
  static constexpr int kFormId = 115;
  // Children are painted over the form's own picture: the skin's labels are transparent.
  static constexpr DWORD kStyle = WS_CHILD, kExStyle = 0;
  enum ControlId : uint32_t { kNew = 1159, kOpen = 1092, kSave = 1093 };
  static constexpr int kStringErrorCaption = 30;
  static constexpr int kStringInfoCaption = 47;

  explicit CProjectToolbarForm(CProjectProperties& project);

  void NewProject();
  void OpenProject();
  void SaveProject();

  UI_BEGIN_MSG_MAP(CProjectToolbarForm)
    UI_MESSAGE_HANDLER(WM_NCHITTEST, OnHitTest)
    UI_COMMAND_HANDLER(kNew, BN_CLICKED, OnCommand)
    UI_COMMAND_HANDLER(kOpen, BN_CLICKED, OnCommand)
    UI_COMMAND_HANDLER(kSave, BN_CLICKED, OnCommand)
    UI_CHAIN_MSG_MAP_MEMBER(skin)
    UI_CHAIN_MSG_MAP(UIForm<CProjectToolbarForm, UIBrushSkin>)
  UI_END_MSG_MAP()

 private:
  LRESULT OnHitTest(UINT, WPARAM, LPARAM, bool&) { return HTTRANSPARENT; }
  LRESULT OnCommand(WORD, WORD id, HWND, bool&);
  std::wstring UiString(int id) const;

  CProjectProperties& project_;
};
