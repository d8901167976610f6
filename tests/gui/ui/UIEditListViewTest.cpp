// The skinned edit's masked input (keystrokes sent as messages) and the skinned list
// view's own item drawing, reached through a parent that reflects notifications.
#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

#include <string>

#include "UIEdit.h"
#include "UIListView.h"

namespace {

// A parent that reflects notifications back to the control that sent them, as forms do.
class Parent : public UIWindow {
  UI_BEGIN_MSG_MAP(Parent)
    UI_MESSAGE_HANDLER(WM_NOTIFY, OnNotify)
  UI_END_MSG_MAP()
  LRESULT OnNotify(UINT msg, WPARAM wParam, LPARAM lParam, bool&) {
    return SendMessageW(reinterpret_cast<NMHDR*>(lParam)->hwndFrom, Reflected(msg), wParam, lParam);
  }

 public:
  static UIWindowClass& Class() {
    static UIWindowClass cls;
    return cls;
  }
};

const uint32_t kDigits[] = {'0', '1', '2', '3', '4', '5', '6', '7', '8', '9', 0};

std::wstring Text(HWND w) {
  wchar_t buf[64];
  GetWindowTextW(w, buf, 64);
  return buf;
}
DWORD Caret(HWND w) {
  DWORD s = 0, e = 0;
  SendMessageW(w, EM_GETSEL, WPARAM(&s), LPARAM(&e));
  return s;
}

class EditTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(parent.Create(Parent::Class(), nullptr, RECT{0, 0, 300, 200}, L"", WS_POPUP));
    ASSERT_TRUE(edit.Create(UIEdit::Class(), parent.Handle(), RECT{10, 10, 200, 34}, L"", WS_CHILD | WS_VISIBLE, 0,
                            1105));
    SendMessageW(edit.Handle(), UIEdit::kSetMask, WPARAM(kDigits), LPARAM(L"##:##:##"));
  }
  void TearDown() override { parent.Destroy(); }
  void Type(const wchar_t* keys) {
    for (; *keys; ++keys) SendMessageW(edit.Handle(), WM_CHAR, *keys, 0);
  }
  Parent parent;
  UIEdit edit{RGB(0, 0, 0), RGB(255, 255, 255), RGB(128, 128, 128), RGB(200, 200, 200), RGB(255, 0, 0)};
};

}  // namespace

TEST_F(EditTest, MaskedKeystrokes) {
  struct {
    const wchar_t* start;
    int selStart, selEnd;
    const wchar_t* keys;
    const wchar_t* text;
    DWORD caret;
  } const kCases[] = {
      {L"", 0, 0, L"123456", L"12:34:56", 8},    // the colons are written on the way
      {L"", 0, 0, L"12a", L"12", 2},             // a letter that is not allowed changes nothing
      {L"12:34:56", 2, 2, L":", L"12:34:56", 3}, // the mask's literal at the caret moves past it
      {L"12:34:56", 2, 2, L"9", L"12:94:56", 4}, // a digit at a literal skips it and overwrites
      {L"12:34:56", 8, 8, L"7", L"12:34:56", 8}, // beyond the mask: nothing
      {L"12:34:56", 8, 8, L"\b", L"12:34:5", 7}, // backspace at the end shortens
      {L"12:34:56", 4, 4, L"\b", L"12:04:56", 3},// inside: the digit becomes 0
      {L"12:34:56", 1, 5, L"\b", L"10:00:56", 1},// a selection inside: digits 0, colons stay
      {L"12:34:56", 0, 1, L"\b", L"02:34:56", 0},// a selection of one place at the start
      {L"12:34:56", 0, 0, L"\b", L"12:34:56", 0},// nothing before the caret
  };
  for (const auto& c : kCases) {
    SetWindowTextW(edit.Handle(), c.start);
    SendMessageW(edit.Handle(), EM_SETSEL, c.selStart, c.selEnd);
    Type(c.keys);
    EXPECT_EQ(Text(edit.Handle()), c.text) << c.start << " + " << c.keys;
    EXPECT_EQ(Caret(edit.Handle()), c.caret) << c.start << " + " << c.keys;
  }
}

TEST_F(EditTest, ReadOnlyAndSetsThatGrow) {
  SetWindowTextW(edit.Handle(), L"00:00:00");
  SendMessageW(edit.Handle(), EM_SETREADONLY, TRUE, 0);
  SendMessageW(edit.Handle(), EM_SETSEL, 0, 0);
  Type(L"12\b");
  EXPECT_EQ(Text(edit.Handle()), L"00:00:00");
  SendMessageW(edit.Handle(), EM_SETREADONLY, FALSE, 0);

  const uint32_t kLetters[] = {'A', 'B', 0};
  SendMessageW(edit.Handle(), UIEdit::kSetMask, WPARAM(kLetters), LPARAM(L"##:##:##"));
  SendMessageW(edit.Handle(), EM_SETSEL, 0, 0);
  Type(L"1ac");  // digits kept, letters upper-cased, C still not allowed
  EXPECT_EQ(Text(edit.Handle()), L"1A:00:00");

  SendMessageW(edit.Handle(), UIEdit::kSetMask, 0, 0);  // mask off: a plain edit again
  SetWindowTextW(edit.Handle(), L"");
  Type(L"xy");
  EXPECT_EQ(Text(edit.Handle()), L"xy");
}

