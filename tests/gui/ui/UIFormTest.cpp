// The form template on real windows made from the form test skin: the controls a record
// yields (class, style, state, rectangle), the ways a form fails, a container shaped
// from its sub-forms, fitting to the controls, and notifications reflected to the
// control that sent them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FormTestSupport.h"
#include "SkinTestSupport.h"
#include "TestEnv.h"
#include "UIBrushSkin.h"
#include "UIButton.h"
#include "UILinerSkin.h"
#include "UIRectSkin.h"
#include "UIResManualCtrl.h"
#include "UIStatic.h"
#include "UiTestData.h"

using uitest::TestForm;

namespace {

struct FormTest : ::testing::Test {
  void SetUp() override { uitest::LoadFormSkin(); }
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

HRGN RegionOf(HWND w) {
  HRGN r = CreateRectRgn(0, 0, 0, 0);
  if (GetWindowRgn(w, r) == ERROR) {
    DeleteObject(r);
    return nullptr;
  }
  return r;
}

using ControlsForm = TestForm<310, UIRectSkin, WS_POPUP | 0x80>;

}  // namespace

TEST_F(FormTest, ADialogRecordYieldsOneControlOfEachKind) {
  ControlsForm form;
  ASSERT_TRUE(form.CreateForm(nullptr, false));
  HWND f = form.Handle();
  EXPECT_EQ(form.inits, 1);
  EXPECT_FALSE(IsWindowVisible(f));  // shown by whoever runs it
  EXPECT_EQ(DWORD(GetWindowLongW(f, GWL_STYLE)) & ~WS_CLIPSIBLINGS, DWORD(WS_POPUP | 0x80));
  EXPECT_EQ(TextOf(f), L"Controls");
  RECT fr;
  GetWindowRect(f, &fr);
  EXPECT_EQ(fr.left, 200);
  EXPECT_EQ(fr.right - fr.left, 360);

  struct {
    uint32_t id;
    const wchar_t* cls;
    DWORD style;
    RECT rect;
    const wchar_t* text;
  } const kCases[] = {
      // Hover and sticky buttons take the size of one image; owner-drawn, except the
      // group button, which stays a group box.
      {1, L"UIButton", 0x5000000B, {190, 215, 230, 233}, L""},
      {2, L"UIButton", 0x5000000B, {250, 215, 290, 233}, L""},
      {3101, L"UIButton", 0x5000100B, {300, 215, 314, 229}, L""},
      {3102, L"UIButton", 0x5002000B, {20, 40, 120, 56}, L"PAL"},
      {3103, L"UIButton", 0x5000000B, {20, 60, 120, 90}, L"NTSC\n60 Hz"},
      {3104, L"UIButton", 0x5800000B, {20, 95, 120, 111}, L"Burn"},
      {3105, L"UIButton", 0x50000007, {140, 40, 240, 100}, L""},
      {3106, L"UIStatic", 0x56000000, {12, 2, 132, 14}, L"Controls"},
      {3107, L"UIStatic", 0x56000000, {20, 120, 170, 134}, L"Transparent text"},
      {3115, L"UIStatic", 0x46000000, {20, 230, 70, 244}, L"hidden"},
      {3108, L"UIProgressBar", 0x56000000, {20, 140, 221, 154}, L""},
      {3109, L"UIProgressBar", 0x56000000, {20, 160, 221, 168}, L""},  // the enable flag is not for progress bars
      {3110, L"UIPanel", 0x56000000, {250, 40, 298, 70}, L""},         // the bitmap's size
      {3111, L"UIPanel", 0x56000000, {250, 80, 310, 100}, L""},
      {3112, L"UIGroupbox", 0x50000000, {10, 30, 130, 115}, L"System"},
      {3113, L"UIGroupbox", 0x58000000, {240, 110, 340, 170}, L""},
      {3114, L"UIColorPicker", 0x5E000000, {250, 130, 270, 150}, L""},
      {3116, L"UIColorPicker", 0x56000000, {280, 130, 300, 150}, L""},
  };
  for (const auto& c : kCases) {
    HWND w = form.GetControlWnd(c.id);
    ASSERT_TRUE(w) << c.id;
    EXPECT_EQ(GetParent(w), f) << c.id;
    EXPECT_EQ(GetDlgCtrlID(w), int(c.id)) << c.id;
    EXPECT_EQ(ClassOf(w), c.cls) << c.id;
    EXPECT_EQ(DWORD(GetWindowLongW(w, GWL_STYLE)), c.style) << std::hex << c.id;
    RECT r = ChildRect(f, w);
    EXPECT_TRUE(EqualRect(&r, &c.rect)) << c.id << ": " << r.left << "," << r.top << "," << r.right << "," << r.bottom;
    EXPECT_EQ(TextOf(w), c.text) << c.id;
  }
  EXPECT_EQ(form.GetControlWnd(9999), nullptr);

  // Class traits of the control classes; the colour picker shows a hand.
  for (uint32_t id : {3106u, 3108u, 3110u, 3112u, 3116u}) {
    HWND w = form.GetControlWnd(id);
    EXPECT_EQ(GetClassLongW(w, GCL_STYLE), DWORD(CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS)) << id;
    EXPECT_EQ(HCURSOR(GetClassLongPtrW(w, GCLP_HCURSOR)), LoadCursorW(nullptr, id == 3116 ? IDC_HAND : IDC_ARROW)) << id;
  }

  // Group boxes lie at the bottom of the z-order.
  HWND last = GetWindow(GetWindow(f, GW_CHILD), GW_HWNDLAST);
  std::vector<HWND> bottom = {last, GetWindow(last, GW_HWNDPREV)};
  for (HWND w : bottom) EXPECT_EQ(ClassOf(w), L"UIGroupbox");

  // A mask colour shapes a button; without one it stays rectangular.
  HRGN shaped = RegionOf(form.GetControlWnd(1));
  ASSERT_TRUE(shaped);
  const std::pair<POINT, bool> kSamples[] = {{{0, 0}, false}, {{39, 17}, false}, {{4, 0}, true}, {{20, 9}, true},
                                             {{0, 9}, true},  {{1, 1}, false}};
  for (const auto& s : kSamples)
    EXPECT_EQ(PtInRegion(shaped, s.first.x, s.first.y) != 0, s.second) << s.first.x << "," << s.first.y;
  DeleteObject(shaped);
  EXPECT_EQ(RegionOf(form.GetControlWnd(2)), nullptr);
  // The dialog's rect skin cuts its rounded corners.
  HRGN frame = RegionOf(f);
  ASSERT_TRUE(frame);
  EXPECT_FALSE(PtInRegion(frame, 0, 0));
  EXPECT_FALSE(PtInRegion(frame, 359, 249));
  EXPECT_TRUE(PtInRegion(frame, 180, 125));
  DeleteObject(frame);
  form.Destroy();
}

namespace {

// Forms that fail, and the classes they need.
template <int Id>
using RectForm = TestForm<Id, UIRectSkin>;

// A control of the form's own making that notes what is reflected to it.
class NotedControl : public UIWindow {
 public:
  UI_BEGIN_MSG_MAP(NotedControl)
    UI_MESSAGE_RANGE_HANDLER(kReflectBase, kReflectBase + 0x1FFF, OnReflected)
  UI_END_MSG_MAP()
  LRESULT OnReflected(UINT msg, WPARAM, LPARAM, bool&) {
    seen.push_back(msg - kReflectBase);
    return 0x4000 + LRESULT(msg - kReflectBase);
  }
  std::vector<UINT> seen;
};

class OwnControlForm : public UIForm<OwnControlForm, UIRectSkin> {
 public:
  static constexpr int kFormId = 321;
  static constexpr DWORD kStyle = WS_POPUP, kExStyle = 0;
  UI_BEGIN_MSG_MAP(OwnControlForm)
    UI_CHAIN_MSG_MAP_MEMBER(skin)
    UI_CHAIN_MSG_MAP(UIForm<OwnControlForm, UIRectSkin>)
  UI_END_MSG_MAP()

