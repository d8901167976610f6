// The thumbnail page of the button options (form 114): whether the button shows its
// thumbnail, and the frame of its clip it shows, chosen on the frame picker (119) with
// the frame's number and time beside it. Apply writes both into the button.
#pragma once

#include <cstdint>

#include "MediaPosition.h"
#include "ThumbSelectForm.h"
#include "UIBrushSkin.h"
#include "UIForm.h"

class CMenuButton;
class CProjectProperties;

class CPlayPositionForm : public UIForm<CPlayPositionForm, UIBrushSkin> {
 public:
  static constexpr int kFormId = 114;
  // Transparent labels: the form paints under its controls (no WS_CLIPCHILDREN).
  static constexpr DWORD kStyle = WS_CHILD, kExStyle = 0;
  enum ControlId : uint32_t { kShown = 1050, kFrame = 1084, kTime = 1086, kPicker = CThumbSelectForm::kFormId };

  explicit CPlayPositionForm(CProjectProperties& project);

  // Before the window exists.
  void SetButton(CMenuButton* button) { button_ = button; }
  HWND CreateSubForm(uint32_t id);
  // The shown flag and, when the picker shows a frame, a copy of it and its position
  // into the button.
  void Apply();

  const MediaPosition& Position() const { return position_; }
  CThumbSelectForm& Picker() { return picker_; }

  UI_BEGIN_MSG_MAP(CPlayPositionForm)
    UI_MESSAGE_HANDLER(WM_UIFORM_INIT, OnInit)
    UI_MESSAGE_HANDLER(WM_NCHITTEST, OnHitTest)
    UI_NOTIFY_HANDLER(kPicker, CThumbSelectForm::kMoved, OnFrameMoved)
    UI_NOTIFY_HANDLER(kPicker, CThumbSelectForm::kChosen, OnFrameMoved)
    UI_CHAIN_MSG_MAP_MEMBER(skin)
    UI_CHAIN_MSG_MAP(UIForm<CPlayPositionForm, UIBrushSkin>)
  UI_END_MSG_MAP()

 private:
  LRESULT OnInit(UINT, WPARAM, LPARAM, bool&);
  LRESULT OnHitTest(UINT, WPARAM, LPARAM, bool&) { return HTTRANSPARENT; }
  LRESULT OnFrameMoved(int, NMHDR*, bool&);
  void ShowPosition();

  CProjectProperties& project_;
  CMenuButton* button_ = nullptr;
  MediaPosition position_;
  CThumbSelectForm picker_;
};