TEST_F(EditTest, KeysThatCutOrAreSwallowed) {
  SetWindowTextW(edit.Handle(), L"12:34:56");
  struct {
    WPARAM key;
    LRESULT handled;  // 0: consumed by the edit, else passed on (the edit's own answer)
  } const kKeys[] = {{VK_INSERT, 0}, {VK_DELETE, 0}};
  for (const auto& k : kKeys) EXPECT_EQ(SendMessageW(edit.Handle(), WM_KEYDOWN, k.key, 0), k.handled);
  SendMessageW(edit.Handle(), EM_SETSEL, 0, 2);
  SendMessageW(edit.Handle(), WM_KEYDOWN, VK_DELETE, 0);  // cuts the selection
  EXPECT_EQ(Text(edit.Handle()), L":34:56");
  SendMessageW(edit.Handle(), EM_SETSEL, 0, 0);
  SendMessageW(edit.Handle(), WM_KEYDOWN, VK_DELETE, 0);  // nothing selected: nothing cut
  EXPECT_EQ(Text(edit.Handle()), L":34:56");
}

TEST_F(EditTest, FrameAndColours) {
  RECT window, client;
  GetWindowRect(edit.Handle(), &window);
  GetClientRect(edit.Handle(), &client);
  EXPECT_EQ(window.right - window.left - client.right, 2);
  EXPECT_EQ(window.bottom - window.top - client.bottom, 2);
  HDC dc = GetDC(edit.Handle());
  EXPECT_NE(SendMessageW(edit.Handle(), Reflected(WM_CTLCOLOREDIT), WPARAM(dc), LPARAM(edit.Handle())), 0);
  EXPECT_EQ(GetBkColor(dc), RGB(255, 255, 255));
  SendMessageW(edit.Handle(), Reflected(WM_CTLCOLORSTATIC), WPARAM(dc), LPARAM(edit.Handle()));
  EXPECT_EQ(GetTextColor(dc), RGB(128, 128, 128));
  EXPECT_EQ(GetBkMode(dc), TRANSPARENT);
  ReleaseDC(edit.Handle(), dc);
}

TEST(UIListView, ItemsAreDrawnInTheSkinsColoursAcrossTheRow) {
  const COLORREF kBack = RGB(0, 0, 80), kSelBack = RGB(200, 0, 0), kText = RGB(255, 255, 0),
                 kSelText = RGB(0, 255, 0);
  Parent parent;
  ASSERT_TRUE(parent.Create(Parent::Class(), nullptr, RECT{0, 0, 300, 200}, L"", WS_POPUP));
  UIListView list(kText, kBack, kSelText, kSelBack, RGB(255, 255, 255));
  HWND lv = list.Create(UIListView::Class(), parent.Handle(), RECT{0, 0, 200, 120}, L"",
                        WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_NOCOLUMNHEADER | LVS_SHOWSELALWAYS, 0, 9);
  ASSERT_TRUE(lv);
  EXPECT_EQ(COLORREF(SendMessageW(lv, LVM_GETBKCOLOR, 0, 0)), kBack);
  LVCOLUMNW col{};
  col.mask = LVCF_WIDTH;
  col.cx = 60;
  SendMessageW(lv, LVM_INSERTCOLUMNW, 0, LPARAM(&col));
  col.cx = 100;
  SendMessageW(lv, LVM_INSERTCOLUMNW, 1, LPARAM(&col));
  const wchar_t* kItems[] = {L"WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW", L"two"};
  for (int i = 0; i < 2; ++i) {
    LVITEMW it{};
    it.mask = LVIF_TEXT;
    it.iItem = i;
    it.pszText = const_cast<wchar_t*>(kItems[i]);
    SendMessageW(lv, LVM_INSERTITEMW, 0, LPARAM(&it));
  }
  LVITEMW sel{};
  sel.stateMask = sel.state = LVIS_SELECTED;
  SendMessageW(lv, LVM_SETITEMSTATE, 1, LPARAM(&sel));

  RECT client;
  GetClientRect(lv, &client);
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  HBITMAP bmp = CreateCompatibleBitmap(screen, client.right, client.bottom);
  ReleaseDC(nullptr, screen);
  HGDIOBJ old = SelectObject(dc, bmp);
  SendMessageW(lv, WM_PRINTCLIENT, WPARAM(dc), PRF_CLIENT | PRF_ERASEBKGND);
  RECT r0{LVIR_BOUNDS}, r1{LVIR_BOUNDS};
  SendMessageW(lv, LVM_GETITEMRECT, 0, LPARAM(&r0));
  SendMessageW(lv, LVM_GETITEMRECT, 1, LPARAM(&r1));
  auto count = [&](const RECT& r, COLORREF c) {
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) n += (GetPixel(dc, x, y) & 0xFFFFFF) == c;
    return n;
  };
  // The selected row: its background over the whole row, in the second column too.
  EXPECT_EQ(GetPixel(dc, r1.right - 3, (r1.top + r1.bottom) / 2) & 0xFFFFFF, kSelBack);
  EXPECT_EQ(GetPixel(dc, r1.left, r1.top) & 0xFFFFFF, kSelBack);
  EXPECT_GT(count(r1, kSelText), 0);
  EXPECT_EQ(count(r1, kText), 0);
  // The other row: plain colours; its long text reaches into the second column (drawn
  // across the row, cut with an ellipsis before the right margin of 2 pixels).
  EXPECT_EQ(GetPixel(dc, r0.left, r0.top) & 0xFFFFFF, kBack);
  EXPECT_GT(count(r0, kText), 0);
  EXPECT_EQ(count(r0, kSelBack), 0);
  RECT second{r0.left + 100, r0.top, r0.right, r0.bottom};
  EXPECT_GT(count(second, kText), 0);
  RECT margin{r0.right - 2, r0.top, r0.right, r0.bottom};
  EXPECT_EQ(count(margin, kText), 0);
  SelectObject(dc, old);
  DeleteObject(bmp);
  DeleteDC(dc);
  parent.Destroy();
}
