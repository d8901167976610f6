// The property list on a parent that reflects the owner-draw messages back to it: the
// fonts, the split, selection with its in-place editor, commits, vetoes and rejected
// values, typed characters, categories collapsing and expanding, and row deletion.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "UIPropertyCategory.h"
#include "UIPropertyList.h"

namespace {

// Shared by the items, the parent and the host, so that item calls and notifications land in one
// list in the order they happen. The two pointers are not owned.
struct Log {
  std::vector<std::string> events;
  HWND list = nullptr;
  UIPropertyList* owner = nullptr;
};

// A text property with an edit control as its editor; "bad" is a value it refuses.
class TextItem : public UIPropertyItem {
 public:
  TextItem(Log& log, std::wstring name, std::wstring value, bool editable)
      : log_(log), name_(std::move(name)), value_(std::move(value)), editable_(editable) {}
  // Logs only when the list has no editor at that moment. An item deleted while its editor is open
  // leaves no entry, which is how the deletion test detects a wrong order.
  ~TextItem() override {
    if (log_.owner && log_.owner->Editor() == nullptr) log_.events.push_back("deleted, no editor");
  }
  BYTE Kind() const override { return kPlain; }
  const wchar_t* Name() const override { return name_.c_str(); }
  BOOL IsEditable() const override { return editable_; }
  void DrawName(const UIPropertyDrawContext& c) override {
    // The cast is harmless because DrawTextW writes to the rectangle only with DT_CALCRECT, which
    // is not passed here.
    DrawTextW(c.dc, name_.c_str(), -1, const_cast<RECT*>(&c.rect), DT_SINGLELINE);
  }
  void DrawValue(const UIPropertyDrawContext& c) override {
    DrawTextW(c.dc, value_.c_str(), -1, const_cast<RECT*>(&c.rect), DT_SINGLELINE);
  }
  HWND CreateEditor(HWND parent, const RECT& r) override {
    // The editor starts with the current value as its text, so an editor made after a refused
    // commit shows the old value again.
    return CreateWindowExW(0, L"EDIT", value_.c_str(), WS_CHILD | ES_AUTOHSCROLL, r.left, r.top, r.right - r.left,
                           r.bottom - r.top, parent, nullptr, nullptr, nullptr);
  }
  void OnAction(int code, LPARAM) override { log_.events.push_back("action " + std::to_string(code)); }
  BOOL TakeValueFromEditor(HWND editor) override {
    wchar_t text[64] = {};
    GetWindowTextW(editor, text, 64);
    // Returns before value_ is touched, so a refused text leaves the old value in place.
    if (std::wstring(text) == L"bad") return FALSE;
    value_ = text;
    return TRUE;
  }
  BOOL SetValue(LPARAM v) override {
    // The LPARAM is a pointer to a wide string. Its text is copied, so the caller's buffer need
    // not outlive the call.
    value_ = reinterpret_cast<const wchar_t*>(v);
    return TRUE;
  }
  std::wstring value_;

 private:
  Log& log_;
  std::wstring name_;
  bool editable_;
};

// Stands in for a form: it sends the list's owner-draw and command messages back to it and logs
// its notifications. A veto is given through the reply to WM_NOTIFY.
class Parent : public UIWindow {
  UI_BEGIN_MSG_MAP(Parent)
    UI_MESSAGE_HANDLER(WM_NOTIFY, OnNotify)
    UI_MESSAGE_HANDLER(WM_COMMAND, Reflect)
    UI_MESSAGE_HANDLER(WM_DRAWITEM, Reflect)
    UI_MESSAGE_HANDLER(WM_MEASUREITEM, Reflect)
    UI_MESSAGE_HANDLER(WM_DELETEITEM, Reflect)
    UI_MESSAGE_HANDLER(WM_COMPAREITEM, Reflect)
    UI_MESSAGE_HANDLER(WM_CTLCOLORLISTBOX, Reflect)
  UI_END_MSG_MAP()
  LRESULT Reflect(UINT msg, WPARAM w, LPARAM l, bool& handled) {
    // The list can send messages to its parent while it is still being created, before its handle
    // is known here. Those are left unhandled.
    if (!log->list) {
      handled = false;
      return 0;
    }
    // The list's answer becomes the parent's own, since for some of these messages the sender uses
    // it, such as the brush for WM_CTLCOLORLISTBOX.
    return SendMessageW(log->list, Reflected(msg), w, l);
  }
  LRESULT OnNotify(UINT, WPARAM, LPARAM l, bool&) {
    auto* nm = reinterpret_cast<NMPROPERTYITEM*>(l);
    const int code = int(nm->hdr.code);
    std::string name = "none";
    if (nm->item) {
      std::wstring w = nm->item->Name();
      // Each wide character is cut to a char, which is right only for plain ASCII names such as
      // those used here.
      name.assign(w.begin(), w.end());
    }
    log->events.push_back("PLN " + std::to_string(code) + " " + name);
    // Nonzero refuses the change. Every other notification gets 0, whatever veto says.
    return code == PLN_VALUECHANGING && veto;
  }

