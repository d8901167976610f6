// The disc-usage bar (form 105), visible on every step: bar 1007's full range stands for
// 10,000,000,000 bytes, its text is the project's size estimate in units of 10^9 bytes.
#pragma once

#include <cstdint>
#include <string>

#include "UIForm.h"
#include "UILinerSkin.h"

class CProjectProperties;

class CDiscUsageForm : public UIForm<CDiscUsageForm, UILinerSkin> {
 public:
  static constexpr int kFormId = 105;
  static constexpr DWORD kStyle = WS_CHILD | WS_CLIPCHILDREN, kExStyle = 0;
  static constexpr uint32_t kBarId = 1007;
  static constexpr int kBarRange = 10000;

  // What the bar shows for a size: its position (above the range for more than the
  // range stands for) and its text.
  struct Usage {
    int position;
    std::wstring text;
  };
  static Usage UsageFor(int64_t bytes);

  UI_BEGIN_MSG_MAP(CDiscUsageForm)
    UI_CHAIN_MSG_MAP_MEMBER(skin)
    UI_MESSAGE_HANDLER(WM_CREATE, OnCreate)
    UI_MESSAGE_HANDLER(WM_NCHITTEST, OnNcHitTest)
    UI_MESSAGE_HANDLER(WM_DESTROY, OnDestroy)
    UI_MESSAGE_HANDLER(WM_UIFORM_INIT, OnInitForm)
    UI_CHAIN_MSG_MAP(UIForm<CDiscUsageForm, UILinerSkin>)
  UI_END_MSG_MAP()

  // Puts a size on the bar.
  void Show(int64_t bytes);
  // Listener of the project's size-estimate event.
  void OnSizeChanged();

 private:
  LRESULT OnCreate(UINT, WPARAM, LPARAM, bool&) { return 0; }
  LRESULT OnNcHitTest(UINT, WPARAM, LPARAM, bool&) { return HTTRANSPARENT; }
  LRESULT OnDestroy(UINT, WPARAM, LPARAM, bool&);
  LRESULT OnInitForm(UINT, WPARAM, LPARAM, bool&);

  // The project listened to, while listening.
  CProjectProperties* project_ = nullptr;
};
