/*
 * Builds a form window and its child controls from a skin record, then keeps a container form's
 * shape in step with its sub-forms and sends control notifications back to the controls.
 * CreateForm is the entry: it looks up the record, creates the window, passes each child record
 * through CreateChild to the matching creator, and sends WM_UIFORM_INIT once the children exist.
 * The creators file their controls by record id in per-kind maps, which GetControlWnd and
 * FitToControls read later. The flag created_ separates building from running, so sub-form changes
 * reshape a container only after CreateForm has succeeded.
 */
#include "UIFormBase.h"

#include "GdiOwners.h"
#include "Nollex.h"
#include "UIButton.h"
#include "UIColorPicker.h"
#include "UIComboBox.h"
#include "UIEdit.h"
#include "UIGroupbox.h"
#include "UIListView.h"
#include "UIPanel.h"
#include "UIProgressBar.h"
#include "UIPropertyList.h"
#include "UIResButton.h"
#include "UIResColorPicker.h"
#include "UIResCombobox.h"
#include "UIResEdit.h"
#include "UIResForm.h"
#include "UIResGroupbox.h"
#include "UIResListView.h"
#include "UIResManager.h"
#include "UIResManualCtrl.h"
#include "UIResPanel.h"
#include "UIResProgressBar.h"
#include "UIResPropertyList.h"
#include "UIResScrollbar.h"
#include "UIResSlider.h"
#include "UIResStatic.h"
#include "UIScrollBar.h"
#include "UISlider.h"
#include "UIStatic.h"

namespace {

// Stands for "no colour" in a COLORREF; real RGB values keep the top byte zero, so it cannot
// collide with one.
constexpr COLORREF kNone = 0xFFFFFFFF;
// The default styles of the control classes that have none of their own.
constexpr DWORD kControlStyle = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
// Without ES_AUTOHSCROLL a single-line EDIT takes no more text once its visible width is full.
constexpr DWORD kEditStyle = kControlStyle | ES_AUTOHSCROLL;

COLORREF Or(const OptionalColor& color, COLORREF fallback) { return color.none ? fallback : color.color; }

RECT WindowRectOf(HWND window) {
  RECT r = {0, 0, 0, 0};
  GetWindowRect(window, &r);
  return r;
}

// UnionRect ignores an empty rectangle, so a union that starts as all zeros does not get stretched
// to the screen origin by it.
void AddRect(RECT& into, const RECT& r) {
  RECT u;
  UnionRect(&u, &into, &r);
  into = u;
}

// Shows or hides a new control and, for kinds that take it, applies the enable flag.
void ApplyRecordState(HWND window, const UIResRecord& record, bool takesEnable) {
  ShowWindow(window, record.IsVisible() ? SW_SHOW : SW_HIDE);
  // A new window starts enabled, so only the disabled case needs a call.
  if (takesEnable && !record.IsEnabled()) EnableWindow(window, FALSE);
}

}  // namespace

UIFormBase::UIFormBase() = default;

// The control maps hold owning pointers, so clearing them here destroys the control objects in a
// fixed order while the rest of the form object still exists. The last two maps hold plain window
// handles, and clearing those destroys no window.
UIFormBase::~UIFormBase() {
  buttons_.clear();
  statics_.clear();
  progressBars_.clear();
  sliders_.clear();
  edits_.clear();
  comboBoxes_.clear();
  listViews_.clear();
  panels_.clear();
  propertyLists_.clear();
  scrollBars_.clear();
  groupBoxes_.clear();
  colorPickers_.clear();
  formRefs_.clear();
  formImplControls_.clear();
}