 public:
  static UIWindowClass& Class() {
    static UIWindowClass cls;
    return cls;
  }
  // Must be set before Create, as both handlers use it without a null test.
  Log* log = nullptr;
  bool veto = false;
};

struct Host {
  explicit Host(HFONT font = nullptr) : list(ColorsInfo{}, font) {
    parent.log = &log;
    parent.Create(Parent::Class(), nullptr, RECT{0, 0, 300, 300}, L"", WS_POPUP | WS_VISIBLE);
    log.owner = &list;
    // log.list is filled in only when Create returns; until then Reflect declines.
    log.list = list.Create(UIPropertyList::Class(), parent.Handle(), RECT{0, 0, 200, 200}, L"",
                           WS_CHILD | WS_VISIBLE | UIPropertyList::kStyle, 0, 1201);
    // Drops whatever creation logged, so the tests compare only the events they cause.
    log.events.clear();
  }
  // Destroying the parent takes the child list with it while the log and the list object still
  // exist, which the items' destructors rely on.
  ~Host() { parent.Destroy(); }
  LRESULT Send(UINT msg, WPARAM w = 0, LPARAM l = 0) { return SendMessageW(list.Handle(), msg, w, l); }
  // The row's data is the item pointer itself, and the list deletes the item with its row. Items
  // must therefore come from new and not be deleted by the test.
  void Add(UIPropertyItem* item) { Send(LB_ADDSTRING, 0, LPARAM(item)); }
  void Click(int row) {
    RECT r{};
    Send(LB_GETITEMRECT, WPARAM(row), LPARAM(&r));
    // In a list 200 wide the split is at 100, so x = 150 falls in the value half of the row.
    Send(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(150, r.top + 2));
    Send(WM_LBUTTONUP, 0, MAKELPARAM(150, r.top + 2));
  }
  std::vector<std::wstring> Rows() {
    std::vector<std::wstring> names;
    const int n = int(Send(LB_GETCOUNT));
    for (int i = 0; i < n; ++i) names.push_back(reinterpret_cast<UIPropertyItem*>(Send(LB_GETITEMDATA, i))->Name());
    return names;
  }
  std::wstring EditorText() {
    wchar_t t[64] = {};
    GetWindowTextW(list.Editor(), t, 64);
    return t;
  }
  // Declared first and so destroyed last, after the parent and the list that write to it.
  Log log;
  Parent parent;
  UIPropertyList list;
};

using Events = std::vector<std::string>;

}  // namespace

TEST(UIPropertyList, TheBoldFontStaysWithinTheValidWeights) {
  struct {
    // The expected weights match adding 700 and stopping at 1000, the top of the LOGFONT range: 0
    // gives 700, while 400 would give 1100 and is cut to 1000.
    LONG weight, bold;
  } const kCases[] = {{0, 700}, {FW_NORMAL, 1000}, {FW_BOLD, 1000}, {1000, 1000}};
  for (const auto& c : kCases) {
    LOGFONTW lf{};
    lf.lfHeight = -12;
    lf.lfWeight = c.weight;
    wcscpy(lf.lfFaceName, L"Tahoma");
    HFONT font = CreateFontIndirectW(&lf);
    UIPropertyList list(ColorsInfo{}, font);
    LOGFONTW bold{};
    ASSERT_TRUE(GetObjectW(list.BoldFont(), sizeof(bold), &bold));
    EXPECT_EQ(bold.lfWeight, c.bold) << c.weight;
    DeleteObject(font);
  }
}

