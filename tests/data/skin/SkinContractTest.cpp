// The product skin (bin/skin/UIResInfo.xml and its bitmaps) against what the program's
// windows expect of it: every form of the program with every control the windows reach
// by id, of the kind they treat it as; the strings the code asks for, the formats in the
// shape the code fills them; the bitmaps; ids an outside driver can rely on; and a
// layout in which nothing is cut off, covered or off the screen.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "ComUtil.h"
#include "DibBitmap.h"
#include "SkinForms.h"
#include "TestEnv.h"
#include "UIInitControls.h"
#include "UIResButton.h"
#include "UIResCombobox.h"
#include "UIResEdit.h"
#include "UIResListView.h"
#include "UIResManager.h"
#include "UIResManualCtrl.h"
#include "UIResPanel.h"
#include "UIResProgressBar.h"
#include "UIResScrollbar.h"
#include "UIResSlider.h"
#include "UIResStatic.h"
#include "UIStringFormats.h"

namespace {

using skintest::StandInForm;

// ---- The contract ------------------------------------------------------------------

enum Kind { kHover, kCheck, kRadio, kStatic, kEdit, kCombo, kProgress, kSlider, kScroll, kReportList, kPanel,
            kOwn, kGroupBox, kPicker, kRef };
enum Flags : unsigned { kPlain = 0, kHidden = 1, kStartsGroup = 2 };

struct Expected {
  int id;
  Kind kind;
  unsigned flags = kPlain;
};

struct FormContract {
  int id;
  int type;  // UIResForm::FormType
  std::vector<Expected> controls;
  int inventedLabels;  // statics the windows do not name, at least this many
};

const std::vector<FormContract>& Contract() {
  using F = UIResForm;
  static const std::vector<FormContract> kForms = {
      {100, F::kContainer, {{101, kRef}, {102, kRef}, {103, kRef, kHidden}, {104, kRef, kHidden}, {105, kRef}}, 0},
      {101, F::kLinerX, {{1003, kHover}, {1004, kHover}, {1005, kHover}, {1006, kHover}, {1177, kHover},
                         {1258, kHover}, {1179, kHover}, {1053, kStatic}}, 0},
      {102, F::kLinerX, {{106, kRef}, {107, kRef}, {108, kRef}, {109, kRef}, {115, kRef}, {1259, kHover}}, 0},
      {103, F::kLinerX, {{110, kRef}, {111, kRef}}, 0},
      {104, F::kLinerX, {{1091, kHover}, {1129, kHover}, {1130, kHover}, {1119, kHover}, {1120, kHover},
                         {1155, kHover}, {1254, kHover, kHidden}, {1116, kCheck}, {1125, kCheck}, {1228, kCheck},
                         {1253, kCheck}, {1118, kEdit}, {1151, kEdit}, {1127, kCombo}, {1149, kCombo},
                         {1126, kStatic}, {1148, kStatic}, {1150, kStatic}, {1154, kStatic}, {1223, kStatic},
                         {1225, kStatic}, {1227, kStatic}, {1122, kProgress}, {1124, kProgress}, {1128, kStatic}}, 4},
      {105, F::kLinerX, {{1007, kProgress}}, 1},
      {106, F::kLinerX, {{1016, kOwn}, {1028, kScroll}, {1017, kHover}, {1018, kHover}}, 0},
      {107, F::kRect, {{1157, kPanel}, {1060, kSlider}, {1061, kSlider}, {1063, kHover}, {1064, kHover},
                       {1062, kHover}, {1089, kStatic}}, 0},
      {108, F::kBrush, {{1113, kCombo}, {1111, kCombo}}, 2},
      {109, F::kBrush, {{1162, kStatic}, {1164, kStatic}, {1166, kStatic}, {1170, kStatic}, {1168, kStatic},
                        {1171, kHover}}, 5},
      {110, F::kLinerX, {{1022, kOwn}, {1029, kScroll}}, 0},
      {111, F::kRect, {{1023, kOwn}, {1025, kHover}, {1024, kHover}, {1172, kHover}, {1173, kHover}, {1189, kHover},
                       {1187, kHover}, {1188, kHover}, {1174, kHover}, {1175, kHover}, {1176, kHover},
                       {1190, kHover}}, 0},
      {112, F::kRect, {{113, kRef}, {114, kRef, kHidden}, {1065, kHover}, {1066, kHover}, {1, kHover}, {2, kHover}}, 0},
      {113, F::kBrush, {{1252, kEdit}, {1059, kHover}, {1056, kPicker}, {1058, kPicker}, {1051, kCheck},
                        {1054, kOwn}}, 1},
      {114, F::kBrush, {{1050, kCheck}, {1084, kStatic}, {1086, kStatic}, {119, kRef}}, 0},
      {115, F::kBrush, {{1159, kHover}, {1092, kHover}, {1093, kHover}}, 0},
      {116, F::kRect, {{1107, kStatic}, {1096, kRadio, kStartsGroup}, {1097, kRadio}, {1098, kRadio}, {1099, kCheck},
                       {1100, kGroupBox}, {1101, kRadio, kStartsGroup}, {1102, kRadio}, {1105, kEdit}, {1108, kStatic},
                       {1, kHover}, {2, kHover}}, 0},
      {118, F::kRect, {{1192, kRadio, kStartsGroup}, {1193, kRadio}, {1216, kRadio, kStartsGroup}, {1217, kRadio},
                       {1218, kRadio, kStartsGroup}, {1219, kRadio}, {1194, kPicker}, {1046, kPicker}, {1048, kPicker},
                       {1195, kStatic}, {1197, kStatic}, {1045, kStatic}, {1047, kStatic}, {1196, kHover}, {1, kHover},
                       {2, kHover}}, 0},
      {119, F::kBrush, {{1071, kOwn}, {1072, kScroll}}, 0},
      {120, F::kRect, {{1136, kReportList}, {1141, kHover}, {1142, kHover}, {1, kHover}, {2, kHover}, {1140, kEdit},
                       {1144, kCheck}, {1138, kStatic}, {119, kRef}}, 0},
      {121, F::kRect, {{1182, kStatic}, {1183, kOwn}, {1, kHover}}, 0},
      {122, F::kRect, {{1201, kPicker}, {1203, kPicker}, {1210, kPicker}, {1205, kRadio, kStartsGroup},
                       {1208, kRadio}, {1206, kStatic}, {1207, kHover}, {1, kHover}, {2, kHover}}, 0},
  };
  return kForms;
}

const wchar_t* ClassOf(Kind kind) {
  switch (kind) {
    case kHover: case kCheck: case kRadio: return L"UIButton";
    case kStatic: return L"UIStatic";
    case kEdit: return L"UIEdit";
    case kCombo: return L"UIComboBox";
    case kProgress: return L"UIProgressBar";
    case kSlider: return L"UISlider";
    case kScroll: return L"UIScrollBar";
    case kReportList: return L"UIListView";
    case kPanel: return L"UIPanel";
    case kOwn: return skintest::kPlaceholderClass;
    case kGroupBox: return L"UIGroupbox";
    case kPicker: return L"UIColorPicker";
    case kRef: return L"";
  }
  return L"";
}

// Ids the windows use in more than one form: OK and Cancel of the dialogs, and the frame
// picker that the chapter list and the thumbnail page both embed.
const std::set<int> kSharedIds = {IDOK, IDCANCEL, 119};
constexpr int kInventedFirst = 1400, kInventedLast = 1499;

// The strings the code asks for.
const std::vector<int> kStringIds = {11, 12, 13, 14, 15, 28, 29, 30, 33, 34, 38, 39, 40, 41, 42, 43, 44, 45, 46, 47,
                                     48, 49, 50, 51, 52, 53, 54, 55, 56, 57, 58, 59, 60, 61, 62, 63, 64, 65, 67, 68,
                                     69, 70, 71, 72, 73};

// ---- Helpers -----------------------------------------------------------------------

std::wstring SkinDir() { return orvtest::BinDir() + L"skin\\"; }

std::string Narrow(const std::wstring& w) { return orvtest::ToUtf8(w); }

std::wstring ClassName(HWND window) {
  wchar_t name[64] = {};
  GetClassNameW(window, name, 64);
  return name;
}

RECT RectIn(HWND window, HWND parent) {
  RECT r;
  GetWindowRect(window, &r);
  MapWindowPoints(HWND_DESKTOP, parent, reinterpret_cast<POINT*>(&r), 2);
  return r;
}

bool Inside(const RECT& inner, const RECT& outer) {
  return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right && inner.bottom <= outer.bottom;
}

bool Overlap(const RECT& a, const RECT& b) {
  RECT x;
  return IntersectRect(&x, &a, &b) != 0;
}

std::string Describe(const RECT& r) {
  return "(" + std::to_string(r.left) + "," + std::to_string(r.top) + ")-(" + std::to_string(r.right) + "," +
         std::to_string(r.bottom) + ")";
}

SIZE TextExtent(HFONT font, const std::wstring& text) {
  HDC dc = GetDC(nullptr);
  HGDIOBJ old = SelectObject(dc, font ? HGDIOBJ(font) : GetStockObject(DEFAULT_GUI_FONT));
  SIZE size = {0, 0};
  // Line by line, as the buttons break radio and check captions at line feeds.
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find(L'\n', start);
    std::wstring line = text.substr(start, end == std::wstring::npos ? std::wstring::npos : end - start);
    SIZE s = {0, 0};
    TEXTMETRICW tm;
    GetTextMetricsW(dc, &tm);
    GetTextExtentPoint32W(dc, line.c_str(), int(line.size()), &s);
    size.cx = std::max(size.cx, s.cx);
    size.cy += tm.tmHeight;
    if (end == std::wstring::npos) break;
    start = end + 1;
  }
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  return size;
}

