// The property list in a dialog made from the form test skin, with rows of a small test
// item class: the split, editors opened by selection, clicks and typing, values taken
// (and vetoed or rejected), categories that close and open, moving the selection, the
// split dragged, and the rows' items owned and deleted by the list.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FormTestSupport.h"
#include "UIPropertyCategory.h"
#include "UIPropertyList.h"
#include "UIRectSkin.h"

namespace {

using MoreForm = uitest::TestForm<330, UIRectSkin, WS_POPUP>;

class TextItem : public UIPropertyItem {
 public:
  TextItem(std::wstring name, std::wstring value, bool editable)
      : name_(std::move(name)), value(std::move(value)), editable_(editable) {
    ++alive;
  }
  ~TextItem() override { --alive; }
  const wchar_t* Name() const override { return name_.c_str(); }
  bool Editable() const override { return editable_; }
  void DrawName(const UIPropertyDrawContext& c) override { Draw(c, name_); }
  void DrawValue(const UIPropertyDrawContext& c) override { Draw(c, value); }
  HWND CreateEditor(HWND list, const RECT& r) override {
    editorRect = r;
    return CreateWindowExW(0, L"EDIT", value.c_str(), WS_CHILD | ES_AUTOHSCROLL, r.left, r.top, r.right - r.left,
                           r.bottom - r.top, list, nullptr, GetModuleHandleW(nullptr), nullptr);
  }
  void OnAction(int code, LPARAM) override { actions.push_back(code); }
  bool TakeValueFromEditor(HWND editor) override {
    wchar_t text[64] = {};
    GetWindowTextW(editor, text, 64);
    if (std::wstring(text) == L"bad") return false;
    value = text;
    return true;
  }
  bool SetValue(LPARAM v) override {
    value = reinterpret_cast<const wchar_t*>(v);
    return true;
  }

  std::wstring value;
  std::vector<int> actions;
  RECT editorRect = {};
  static int alive;