// A false result after the window was created can leave a partly built form behind: only a refusal
// by WM_UIFORM_INIT destroys it here. For the other failures the caller has to call Destroy, as
// CreateChildForm does.
bool UIFormBase::CreateForm(HWND parent, bool fitToControls) {
  const UIResForm* record = UIResManager::Instance().FindForm(FormId());
  if (!record) {
    LogMsgW(L"UIForm::CreateForm - failed to find resource %d\n", FormId());
    return false;
  }
  record_ = record;
  if (!CreateFormWindow(parent, *record)) return false;
  for (const auto& entry : record->controls)
    if (!CreateChild(*entry.second)) return false;
  // Group boxes go below their siblings once all children exist, otherwise a box created late
  // could lie over the controls it surrounds.
  for (const auto& entry : groupBoxes_)
    SetWindowPos(entry.second->Handle(), HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  // Fitting comes before the init message, so the form's handler already sees the final size.
  if (fitToControls) FitToControls();
  // An init handler refuses the form by returning -1; any other answer, including the 0 of an
  // unhandled message, lets it go on.
  if (SendMessageW(hwnd_, WM_UIFORM_INIT, 0, 0) == -1) {
    Destroy();
    return false;
  }
  // The region is taken after init because the handler may still show, hide or move sub-forms.
  // Changes before this point are ignored by OnSubFormChanged while created_ is false, so the
  // shape is built once here instead of at each step.
  if (record->formType == UIResForm::kContainer) ApplyContainerRegion();
  created_ = true;
  return true;
}

// The downcasts are unchecked: they rely on GetType naming the real class of the record. A new
// record kind needs a case here, since an unknown one makes the whole form fail.
bool UIFormBase::CreateChild(const UIResRecord& record) {
  switch (record.GetType()) {
    case kResFormRef: return CreateFormRef(static_cast<const UIResFormRef&>(record));
    case kResButton: return CreateButton(static_cast<const UIResButton&>(record));
    case kResStatic: return CreateStatic(static_cast<const UIResStatic&>(record));
    case kResProgressBar: return CreateProgressBar(static_cast<const UIResProgressBar&>(record));
    case kResSlider: return CreateSlider(static_cast<const UIResSlider&>(record));
    case kResEdit: return CreateEdit(static_cast<const UIResEdit&>(record));
    case kResCombobox: return CreateCombobox(static_cast<const UIResCombobox&>(record));
    case kResListView: return CreateListView(static_cast<const UIResListView&>(record));
    case kResPanel: return CreatePanel(static_cast<const UIResPanel&>(record));
    case kResPropertyList: return CreatePropertyList(static_cast<const UIResPropertyList&>(record));
    case kResScrollbar: return CreateScrollbar(static_cast<const UIResScrollbar&>(record));
    case kResManualCtrl:
      // A manual control can only come from the form class itself, so a record of this kind
      // without the hook ends the creation.
      if (!HasCreateUIControl()) {
        LogMsgW(L"UIForm::CreateFormImplControl - form impl ctrl (%d) found, but no CreateUIControl func exists.",
                int(record.id));
        return false;
      }
      return CreateFormImplControl(static_cast<const UIResManualCtrl&>(record));
    case kResGroupbox: return CreateGroupbox(static_cast<const UIResGroupbox&>(record));
    case kResColorPicker: return CreateColorPicker(static_cast<const UIResColorPicker&>(record));
    default:
      LogMsgW(L"UIForm::CreateForm - unknown resource type found - %d\n", record.GetType());
      return false;
  }
}

// The skin is applied last because it needs the window handle; if it fails, the window already
// exists and stays until the caller destroys it.
bool UIFormBase::CreateFormWindow(HWND parent, const UIResForm& record) {
  const RECT& r = record.rect;
  if (!Create(FormWindowClass(), parent, r, record.caption.empty() ? nullptr : record.caption.c_str(), FormStyle(),
              FormExStyle()))
    return false;
  return ApplyFormSkin(record);
}

// Meant for use while a parent form supplies a sub-form: the child is created without fitting to
// its controls, and a half-built one is destroyed before null is returned, which makes
// CreateFormRef fail in turn.
HWND UIFormBase::CreateChildForm(UIFormBase& child) {
  if (child.CreateForm(hwnd_, false)) return child.Handle();
  child.Destroy();
  return nullptr;
}

bool UIFormBase::CreateFormRef(const UIResFormRef& record) {
  HWND sub = CallCreateSubForm(uint32_t(record.id));
  if (!sub) return false;
  // The entry keeps a pointer to the record, not a copy, so the record must live as long as the
  // entry is used.
  formRefs_[uint32_t(record.id)] = {sub, &record};
  const RECT& r = record.rect;
  // A record rectangle with no width or no height means the sub-form keeps the place and size it
  // was created with. For example 10,20,10,60 has width 0, so even its position is not applied.
  if (r.right != r.left && r.bottom != r.top) MoveWindow(sub, r.left, r.top, r.right - r.left, r.bottom - r.top, TRUE);
  ShowWindow(sub, record.IsVisible() ? SW_SHOW : SW_HIDE);
  return true;
}

// Only the handle returned by the form's hook is kept; the object behind the control, if there is
// one, stays with the form class.
bool UIFormBase::CreateFormImplControl(const UIResManualCtrl& record) {
  HWND control = CallCreateUIControl(hwnd_, record);
  if (!control) return false;
  formImplControls_[uint32_t(record.id)] = control;
  ShowWindow(control, record.IsVisible() ? SW_SHOW : SW_HIDE);
  return true;
}

// Translates the record's kind into the skin button's flags and window style. Only radio and check
// buttons get the record's text; the other kinds are created without a caption.
bool UIFormBase::CreateButton(const UIResButton& record) {
  uint32_t flags;
  DWORD style = WS_CHILD | WS_VISIBLE;
  bool withText = false;
  switch (record.kind) {
    case UIResButton::kHover: flags = UISkinButton::kHover; break;
    case UIResButton::kSticky: flags = UISkinButton::kSticky; style |= BS_PUSHLIKE; break;
    case UIResButton::kRadio:
      flags = UISkinButton::kRadio;
      // WS_GROUP on the first radio button of a set marks where the set begins, which is how the
      // dialog manager tells neighbouring sets apart.
      if (record.startsGroup) style |= WS_GROUP;
      withText = true;
      break;
    case UIResButton::kCheck: flags = UISkinButton::kCheck; withText = true; break;
    case UIResButton::kGroup: flags = UISkinButton::kGroup; style |= BS_GROUPBOX; break;
    default:
      LogMsgW(L"UIForm::CreateButton - unknown button type (%d) in resource.", int(record.kind));
      return false;
  }
  auto button = std::make_unique<UIButton>(flags);
  // The skin is set before the window is created, so a failing image ends here without a window;
  // the unique_ptr then frees the button object.
  if (!button->SetSkin(record.skinImage, record.maskColor, record.textColor, record.disabledTextColor, record.font,
                       record.tooltip))
    return false;
  if (!button->Create(hwnd_, record.rect, withText ? record.text.c_str() : nullptr, style, 0, UINT(record.id))) {
    LogMsgW(L"UIForm::CreateButton - failed to create window for button %d.", int(record.id));
    return false;
  }
  // The handle is read before the move, because the local pointer is empty afterwards. The other
  // creators follow the same order.
  HWND window = button->Handle();
  buttons_[uint32_t(record.id)] = std::move(button);
  ApplyRecordState(window, record, true);
  return true;
}

bool UIFormBase::CreateStatic(const UIResStatic& record) {
  // Colours missing in the record fall back to white text, no background colour and black disabled
  // text.
  auto control = std::make_unique<UIStatic>(record.font, Or(record.textColor, 0x00FFFFFF), Or(record.backColor, kNone),
                                            Or(record.disabledTextColor, 0));
  if (!control->Create(hwnd_, record.rect, record.text.c_str(), 0, 0, UINT(record.id))) {
    LogMsgW(L"UIForm::CreateStatic - failed to create window for static control %d.", int(record.id));
    return false;
  }
  HWND window = control->Handle();
  statics_[uint32_t(record.id)] = std::move(control);
  ApplyRecordState(window, record, false);
  return true;
}

bool UIFormBase::CreateProgressBar(const UIResProgressBar& record) {
  auto control = std::make_unique<UIProgressBar>();
  if (!control->SetSkin(record.skinImage, record.barColor, record.backColor, record.textColor, record.font)) {
    LogMsgW(L"UIForm::CreateProgressBar - failed to set skin for %d.", int(record.id));
    return false;
  }
  if (!control->Create(hwnd_, record.rect, 0, 0, UINT(record.id))) {
    LogMsgW(L"UIForm::CreateProgressBar - failed to create window for ProgressBar control %d.", int(record.id));
    return false;
  }
  HWND window = control->Handle();
  progressBars_[uint32_t(record.id)] = std::move(control);
  ApplyRecordState(window, record, false);
  return true;
}

// Unlike the other skinned controls, the panel gets its brush after its window exists, and the
// result is not checked.
bool UIFormBase::CreatePanel(const UIResPanel& record) {
  auto control = std::make_unique<UIPanel>();
  if (!control->Create(hwnd_, record.rect, 0, 0, UINT(record.id))) {
    LogMsgW(L"UIForm::CreatePanel - failed to create panel control %d.", int(record.id));
    return false;
  }
  control->SetSkin(record.brush);  // a bitmap that fails leaves the colour
  HWND window = control->Handle();
  panels_[uint32_t(record.id)] = std::move(control);
  ApplyRecordState(window, record, false);
  return true;
}

bool UIFormBase::CreateGroupbox(const UIResGroupbox& record) {
  // Only the normal look gives square corners; each other value of the record's look is drawn
  // chamfered.
  int corners = record.look == UIResGroupbox::kNormal ? UIGroupbox::kSquare : UIGroupbox::kChamfered;
  auto control = std::make_unique<UIGroupbox>(corners, record.font, record.boxColor, record.textColor,
                                              record.textBackColor);
  if (!control->Create(hwnd_, record.rect, record.text.c_str(), 0, 0, UINT(record.id))) {
    LogMsgW(L"UIForm::CreateGroupbox - failed to create control %d.", int(record.id));
    return false;
  }
  HWND window = control->Handle();
  groupBoxes_[uint32_t(record.id)] = std::move(control);
  ApplyRecordState(window, record, true);
  return true;
}

bool UIFormBase::CreateColorPicker(const UIResColorPicker& record) {
  auto control = std::make_unique<UIColorPicker>(record.boxColor);
  if (!control->Create(hwnd_, record.rect, 0, 0, UINT(record.id))) {
    LogMsgW(L"UIForm::CreateColorPicker - failed to create control %d", int(record.id));
    return false;
  }
  HWND window = control->Handle();
  colorPickers_[uint32_t(record.id)] = std::move(control);
  ApplyRecordState(window, record, true);
  return true;
}

// The picture parts and their shifts go straight into the constructor, so window creation is the
// only step that can fail here.
bool UIFormBase::CreateSlider(const UIResSlider& record) {
  auto control = std::make_unique<UISlider>(record.channel, record.fill, record.fillVertPos, record.fillLShift,
                                            record.thumb, record.thumbVertPos, record.thumbLShift, record.thumbRShift);
  if (!control->Create(UISlider::Class(), hwnd_, record.rect, nullptr, kControlStyle, 0, UINT(record.id))) {
    LogMsgW(L"UIForm::CreateSlider - failed to create window for slider control %d.", int(record.id));
    return false;
  }
  HWND window = control->Handle();
  sliders_[uint32_t(record.id)] = std::move(control);
  ApplyRecordState(window, record, false);
  return true;
}

bool UIFormBase::CreateEdit(const UIResEdit& record) {
  auto control = std::make_unique<UIEdit>(record.textColor, record.textBackColor, record.disabledTextColor,
                                          record.disabledTextBackColor, record.boxColor);
  if (!control->Create(UIEdit::Class(), hwnd_, record.rect, nullptr, kEditStyle, 0, UINT(record.id))) {
    LogMsgW(L"UIForm::CreateEdit - failed to create window for edit control %d.", int(record.id));
    return false;
  }
  HWND window = control->Handle();
  edits_[uint32_t(record.id)] = std::move(control);
  // WM_SETFONT does not hand over the font: the control merely uses the handle, so it must stay
  // alive as long as the control. FALSE skips a redraw; without a font in the record the control
  // keeps its default one.
  if (record.font) SendMessageW(window, WM_SETFONT, WPARAM(record.font), FALSE);
  ApplyRecordState(window, record, true);
  return true;
}

bool UIFormBase::CreateCombobox(const UIResCombobox& record) {
  auto control = std::make_unique<UIComboBox>();
  if (!control->SetSkin(record.skinImage, record.textColor, record.textBackColor, record.disabledTextColor,
                        record.disabledTextBackColor, record.selTextColor, record.selTextBackColor, record.boxColor,
                        record.boxHoverColor, record.font, record.tooltip.c_str())) {
    LogMsgW(L"UIForm::CreateCombobox - failed to apply skin for combobox, id: %d.", int(record.id));
    return false;
  }
  if (!control->Create(UIComboBox::Class(), hwnd_, record.rect, nullptr, kControlStyle, 0, UINT(record.id))) {
    LogMsgW(L"UIForm::CreateCombobox - failed to create window for combobox control %d.", int(record.id));
    return false;
  }
  HWND window = control->Handle();
  comboBoxes_[uint32_t(record.id)] = std::move(control);
  // The enable flag of the record is not applied to combo boxes; only visibility is.
  ApplyRecordState(window, record, false);
  return true;
}

bool UIFormBase::CreateListView(const UIResListView& record) {
  DWORD view;
  switch (record.GetViewType()) {
    case UIResListView::kSmallIcon: view = LVS_SMALLICON; break;
    case UIResListView::kReport: view = LVS_REPORT; break;
    case UIResListView::kList: view = LVS_LIST; break;
    // A view type outside the three named ones becomes the icon view, so an unexpected value does
    // not make the form fail.
    default: view = LVS_ICON; break;
  }
  auto control = std::make_unique<UIListView>(record.textColor, record.textBackColor, record.selTextColor,
                                              record.selTextBackColor, record.boxColor);
  DWORD style = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_HSCROLL | LVS_SINGLESEL | view;
  if (!control->Create(UIListView::Class(), hwnd_, record.rect, nullptr, style, 0, UINT(record.id))) {
    LogMsgW(L"UIForm::CreateListView - failed to create window for list view control %d.", int(record.id));
    return false;
  }
  HWND window = control->Handle();
  listViews_[uint32_t(record.id)] = std::move(control);
  // The font object belongs to the record, and the list view borrows its handle, so the record has
  // to outlive the control.
  if (record.font) SendMessageW(window, WM_SETFONT, WPARAM(record.font.Get()), FALSE);
  ApplyRecordState(window, record, false);
  return true;
}

bool UIFormBase::CreatePropertyList(const UIResPropertyList& record) {
  // The list also borrows its font from the record, as a plain handle.
  auto control = std::make_unique<UIPropertyList>(record.colors, record.font.Get());
  if (!control->Create(UIPropertyList::Class(), hwnd_, record.rect, nullptr, kControlStyle | UIPropertyList::kStyle,
                       WS_EX_DLGMODALFRAME, UINT(record.id))) {
    LogMsgW(L"UIForm::CreatePropertyList - failed to create window, ctrlId: %d.", int(record.id));
    return false;
  }
  HWND window = control->Handle();
  propertyLists_[uint32_t(record.id)] = std::move(control);
  ApplyRecordState(window, record, false);
  return true;
}

bool UIFormBase::CreateScrollbar(const UIResScrollbar& record) {
  auto control = std::make_unique<UIScrollBar>(record.channel, record.pieces);
  if (!control->Create(UIScrollBar::Class(), hwnd_, record.rect, nullptr, kControlStyle, 0, UINT(record.id))) {
    LogMsgW(L"UIForm::CreateScrollbar - failed to create control %d.", int(record.id));
    return false;
  }
  HWND window = control->Handle();
  scrollBars_[uint32_t(record.id)] = std::move(control);
  ApplyRecordState(window, record, false);
  return true;
}

// Searches the maps one after another and returns the first hit, so if two kinds share an id the
// earlier map wins: a button with id 5 hides a scroll bar with id 5. Sub-forms are not searched,
// and an unknown id gives null.
HWND UIFormBase::GetControlWnd(uint32_t id) const {
  auto find = [id](const auto& map) -> HWND {
    auto it = map.find(id);
    return it == map.end() ? nullptr : it->second->Handle();
  };
  if (HWND w = find(buttons_)) return w;
  if (HWND w = find(progressBars_)) return w;
  if (HWND w = find(statics_)) return w;
  if (HWND w = find(sliders_)) return w;
  if (HWND w = find(edits_)) return w;
  if (HWND w = find(comboBoxes_)) return w;
  if (HWND w = find(listViews_)) return w;
  if (HWND w = find(panels_)) return w;
  if (HWND w = find(propertyLists_)) return w;
  auto impl = formImplControls_.find(id);
  if (impl != formImplControls_.end()) return impl->second;
  if (HWND w = find(scrollBars_)) return w;
  if (HWND w = find(groupBoxes_)) return w;
  if (HWND w = find(colorPickers_)) return w;
  return nullptr;
}

// The rectangles are in screen coordinates, which lets windows with different parents be joined
// without conversion.
void UIFormBase::UnionFormRefRects(RECT& rect) const {
  for (const auto& entry : formRefs_) AddRect(rect, WindowRectOf(entry.second.first));
}

template <class ControlMap>
void UIFormBase::UnionControlRects(const ControlMap& map, RECT& rect) {
  for (const auto& entry : map) AddRect(rect, WindowRectOf(entry.second->Handle()));
}

// Sizes the form by the bounding box of its sub-forms, buttons and statics; the other kinds do not
// count. A sub-form spanning x 100 to 300 and a button spanning 300 to 400 give a client width of
// 300. Without any of these the client size is 0 by 0.
void UIFormBase::FitToControls() {
  RECT u = {0, 0, 0, 0};
  UnionFormRefRects(u);
  UnionControlRects(buttons_, u);
  UnionControlRects(statics_, u);
  DWORD style = DWORD(GetWindowLongW(hwnd_, GWL_STYLE));
  // For a child window the menu slot holds its control id, so GetMenu is asked only for other
  // windows.
  BOOL menu = !(style & WS_CHILD) && GetMenu(hwnd_) != nullptr;
  RECT r = {0, 0, u.right - u.left, u.bottom - u.top};
  // The union gives the client size; this adds the borders, caption and menu row to get the window
  // size.
  AdjustWindowRectEx(&r, style, menu, DWORD(GetWindowLongW(hwnd_, GWL_EXSTYLE)));
  SetWindowPos(hwnd_, nullptr, 0, 0, r.right - r.left, r.bottom - r.top, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Builds the window shape as the union of the skin part's own region and one piece for each
// visible sub-form. It can be called again at any time after creation, since it starts from
// nothing and replaces the previous region.
void UIFormBase::ApplyContainerRegion() {
  ui::GdiObject<HRGN> result;
  HRGN own = nullptr;
  // The skin part answers by writing a region handle through lParam; if nobody answers, own stays
  // null and the shape comes from the sub-forms alone.
  SendMessageW(hwnd_, WM_UISKIN_GETREGION, 0, LPARAM(&own));
  if (own) {
    result.Reset(CreateRectRgn(0, 0, 0, 0));
    CombineRgn(result.Get(), own, nullptr, RGN_COPY);  // the answer stays the skin part's
  }
  for (const auto& entry : formRefs_) {
    HWND sub = entry.second.first;
    // The style bit is tested instead of IsWindowVisible, which would also report false for each
    // sub-form while the container itself is hidden.
    if (!(GetWindowLongW(sub, GWL_STYLE) & WS_VISIBLE)) continue;
    // The region is created on first need, so an empty result below means that there was neither a
    // skin region nor a visible sub-form.
    if (!result) result.Reset(CreateRectRgn(0, 0, 0, 0));
    RECT r = WindowRectOf(sub);
    POINT corners[2] = {{r.left, r.top}, {r.right, r.bottom}};
    if (ScreenToClient(hwnd_, &corners[0])) ScreenToClient(hwnd_, &corners[1]);
    HRGN answer = nullptr;
    SendMessageW(sub, WM_UISKIN_GETREGION, 0, LPARAM(&answer));
    // A copy is moved into place: the answered region stays the sub-form's skin part's,
    // in the sub-form's own coordinates.
    ui::GdiObject<HRGN> piece(answer ? CreateRectRgn(0, 0, 0, 0)
                                     : CreateRectRgn(corners[0].x, corners[0].y, corners[1].x, corners[1].y));
    if (answer) {
      CombineRgn(piece.Get(), answer, nullptr, RGN_COPY);
      // An answered region starts from the sub-form's own corner. With the sub-form at 50,20 a
      // region of 0,0,100,30 moves to 50,20,150,50.
      OffsetRgn(piece.Get(), corners[0].x, corners[0].y);
    }
    CombineRgn(result.Get(), result.Get(), piece.Get(), RGN_OR);
  }
  if (result) {
    SetWindowRgn(hwnd_, result.Release(), FALSE);  // the window owns it from here on
    return;
  }
  // Nothing to shape it by (any more): a rectangular window, as one that never had a shape.
  ui::GdiObject<HRGN> current(CreateRectRgn(0, 0, 0, 0));
  // GetWindowRgn returns ERROR for a window without a region, so a form that never had a shape is
  // left untouched.
  if (GetWindowRgn(hwnd_, current.Get()) != ERROR) SetWindowRgn(hwnd_, nullptr, FALSE);
}

// Called by a sub-form when it was moved, sized, shown or hidden. The shape is rebuilt only for a
// finished container form, and only if the window is one of its registered sub-forms; other child
// forms do not affect it.
void UIFormBase::OnSubFormChanged(HWND subForm) {
  if (!created_ || !record_ || record_->formType != UIResForm::kContainer) return;
  for (const auto& entry : formRefs_) {
    if (entry.second.first == subForm) {
      ApplyContainerRegion();
      return;
    }
  }
}

// Finds the control that a notification is about and sends it the message under its reflected
// number, so that controls can handle their own colours and events. False means that there is no
// such control and normal processing should go on.
bool UIFormBase::ReflectNotifications(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  HWND target = nullptr;
  switch (msg) {
    case WM_COMMAND:
      // Menu and accelerator commands carry a null lParam, so they find no target and are not
      // reflected.
      target = reinterpret_cast<HWND>(lParam);
      break;
    case WM_NOTIFY:
      if (lParam) target = reinterpret_cast<const NMHDR*>(lParam)->hwndFrom;
      break;
    case WM_PARENTNOTIFY:
      // For creation and destruction lParam is the child's handle. For the mouse events it holds
      // coordinates, so it must not be used as a window there.
      target = (LOWORD(wParam) == WM_CREATE || LOWORD(wParam) == WM_DESTROY) ? reinterpret_cast<HWND>(lParam)
                                                                               : GetDlgItem(hwnd, HIWORD(wParam));
      break;
    case WM_DRAWITEM:
      // A zero wParam means that the item belongs to a menu, whose hwndItem is not a window.
      if (wParam && lParam) target = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam)->hwndItem;
      break;
    case WM_MEASUREITEM:
      // MEASUREITEMSTRUCT carries no window handle, so the control is looked up by its id.
      if (wParam && lParam) target = GetDlgItem(hwnd, int(reinterpret_cast<const MEASUREITEMSTRUCT*>(lParam)->CtlID));
      break;
    case WM_COMPAREITEM:
      if (wParam && lParam) target = GetDlgItem(hwnd, int(reinterpret_cast<const COMPAREITEMSTRUCT*>(lParam)->CtlID));
      break;
    case WM_DELETEITEM:
      if (wParam && lParam) target = GetDlgItem(hwnd, int(reinterpret_cast<const DELETEITEMSTRUCT*>(lParam)->CtlID));
      break;
    case WM_VKEYTOITEM:
    case WM_CHARTOITEM:
    case WM_HSCROLL:
    case WM_VSCROLL:
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
      // The form's own scroll bars send a null lParam, which leaves the target empty.
      target = reinterpret_cast<HWND>(lParam);
      break;
    default:
      return false;
  }
  if (!target) return false;
  // Once a target exists the message counts as handled and the control's answer is returned,
  // whatever it is. For the colour messages that answer is the background brush.
  result = SendMessageW(target, Reflected(msg), wParam, lParam);
  return true;
}

bool UIFormBase::ProcessWindowMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result,
                                      DWORD mapId) {
  // This base has only the default message map; alternate map numbers are left unhandled.
  if (mapId != 0) return false;
  switch (msg) {
    case WM_WINDOWPOSCHANGED: {
      // Default processing first, so that the skin has followed a new size (WM_SIZE)
      // before a container takes this form's shape again.
      result = CallDefault(msg, wParam, lParam);
      const WINDOWPOS* pos = reinterpret_cast<const WINDOWPOS*>(lParam);
      // Counts as a change when the form was shown or hidden, or when at least one of size and
      // position was not suppressed. With both SWP_NOSIZE and SWP_NOMOVE set and no show or hide,
      // as in a pure z-order change, it stays false.
      bool shapeMoved = pos && (pos->flags & (SWP_SHOWWINDOW | SWP_HIDEWINDOW) ||
                                (pos->flags & (SWP_NOSIZE | SWP_NOMOVE)) != (SWP_NOSIZE | SWP_NOMOVE));
      // GetParent returns the owner for an owned top-level window, so the child style is checked
      // first.
      if (shapeMoved && (GetWindowLongW(hwnd, GWL_STYLE) & WS_CHILD)) {
        if (auto* parent = dynamic_cast<UIFormBase*>(UIWindow::FromHandle(GetParent(hwnd))))
          parent->OnSubFormChanged(hwnd);
      }
      // Sub-forms of a hidden container change without telling it (their windows are not
      // moved then, only marked), so a container takes its shape again when it is shown.
      if (pos && (pos->flags & SWP_SHOWWINDOW) && created_ && record_ && record_->formType == UIResForm::kContainer)
        ApplyContainerRegion();
      // Default processing has already run above, so the message must not be passed on a second
      // time.
      return true;
    }
    case WM_DESTROY:
      // From here on changes of the sub-forms no longer rebuild the region of a window that is
      // going away. Returning false lets the destruction be processed as usual.
      created_ = false;
      return false;
    default:
      return ReflectNotifications(hwnd, msg, wParam, lParam, result);
  }
}