int BitmapWidth(const std::wstring& path) {
  CDibBitmap dib;
  return dib.LoadFromFile(path.c_str()) ? dib.Width() : -1;
}

// A hidden top-level window that embedded forms are created in.
class Host : public UIWindow {
 public:
  Host() {
    static UIWindowClass cls(L"SkinContractHost");
    Create(cls, nullptr, RECT{0, 0, 1200, 900}, L"host", WS_POPUP);
  }
  ~Host() override { Destroy(); }
  UI_BEGIN_MSG_MAP(Host)
  UI_END_MSG_MAP()
};

// The product skin, loaded once for the whole program, with the log lines of the load.
struct ProductSkin {
  HRESULT hr = E_FAIL;
  std::vector<std::string> log;
};

const ProductSkin& Skin() {
  static ProductSkin skin = [] {
    UIInitControls();
    com::Initializer com;
    ProductSkin s;
    size_t mark = orvtest::LogMark();
    s.hr = UIResManager::Instance().LoadSkinInfo((SkinDir() + L"UIResInfo.xml").c_str());
    s.log = orvtest::LogLinesSince(mark);
    return s;
  }();
  return skin;
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string all;
  for (const std::string& l : lines) all += l + "\n";
  return all;
}

struct SkinTest : ::testing::Test {
  void SetUp() override { ASSERT_EQ(Skin().hr, S_OK) << Joined(Skin().log); }
  const UIResManager& res = UIResManager::Instance();
};