 private:
  static void Draw(const UIPropertyDrawContext& c, const std::wstring& text) {
    RECT r = c.rect;
    SetTextColor(c.dc, (c.state & ODS_DISABLED) ? c.readOnlyText : c.text);
    DrawTextW(c.dc, text.c_str(), -1, &r, DT_SINGLELINE | DT_VCENTER);
  }
  std::wstring name_;
  bool editable_;
};
int TextItem::alive = 0;

struct Heard {
  UINT code;
  UIPropertyItem* item;
  bool operator==(const Heard& o) const { return code == o.code && item == o.item; }
};
std::ostream& operator<<(std::ostream& os, const Heard& h) { return os << int(h.code) << "@" << h.item; }

struct PropertyListTest : ::testing::Test {
  void SetUp() override {
    uitest::LoadFormSkin();
    ASSERT_TRUE(form.CreateForm(nullptr, false));
    ShowWindow(form.Handle(), SW_SHOW);
    list = dynamic_cast<UIPropertyList*>(UIWindow::FromHandle(form.GetControlWnd(3307)));
    ASSERT_TRUE(list);
    w = list->Handle();
    form.onNotify = [this](const NMHDR* hdr) {
      if (hdr->hwndFrom == w) heard.push_back({hdr->code, reinterpret_cast<const NMPROPERTYITEM*>(hdr)->item});
    };
    general = new UIPropertyCategory(w, L"General");
    a = new TextItem(L"Title", L"My disc", true);
    b = new TextItem(L"Size", L"4.7 GB", false);
    more = new UIPropertyCategory(w, L"More");
    c = new TextItem(L"Chapters", L"12", true);
    for (UIPropertyItem* item : std::initializer_list<UIPropertyItem*>{general, a, b, more, c})
      SendMessageW(w, LB_ADDSTRING, 0, LPARAM(item));
  }
  void TearDown() override {
    form.Destroy();
    EXPECT_EQ(TextItem::alive, 0);  // the list deletes its rows' items, also the hidden ones
  }
  POINT RowPoint(int row, int x) {
    RECT r;
    SendMessageW(w, LB_GETITEMRECT, row, LPARAM(&r));
    return POINT{x, (r.top + r.bottom) / 2};
  }
  void Click(int row, int x = 10) {
    POINT p = RowPoint(row, x);
    SendMessageW(w, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(p.x, p.y));
    SendMessageW(w, WM_LBUTTONUP, 0, MAKELPARAM(p.x, p.y));
    uitest::Pump();
  }
  std::vector<UIPropertyItem*> Rows() {
    std::vector<UIPropertyItem*> rows;
    int n = int(SendMessageW(w, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < n; ++i) rows.push_back(list->ItemAt(i));
    return rows;
  }

  MoreForm form;
  UIPropertyList* list = nullptr;
  HWND w = nullptr;
  std::vector<Heard> heard;
  UIPropertyCategory *general = nullptr, *more = nullptr;
  TextItem *a = nullptr, *b = nullptr, *c = nullptr;
};

std::wstring TextOf(HWND window) {
  wchar_t text[64] = {};
  GetWindowTextW(window, text, 64);
  return text;
}

}  // namespace

TEST_F(PropertyListTest, ClicksOpenEditorsAndEditorsHandInValues) {
  RECT client;
  GetClientRect(w, &client);
  EXPECT_EQ(list->Split(), client.right / 2);
  TEXTMETRICW tm;
  HDC dc = GetDC(w);
  SelectObject(dc, list->Font());
  GetTextMetricsW(dc, &tm);
  ReleaseDC(w, dc);
  EXPECT_EQ(SendMessageW(w, LB_GETITEMHEIGHT, 1, 0), tm.tmHeight + 3);
  LOGFONTW bold;
  GetObjectW(list->BoldFont(), sizeof(bold), &bold);
  EXPECT_EQ(bold.lfWeight, 1000);  // 400 + 700, kept within the weights a font can have

  // An editable row: selected, its editor opens over the value, then the click.
  Click(1);
  EXPECT_EQ(heard, (std::vector<Heard>{{PLN_SELCHANGED, a}, {PLN_CLICK, a}}));
  EXPECT_EQ(a->actions, (std::vector<int>{UIPropertyItem::kEditorOpened, UIPropertyItem::kClick}));
  HWND editor = list->Editor();
  ASSERT_TRUE(editor);
  EXPECT_EQ(list->EditorRow(), 1);
  EXPECT_EQ(a->editorRect.left, list->Split() + 1);
  EXPECT_TRUE(IsWindowVisible(editor));
  // A read-only row: the editor closes, no action.
  heard.clear();
  Click(2);
  EXPECT_EQ(heard, (std::vector<Heard>{{PLN_SELCHANGED, b}, {PLN_CLICK, b}}));
  EXPECT_EQ(list->Editor(), nullptr);
  EXPECT_FALSE(IsWindow(editor));
  EXPECT_TRUE(b->actions.empty());

  // Typing a letter on an editable row opens its editor and the letter arrives there;
  // a space is swallowed.
  Click(1);
  a->actions.clear();
  EXPECT_EQ(SendMessageW(w, WM_CHAR, L'x', 1), 0);
  ASSERT_TRUE(list->Editor());
  EXPECT_EQ(TextOf(list->Editor()), L"xMy disc");
  EXPECT_EQ(a->actions, (std::vector<int>{UIPropertyItem::kEditKey}));
  EXPECT_EQ(SendMessageW(w, WM_CHAR, L' ', 1), 0);
  SendMessageW(w, WM_KEYDOWN, VK_TAB, 0);
  EXPECT_EQ(a->actions.back(), UIPropertyItem::kTab);

  struct Case {
    const char* what;
    const wchar_t* typed;
    LRESULT veto;
    std::wstring value;
    std::vector<UINT> codes;
    bool freshEditor;
  };
  const Case kCases[] = {
      {"taken", L"Holiday", 0, L"Holiday", {PLN_VALUECHANGING, PLN_VALUECHANGED}, true},
      {"vetoed", L"Other", 1, L"Holiday", {PLN_VALUECHANGING}, false},
      {"rejected by the item", L"bad", 0, L"Holiday", {PLN_VALUECHANGING, PLN_VALUECHANGED}, true},
  };
  for (const Case& k : kCases) {
    SCOPED_TRACE(k.what);
    HWND before = list->Editor();
    ASSERT_TRUE(before);
    SetWindowTextW(before, k.typed);
    heard.clear();
    form.notifyReply = k.veto;
    SendMessageW(w, PLM_COMMITEDIT, 0, LPARAM(before));
    form.notifyReply = 0;
    uitest::Pump();
    EXPECT_EQ(a->value, k.value);
    std::vector<UINT> codes;
    for (const Heard& h : heard) codes.push_back(h.code);
    EXPECT_EQ(codes, k.codes);
    EXPECT_EQ(list->Editor() != before, k.freshEditor);
    EXPECT_TRUE(IsWindow(list->Editor()));
  }
  SendMessageW(w, PLM_SETVALUE, WPARAM(L"Set"), LPARAM(a));
  EXPECT_EQ(a->value, L"Set");
  SendMessageW(w, PLM_COMMITEDIT, 0, 0);  // no editor window in lParam: ignored
  EXPECT_EQ(a->value, L"Set");

  // Deleting the row whose editor is open closes the editor and deletes the item.
  int alive = TextItem::alive;
  SendMessageW(w, LB_DELETESTRING, 1, 0);
  EXPECT_EQ(list->Editor(), nullptr);
  EXPECT_EQ(TextItem::alive, alive - 1);
}

TEST_F(PropertyListTest, CategoriesCloseAndOpenAndTheSelectionMoves) {
  SendMessageW(w, PLM_COLLAPSE, 0, LPARAM(general));
  EXPECT_EQ(Rows(), (std::vector<UIPropertyItem*>{general, more, c}));  // up to the next category
  EXPECT_EQ(general->HiddenCount(), 2u);
  SendMessageW(w, PLM_COLLAPSE, 0, LPARAM(more));
  EXPECT_EQ(Rows(), (std::vector<UIPropertyItem*>{general, more}));
  EXPECT_EQ(heard, (std::vector<Heard>{{PLN_COLLAPSED, general}, {PLN_COLLAPSED, more}}));
  SendMessageW(w, PLM_EXPAND, 0, LPARAM(general));
  EXPECT_EQ(Rows(), (std::vector<UIPropertyItem*>{general, a, b, more}));
  // A click on a category opens or closes it.
  heard.clear();
  Click(3);
  EXPECT_EQ(Rows(), (std::vector<UIPropertyItem*>{general, a, b, more, c}));
  EXPECT_EQ(heard, (std::vector<Heard>{{PLN_SELCHANGED, more}, {PLN_CLICK, more}, {PLN_EXPANDED, more}}));
  SendMessageW(w, PLM_EXPAND, 0, LPARAM(a));  // not a category: nothing
  EXPECT_EQ(Rows().size(), 5u);

  // Moving the selection with the editor's keys; up from the first row leaves none.
  Click(1);
  heard.clear();
  SendMessageW(w, PLM_MOVESEL, VK_DOWN, 0);
  EXPECT_EQ(list->Selected(), 2);
  SendMessageW(w, LB_SETCURSEL, 0, 0);
  SendMessageW(w, PLM_MOVESEL, VK_UP, 0);
  EXPECT_EQ(list->Selected(), -1);
  EXPECT_EQ(list->Editor(), nullptr);
  EXPECT_EQ(heard, (std::vector<Heard>{{PLN_SELCHANGED, b}, {PLN_SELCHANGED, nullptr}}));
}

TEST_F(PropertyListTest, TheSplitIsDraggedWithinItsLimitsUntilTheNextResize) {
  int split = list->Split();
  POINT p = RowPoint(1, split);
  SendMessageW(w, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(p.x, p.y));
  SendMessageW(w, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(2, p.y));
  SendMessageW(w, WM_LBUTTONUP, 0, MAKELPARAM(2, p.y));
  EXPECT_EQ(list->Split(), 10);  // no closer than 10 pixels to the edge
  heard.clear();
  RECT r;
  GetWindowRect(w, &r);
  MapWindowPoints(nullptr, form.Handle(), reinterpret_cast<POINT*>(&r), 2);
  MoveWindow(w, r.left, r.top, 100, r.bottom - r.top, TRUE);
  RECT client;
  GetClientRect(w, &client);
  EXPECT_EQ(list->Split(), client.right / 2);
  ASSERT_FALSE(heard.empty());
  EXPECT_EQ(heard.back().code, PLN_SELCHANGED);  // a resize tells the selection again
}