  HWND CreateUIControl(HWND parent, const UIResManualCtrl& record) {
    ++calls;
    if (fail) return nullptr;
    static UIWindowClass cls;
    return control.Create(cls, parent, record.rect, nullptr, WS_CHILD | WS_VISIBLE, 0, UINT(record.id));
  }
  NotedControl control;
  int calls = 0;
  bool fail = false;
};

}  // namespace

TEST_F(FormTest, FailuresEndTheFormWithTheirLogLine) {
  std::string dir = orvtest::ToUtf8(uitest::FormSkinDir());
  struct Case {
    const char* what;
    std::function<bool(HWND&)> create;
    bool ok;
    bool window;
    std::vector<std::string> log;
  };
  RectForm<999> missing;
  RectForm<320> bogus;
  RectForm<321> noHook;
  RectForm<322> noSubForms;
  RectForm<323> wrongType;
  RectForm<324> badProgress;
  RectForm<326> badSkin;
  TestForm<327, UIBrushSkin> badButton;
  RectForm<325> initFails, initZero, initFive;
  OwnControlForm own, ownFails;
  ownFails.fail = true;
  initFails.initReply = -1;
  initFive.initReply = 5;
  auto run = [](auto& form) {
    return [&form](HWND& w) {
      bool ok = form.CreateForm(nullptr, false);
      w = form.Handle();
      return ok;
    };
  };
  const Case kCases[] = {
      {"missing record", run(missing), false, false, {"UIForm::CreateForm - failed to find resource 999"}},
      {"unknown button type", run(bogus), false, true, {"UIForm::CreateButton - unknown button type (0) in resource."}},
      {"no CreateUIControl", run(noHook), false, true,
       {"UIForm::CreateFormImplControl - form impl ctrl (3211) found, but no CreateUIControl func exists."}},
      {"no CreateSubForm", run(noSubForms), false, true, {}},
      {"form type of another skin", run(wrongType), false, true, {}},
      {"progress skin missing", run(badProgress), false, true,
       {"UIProgressBar::SetSkin - failed to load '" + dir + "missing.bmp'",
        "UIForm::CreateProgressBar - failed to set skin for 3241."}},
      {"form skin missing", run(badSkin), false, true, {"UI: UIRectSkin::SetSkin Failed to load '" + dir + "missing.bmp'"}},
      {"button skin missing", run(badButton), false, true, {"UIButton::SetSkin - failed to load '" + dir + "missing.bmp'"}},
      {"init answers -1", run(initFails), false, false, {}},
      {"init answers 0", run(initZero), true, true, {}},
      {"init answers 5", run(initFive), true, true, {}},
      {"own control", run(own), true, true, {}},
      {"own control fails", run(ownFails), false, true, {}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    size_t mark = uitest::LogMark();
    HWND w = nullptr;
    EXPECT_EQ(c.create(w), c.ok);
    EXPECT_EQ(w != nullptr && IsWindow(w), c.window);
    uitest::ExpectLog(uitest::LogLinesSince(mark), c.log);
  }
  // Controls made before the failing record remain; those after it were never made.
  EXPECT_TRUE(bogus.GetControlWnd(3201));
  EXPECT_FALSE(bogus.GetControlWnd(3203));
  EXPECT_EQ(initZero.inits, 1);
  EXPECT_EQ(wrongType.inits, 0);
  // The form's own control: at its record's place, found by its id.
  HWND mine = own.GetControlWnd(3211);
  ASSERT_EQ(mine, own.control.Handle());
  RECT r = ChildRect(own.Handle(), mine);
  EXPECT_EQ(r.left, 5);
  EXPECT_EQ(r.bottom, 26);
  for (UIFormBase* f : std::initializer_list<UIFormBase*>{&bogus, &noHook, &noSubForms, &wrongType, &badProgress,
                                                          &badSkin, &badButton, &initZero, &initFive, &own, &ownFails})
    f->Destroy();
}

TEST_F(FormTest, NotificationsAreReflectedToTheSendingControl) {
  OwnControlForm form;
  ASSERT_TRUE(form.CreateForm(nullptr, false));
  HWND f = form.Handle(), c = form.control.Handle();
  const UINT id = 3211;
  NMHDR hdr = {c, id, 1};
  DRAWITEMSTRUCT draw = {ODT_BUTTON, id, 0, 0, 0, c};
  MEASUREITEMSTRUCT measure = {ODT_LISTBOX, id};
  struct {
    const char* what;
    UINT msg;
    WPARAM wParam;
    LPARAM lParam;
    bool reflected;
  } const kCases[] = {
      {"command from the control", WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), LPARAM(c), true},
      {"menu command", WM_COMMAND, MAKEWPARAM(id, 0), 0, false},
      {"notify", WM_NOTIFY, id, LPARAM(&hdr), true},
      {"draw item", WM_DRAWITEM, id, LPARAM(&draw), true},
      {"draw item of a menu", WM_DRAWITEM, 0, LPARAM(&draw), false},
      {"measure item", WM_MEASUREITEM, id, LPARAM(&measure), true},
      {"scroll from the control", WM_HSCROLL, SB_LINELEFT, LPARAM(c), true},
      {"scroll of the window's own bar", WM_VSCROLL, SB_LINEUP, 0, false},
      {"static colour", WM_CTLCOLORSTATIC, WPARAM(GetDC(f)), LPARAM(c), true},
      {"child created", WM_PARENTNOTIFY, MAKEWPARAM(WM_CREATE, id), LPARAM(c), true},
      {"child clicked", WM_PARENTNOTIFY, MAKEWPARAM(WM_LBUTTONDOWN, id), MAKELPARAM(3, 4), true},
      {"another message", WM_USER + 50, 0, LPARAM(c), false},
  };
  for (const auto& k : kCases) {
    form.control.seen.clear();
    LRESULT r = SendMessageW(f, k.msg, k.wParam, k.lParam);
    if (k.reflected) {
      EXPECT_EQ(form.control.seen, std::vector<UINT>{k.msg}) << k.what;
      EXPECT_EQ(r, 0x4000 + LRESULT(k.msg)) << k.what;  // the control's reply is the form's
    } else {
      EXPECT_TRUE(form.control.seen.empty()) << k.what;
    }
  }
  form.Destroy();
}

namespace {

using TitleForm = TestForm<301, UILinerSkin, WS_CHILD>;
using PaneForm = TestForm<302, UIBrushSkin, WS_CHILD>;
using HiddenForm = TestForm<303, UIRectSkin, WS_CHILD>;

class FrameForm : public UIForm<FrameForm> {
 public:
  static constexpr int kFormId = 300;
  static constexpr DWORD kStyle = WS_POPUP, kExStyle = 0;
  UI_BEGIN_MSG_MAP(FrameForm)
    UI_CHAIN_MSG_MAP(UIForm<FrameForm>)
  UI_END_MSG_MAP()