// Creates the form of a contract entry as the program does: embedded forms inside a
// parent, dialogs and the main frame on the desktop; the log lines of the creation.
struct Made {
  std::unique_ptr<StandInForm> form;
  bool created = false;
  std::vector<std::string> log;
};

Made MakeForm(int id, HWND host) {
  Made m;
  m.form = skintest::MakeStandIn(id);
  if (!m.form) return m;
  const skintest::FormKind* kind = skintest::FindFormKind(id);
  bool child = (kind->style & WS_CHILD) != 0;
  size_t mark = orvtest::LogMark();
  m.created = m.form->Form().CreateForm(child ? host : nullptr, id == 100);
  m.log = orvtest::LogLinesSince(mark);
  return m;
}

// ---- Tests -------------------------------------------------------------------------

TEST_F(SkinTest, LoadsWithoutALogLine) {
  EXPECT_TRUE(Skin().log.empty()) << Joined(Skin().log);
  EXPECT_EQ(res.FormCount(), skintest::ProgramForms().size());
}

// Every form, created as the program creates it, has the controls the windows reach by
// id, each of its kind, visible or hidden as they expect.
TEST_F(SkinTest, EveryFormHasTheControlsItsWindowUses) {
  Host host;
  for (const FormContract& c : Contract()) {
    SCOPED_TRACE("form " + std::to_string(c.id));
    const UIResForm* record = res.FindForm(c.id);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->formType, c.type);
    Made made = MakeForm(c.id, host.Handle());
    ASSERT_TRUE(made.created) << Joined(made.log);
    EXPECT_TRUE(made.log.empty()) << Joined(made.log);
    UIFormBase& form = made.form->Form();

    for (const Expected& e : c.controls) {
      SCOPED_TRACE("control " + std::to_string(e.id));
      auto rec = record->controls.find(e.id);
      ASSERT_NE(rec, record->controls.end());
      if (e.kind == kRef) {
        StandInForm* sub = made.form->SubForm(uint32_t(e.id));
        ASSERT_NE(sub, nullptr);
        bool shown = (GetWindowLongW(sub->Form().Handle(), GWL_STYLE) & WS_VISIBLE) != 0;
        EXPECT_EQ(shown, !(e.flags & kHidden));
        continue;
      }
      HWND window = form.GetControlWnd(uint32_t(e.id));
      ASSERT_NE(window, nullptr);
      EXPECT_EQ(ClassName(window), ClassOf(e.kind));
      bool shown = (GetWindowLongW(window, GWL_STYLE) & WS_VISIBLE) != 0;
      EXPECT_EQ(shown, !(e.flags & kHidden));
      if (e.kind == kHover || e.kind == kCheck || e.kind == kRadio) {
        auto* button = dynamic_cast<const UIResButton*>(rec->second.get());
        ASSERT_NE(button, nullptr);
        int kind = e.kind == kHover ? UIResButton::kHover : e.kind == kCheck ? UIResButton::kCheck : UIResButton::kRadio;
        EXPECT_EQ(button->kind, kind);
        if (e.kind == kRadio) {
          EXPECT_EQ(button->startsGroup, (e.flags & kStartsGroup) != 0);
        }
      }
      if (e.kind == kReportList) {
        auto* list = dynamic_cast<const UIResListView*>(rec->second.get());
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->view, UIResListView::kReport);
      }
    }

    // Whatever else the form holds is a label of the skin's own, with an id of the
    // range kept for them.
    std::set<int> named;
    for (const Expected& e : c.controls) named.insert(e.id);
    int labels = 0;
    for (const auto& entry : record->controls) {
      if (named.count(entry.first)) continue;
      SCOPED_TRACE("extra control " + std::to_string(entry.first));
      EXPECT_GE(entry.first, kInventedFirst);
      EXPECT_LE(entry.first, kInventedLast);
      EXPECT_EQ(entry.second->GetType(), kResStatic);
      if (entry.second->GetType() == kResStatic) ++labels;
    }
    EXPECT_GE(labels, c.inventedLabels);
    form.Destroy();
  }
}

