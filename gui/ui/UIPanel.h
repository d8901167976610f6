// A child window that shows a background bitmap (taking its size) or a colour: a brush
// skin part and nothing else.
#pragma once

#include "UIBrushSkin.h"
#include "UIWindow.h"

class UIPanel : public UIWindow {
 public:
  static constexpr DWORD kDefaultStyle = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;

  HWND Create(HWND parent, const RECT& rect, DWORD style = 0, DWORD exStyle = 0, UINT id = 0);
  // Once the window exists.
  bool SetSkin(const BrushSkinInfo& info) { return skin.SetSkin(hwnd_, info); }

  UI_BEGIN_MSG_MAP(UIPanel)
    UI_CHAIN_MSG_MAP_MEMBER(skin)
  UI_END_MSG_MAP()

  static UIWindowClass& WindowClass();

  UIBrushSkin skin;
};
