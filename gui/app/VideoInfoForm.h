// The video information panel (form 109): frame size, codecs and length of the current
// clip, and the button (1171) that opens its clip properties. It follows the current
// clip, changes of it, and a new or loaded project.
#pragma once

#include <cstdint>
#include <string>

#include "MediaPosition.h"
#include "UIBrushSkin.h"
#include "UIForm.h"

class CProjectProperties;

class CVideoInfoForm : public UIForm<CVideoInfoForm, UIBrushSkin> {
 public:
  static constexpr int kFormId = 109;
  // Children are painted over the form's own picture: the skin's labels are transparent.
  static constexpr DWORD kStyle = WS_CHILD, kExStyle = 0;
  enum ControlId : uint32_t {
    kWidth = 1162,
    kHeight = 1164,
    kVideoCodec = 1166,
    kAudioCodec = 1170,
    kLength = 1168,
    kProperties = 1171,
  };

  // Whole seconds as "%02d:%02d:%02d"; "-" for an unknown (or negative) length, as the
  // codec labels show a missing stream. Hours past 99 keep all their digits.
  static std::wstring LengthText(const MediaPosition& duration);

  explicit CVideoInfoForm(CProjectProperties& project);
  ~CVideoInfoForm() override;

  // Shows the video asset of that id; an id of no video empties the labels.
  void Refresh(int32_t assetId);

  UI_BEGIN_MSG_MAP(CVideoInfoForm)
    UI_MESSAGE_HANDLER(WM_UIFORM_INIT, OnInit)
    UI_MESSAGE_HANDLER(WM_DESTROY, OnDestroy)
    UI_MESSAGE_HANDLER(WM_NCHITTEST, OnHitTest)
    UI_COMMAND_HANDLER(kProperties, BN_CLICKED, OnProperties)
    UI_CHAIN_MSG_MAP_MEMBER(skin)
    UI_CHAIN_MSG_MAP(UIForm<CVideoInfoForm, UIBrushSkin>)
  UI_END_MSG_MAP()

 private:
  LRESULT OnInit(UINT, WPARAM, LPARAM, bool&);
  LRESULT OnDestroy(UINT, WPARAM, LPARAM, bool& handled);
  LRESULT OnHitTest(UINT, WPARAM, LPARAM, bool&) { return HTTRANSPARENT; }
  LRESULT OnProperties(WORD, WORD, HWND, bool&);
  void OnCurrentAssetChanged(int32_t id);
  void OnAssetChanged(int32_t id);
  void OnProjectReset();
  void Unsubscribe();
  void SetText(uint32_t id, const std::wstring& text);

  CProjectProperties& project_;
  bool subscribed_ = false;
};