// The forms' windows (and the dialogs' window texts) are named by their captions, so
// that a driver from outside tells them apart.
TEST_F(SkinTest, EveryFormRecordHasACaption) {
  for (const skintest::FormKind& k : skintest::ProgramForms()) {
    const UIResForm* record = res.FindForm(k.id);
    ASSERT_NE(record, nullptr) << k.id;
    EXPECT_FALSE(record->caption.empty()) << k.id;
  }
}

TEST_F(SkinTest, TheAboutBoxHasItsLinkWithAFont) {
  const UIResForm* about = res.FindForm(121);
  ASSERT_NE(about, nullptr);
  int links = 0;
  for (const auto& entry : about->controls) {
    auto* own = dynamic_cast<const UIResManualCtrl*>(entry.second.get());
    if (!own) continue;
    ++links;
    EXPECT_NE(own->font, nullptr);
  }
  EXPECT_EQ(links, 1);
  auto* version = dynamic_cast<const UIResStatic*>(about->controls.at(1182).get());
  ASSERT_NE(version, nullptr);
  EXPECT_FALSE(version->text.empty());
}

// The forms' own controls take what their windows read from the record: the strips a
// font and their colours (without a font they lay nothing out), the page preview its
// background, the disc-usage bar a font and a text colour that stands out.
TEST_F(SkinTest, OwnControlsAndTheUsageBarCarryWhatTheirWindowsRead) {
  struct Case {
    int form, id;
    bool font, bk, border, text, textBack, highlight;
  } const kCases[] = {
      {106, 1016, true, true, true, true, true, true},
      {110, 1022, true, true, true, true, true, false},
      {111, 1023, false, true, false, false, false, false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.id);
    auto* own = dynamic_cast<const UIResManualCtrl*>(res.FindForm(c.form)->controls.at(c.id).get());
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->font != nullptr, c.font);
    EXPECT_EQ(!own->colors.background.none, c.bk);
    EXPECT_EQ(!own->colors.border.none, c.border);
    EXPECT_EQ(!own->colors.text.none, c.text);
    EXPECT_EQ(!own->colors.textBack.none, c.textBack);
    EXPECT_EQ(!own->colors.highlight.none, c.highlight);
  }
  auto* bar = dynamic_cast<const UIResProgressBar*>(res.FindForm(105)->controls.at(1007).get());
  ASSERT_NE(bar, nullptr);
  EXPECT_NE(bar->font, nullptr);
  EXPECT_NE(bar->textColor, bar->backColor);
  EXPECT_NE(bar->textColor, bar->barColor);
}

