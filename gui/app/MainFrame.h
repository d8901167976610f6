// The top-level window of Orvelantrix (form 100): it embeds the navigator (101), the
// three step pages (102 video, 103 menu, 104 burn; the project's current step shows one)
// and the disc-usage bar (105), which draw its face; it is dragged by any point no
// control claims, takes dropped files into the project, and closes only when the
// project's changes and a running build allow it.
//
// Each embedded form carries its form id as its control id, so that a window driver
// finds it like any control.
#pragma once

#include "BurnForm.h"
#include "DiscUsageForm.h"
#include "MenuPageForm.h"
#include "NavigatorForm.h"
#include "UIForm.h"
#include "UIMessageLoop.h"
#include "VideoPageForm.h"

class CProjectProperties;

class CMainFrame : public UIMessageFilter, public UIForm<CMainFrame> {
 public:
  static constexpr int kFormId = 100;
  static constexpr DWORD kStyle = WS_POPUP | WS_SYSMENU | WS_MINIMIZEBOX;
  static constexpr DWORD kExStyle = WS_EX_ACCEPTFILES;

  CMainFrame() = default;
  // Destroys the window while the object is whole, then the embedded forms in reverse
  // order.
  ~CMainFrame() override;

  UI_BEGIN_MSG_MAP(CMainFrame)
    UI_MESSAGE_HANDLER(WM_UIFORM_INIT, OnInitForm)
    UI_MESSAGE_HANDLER(WM_DESTROY, OnDestroy)
    UI_MESSAGE_HANDLER(WM_NCHITTEST, OnNcHitTest)
    UI_MESSAGE_HANDLER(WM_ERASEBKGND, OnEraseBkgnd)
    UI_MESSAGE_HANDLER(WM_DEVICECHANGE, OnDeviceChange)
    UI_MESSAGE_HANDLER(WM_CLOSE, OnClose)
    UI_MESSAGE_HANDLER(WM_QUERYENDSESSION, OnQueryEndSession)
    UI_MESSAGE_HANDLER(WM_DROPFILES, OnDropFiles)
    UI_CHAIN_MSG_MAP(UIForm<CMainFrame>)
  UI_END_MSG_MAP()

  // The form template's hook: ids 101 to 105.
  HWND CreateSubForm(uint32_t id);
  HWND CreateBurnForm();
  HWND CreateDiscUsageForm();

  // True when the project's changes are saved or given up and no build runs, or the
  // user chose to cancel it.
  bool CanClose();
  // The frame's filter in the program's loop: the caption follows the modified flag,
  // then the frame's keyboard navigation.
  bool PreTranslateMessage(MSG* msg) override;

  // The video page when the current step is 0, the menu page for 1, the burn form for 2.
  void ShowStep();
  void UpdateCaption();
  void OnProjectReset() { UpdateCaption(); }

  CNavigatorForm& Navigator() { return navigator_; }
  CVideoPageForm& VideoPage() { return videoPage_; }
  CMenuPageForm& MenuPage() { return menuPage_; }
  CBurnForm& Burn() { return burn_; }
  CDiscUsageForm& DiscUsage() { return discUsage_; }

 private:
  LRESULT OnInitForm(UINT, WPARAM, LPARAM, bool&);
  LRESULT OnDestroy(UINT, WPARAM, LPARAM, bool&);
  LRESULT OnNcHitTest(UINT, WPARAM, LPARAM, bool&) { return HTCAPTION; }
  LRESULT OnEraseBkgnd(UINT, WPARAM, LPARAM, bool&) { return 1; }
  LRESULT OnDeviceChange(UINT msg, WPARAM wParam, LPARAM lParam, bool&);
  LRESULT OnClose(UINT, WPARAM, LPARAM, bool&);
  LRESULT OnQueryEndSession(UINT, WPARAM, LPARAM, bool&);
  LRESULT OnDropFiles(UINT, WPARAM wParam, LPARAM, bool&);
  void SetIcons();
  void PlaceOnScreen();

  CNavigatorForm navigator_;
  CVideoPageForm videoPage_;
  CMenuPageForm menuPage_;
  CBurnForm burn_;
  CDiscUsageForm discUsage_;
  int shownModified_ = 1;
  HICON bigIcon_ = nullptr;
  HICON smallIcon_ = nullptr;
  // The project listened to, while listening.
  CProjectProperties* project_ = nullptr;
};