TEST(UIPropertyList, SplitsAtHalfTheWidthAndReportsEveryResize) {
  Host h;
  ASSERT_TRUE(h.list.Handle());
  EXPECT_EQ(h.list.Split(), 100);
  SetWindowPos(h.list.Handle(), nullptr, 0, 0, 160, 200, SWP_NOMOVE | SWP_NOZORDER);
  // Half of the new width of 160. The one event names no item, as no row is selected.
  EXPECT_EQ(h.list.Split(), 80);
  EXPECT_EQ(h.log.events, (Events{"PLN -3001 none"}));
}

TEST(UIPropertyList, SelectingEditingAndTypingGoThroughTheEditor) {
  Host h;
  auto* title = new TextItem(h.log, L"Title", L"Menu 1", true);
  h.Add(title);
  h.Add(new TextItem(h.log, L"Size", L"4 GB", false));
  h.Click(0);
  ASSERT_TRUE(h.list.Editor());
  EXPECT_EQ(GetParent(h.list.Editor()), h.list.Handle());
  RECT r{};
  GetWindowRect(h.list.Editor(), &r);
  MapWindowPoints(nullptr, h.list.Handle(), reinterpret_cast<POINT*>(&r), 2);
  // The editor starts one pixel right of the split, at x = 101.
  EXPECT_EQ(r.left, h.list.Split() + 1);
  // The system list box reports the selection change at the button's release, so the
  // click comes first here.
  EXPECT_EQ(h.log.events, (Events{"PLN -3007 Title", "action 3", "action 1", "PLN -3001 Title"}));

  struct {
    const wchar_t* typed;
    bool veto;
    Events events;
    const wchar_t* value;
  } const kCases[] = {
      {L"Menu 2", false, {"PLN -3002 Title", "PLN -3003 Title"}, L"Menu 2"},
      {L"Menu 3", true, {"PLN -3002 Title"}, L"Menu 2"},  // vetoed: old value, same editor
      {L"bad", false, {"PLN -3002 Title", "PLN -3003 Title"}, L"Menu 2"},  // refused, reported all the same
  };
  // The cases build on each other: "Menu 2" from the first is the old value that the veto and the
  // refusal must leave standing.
  for (const auto& c : kCases) {
    h.log.events.clear();
    h.parent.veto = c.veto;
    // Fetched anew each round, because a commit that is not vetoed replaces the editor and the
    // earlier handle goes stale.
    HWND editor = h.list.Editor();
    SetWindowTextW(editor, c.typed);
    h.Send(PLM_COMMITEDIT, 0, LPARAM(editor));
    EXPECT_EQ(h.log.events, c.events) << int(c.veto);
    EXPECT_EQ(title->value_, c.value);
    ASSERT_TRUE(h.list.Editor());
    if (c.veto) EXPECT_EQ(h.list.Editor(), editor);
    else EXPECT_NE(h.list.Editor(), editor);  // a fresh editor shows the value
  }
  h.parent.veto = false;
  EXPECT_EQ(h.EditorText(), L"Menu 2");

  // A typed letter opens the editor and arrives in it; Space is swallowed.
  h.log.events.clear();
  SetFocus(h.list.Handle());
  h.Send(WM_CHAR, L'Q', 1);
  ASSERT_TRUE(h.list.Editor());
  // Looks for the letter anywhere in the text, so the caret position and any selection in the
  // editor do not matter.
  EXPECT_NE(h.EditorText().find(L'Q'), std::wstring::npos);
  EXPECT_EQ(h.log.events, (Events{"action 7"}));
  EXPECT_EQ(h.Send(WM_CHAR, L' ', 1), 0);

  // PLM_SETVALUE from outside.
  h.log.events.clear();
  // wParam is the new value and lParam the item. The change passes through the same two
  // notifications as a commit from the editor.
  h.Send(PLM_SETVALUE, WPARAM(L"Outside"), LPARAM(title));
  EXPECT_EQ(title->value_, L"Outside");
  EXPECT_EQ(h.log.events, (Events{"PLN -3002 Title", "PLN -3003 Title"}));

  // A read-only row closes the editor; moving up from the first row leaves none selected.
  h.log.events.clear();
  h.Click(1);
  EXPECT_EQ(h.list.Editor(), nullptr);
  EXPECT_EQ(h.log.events, (Events{"PLN -3007 Size", "PLN -3001 Size"}));
  h.Click(0);
  ASSERT_TRUE(h.list.Editor());
  h.log.events.clear();
  h.Send(PLM_MOVESEL, VK_UP);
  EXPECT_EQ(h.list.Editor(), nullptr);
  EXPECT_EQ(h.Send(LB_GETCURSEL), LB_ERR);
  EXPECT_EQ(h.log.events, (Events{"PLN -3001 none"}));
}

