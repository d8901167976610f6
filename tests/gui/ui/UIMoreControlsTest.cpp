// The form template with the remaining control kinds (edit, list view, slider, scroll
// bar, combo box, property list), from a dialog record of the form test skin: each comes
// out with its class, style and rectangle, and works through the form: what the form
// reflects reaches it (colours, custom drawing, the list rows' sizes and drawing), and
// what it tells reaches the form.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "FormTestSupport.h"
#include "UIComboBox.h"
#include "UIEdit.h"
#include "UIListView.h"
#include "UIPropertyList.h"
#include "UIRectSkin.h"
#include "UIScrollBar.h"
#include "UISlider.h"

using uitest::Notes;

namespace {

using MoreForm = uitest::TestForm<330, UIRectSkin, WS_POPUP>;

// A row that notes its drawing.
class NotedRow : public UIPropertyItem {
 public:
  explicit NotedRow(int* drawn) : drawn_(drawn) {}
  BYTE Kind() const override { return kPlain; }
  const wchar_t* Name() const override { return L"Title"; }
  BOOL IsEditable() const override { return FALSE; }
  void DrawName(const UIPropertyDrawContext&) override { ++*drawn_; }
  void DrawValue(const UIPropertyDrawContext&) override {}
  HWND CreateEditor(HWND, const RECT&) override { return nullptr; }
  void OnAction(int, LPARAM) override {}
  BOOL TakeValueFromEditor(HWND) override { return FALSE; }
  BOOL SetValue(LPARAM) override { return FALSE; }

 private:
  int* drawn_;
};

RECT ChildRect(HWND parent, HWND child) {
  RECT r;
  GetWindowRect(child, &r);
  MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
  return r;
}

std::wstring ClassOf(HWND w) {
  wchar_t name[64] = {};
  GetClassNameW(w, name, 64);
  return name;
}

std::wstring TextOf(HWND w) {
  wchar_t text[64] = {};
  GetWindowTextW(w, text, 64);
  return text;
}

}  // namespace