// Sizes the windows' behaviour is written for.
TEST_F(SkinTest, ControlsHaveTheSizesTheWindowsExpect) {
  Host host;
  struct Case {
    int form, id;
    int width, height;  // client size; -1: any
  } const kCases[] = {
      {106, 1016, -1, 110},   // the strip: picture height = 110 - text height - 16
      {110, 1022, -1, 110},   // the template strip, drawn alike
      {107, 1157, 480, 270},  // the video panel, 16:9
      {111, 1023, 640, 360},  // the page preview
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.id);
    Made made = MakeForm(c.form, host.Handle());
    ASSERT_TRUE(made.created);
    HWND window = made.form->Form().GetControlWnd(uint32_t(c.id));
    ASSERT_NE(window, nullptr);
    RECT r;
    GetClientRect(window, &r);
    if (c.width >= 0) {
      EXPECT_EQ(r.right, c.width);
    }
    EXPECT_EQ(r.bottom, c.height);
    made.form->Form().Destroy();
  }
  // The strip's captions measure 16 pixels: pictures of 138 x 78 at 16:9.
  auto* strip = dynamic_cast<const UIResManualCtrl*>(res.FindForm(106)->controls.at(1016).get());
  RECT calc = {0, 0, 0, 0};
  HDC dc = GetDC(nullptr);
  HGDIOBJ old = SelectObject(dc, strip->font);
  DrawTextW(dc, L"QqgvWPy", -1, &calc, DT_CALCRECT);
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  EXPECT_EQ(calc.bottom, 16);
}

// The main frame, as the program sizes it to its strips, fits a 1280 x 800 screen with
// room to spare; so does every dialog at its place.
TEST_F(SkinTest, TheMainFrameAndTheDialogsFitTheScreen) {
  Host host;
  Made frame = MakeForm(100, host.Handle());
  ASSERT_TRUE(frame.created);
  RECT r;
  GetWindowRect(frame.form->Form().Handle(), &r);
  EXPECT_LE(r.right - r.left, 1280 - 80);
  EXPECT_LE(r.bottom - r.top, 800 - 60);
  // The three steps share one rectangle between the title strip and the usage bar.
  HWND frameWnd = frame.form->Form().Handle();
  RECT nav = RectIn(frame.form->SubForm(101)->Form().Handle(), frameWnd);
  RECT usage = RectIn(frame.form->SubForm(105)->Form().Handle(), frameWnd);
  for (int step : {102, 103, 104}) {
    RECT page = RectIn(frame.form->SubForm(uint32_t(step))->Form().Handle(), frameWnd);
    EXPECT_EQ(page.top, nav.bottom) << step;
    EXPECT_EQ(page.bottom, usage.top) << step;
    EXPECT_EQ(page.right - page.left, nav.right - nav.left) << step;
  }
  frame.form->Form().Destroy();
  for (int id : {112, 116, 118, 120, 121, 122}) {
    const RECT& d = res.FindForm(id)->rect;
    EXPECT_TRUE(Inside(d, RECT{0, 0, 1280, 800})) << id << " " << Describe(d);
  }
}

