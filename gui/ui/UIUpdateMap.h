// The enabled, checked and visible states of a form's controls, kept by control id and
// applied to the windows in one go: a form sets what its controls should show (from its
// handlers and its idle handler) and applies the map; only what changed since the last
// application touches a window, unless the application is forced.
//
// The map takes its windows from the form once the form's controls exist (in its
// WM_UIFORM_INIT handler). An id that has no window there is a fault of the form or its
// skin: it is reported, not ignored. Checked states are set with BM_SETCHECK, which the
// skinned buttons answer; a click by the user changes a button without the map knowing,
// so a form that keeps such a state in the map takes it back with TakeCheck.
#pragma once

#include <windows.h>

#include <cstdint>
#include <initializer_list>
#include <vector>

class UIFormBase;

class UIUpdateMap {
 public:
  // The controls of the map, in the order they are applied.
  UIUpdateMap(std::initializer_list<uint32_t> ids);

  // Binds every id to the form's control of that id (or its child window of that id)
  // and takes the windows' present states. False, with a log line, when the form has
  // no window or for each id that has no window; the ids found are bound all the same.
  bool TakeChildWindows(const UIFormBase& form);

  void SetEnabled(uint32_t id, bool enabled);
  void SetChecked(uint32_t id, bool checked);
  void SetVisible(uint32_t id, bool visible);
  bool IsEnabled(uint32_t id) const;
  bool IsChecked(uint32_t id) const;
  bool IsVisible(uint32_t id) const;
  // The control's checked state as its window shows it becomes the map's.
  void TakeCheck(uint32_t id);

  // Applies the states set to the windows: all of them when forced, otherwise only
  // those set to a new value since the last application.
  void Apply(bool force = false);

  // The window bound to an id; none before TakeChildWindows or for an unknown id.
  HWND Window(uint32_t id) const;

 private:
  enum : uint8_t { kEnabled = 1, kChecked = 2, kVisible = 4 };
  struct Entry {
    uint32_t id;
    HWND window = nullptr;
    uint8_t state = kEnabled | kVisible;
    uint8_t set = 0;    // the states the form has set: the only ones the map applies
    uint8_t dirty = 0;  // set to a new value since the last application
  };

  Entry* Find(uint32_t id, const wchar_t* caller);
  const Entry* Find(uint32_t id) const;
  void Set(uint32_t id, uint8_t bit, bool on, const wchar_t* caller);
  bool Get(uint32_t id, uint8_t bit) const;

  std::vector<Entry> entries_;
};
