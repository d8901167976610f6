// Shows forms of the form test skin for a screenshot: the container with its sub-forms,
// the dialog with one control of every kind, in a few states, and the form of states
// set through an update map, with its two links (the pointer on the first shows its
// tooltip). Writes <ready> once
// they are painted and exits when <done> appears (or after a minute).
//
// Usage: ui_form_shot.exe <skin xml> <ready file> <done file>
#include <windows.h>
#include <commctrl.h>

#include <cstdio>

#include "ComUtil.h"
#include "UIBrushSkin.h"
#include "UIButton.h"
#include "UIColorPicker.h"
#include "UIEdit.h"
#include "UIPropertyCategory.h"
#include "UIPropertyList.h"
#include "UIScrollBar.h"
#include "UIForm.h"
#include "UIHyperLink.h"
#include "UIInitControls.h"
#include "UILinerSkin.h"
#include "UIRectSkin.h"
#include "UIResManager.h"
#include "UIResManualCtrl.h"
#include "UIUpdateMap.h"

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

// The form of control states: radio groups, a check box and the two links it makes.
class States : public UIForm<States, UIRectSkin> {
 public:
  static constexpr int kFormId = 340;
  static constexpr DWORD kStyle = WS_POPUP, kExStyle = 0;
  UI_BEGIN_MSG_MAP(States)
    UI_CHAIN_MSG_MAP_MEMBER(skin)
    UI_CHAIN_MSG_MAP(UIForm<States, UIRectSkin>)
  UI_END_MSG_MAP()
  HWND CreateUIControl(HWND parent, const UIResManualCtrl& record) {
    UIHyperLink& link = record.id == 3410 ? withFont : withoutFont;
    link.SetLabel(record.id == 3410 ? L"https://zanterel.example/" : L"A link in the default font");
    link.SetTarget(L"https://zanterel.example/");
    return link.Create(parent, record);
  }
  UIHyperLink withFont, withoutFont;
};

// A row of the property list that shows a name and a value.
class TextItem : public UIPropertyItem {
 public:
  TextItem(const wchar_t* name, const wchar_t* value, bool editable) : name_(name), value_(value), editable_(editable) {}
  BYTE Kind() const override { return kPlain; }
  const wchar_t* Name() const override { return name_; }
  BOOL IsEditable() const override { return editable_; }
  void DrawName(const UIPropertyDrawContext& c) override { Draw(c, name_); }
  void DrawValue(const UIPropertyDrawContext& c) override { Draw(c, value_); }
  HWND CreateEditor(HWND, const RECT&) override { return nullptr; }
  void OnAction(int, LPARAM) override {}
  BOOL TakeValueFromEditor(HWND) override { return FALSE; }
  BOOL SetValue(LPARAM) override { return FALSE; }