// Nothing is cut off or covered: every control lies inside its form, visible controls
// do not overlap (a group box holds its buttons), embedded forms lie inside their parent
// and apart (but those that take turns in one place), and every text of the skin fits
// its control.
TEST_F(SkinTest, TheLayoutCutsNothingOffAndCoversNothing) {
  Host host;
  for (const skintest::FormKind& k : skintest::ProgramForms()) {
    SCOPED_TRACE("form " + std::to_string(k.id));
    Made made = MakeForm(k.id, host.Handle());
    ASSERT_TRUE(made.created);
    UIFormBase& form = made.form->Form();
    RECT client;
    GetClientRect(form.Handle(), &client);
    const UIResForm* record = res.FindForm(k.id);

    struct Placed {
      int id;
      RECT rect;
      bool groupBox;
    };
    std::vector<Placed> placed;
    std::vector<std::pair<int, RECT>> subForms;
    for (const auto& entry : record->controls) {
      int id = entry.first;
      if (entry.second->GetType() == kResFormRef) {
        StandInForm* sub = made.form->SubForm(uint32_t(id));
        ASSERT_NE(sub, nullptr);
        RECT r = RectIn(sub->Form().Handle(), form.Handle());
        EXPECT_TRUE(Inside(r, client)) << "sub-form " << id << " " << Describe(r);
        subForms.push_back({id, r});
        continue;
      }
      HWND window = form.GetControlWnd(uint32_t(id));
      ASSERT_NE(window, nullptr) << id;
      RECT r = RectIn(window, form.Handle());
      EXPECT_TRUE(Inside(r, client)) << "control " << id << " " << Describe(r) << " in " << Describe(client);
      if (entry.second->IsVisible())
        placed.push_back({id, r, entry.second->GetType() == kResGroupbox});
    }
    for (size_t i = 0; i < placed.size(); ++i)
      for (size_t j = i + 1; j < placed.size(); ++j) {
        const Placed& a = placed[i];
        const Placed& b = placed[j];
        if (a.groupBox && Inside(b.rect, a.rect)) continue;
        if (b.groupBox && Inside(a.rect, b.rect)) continue;
        EXPECT_FALSE(Overlap(a.rect, b.rect)) << a.id << " " << Describe(a.rect) << " and " << b.id << " "
                                              << Describe(b.rect);
      }
    const std::set<std::set<int>> kTakingTurns = {{102, 103, 104}, {113, 114}};
    for (size_t i = 0; i < subForms.size(); ++i)
      for (size_t j = i + 1; j < subForms.size(); ++j) {
        int a = subForms[i].first, b = subForms[j].first;
        bool turns = false;
        for (const auto& group : kTakingTurns) turns = turns || (group.count(a) && group.count(b));
        if (turns) {
          EXPECT_TRUE(EqualRect(&subForms[i].second, &subForms[j].second)) << a << " and " << b;
        } else {
          EXPECT_FALSE(Overlap(subForms[i].second, subForms[j].second)) << a << " and " << b;
        }
        for (const Placed& p : placed)
          EXPECT_FALSE(Overlap(p.rect, subForms[i].second)) << p.id << " on sub-form " << a;
      }

    for (const auto& entry : record->controls) {
      const RECT& r = entry.second->rect;
      if (auto* s = dynamic_cast<const UIResStatic*>(entry.second.get())) {
        EXPECT_NE(s->font, nullptr) << "static " << entry.first << " has no font";
        // A form that clips its children paints nothing under them: a static there that
        // leaves its background transparent would show whatever was on the screen.
        if (k.style & WS_CLIPCHILDREN) {
          EXPECT_FALSE(s->backColor.none) << "static " << entry.first << " has no background";
        }
        if (s->text.empty()) continue;
        SIZE size = TextExtent(s->font, s->text);
        EXPECT_LE(size.cx, r.right - r.left) << "static " << entry.first << " '" << Narrow(s->text) << "'";
        EXPECT_LE(size.cy, r.bottom - r.top) << "static " << entry.first;
      } else if (auto* b = dynamic_cast<const UIResButton*>(entry.second.get())) {
        if (b->kind != UIResButton::kCheck && b->kind != UIResButton::kRadio) continue;
        EXPECT_NE(b->font, nullptr) << "button " << entry.first << " has no font";
        int frame = BitmapWidth(b->skinImage) / 8;
        SIZE size = TextExtent(b->font, b->text);
        EXPECT_LE(frame + 5 + size.cx, r.right - r.left) << "button " << entry.first << " '" << Narrow(b->text) << "'";
        EXPECT_LE(size.cy, r.bottom - r.top) << "button " << entry.first;
      } else if (auto* e = dynamic_cast<const UIResEdit*>(entry.second.get())) {
        EXPECT_NE(e->font, nullptr) << "edit " << entry.first << " has no font";
      } else if (auto* cb = dynamic_cast<const UIResCombobox*>(entry.second.get())) {
        EXPECT_NE(cb->font, nullptr) << "combo box " << entry.first << " has no font";
      }
    }
    form.Destroy();
  }
}

