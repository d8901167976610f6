// Shows forms of the form test skin for a screenshot: the container with its sub-forms
// and the dialog with one control of every kind, in a few states. Writes <ready> once
// they are painted and exits when <done> appears (or after a minute).
//
// Usage: ui_form_shot.exe <skin xml> <ready file> <done file>
#include <windows.h>

#include <cstdio>

#include "ComUtil.h"
#include "UIBrushSkin.h"
#include "UIButton.h"
#include "UIColorPicker.h"
#include "UIForm.h"
#include "UIInitControls.h"
#include "UILinerSkin.h"
#include "UIRectSkin.h"
#include "UIResManager.h"

namespace {

template <int Id, class Skin, DWORD Style>
class Form : public UIForm<Form<Id, Skin, Style>, Skin> {
 public:
  static constexpr int kFormId = Id;
  static constexpr DWORD kStyle = Style, kExStyle = 0;
  UI_BEGIN_MSG_MAP(Form)
    UI_CHAIN_MSG_MAP_MEMBER(this->skin)
    UI_CHAIN_MSG_MAP(UIForm<Form<Id, Skin, Style>, Skin>)
  UI_END_MSG_MAP()
};

class Frame : public UIForm<Frame> {
 public:
  static constexpr int kFormId = 300;
  static constexpr DWORD kStyle = WS_POPUP, kExStyle = 0;
  UI_BEGIN_MSG_MAP(Frame)
    UI_CHAIN_MSG_MAP(UIForm<Frame>)
  UI_END_MSG_MAP()
  HWND CreateSubForm(uint32_t id) {
    if (id == 301) return CreateChildForm(title);
    if (id == 302) return CreateChildForm(pane);
    if (id == 303) return CreateChildForm(lower);
    return nullptr;
  }
  Form<301, UILinerSkin, WS_CHILD> title;
  Form<302, UIBrushSkin, WS_CHILD> pane;
  Form<303, UIRectSkin, WS_CHILD> lower;
};

void Pump(DWORD ms) {
  DWORD until = GetTickCount() + ms;
  while (int(until - GetTickCount()) > 0) {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
  }
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc != 4) {
    fwprintf(stderr, L"usage: ui_form_shot.exe <skin xml> <ready file> <done file>\n");
    return 2;
  }
  UIInitControls();
  {
    com::Initializer com;
    HRESULT hr = UIResManager::Instance().LoadSkinInfo(argv[1]);
    if (FAILED(hr)) {
      fwprintf(stderr, L"cannot load the skin: 0x%08lX\n", hr);
      return 3;
    }
  }
  Frame frame;
  Form<310, UIRectSkin, WS_POPUP | 0x80> dialog;
  if (!frame.CreateForm(nullptr, true) || !dialog.CreateForm(nullptr, false)) {
    fwprintf(stderr, L"cannot create the forms\n");
    return 4;
  }
  ShowWindow(frame.lower.Handle(), SW_SHOW);
  ShowWindow(frame.Handle(), SW_SHOW);
  ShowWindow(dialog.Handle(), SW_SHOW);
  SendMessageW(dialog.GetControlWnd(3102), BM_SETCHECK, 1, 0);
  SendMessageW(dialog.GetControlWnd(3101), BM_SETCHECK, 1, 0);
  SendMessageW(dialog.GetControlWnd(3108), PBM_SETPOS, 60, 0);
  SetWindowTextW(dialog.GetControlWnd(3108), L"60 %");
  SendMessageW(dialog.GetControlWnd(3109), PBM_SETPOS, 35, 0);
  SendMessageW(dialog.GetControlWnd(3116), UIColorPicker::kSetColor, 0, LPARAM(RGB(220, 40, 40)));
  SendMessageW(dialog.GetControlWnd(3114), UIColorPicker::kSetColor, 0, LPARAM(RGB(40, 160, 220)));
  Pump(500);
  FILE* ready = _wfopen(argv[2], L"w");
  if (ready) fclose(ready);
  for (int i = 0; i < 600 && GetFileAttributesW(argv[3]) == INVALID_FILE_ATTRIBUTES; ++i) Pump(100);
  dialog.Destroy();
  frame.Destroy();
  return 0;
}