TEST(UIPropertyList, CategoriesCollapseToTheNextCategoryAndExpandInOrder) {
  Host h;
  auto* video = new UIPropertyCategory(h.list.Handle(), L"Video");
  auto* audio = new UIPropertyCategory(h.list.Handle(), L"Audio");
  video->AddHidden(new TextItem(h.log, L"Width", L"720", true));
  video->AddHidden(new TextItem(h.log, L"Height", L"576", true));
  h.Add(video);
  h.Add(audio);
  // Added as an ordinary row and not through AddHidden: it belongs to Audio only by standing below
  // it, which is why collapsing Audio hides it.
  h.Add(new TextItem(h.log, L"Rate", L"48000", true));
  EXPECT_EQ(h.Rows(), (std::vector<std::wstring>{L"Video", L"Audio", L"Rate"}));
  struct {
    UINT msg;
    UIPropertyCategory* category;
    std::vector<std::wstring> rows;
    std::string event;
  } const kCases[] = {
      {PLM_EXPAND, video, {L"Video", L"Width", L"Height", L"Audio", L"Rate"}, "PLN -3005 Video"},
      {PLM_COLLAPSE, video, {L"Video", L"Audio", L"Rate"}, "PLN -3004 Video"},  // stops at Audio
      {PLM_EXPAND, video, {L"Video", L"Width", L"Height", L"Audio", L"Rate"}, "PLN -3005 Video"},
      {PLM_COLLAPSE, audio, {L"Video", L"Width", L"Height", L"Audio"}, "PLN -3004 Audio"},  // to the end
      {PLM_EXPAND, audio, {L"Video", L"Width", L"Height", L"Audio", L"Rate"}, "PLN -3005 Audio"},
  };
  // Each case starts from the rows the one before it left. Collapsing Audio, for example, happens
  // with Video expanded and must leave Width and Height alone.
  for (const auto& c : kCases) {
    h.log.events.clear();
    h.Send(c.msg, 0, LPARAM(c.category));
    EXPECT_EQ(h.Rows(), c.rows) << c.event;
    EXPECT_EQ(h.log.events, (Events{c.event}));
  }
  // A double click on a category toggles it; a category never gets an editor.
  RECT r{};
  h.Send(LB_GETITEMRECT, 0, LPARAM(&r));
  // A real double click is preceded by a full press and release, so the row is clicked first.
  h.Send(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, r.top + 2));
  h.Send(WM_LBUTTONUP, 0, MAKELPARAM(20, r.top + 2));
  EXPECT_EQ(h.list.Editor(), nullptr);
  h.Send(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(20, r.top + 2));
  // The last case left Video expanded, so the toggle collapses it.
  EXPECT_EQ(h.Rows(), (std::vector<std::wstring>{L"Video", L"Audio", L"Rate"}));
  EXPECT_FALSE(video->Expanded());
}

TEST(UIPropertyList, DeletingARowClosesItsEditorBeforeTheItemGoes) {
  Host h;
  h.Add(new TextItem(h.log, L"Title", L"Menu", true));
  h.Click(0);
  ASSERT_TRUE(h.list.Editor());
  // Drops the events of the click, leaving only what the deletion causes.
  h.log.events.clear();
  h.Send(LB_DELETESTRING, 0);
  EXPECT_EQ(h.list.Editor(), nullptr);
  // This entry is written only if Editor() was already null inside the item's destructor, so it
  // proves the order and not just the final state.
  EXPECT_EQ(h.log.events, (Events{"deleted, no editor"}));
}
