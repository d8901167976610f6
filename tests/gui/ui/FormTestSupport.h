// What the form and control tests share: the form test skin loaded once into the
// program's resource manager, message pumping, reading back what a window painted, and
// small form classes made from a record id and a skin part.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "GdiOwners.h"
#include "UIForm.h"
#include "UIHyperLink.h"
#include "UIRectSkin.h"

namespace uitest {

// Loads FormSkin.xml into UIResManager::Instance() (once) and starts the common controls.
void LoadFormSkin();
// Folder of the form skin's bitmaps (with a trailing backslash).
std::wstring FormSkinDir();

// Dispatches what the thread's queue holds (and what arrives within ms).
void Pump(DWORD ms = 0);

// A window's client area as it paints itself (WM_PRINTCLIENT or its own Paint into a
// memory DC), read back pixel by pixel.
struct Capture {
  Capture(int w, int h);
  COLORREF At(int x, int y);
  HDC Dc() const { return mem.Get(); }
  int width;
  ui::ScreenDc screen;
  ui::GdiObject<HBITMAP> bitmap;
  ui::MemoryDc mem{screen.Get()};
  void* bits = nullptr;
};

// A top-level window of no interest of its own: owner of dialogs.
class PlainWindow : public UIWindow {
 public:
  explicit PlainWindow(RECT r = RECT{20, 20, 220, 120});
  ~PlainWindow() override { Destroy(); }
  UI_BEGIN_MSG_MAP(PlainWindow)
  UI_END_MSG_MAP()
};

// WM_COMMAND notifications a form has heard: (control id, code).
using Notes = std::vector<std::pair<int, int>>;

// A form of record Id with a skin part; it notes the commands it hears and answers
// WM_UIFORM_INIT with initReply.
template <int Id, class Skin, DWORD Style = WS_POPUP>
class TestForm : public UIForm<TestForm<Id, Skin, Style>, Skin> {
 public:
  using Base = UIForm<TestForm<Id, Skin, Style>, Skin>;
  static constexpr int kFormId = Id;
  static constexpr DWORD kStyle = Style, kExStyle = 0;

  UI_BEGIN_MSG_MAP(TestForm)
    UI_MESSAGE_HANDLER(WM_UIFORM_INIT, OnInit)
    UI_MESSAGE_HANDLER(WM_COMMAND, OnCommand)
    UI_MESSAGE_HANDLER(WM_NOTIFY, OnNotify)
    UI_MESSAGE_HANDLER(WM_HSCROLL, OnScroll)
    UI_CHAIN_MSG_MAP_MEMBER(this->skin)
    UI_CHAIN_MSG_MAP(Base)
  UI_END_MSG_MAP()

  LRESULT OnInit(UINT, WPARAM, LPARAM, bool&) {
    ++inits;
    return initReply;
  }
  LRESULT OnCommand(UINT, WPARAM wParam, LPARAM, bool& handled) {
    notes.push_back({LOWORD(wParam), HIWORD(wParam)});
    handled = false;
    return 0;
  }

  LRESULT OnNotify(UINT, WPARAM, LPARAM lParam, bool& handled) {
    const NMHDR* hdr = reinterpret_cast<const NMHDR*>(lParam);
    notifies.push_back({int(hdr->idFrom), int(hdr->code)});
    if (onNotify) onNotify(hdr);
    handled = notifyReply != 0;
    return notifyReply;
  }

  LRESULT OnScroll(UINT, WPARAM wParam, LPARAM, bool& handled) {
    scrolls.push_back({LOWORD(wParam), HIWORD(wParam)});
    handled = false;
    return 0;
  }

  LRESULT initReply = 0;
  LRESULT notifyReply = 0;  // what the form answers WM_NOTIFY with (a veto when not 0)
  std::function<void(const NMHDR*)> onNotify;
  int inits = 0;
  Notes notes;     // WM_COMMAND: (id, code)
  Notes notifies;  // WM_NOTIFY: (idFrom, code)
  Notes scrolls;   // WM_HSCROLL: (code, position)
};

// Form 340 of the form skin: two radio groups, a check box, a push button, a label and
// two links (3410 with a font of its own, 3411 without), which the form makes itself.
// Its init and destroy handlers call the hooks a test puts in.
class StatesForm : public UIForm<StatesForm, UIRectSkin> {
 public:
  static constexpr int kFormId = 340;
  static constexpr DWORD kStyle = WS_POPUP | 0x80, kExStyle = 0;
  static constexpr const wchar_t* kTarget = L"https://zanterel.example/";

  UI_BEGIN_MSG_MAP(StatesForm)
    UI_MESSAGE_HANDLER(WM_UIFORM_INIT, OnInit)
    UI_MESSAGE_HANDLER(WM_DESTROY, OnDestroy)
    UI_MESSAGE_HANDLER(WM_COMMAND, OnCommand)
    UI_CHAIN_MSG_MAP_MEMBER(skin)
    UI_CHAIN_MSG_MAP(UIForm<StatesForm, UIRectSkin>)
  UI_END_MSG_MAP()

  HWND CreateUIControl(HWND parent, const UIResManualCtrl& record);
  LRESULT OnInit(UINT, WPARAM, LPARAM, bool&) { return onInit ? onInit() : 0; }
  LRESULT OnDestroy(UINT, WPARAM, LPARAM, bool& handled) {
    if (onDestroy) onDestroy();
    handled = false;
    return 0;
  }
  LRESULT OnCommand(UINT, WPARAM wParam, LPARAM, bool& handled) {
    notes.push_back({LOWORD(wParam), HIWORD(wParam)});
    handled = false;
    return 0;
  }

  std::function<LRESULT()> onInit;
  std::function<void()> onDestroy;
  UIHyperLink withFont, withoutFont;
  Notes notes;
};

// Input as the user makes it, through the system's input queue, then a short pump.
void SendMouse(DWORD flags, int x = 0, int y = 0);
void SendKey(WORD vk, bool up);

// The same input as the messages that reach one window, sent to it one right after the
// other: no other program on the display can take the pointer, the keyboard or the
// focus between the press and the release. A press and release at points of the window
// (the release where the pointer has gone), a key pressed and released.
void MessageClick(HWND window, POINT down, POINT up);
void MessageClick(HWND window);  // at its centre
void MessageKey(HWND window, WORD vk);

}  // namespace uitest
