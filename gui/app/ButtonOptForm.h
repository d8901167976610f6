// The caption page of the button options (form 113): the caption's text, font, text and
// background colours and whether it shows, with a sample (control 1054, a
// CCapPreviewCtrl). It works on copies; Apply writes them into the button.
//
// A caption without background stays without one unless the user picks a colour. A
// caption the user has typed is the button's own from then on: the button no longer
// takes its play time as its caption (a later chapter list OK would overwrite it).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "CapPreviewCtrl.h"
#include "UIBrushSkin.h"
#include "UIForm.h"

class CMenuButton;
class CProjectProperties;
class UIResManualCtrl;

class CButtonOptForm : public UIForm<CButtonOptForm, UIBrushSkin> {
 public:
  static constexpr int kFormId = 113;
  // Transparent labels: the form paints under its controls (no WS_CLIPCHILDREN).
  static constexpr DWORD kStyle = WS_CHILD, kExStyle = 0;
  enum ControlId : uint32_t {
    kText = 1252,
    kFont = 1059,
    kTextColor = 1056,
    kBackColor = 1058,
    kShown = 1051,
    kSample = 1054,
  };

  explicit CButtonOptForm(CProjectProperties& project);
  ~CButtonOptForm() override;

  // Before the window exists.
  void SetButton(CMenuButton* button) { button_ = button; }
  // The working values into the button.
  void Apply();

  HWND CreateUIControl(HWND parent, const UIResManualCtrl& record);
  CCapPreviewCtrl* Sample() const { return sample_.get(); }
  const std::wstring& Text() const { return text_; }
  const LOGFONTW& CaptionFont() const { return font_; }
  COLORREF TextColor() const { return textColor_; }
  COLORREF BackColor() const { return backColor_; }

  UI_BEGIN_MSG_MAP(CButtonOptForm)
    UI_MESSAGE_HANDLER(WM_UIFORM_INIT, OnInit)
    UI_MESSAGE_HANDLER(WM_NCHITTEST, OnHitTest)
    UI_NOTIFY_HANDLER(kTextColor, 1, OnColorChanged)
    UI_NOTIFY_HANDLER(kBackColor, 1, OnColorChanged)
    UI_COMMAND_HANDLER(kText, EN_CHANGE, OnTextChanged)
    UI_COMMAND_HANDLER(kFont, BN_CLICKED, OnFont)
    UI_CHAIN_MSG_MAP_MEMBER(skin)
    UI_CHAIN_MSG_MAP(UIForm<CButtonOptForm, UIBrushSkin>)
  UI_END_MSG_MAP()

 private:
  LRESULT OnInit(UINT, WPARAM, LPARAM, bool&);
  LRESULT OnHitTest(UINT, WPARAM, LPARAM, bool&) { return HTTRANSPARENT; }
  LRESULT OnColorChanged(int id, NMHDR*, bool&);
  LRESULT OnTextChanged(WORD, WORD, HWND, bool&);
  LRESULT OnFont(WORD, WORD, HWND, bool&);

  CProjectProperties& project_;
  CMenuButton* button_ = nullptr;
  std::wstring text_ = L"Test";
  std::wstring openedText_;
  LOGFONTW font_;
  COLORREF textColor_ = 0xFFFFFF;
  COLORREF backColor_ = CCapPreviewCtrl::kNoColor;
  bool shown_ = true;
  std::unique_ptr<CCapPreviewCtrl> sample_;
};
