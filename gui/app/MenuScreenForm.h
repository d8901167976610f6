// The menu screen (form 111), the right-hand half of the menu step: the page picture
// (control 1023, a CMenuScreenCtrl the form makes in place of its form-implemented
// control) and a row of command buttons that walk the buttons' navigation and the page
// chain, arrange the page's buttons, tell what the selected button does, and open the
// page dialogs. The buttons' enable states follow the project on every idle turn of the
// program's message loop.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <utility>

#include "AppResources.h"
#include "MenuScreenCtrl.h"
#include "UIForm.h"
#include "UIMessageLoop.h"
#include "UIRectSkin.h"
#include "UIUpdateMap.h"

class CProjectProperties;

class CMenuScreenForm : public UIIdleHandler, public UIForm<CMenuScreenForm, UIRectSkin> {
 public:
  static constexpr int kFormId = 111;
  // Not clipping its children: the form paints under its transparent labels.
  static constexpr DWORD kStyle = WS_CHILD, kExStyle = 0;
  enum ControlId : uint32_t {
    kScreen = 1023,
    kUp = 1025,
    kDown = 1024,
    kLeft = 1172,
    kRight = 1173,
    kArrange = 1189,
    kAction = 1187,
    kDvdMenu = 1188,
    kBackground = 1174,
    kButtonOptions = 1175,
    kChapters = 1176,
    kDefaultStyle = 1190,
  };
  // The popup of the DVD-menu button (the program's menu resource, its first submenu).
  static constexpr UINT kDvdMenuResource = IDR_DVD_MENU;
  enum DvdMenuCommand : UINT {
    kTitleMenu = ID_DVD_MENU_TITLE,
    kRootMenu = ID_DVD_MENU_ROOT,
    kSubtitlesMenu = ID_DVD_MENU_SUBTITLES,
    kAudioMenu = ID_DVD_MENU_AUDIO,
    kAngleMenu = ID_DVD_MENU_ANGLE,
    kChaptersMenu = ID_DVD_MENU_CHAPTERS,
  };
  static constexpr int kCommandCount = 11;
  using EnableStates = std::array<std::pair<uint32_t, bool>, kCommandCount>;

  explicit CMenuScreenForm(CProjectProperties& project);
  ~CMenuScreenForm() override;

  // What each command button shows for the project as it is: all disabled for "No
  // menu"; otherwise as the shown page and its selected button allow.
  static EnableStates ComputeEnableStates(CProjectProperties& project);
  // The text of the action information for a button that plays its clip.
  static std::wstring ActionText(CProjectProperties& project, const CMenuButton& button);

  HWND CreateUIControl(HWND parent, const UIResManualCtrl& record);
  CMenuScreenCtrl* Screen() const { return screen_.get(); }
  // Sets the command buttons' enable states from the project.
  void UpdateStates();
  BOOL OnIdle() override;
  const UIUpdateMap& States() const { return updateMap_; }

  UI_BEGIN_MSG_MAP(CMenuScreenForm)
    UI_MESSAGE_HANDLER(WM_UIFORM_INIT, OnInit)
    UI_MESSAGE_HANDLER(WM_DESTROY, OnDestroy)
    UI_MESSAGE_HANDLER(WM_NCHITTEST, OnHitTest)
    UI_COMMAND_HANDLER(kUp, 0, OnUp)
    UI_COMMAND_HANDLER(kDown, 0, OnDown)
    UI_COMMAND_HANDLER(kLeft, 0, OnLeft)
    UI_COMMAND_HANDLER(kRight, 0, OnRight)
    UI_COMMAND_HANDLER(kArrange, 0, OnArrange)
    UI_COMMAND_HANDLER(kAction, 0, OnAction)
    UI_COMMAND_HANDLER(kDvdMenu, 0, OnDvdMenu)
    UI_COMMAND_HANDLER(kTitleMenu, 0, OnTitleMenu)
    UI_COMMAND_HANDLER(kRootMenu, 0, OnRootMenu)
    UI_COMMAND_HANDLER(kBackground, 0, OnBackground)
    UI_COMMAND_HANDLER(kButtonOptions, 0, OnButtonOptions)
    UI_COMMAND_HANDLER(kChapters, 0, OnChapters)
    UI_COMMAND_HANDLER(kDefaultStyle, 0, OnDefaultStyle)
    UI_CHAIN_MSG_MAP_MEMBER(skin)
    UI_CHAIN_MSG_MAP(UIForm<CMenuScreenForm, UIRectSkin>)
  UI_END_MSG_MAP()

 private:
  LRESULT OnInit(UINT, WPARAM, LPARAM, bool&);
  LRESULT OnDestroy(UINT, WPARAM, LPARAM, bool& handled);
  LRESULT OnHitTest(UINT, WPARAM, LPARAM, bool&) { return HTTRANSPARENT; }
  LRESULT OnUp(WORD, WORD, HWND, bool&);
  LRESULT OnDown(WORD, WORD, HWND, bool&);
  LRESULT OnLeft(WORD, WORD, HWND, bool&);
  LRESULT OnRight(WORD, WORD, HWND, bool&);
  LRESULT OnArrange(WORD, WORD, HWND, bool&);
  LRESULT OnAction(WORD, WORD, HWND, bool&);
  LRESULT OnDvdMenu(WORD, WORD, HWND, bool&);
  LRESULT OnTitleMenu(WORD, WORD, HWND, bool&);
  LRESULT OnRootMenu(WORD, WORD, HWND, bool&);
  LRESULT OnBackground(WORD, WORD, HWND, bool&);
  LRESULT OnButtonOptions(WORD, WORD, HWND, bool&);
  LRESULT OnChapters(WORD, WORD, HWND, bool&);
  LRESULT OnDefaultStyle(WORD, WORD, HWND, bool&);

  void OnProjectChanged() { UpdateStates(); }
  void OnTemplateChanged(int32_t) { UpdateStates(); }

  // The shown page and its selected button (none when menus are not shown or nothing
  // is selected); false without a page.
  bool Selection(CMenuPage*& page, CMenuButton*& button) const;
  // Selects the page's button of a navigation number and tells the project.
  void SelectByNumber(CMenuPage& page, int32_t number);
  // A sideways command: a self-link walks to the neighbour page, else the linked button.
  void Sideways(bool toRight);
  void ShowPage(const CMenuPage* page);
  // After a dialog that may have changed the page: the screen draws it again.
  void RedrawScreen();
  HWND DialogOwner() const;

  CProjectProperties& project_;
  UIUpdateMap updateMap_{kUp,         kDown,          kLeft,    kRight,        kArrange, kAction,
                         kDvdMenu,    kBackground,    kButtonOptions, kChapters, kDefaultStyle};
  std::unique_ptr<CMenuScreenCtrl> screen_;
  bool subscribed_ = false;
  UIMessageLoop* loop_ = nullptr;  // the loop whose idle turns the form takes, while it does
};
