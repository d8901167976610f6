// The button options dialog (form 112): one menu button's caption (the caption page,
// 113) and thumbnail (the thumbnail page, 114), two pages in one place with a button for
// each. The pages work on copies; OK writes both into the button, Cancel and closing
// leave it as it was.
#pragma once

#include <cstdint>

#include "ButtonOptForm.h"
#include "PlayPositionForm.h"
#include "UIKeepPlacement.h"
#include "UIModalForm.h"

class CMenuButton;
class CProjectProperties;

class CButtonOptionsDialog : public UIModalForm<CButtonOptionsDialog> {
 public:
  static constexpr int kFormId = 112;
  // Transparent labels: the form paints under its controls (no WS_CLIPCHILDREN).
  static constexpr DWORD kStyle = WS_POPUP | DS_MODALFRAME, kExStyle = 0;
  enum ControlId : uint32_t { kCaptionTab = 1065, kThumbnailTab = 1066 };

  explicit CButtonOptionsDialog(CProjectProperties& project);

  // Before the modal run.
  void SetButton(CMenuButton* button);
  HWND CreateSubForm(uint32_t id);

  CButtonOptForm& CaptionPage() { return caption_; }
  CPlayPositionForm& ThumbnailPage() { return thumbnail_; }

  UI_BEGIN_MSG_MAP(CButtonOptionsDialog)
    UI_CHAIN_MSG_MAP_MEMBER(placement)
    UI_MESSAGE_HANDLER(WM_UIFORM_INIT, OnInit)
    UI_MESSAGE_HANDLER(WM_NCHITTEST, OnHitTest)
    UI_COMMAND_HANDLER(kCaptionTab, BN_CLICKED, OnTab)
    UI_COMMAND_HANDLER(kThumbnailTab, BN_CLICKED, OnTab)
    UI_COMMAND_HANDLER(IDOK, 0, OnOk)
    UI_CHAIN_MSG_MAP_MEMBER(skin)
    UI_CHAIN_MSG_MAP(UIModalForm<CButtonOptionsDialog>)
  UI_END_MSG_MAP()

  UIKeepPlacement placement{WindowPlacementStore::Of<CButtonOptionsDialog>(), kFormId};

 private:
  LRESULT OnInit(UINT, WPARAM, LPARAM, bool&);
  LRESULT OnHitTest(UINT, WPARAM, LPARAM, bool&) { return HTCAPTION; }
  LRESULT OnTab(WORD, WORD id, HWND, bool&);
  LRESULT OnOk(WORD, WORD, HWND, bool&);
  void ShowPage(uint32_t tab);

  CProjectProperties& project_;
  CButtonOptForm caption_;
  CPlayPositionForm thumbnail_;
};
