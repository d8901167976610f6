// The TV-system panel (form 108): the video system (NTSC, PAL) and the picture shape
// (16:9, 4:3) of the project, each a combo box whose choice goes to the project's
// setter. It follows a new or loaded project; the setters' own events reach the forms
// that draw the shape.
#pragma once

#include "UIBrushSkin.h"
#include "UIForm.h"

class CProjectProperties;

class CTvSystemForm : public UIForm<CTvSystemForm, UIBrushSkin> {
 public:
  static constexpr int kFormId = 108;
  // Children are painted over the form's own picture: the skin's labels are transparent.
  static constexpr DWORD kStyle = WS_CHILD, kExStyle = 0;
  enum ControlId : uint32_t { kVideoSystem = 1113, kTvShape = 1111 };

  explicit CTvSystemForm(CProjectProperties& project);
  ~CTvSystemForm() override;

  UI_BEGIN_MSG_MAP(CTvSystemForm)
    UI_MESSAGE_HANDLER(WM_CREATE, OnCreate)
    UI_MESSAGE_HANDLER(WM_UIFORM_INIT, OnInit)
    UI_MESSAGE_HANDLER(WM_DESTROY, OnDestroy)
    UI_MESSAGE_HANDLER(WM_NCHITTEST, OnHitTest)
    UI_COMMAND_HANDLER(kVideoSystem, CBN_SELENDOK, OnChosen)
    UI_COMMAND_HANDLER(kTvShape, CBN_SELENDOK, OnChosen)
    UI_CHAIN_MSG_MAP_MEMBER(skin)
    UI_CHAIN_MSG_MAP(UIForm<CTvSystemForm, UIBrushSkin>)
  UI_END_MSG_MAP()

 private:
  LRESULT OnCreate(UINT, WPARAM, LPARAM, bool&);
  LRESULT OnInit(UINT, WPARAM, LPARAM, bool&);
  LRESULT OnDestroy(UINT, WPARAM, LPARAM, bool& handled);
  LRESULT OnHitTest(UINT, WPARAM, LPARAM, bool&) { return HTTRANSPARENT; }
  LRESULT OnChosen(WORD, WORD id, HWND, bool&);
  void OnProjectReset();
  void SelectByData(uint32_t id, int32_t data);
  void Unsubscribe();

  CProjectProperties& project_;
  bool subscribed_ = false;
};