// An outside driver finds a control by its id: no id stands for two controls, but the
// dialogs' OK and Cancel and the one frame picker embedded twice.
TEST_F(SkinTest, IdsAreUniqueAcrossTheSkin) {
  std::map<int, std::vector<int>> where;
  for (const skintest::FormKind& k : skintest::ProgramForms())
    for (const auto& entry : res.FindForm(k.id)->controls) where[entry.first].push_back(k.id);
  for (const auto& w : where) {
    if (kSharedIds.count(w.first)) continue;
    EXPECT_EQ(w.second.size(), 1u) << "id " << w.first << " is in " << w.second.size() << " forms";
  }
}

// The strings the code asks for are there; those used as formats have exactly the
// conversions the code gives arguments for.
TEST_F(SkinTest, StringsAndFormatsFitTheCode) {
  for (int id : kStringIds) {
    const std::wstring& s = res.GetString(id);
    EXPECT_NE(s, L"----") << "string " << id;
    EXPECT_FALSE(s.empty()) << "string " << id;
  }
  // A format that did not fit would have been replaced by the built-in text with a log
  // line, which the load did not write (LoadsWithoutALogLine).
  for (const UIFormatString& f : UIFormatStrings())
    EXPECT_TRUE(FormatFitsArguments(res.GetString(f.id), f.arguments)) << f.id;
  // Builder fills 50 to 57 with its one-%s substitution: the clip's path of 50 and 52
  // stands between quotes, which is all the build monitor shortens.
  struct {
    int id;
    int conversions;
    bool quoted;
  } const kCaptions[] = {{50, 1, true}, {51, 0, false}, {52, 1, true}, {53, 1, false}, {57, 1, false}};
  for (const auto& c : kCaptions) {
    const std::wstring& s = res.GetString(c.id);
    size_t count = 0;
    for (size_t at = s.find(L'%'); at != std::wstring::npos; at = s.find(L'%', at + 1)) ++count;
    EXPECT_EQ(int(count), c.conversions) << c.id;
    if (c.quoted) {
      EXPECT_NE(s.find(L"'%s'"), std::wstring::npos) << c.id;
    }
  }
  EXPECT_NE(res.GetFont(5000), nullptr);
}