TEST(FormControls, TheRemainingKindsAreMadeFromTheirRecordsAndWorkThroughTheForm) {
  uitest::LoadFormSkin();
  MoreForm form;
  ASSERT_TRUE(form.CreateForm(nullptr, false));
  HWND f = form.Handle();
  ShowWindow(f, SW_SHOWNOACTIVATE);
  // The system list view and list box show and hide their scroll bars themselves.
  const DWORD kScrolls = WS_HSCROLL | WS_VSCROLL, kAll = ~0u;
  const DWORD kListBox = LBS_OWNERDRAWVARIABLE | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT;
  struct {
    uint32_t id;
    const wchar_t* cls;
    DWORD style, compared;
    RECT rect;
  } const kCases[] = {
      {3301, L"UIEdit", 0x56000080, kAll, {10, 20, 110, 40}},
      {3303, L"UIListView", 0x56000005 | LVS_SINGLESEL, ~kScrolls, {10, 50, 210, 140}},  // report view
      {3304, L"UISlider", 0x56000000, kAll, {10, 150, 210, 160}},                         // the channel's height
      {3305, L"UIScrollBar", 0x56000000, kAll, {10, 190, 210, 206}},
      {3306, L"UIComboBox", 0x56000000, kAll, {220, 20, 340, 40}},  // the button image's height + 2
      {3307, L"UIPropertyList", 0x56000000 | kListBox, 0xFFFF0000 & ~kScrolls | kListBox, {220, 50, 350, 200}},
  };
  for (const auto& c : kCases) {
    HWND w = form.GetControlWnd(c.id);
    ASSERT_TRUE(w) << c.id;
    EXPECT_EQ(ClassOf(w), c.cls) << c.id;
    EXPECT_EQ(DWORD(GetWindowLongW(w, GWL_STYLE)) & c.compared, c.style) << std::hex << c.id;
    RECT r = ChildRect(f, w);
    EXPECT_TRUE(EqualRect(&r, &c.rect)) << c.id << ": " << r.left << "," << r.top << "," << r.right << "," << r.bottom;
  }
  EXPECT_TRUE(GetWindowLongW(form.GetControlWnd(3307), GWL_EXSTYLE) & WS_EX_DLGMODALFRAME);

  // The edit: masked typing, and the colours the form asks it for.
  HWND edit = form.GetControlWnd(3301);
  const uint32_t digits[] = {'0', '1', '2', '3', '4', '5', '6', '7', '8', '9', 0};
  SendMessageW(edit, UIEdit::kSetMask, WPARAM(digits), LPARAM(L"##:##"));
  for (wchar_t c : std::wstring(L"1x234")) SendMessageW(edit, WM_CHAR, c, 1);
  EXPECT_EQ(TextOf(edit), L"12:34");
  HDC dc = GetDC(f);
  EXPECT_TRUE(SendMessageW(f, WM_CTLCOLOREDIT, WPARAM(dc), LPARAM(edit)));  // the edit's brush, through the form
  EXPECT_EQ(GetTextColor(dc), RGB(0, 0, 0x80));
  ReleaseDC(f, dc);

  // The list view's rows are drawn by itself from the custom-draw notification that the
  // form reflects to it.
  HWND list = form.GetControlWnd(3303);
  LVCOLUMNW col = {LVCF_WIDTH, 0, 150};
  SendMessageW(list, LVM_INSERTCOLUMNW, 0, LPARAM(&col));
  LVITEMW item = {LVIF_TEXT | LVIF_STATE, 0};
  item.pszText = const_cast<wchar_t*>(L"Clip");
  item.state = item.stateMask = LVIS_SELECTED;
  SendMessageW(list, LVM_INSERTITEMW, 0, LPARAM(&item));
  RECT row = {LVIR_BOUNDS};
  SendMessageW(list, LVM_GETITEMRECT, 0, LPARAM(&row));
  RECT client;
  GetClientRect(list, &client);
  uitest::Capture cap(client.right, client.bottom);
  SendMessageW(list, WM_PRINTCLIENT, WPARAM(cap.Dc()), PRF_CLIENT | PRF_ERASEBKGND);
  EXPECT_EQ(cap.At(row.right - 2, (row.top + row.bottom) / 2), RGB(0x80, 0, 0));

  // What the slider, the scroll bar and the combo box tell reaches the form.
  HWND slider = form.GetControlWnd(3304);
  SendMessageW(slider, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(199, 5));
  SendMessageW(slider, WM_LBUTTONUP, 0, MAKELPARAM(199, 5));
  HWND bar = form.GetControlWnd(3305);
  SCROLLINFO si = {sizeof(si), SIF_RANGE | SIF_PAGE | SIF_POS, 0, 100, 20, 30};
  SetScrollInfo(bar, SB_CTL, &si, TRUE);
  EXPECT_EQ(GetScrollPos(bar, SB_CTL), 30);
  SendMessageW(bar, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  SendMessageW(bar, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
  EXPECT_EQ(form.scrolls, (Notes{{SB_THUMBTRACK, 100}, {SB_THUMBPOSITION, 100}, {SB_ENDSCROLL, 100}, {SB_LINELEFT, 0}}));
  auto* combo = dynamic_cast<UIComboBox*>(UIWindow::FromHandle(form.GetControlWnd(3306)));
  ASSERT_TRUE(combo);
  HWND box = combo->Handle();
  for (const wchar_t* name : {L"DVD writer", L"Image file"}) SendMessageW(box, CB_ADDSTRING, 0, LPARAM(name));
  form.notes.clear();
  SendMessageW(box, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 10));
  SendMessageW(box, WM_KEYDOWN, VK_DOWN, 0);
  SendMessageW(box, WM_KEYDOWN, VK_RETURN, 0);
  EXPECT_EQ(form.notes, (Notes{{3306, CBN_DROPDOWN}, {3306, CBN_SELCHANGE}, {3306, CBN_SELENDOK}, {3306, CBN_CLOSEUP}}));
  EXPECT_EQ(SendMessageW(box, CB_GETCURSEL, 0, 0), 0);

  // The property list's rows take their height and their drawing from the messages the
  // form reflects to it.
  HWND props = form.GetControlWnd(3307);
  int drawn = 0;
  SendMessageW(props, LB_ADDSTRING, 0, LPARAM(new NotedRow(&drawn)));
  auto* plist = dynamic_cast<UIPropertyList*>(UIWindow::FromHandle(props));
  ASSERT_TRUE(plist);
  TEXTMETRICW tm;
  HDC pdc = GetDC(props);
  SelectObject(pdc, plist->NormalFont());
  GetTextMetricsW(pdc, &tm);
  ReleaseDC(props, pdc);
  EXPECT_EQ(SendMessageW(props, LB_GETITEMHEIGHT, 0, 0), tm.tmHeight + 3);
  RedrawWindow(props, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  EXPECT_GT(drawn, 0);
  form.Destroy();
}
