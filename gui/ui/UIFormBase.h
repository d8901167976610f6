// What every form of the skin shares, whatever its class: creation from its form record
// (the form's window, its skin, one control per control record through the factory of
// the record's kind, the embedded sub-forms, the form-implemented controls, then
// WM_UIFORM_INIT), the controls kept by id, the container's shape built from its
// visible sub-forms, and the base message map, which reflects notifications back to the
// control that sent them (message + kReflectBase).
//
// Form classes derive through the template UIForm<T, Skin> (UIForm.h), which supplies
// the class's record id, window traits, skin part and hooks.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <utility>

#include "UIWindow.h"

class UIResForm;
class UIResFormRef;
class UIResButton;
class UIResStatic;
class UIResProgressBar;
class UIResSlider;
class UIResEdit;
class UIResCombobox;
class UIResListView;
class UIResPanel;
class UIResPropertyList;
class UIResScrollbar;
class UIResManualCtrl;
class UIResGroupbox;
class UIResColorPicker;
class UIButton;
class UIStatic;
class UIProgressBar;
class UIPanel;
class UIGroupbox;
class UIColorPicker;

// Sent by CreateForm once all controls and sub-forms exist (wParam 0, lParam 0); a reply
// of -1 fails the form and destroys its window.
constexpr UINT WM_UIFORM_INIT = WM_USER + 105;

class UIFormBase : public UIWindow {
 public:
  UIFormBase();
  ~UIFormBase() override;

  // Builds the form from its record. parent: the parent of a sub-form, the owner of a
  // modal form, none for the main frame. Called once per object.
  bool CreateForm(HWND parent, bool fitToControls);

  // The window of the form's control with this id, or none (sub-forms are not asked).
  HWND GetControlWnd(uint32_t id) const;
  // The form's record once CreateForm found it.
  const UIResForm* Record() const { return record_; }

  // Sizes the client area to the union of the sub-forms', buttons' and statics' windows.
  void FitToControls();
  // Makes the form's window region the union of its own skin's region and its visible
  // sub-forms' shapes (none when there is neither). A container form does this when it
  // is created, when it is shown, and whenever a sub-form is shown, hidden, moved or
  // resized while it is visible.
  void ApplyContainerRegion();

  // For CreateSubForm hooks: creates a member form as a child of this form's window and
  // returns its window; none (its window destroyed) when that fails.
  HWND CreateChildForm(UIFormBase& child);

  // The base map: reflection to the sending control.
  bool ProcessWindowMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result,
                            DWORD mapId = 0) override;

 protected:
  // Supplied by UIForm<T, Skin>.
  virtual int FormId() const = 0;
  virtual UIWindowClass& FormWindowClass() = 0;
  virtual DWORD FormStyle() const = 0;
  virtual DWORD FormExStyle() const = 0;
  virtual bool ApplyFormSkin(const UIResForm& record) = 0;
  virtual HWND CallCreateSubForm(uint32_t refId) { return nullptr; }
  virtual bool HasCreateUIControl() const { return false; }
  virtual HWND CallCreateUIControl(HWND parent, const UIResManualCtrl& record) { return nullptr; }

  bool CreateFormWindow(HWND parent, const UIResForm& record);
  bool CreateFormRef(const UIResFormRef& record);
  bool CreateFormImplControl(const UIResManualCtrl& record);
  bool CreateButton(const UIResButton& record);
  bool CreateStatic(const UIResStatic& record);
  bool CreateProgressBar(const UIResProgressBar& record);
  bool CreatePanel(const UIResPanel& record);
  bool CreateGroupbox(const UIResGroupbox& record);
  bool CreateColorPicker(const UIResColorPicker& record);

  void UnionFormRefRects(RECT& rect) const;
  template <class ControlMap>
  static void UnionControlRects(const ControlMap& map, RECT& rect);

  // The reflection alone: true when the message had a target.
  bool ReflectNotifications(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result);

 private:
  bool CreateChild(const class UIResRecord& record);
  void OnSubFormChanged(HWND subForm);

  template <class T>
  using Map = std::unordered_map<uint32_t, std::unique_ptr<T>>;

  const UIResForm* record_ = nullptr;
  bool created_ = false;  // CreateForm has succeeded and the window is not being destroyed

  Map<UIButton> buttons_;
  Map<UIStatic> statics_;
  Map<UIProgressBar> progressBars_;
  Map<UIPanel> panels_;
  Map<UIGroupbox> groupBoxes_;
  Map<UIColorPicker> colorPickers_;
  std::unordered_map<uint32_t, std::pair<HWND, const UIResFormRef*>> formRefs_;
  std::unordered_map<uint32_t, HWND> formImplControls_;
};