 private:
  static void Draw(const UIPropertyDrawContext& c, const wchar_t* text) {
    RECT r = c.rect;
    r.left += 3;
    SetBkMode(c.dc, TRANSPARENT);
    SetTextColor(c.dc, (c.state & ODS_DISABLED) ? c.readOnlyText : c.text);
    DrawTextW(c.dc, text, -1, &r, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS);
  }
  const wchar_t* name_;
  const wchar_t* value_;
  bool editable_;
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
  Form<330, UIRectSkin, WS_POPUP> more;
  States states;
  if (!frame.CreateForm(nullptr, true) || !dialog.CreateForm(nullptr, false) || !more.CreateForm(nullptr, false) ||
      !states.CreateForm(nullptr, false)) {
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
  MoveWindow(more.Handle(), 620, 100, 360, 250, FALSE);
  ShowWindow(more.Handle(), SW_SHOW);
  HWND edit = more.GetControlWnd(3301);
  const uint32_t digits[] = {'0', '1', '2', '3', '4', '5', '6', '7', '8', '9', 0};
  SendMessageW(edit, UIEdit::kSetMask, WPARAM(digits), LPARAM(L"##:##:##"));
  for (wchar_t c : {L'0', L'1', L'2', L'3', L'4', L'5'}) SendMessageW(edit, WM_CHAR, c, 1);
  SetWindowTextW(more.GetControlWnd(3302), L"Plain");
  HWND list = more.GetControlWnd(3303);
  LVCOLUMNW col = {LVCF_WIDTH, 0, 190};
  SendMessageW(list, LVM_INSERTCOLUMNW, 0, LPARAM(&col));
  const wchar_t* clips[] = {L"Holiday 2023.mpg", L"Birthday.avi", L"A clip whose name is far too long for its row"};
  for (int i = 0; i < 3; ++i) {
    LVITEMW item = {LVIF_TEXT, i};
    item.pszText = const_cast<wchar_t*>(clips[i]);
    SendMessageW(list, LVM_INSERTITEMW, 0, LPARAM(&item));
  }
  LVITEMW sel = {};
  sel.stateMask = sel.state = LVIS_SELECTED;
  SendMessageW(list, LVM_SETITEMSTATE, 1, LPARAM(&sel));
  SendMessageW(more.GetControlWnd(3304), TBM_SETPOS, 1, 40);
  HWND scroll = more.GetControlWnd(3305);
  SCROLLINFO si = {sizeof(si), SIF_RANGE | SIF_PAGE | SIF_POS, 0, 100, 25, 30};
  SetScrollInfo(scroll, SB_CTL, &si, TRUE);
  HWND combo = more.GetControlWnd(3306);
  for (const wchar_t* name : {L"DVD writer", L"Second drive", L"Image file"}) SendMessageW(combo, CB_ADDSTRING, 0, LPARAM(name));
  SendMessageW(combo, CB_SETCURSEL, 0, 0);
  HWND props = more.GetControlWnd(3307);
  SendMessageW(props, LB_ADDSTRING, 0, LPARAM(new UIPropertyCategory(props, L"Disc")));
  SendMessageW(props, LB_ADDSTRING, 0, LPARAM(new TextItem(L"Title", L"My disc", true)));
  SendMessageW(props, LB_ADDSTRING, 0, LPARAM(new TextItem(L"Size", L"4.7 GB", false)));
  SendMessageW(props, LB_ADDSTRING, 0, LPARAM(new UIPropertyCategory(props, L"Menu")));
  SendMessageW(props, LB_ADDSTRING, 0, LPARAM(new TextItem(L"Buttons", L"6", true)));
  SendMessageW(props, LB_SETCURSEL, 2, 0);
  // States set through an update map: a chosen radio of each group, the check box on, the
  // push button disabled.
  UIUpdateMap map{3402, 3404, 3406, 3407};
  map.TakeChildWindows(states);
  map.SetChecked(3402, true);
  map.SetChecked(3404, true);
  map.SetChecked(3406, true);
  map.SetEnabled(3407, false);
  map.Apply();
  ShowWindow(states.Handle(), SW_SHOWNA);
  Pump(400);
  // The pointer resting on the first link: its tooltip shows the target.
  RECT link;
  GetWindowRect(states.withFont.Handle(), &link);
  for (int dx : {30, 32}) {
    INPUT in = {};
    in.type = INPUT_MOUSE;
    in.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    in.mi.dx = LONG((link.left + dx) * 65536LL / GetSystemMetrics(SM_CXSCREEN));
    in.mi.dy = LONG((link.top + link.bottom) / 2 * 65536LL / GetSystemMetrics(SM_CYSCREEN));
    SendInput(1, &in, sizeof(in));
    Pump(100);
  }
  Pump(1200);
  // The combo box open, its list over the form's edge (once the display has settled which
  // window is active: a box that loses the focus closes its list).
  SetForegroundWindow(more.Handle());
  Pump(100);
  SendMessageW(combo, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  SendMessageW(combo, WM_KEYDOWN, VK_DOWN, 0);
  SendMessageW(combo, WM_KEYDOWN, VK_DOWN, 0);
  Pump(300);
  FILE* ready = _wfopen(argv[2], L"w");
  if (ready) fclose(ready);
  for (int i = 0; i < 600 && GetFileAttributesW(argv[3]) == INVALID_FILE_ATTRIBUTES; ++i) Pump(100);
  states.Destroy();
  more.Destroy();
  dialog.Destroy();
  frame.Destroy();
  return 0;
}
