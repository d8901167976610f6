#include "SkinForms.h"

#include "UIBrushSkin.h"
#include "UIForm.h"
#include "UILinerSkin.h"
#include "UIRectSkin.h"
#include "UIResManualCtrl.h"

namespace skintest {

namespace {

constexpr DWORD kModal = WS_POPUP | 0x80;

// Maps a skin part to its skin class at compile time. A part without a specialization below, such
// as kNone, falls back to UINoSkin.
template <SkinPart P>
struct SkinOf {
  using Type = UINoSkin;
};
template <>
struct SkinOf<SkinPart::kLiner> {
  using Type = UILinerSkin;
};
template <>
struct SkinOf<SkinPart::kRect> {
  using Type = UIRectSkin;
};
template <>
struct SkinOf<SkinPart::kBrush> {
  using Type = UIBrushSkin;
};

// Passes itself to UIForm as a template argument and also derives from StandInForm, so callers can
// hold any instantiation through one non-template type.
template <int Id, SkinPart P, DWORD Style, DWORD ExStyle>
class FormOf : public UIForm<FormOf<Id, P, Style, ExStyle>, typename SkinOf<P>::Type>, public StandInForm {
 public:
  using Base = UIForm<FormOf<Id, P, Style, ExStyle>, typename SkinOf<P>::Type>;
  static constexpr int kFormId = Id;
  static constexpr DWORD kStyle = Style, kExStyle = ExStyle;

  // The skin member is chained before Base, so it is offered each message first.
  UI_BEGIN_MSG_MAP(FormOf)
    UI_CHAIN_MSG_MAP_MEMBER(this->skin)
    UI_CHAIN_MSG_MAP(Base)
  UI_END_MSG_MAP()

  UIFormBase& Form() override { return *this; }
  // Both hooks only forward, which keeps the bookkeeping in StandInForm instead of repeating it in
  // every instantiation.
  HWND CreateSubForm(uint32_t refId) { return MakeSubForm(refId); }
  HWND CreateUIControl(HWND parent, const UIResManualCtrl& record) { return MakePlaceholder(parent, record); }
};

// Returns a reference to the single shared slot so that SetPlaceholderPainter can assign through
// it. It holds null until then, and OnPaint checks for that.
PlaceholderPainter& Painter() {
  static PlaceholderPainter painter = nullptr;
  return painter;
}

// A form-implemented control's stand-in: it fills itself with the record's background
// colour (or a dark grey) and frames itself, so that a screenshot shows its place.
class Placeholder : public UIWindow {
 public:
  Placeholder(COLORREF fill, const UIResManualCtrl& record) : fill_(fill), record_(record) {}
  UI_BEGIN_MSG_MAP(Placeholder)
    UI_MESSAGE_HANDLER(WM_PAINT, OnPaint)
    UI_MESSAGE_HANDLER(WM_ERASEBKGND, OnErase)
  UI_END_MSG_MAP()

  static UIWindowClass& Class() {
    static UIWindowClass cls(kPlaceholderClass);
    return cls;
  }

 private:
  // Returning 1 tells Windows the background is dealt with; OnPaint fills the whole client area
  // itself, which avoids a flash between the two.
  LRESULT OnErase(UINT, WPARAM, LPARAM, bool&) { return 1; }
  LRESULT OnPaint(UINT, WPARAM, LPARAM, bool&) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd_, &ps);
    RECT r;
    GetClientRect(hwnd_, &r);
    HBRUSH brush = CreateSolidBrush(fill_);
    FillRect(dc, &r, brush);
    DeleteObject(brush);
    HBRUSH edge = CreateSolidBrush(RGB(0x60, 0x68, 0x78));
    FrameRect(dc, &r, edge);
    DeleteObject(edge);
    wchar_t text[32];
    _snwprintf(text, 32, L"%d", GetDlgCtrlID(hwnd_));
    // _snwprintf leaves out the terminator when the output fills the buffer, and DrawTextW with
    // length -1 relies on finding one.
    text[31] = 0;
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(0x80, 0x88, 0x98));
    DrawTextW(dc, text, -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    // The custom painter runs last, so it draws over the fill, frame and id, and before EndPaint,
    // while the device context is still valid.
    if (Painter()) Painter()(dc, r, record_);
    EndPaint(hwnd_, &ps);
    return 0;
  }
  COLORREF fill_;
  // Held by reference and read at every paint that has a painter set, so the record must outlive
  // the placeholder.
  const UIResManualCtrl& record_;
};

template <int Id, SkinPart P, DWORD Style, DWORD ExStyle = 0>
std::unique_ptr<StandInForm> Make() {
  return std::make_unique<FormOf<Id, P, Style, ExStyle>>();
}

}  // namespace

void SetPlaceholderPainter(PlaceholderPainter painter) { Painter() = painter; }