// Every bitmap a record names is in the skin folder; the drag signs are 32-bit with
// straight alpha, as the video list blends them.
TEST_F(SkinTest, EveryBitmapIsThere) {
  std::vector<std::wstring> files;
  auto add = [&](const std::wstring& f) {
    if (!f.empty() && f.back() != L'\\') files.push_back(f);
  };
  for (const skintest::FormKind& k : skintest::ProgramForms()) {
    const UIResForm* f = res.FindForm(k.id);
    add(f->liner.imageFile);
    add(f->rectInfo.imageFile);
    add(f->brush.imageFile);
    for (const auto& entry : f->controls) {
      const UIResRecord* r = entry.second.get();
      if (auto* b = dynamic_cast<const UIResButton*>(r)) add(b->skinImage);
      if (auto* c = dynamic_cast<const UIResCombobox*>(r)) add(c->skinImage);
      if (auto* p = dynamic_cast<const UIResProgressBar*>(r)) add(p->skinImage);
      if (auto* p = dynamic_cast<const UIResPanel*>(r)) add(p->brush.imageFile);
      if (auto* s = dynamic_cast<const UIResSlider*>(r)) {
        add(s->channel.imageFile);
        add(s->fill.imageFile);
        add(s->thumb.imageFile);
      }
      if (auto* s = dynamic_cast<const UIResScrollbar*>(r)) {
        add(s->channel.imageFile);
        add(s->pieces.leftImage);
        add(s->pieces.rightImage);
        add(s->pieces.thumbImage);
      }
    }
  }
  EXPECT_GT(files.size(), 40u);
  for (const std::wstring& f : files) EXPECT_TRUE(orvtest::FileExists(f)) << Narrow(f);

  for (int id : {3000, 3001}) {
    SCOPED_TRACE(id);
    CDibBitmap* dib = res.GetDib(id);
    ASSERT_NE(dib, nullptr);
    const BITMAPINFOHEADER* h = reinterpret_cast<const BITMAPINFOHEADER*>(dib->Header());
    EXPECT_EQ(h->biSize, 40u);
    EXPECT_EQ(h->biBitCount, 32);
    EXPECT_EQ(h->biCompression, DWORD(BI_RGB));
    // Straight alpha: some partly transparent pixel has a colour brighter than its alpha
    // (impossible once premultiplied), and some pixel is fully transparent.
    bool straight = false, clear = false;
    for (int y = 0; y < dib->Height(); ++y)
      for (int x = 0; x < dib->Width(); ++x) {
        uint32_t p = uint32_t(dib->GetPixel(x, y));
        uint32_t a = p >> 24, r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
        if (a == 0) clear = true;
        if (a > 0 && a < 255 && std::max({r, g, b}) > a) straight = true;
      }
    EXPECT_TRUE(straight);
    EXPECT_TRUE(clear);
  }
}

}  // namespace

namespace {

// The icon the program compiles in: exact 16 and 32 pixel pictures (the small and
// large icon sizes), so that neither is scaled from the other.
TEST(ProgramIcon, HoldsA16AndA32PixelPicture) {
  std::wstring path = orvtest::EnvDir(L"ORV_BUILD_DIR") + L"data\\skin\\Orvelantrix.ico";
  std::string bytes;
  ASSERT_TRUE(orvtest::ReadWholeFile(path, bytes)) << orvtest::ToUtf8(path);
  ASSERT_GE(bytes.size(), 6u);
  const unsigned char* p = reinterpret_cast<const unsigned char*>(bytes.data());
  EXPECT_EQ(p[2] | p[3] << 8, 1);  // an icon, not a cursor
  int count = p[4] | p[5] << 8;
  ASSERT_GE(bytes.size(), size_t(6 + 16 * count));
  std::set<int> sizes;
  for (int i = 0; i < count; ++i) sizes.insert(p[6 + 16 * i] ? p[6 + 16 * i] : 256);
  EXPECT_EQ(sizes, (std::set<int>{16, 32}));
  for (int size : {16, 32}) {
    HICON icon = static_cast<HICON>(LoadImageW(nullptr, path.c_str(), IMAGE_ICON, size, size, LR_LOADFROMFILE));
    ASSERT_NE(icon, nullptr) << size;
    ICONINFO info = {};
    ASSERT_TRUE(GetIconInfo(icon, &info));
    BITMAP bm = {};
    GetObjectW(info.hbmColor, sizeof(bm), &bm);
    EXPECT_EQ(bm.bmWidth, size);
    EXPECT_EQ(bm.bmHeight, size);
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    DestroyIcon(icon);
  }
}

}  // namespace
