/*
 * Records the wanted states of a form's controls and writes them to the windows in one pass.
 * TakeChildWindows binds the ids and reads the present states, the setters then change bits in the
 * entries without touching a window, and Apply carries the bits out. In each entry, state holds
 * the values, set marks the bits the form has decided, and dirty marks those still to be written.
 */
#include "UIUpdateMap.h"

#include "Nollex.h"
#include "UIFormBase.h"

UIUpdateMap::UIUpdateMap(std::initializer_list<uint32_t> ids) {
  entries_.reserve(ids.size());
  for (uint32_t id : ids) entries_.push_back(Entry{id});
}

// Overwrites the recorded states but leaves set and dirty alone, so it belongs before the first
// setter call.
bool UIUpdateMap::TakeChildWindows(const UIFormBase& form) {
  HWND parent = form.Handle();
  if (!parent || !IsWindow(parent)) {
    LogMsgW(L"UIUpdateMap::TakeChildWindows - the form has no window\n");
    return false;
  }
  bool all = true;
  for (Entry& e : entries_) {
    e.window = form.GetControlWnd(e.id);
    if (!e.window) e.window = GetDlgItem(parent, int(e.id));
    if (!e.window) {
      LogMsgW(L"UIUpdateMap::TakeChildWindows - no child window for control %d\n", int(e.id));
      all = false;
      continue;
    }
    e.state = 0;
    if (IsWindowEnabled(e.window)) e.state |= kEnabled;
    // An indeterminate check box counts as unchecked.
    if (SendMessageW(e.window, BM_GETCHECK, 0, 0) == BST_CHECKED) e.state |= kChecked;
    // The style bit is read because IsWindowVisible also requires visible parents, and would
    // report every control hidden while the form itself is still hidden.
    if (GetWindowLongW(e.window, GWL_STYLE) & WS_VISIBLE) e.state |= kVisible;
  }
  return all;
}

// The lookup for changes logs an unknown id; the const one used for reading stays silent.
UIUpdateMap::Entry* UIUpdateMap::Find(uint32_t id, const wchar_t* caller) {
  for (Entry& e : entries_)
    if (e.id == id) return &e;
  LogMsgW(L"UIUpdateMap::%s - control %d is not in the map\n", caller, int(id));
  return nullptr;
}

const UIUpdateMap::Entry* UIUpdateMap::Find(uint32_t id) const {
  for (const Entry& e : entries_)
    if (e.id == id) return &e;
  return nullptr;
}

void UIUpdateMap::Set(uint32_t id, uint8_t bit, bool on, const wchar_t* caller) {
  Entry* e = Find(id, caller);
  if (!e) return;
  const bool was = e->state & bit;
  // The first set of a bit is marked even if the value is unchanged: SetEnabled(true) on an
  // enabled control is written once, and repeating it after Apply marks nothing.
  if (was != on || !(e->set & bit)) e->dirty |= bit;
  e->set |= bit;
  e->state = on ? uint8_t(e->state | bit) : uint8_t(e->state & ~bit);
}

bool UIUpdateMap::Get(uint32_t id, uint8_t bit) const {
  const Entry* e = Find(id);
  // An unknown id reads as false for every state.
  return e && (e->state & bit);
}

void UIUpdateMap::SetEnabled(uint32_t id, bool enabled) { Set(id, kEnabled, enabled, L"SetEnabled"); }
void UIUpdateMap::SetChecked(uint32_t id, bool checked) { Set(id, kChecked, checked, L"SetChecked"); }
void UIUpdateMap::SetVisible(uint32_t id, bool visible) { Set(id, kVisible, visible, L"SetVisible"); }
bool UIUpdateMap::IsEnabled(uint32_t id) const { return Get(id, kEnabled); }
bool UIUpdateMap::IsChecked(uint32_t id) const { return Get(id, kChecked); }
bool UIUpdateMap::IsVisible(uint32_t id) const { return Get(id, kVisible); }

void UIUpdateMap::TakeCheck(uint32_t id) {
  Entry* e = Find(id, L"TakeCheck");
  if (!e || !e->window) return;
  bool checked = SendMessageW(e->window, BM_GETCHECK, 0, 0) == BST_CHECKED;
  e->state = checked ? uint8_t(e->state | kChecked) : uint8_t(e->state & ~kChecked);
  // Counts as a decision of the form, so a forced Apply writes this check state too.
  e->set |= kChecked;
  e->dirty &= uint8_t(~kChecked);  // the window shows it already
}

void UIUpdateMap::Apply(bool force) {
  for (Entry& e : entries_) {
    // An entry without a window keeps its dirty bits for a later Apply.
    if (!e.window) continue;
    // Even a forced pass leaves out the bits the form has not set, so states merely read from the
    // windows are not written back.
    const uint8_t bits = force ? e.set : e.dirty;
    if (bits & kEnabled) EnableWindow(e.window, (e.state & kEnabled) ? TRUE : FALSE);
    if (bits & kChecked) SendMessageW(e.window, BM_SETCHECK, (e.state & kChecked) ? BST_CHECKED : BST_UNCHECKED, 0);
    // Visibility comes last, so a control appears with its new enabled and checked states.
    // SW_SHOWNA shows it without activating it.
    if (bits & kVisible) ShowWindow(e.window, (e.state & kVisible) ? SW_SHOWNA : SW_HIDE);
    e.dirty = 0;
  }
}

HWND UIUpdateMap::Window(uint32_t id) const {
  const Entry* e = Find(id);
  return e ? e->window : nullptr;
}