// The list is built on the first call and lives until the program ends, so pointers into it stay
// valid.
const std::vector<FormKind>& ProgramForms() {
  static const std::vector<FormKind> kForms = {
      {100, SkinPart::kNone, WS_POPUP | WS_SYSMENU | WS_MINIMIZEBOX, WS_EX_ACCEPTFILES},
      {101, SkinPart::kLiner, WS_CHILD, 0},
      {102, SkinPart::kLiner, WS_CHILD | WS_CLIPCHILDREN, 0},
      {103, SkinPart::kLiner, WS_CHILD | WS_CLIPCHILDREN, 0},
      {104, SkinPart::kLiner, WS_CHILD, 0},
      {105, SkinPart::kLiner, WS_CHILD | WS_CLIPCHILDREN, 0},
      {106, SkinPart::kLiner, WS_CHILD, 0},
      {107, SkinPart::kRect, WS_CHILD | WS_CLIPCHILDREN, 0},
      {108, SkinPart::kBrush, WS_CHILD, 0},
      {109, SkinPart::kBrush, WS_CHILD, 0},
      {110, SkinPart::kLiner, WS_CHILD, 0},
      {111, SkinPart::kRect, WS_CHILD, 0},
      {112, SkinPart::kRect, kModal, 0},
      {113, SkinPart::kBrush, WS_CHILD, 0},
      {114, SkinPart::kBrush, WS_CHILD, 0},
      {115, SkinPart::kBrush, WS_CHILD, 0},
      {116, SkinPart::kRect, kModal, 0},
      {118, SkinPart::kRect, kModal, 0},
      {119, SkinPart::kBrush, WS_CHILD, 0},
      {120, SkinPart::kRect, kModal, 0},
      {121, SkinPart::kRect, kModal, 0},
      {122, SkinPart::kRect, kModal, 0},
  };
  return kForms;
}

// Gives null for an id that has no row, for example 117, which the table skips.
const FormKind* FindFormKind(int id) {
  for (const FormKind& k : ProgramForms())
    if (k.id == id) return &k;
  return nullptr;
}

// Template arguments must be compile-time constants, so a runtime id needs one case per form. Each
// case repeats the skin and styles of its table row: 107 is kRect with WS_CHILD | WS_CLIPCHILDREN
// in both. An unlisted id gives null.
std::unique_ptr<StandInForm> MakeStandIn(int id) {
  switch (id) {
    case 100: return Make<100, SkinPart::kNone, WS_POPUP | WS_SYSMENU | WS_MINIMIZEBOX, WS_EX_ACCEPTFILES>();
    case 101: return Make<101, SkinPart::kLiner, WS_CHILD>();
    case 102: return Make<102, SkinPart::kLiner, WS_CHILD | WS_CLIPCHILDREN>();
    case 103: return Make<103, SkinPart::kLiner, WS_CHILD | WS_CLIPCHILDREN>();
    case 104: return Make<104, SkinPart::kLiner, WS_CHILD>();
    case 105: return Make<105, SkinPart::kLiner, WS_CHILD | WS_CLIPCHILDREN>();
    case 106: return Make<106, SkinPart::kLiner, WS_CHILD>();
    case 107: return Make<107, SkinPart::kRect, WS_CHILD | WS_CLIPCHILDREN>();
    case 108: return Make<108, SkinPart::kBrush, WS_CHILD>();
    case 109: return Make<109, SkinPart::kBrush, WS_CHILD>();
    case 110: return Make<110, SkinPart::kLiner, WS_CHILD>();
    case 111: return Make<111, SkinPart::kRect, WS_CHILD>();
    case 112: return Make<112, SkinPart::kRect, kModal>();
    case 113: return Make<113, SkinPart::kBrush, WS_CHILD>();
    case 114: return Make<114, SkinPart::kBrush, WS_CHILD>();
    case 115: return Make<115, SkinPart::kBrush, WS_CHILD>();
    case 116: return Make<116, SkinPart::kRect, kModal>();
    case 118: return Make<118, SkinPart::kRect, kModal>();
    case 119: return Make<119, SkinPart::kBrush, WS_CHILD>();
    case 120: return Make<120, SkinPart::kRect, kModal>();
    case 121: return Make<121, SkinPart::kRect, kModal>();
    case 122: return Make<122, SkinPart::kRect, kModal>();
    default: return nullptr;
  }
}

StandInForm* StandInForm::SubForm(uint32_t refId) const {
  auto it = subForms_.find(refId);
  return it == subForms_.end() ? nullptr : it->second.get();
}

HWND StandInForm::MakeSubForm(uint32_t refId) {
  // Noted before anything can fail, so asked_ also holds unknown ids and repeats: a request for
  // 117 is recorded and then returns null.
  asked_.push_back(refId);
  std::unique_ptr<StandInForm> sub = MakeStandIn(int(refId));
  if (!sub) return nullptr;
  // Form() supplies the UIFormBase side of both objects, since StandInForm is a separate base
  // class of FormOf.
  HWND window = Form().CreateChildForm(sub->Form());
  if (!window) return nullptr;
  // Ownership moves to the map only once the window exists; on the failure path above, the
  // unique_ptr destroys the form.
  subForms_[refId] = std::move(sub);
  return window;
}

HWND StandInForm::MakePlaceholder(HWND parent, const UIResManualCtrl& record) {
  COLORREF fill = record.colors.background.none ? RGB(0x30, 0x34, 0x3C) : record.colors.background.color;
  auto object = std::make_unique<Placeholder>(fill, record);
  HWND window = object->Create(Placeholder::Class(), parent, record.rect, nullptr, WS_CHILD | WS_VISIBLE,
                               0, UINT_PTR(record.id));
  if (!window) return nullptr;
  placeholders_[uint32_t(record.id)] = window;
  // The window needs its C++ object for painting, so the object is kept here. Being on the heap,
  // it keeps its address when the vector grows.
  placeholderObjects_.push_back(std::move(object));
  return window;
}

}  // namespace skintest