  HWND CreateSubForm(uint32_t id) {
    switch (id) {
      case 301: return CreateChildForm(title);
      case 302: return CreateChildForm(pane);
      case 303: return CreateChildForm(hidden);
      default: return nullptr;
    }
  }
  TitleForm title;
  PaneForm pane;
  HiddenForm hidden;
};

}  // namespace

TEST_F(FormTest, AContainerTakesTheShapeOfItsVisibleSubForms) {
  FrameForm frame;
  ASSERT_TRUE(frame.CreateForm(nullptr, true));
  HWND f = frame.Handle();
  // Fitted to the box of the sub-forms and the static (hidden ones included); not moved.
  RECT wr;
  GetWindowRect(f, &wr);
  EXPECT_EQ(wr.left, 100);
  EXPECT_EQ(wr.top, 100);
  EXPECT_EQ(wr.right - wr.left, 270);  // x 0 .. 270 (the static's right)
  EXPECT_EQ(wr.bottom - wr.top, 164);  // y 3 .. 167 (the hidden pane's bottom)
  // Sub-forms at their references' places; a reference without a size keeps the
  // sub-form's own record rectangle.
  RECT t = ChildRect(f, frame.title.Handle()), p = ChildRect(f, frame.pane.Handle());
  EXPECT_EQ(t.left, 5);
  EXPECT_EQ(t.right, 205);
  EXPECT_EQ(p.top, 27);
  EXPECT_EQ(p.bottom, 127);
  EXPECT_FALSE(IsWindowVisible(frame.hidden.Handle()));
  EXPECT_FALSE(frame.GetControlWnd(301));  // sub-forms are not controls

  struct Sample {
    int x, y;
    bool in;
  };
  auto expectShape = [&](const char* when, const std::vector<Sample>& samples) {
    SCOPED_TRACE(when);
    HRGN region = RegionOf(f);
    ASSERT_TRUE(region);
    for (const Sample& s : samples) EXPECT_EQ(PtInRegion(region, s.x, s.y) != 0, s.in) << s.x << "," << s.y;
    DeleteObject(region);
  };
  const std::vector<Sample> kTitleAndPane = {
      {5, 3, false},   {6, 4, false},   {7, 4, true},    {204, 3, false}, {200, 3, true},  // title's cut corners
      {100, 15, true}, {4, 10, false},                                                 // title
      {10, 27, true},  {189, 126, true}, {9, 60, false}, {190, 60, false},             // pane (rectangular)
      {255, 155, false},                                                               // the frame's own static
  };
  std::vector<Sample> hiddenOut = kTitleAndPane, hiddenIn = kTitleAndPane;
  hiddenOut.push_back({100, 150, false});
  hiddenIn.push_back({100, 150, true});   // the rect pane, once shown
  hiddenIn.push_back({0, 127, true});     // whole: a rect skin does not answer the region query
  expectShape("created", hiddenOut);

  // While the container is hidden its sub-forms change without telling it; it takes its
  // shape again when it is shown.
  ShowWindow(frame.hidden.Handle(), SW_SHOW);
  expectShape("pane shown in a hidden frame", hiddenOut);
  ShowWindow(f, SW_SHOWNOACTIVATE);
  expectShape("frame shown", hiddenIn);
  // Once visible, it follows its sub-forms at once; the title's own region (its skin
  // part's) is never moved by it, however often the shape is rebuilt.
  ShowWindow(frame.hidden.Handle(), SW_HIDE);
  expectShape("pane hidden", hiddenOut);
  ShowWindow(frame.hidden.Handle(), SW_SHOW);
  expectShape("pane shown", hiddenIn);
  HRGN kept = nullptr;
  SendMessageW(frame.title.Handle(), WM_UISKIN_GETREGION, 0, LPARAM(&kept));
  ASSERT_EQ(kept, frame.title.skin.KeptRegion());
  const std::pair<POINT, bool> kTitleOwn[] = {{{0, 0}, false}, {{1, 1}, false}, {{2, 1}, true},
                                               {{199, 5}, true}, {{199, 0}, false}, {{100, 10}, true}};
  for (const auto& s : kTitleOwn) EXPECT_EQ(PtInRegion(kept, s.first.x, s.first.y) != 0, s.second) << s.first.x;

  // A wider title (a liner skin with a separator grows) reshapes the container too.
  MoveWindow(frame.title.Handle(), 5, 3, 250, 24, FALSE);
  expectShape("title wider", {{240, 10, true}, {254, 3, false}, {204, 3, true}, {150, 3, true}});
  // With every sub-form hidden nothing shapes the frame: it is rectangular again.
  ShowWindow(frame.title.Handle(), SW_HIDE);
  ShowWindow(frame.pane.Handle(), SW_HIDE);
  ShowWindow(frame.hidden.Handle(), SW_HIDE);
  EXPECT_EQ(RegionOf(f), nullptr);
  frame.Destroy();
}
