// The form template: every window of the program that the skin describes is a class T
// derived from UIForm<T, Skin>. T supplies
//   static constexpr int kFormId;        its form record
//   static constexpr DWORD kStyle, kExStyle;
// and may supply the hooks (public members, found by name):
//   HWND CreateSubForm(uint32_t refId);                              embedded forms
//   HWND CreateUIControl(HWND parent, const UIResManualCtrl& rec);   its own controls
// Skin is the form's skin part (UILinerSkin, UIRectSkin, UIBrushSkin, or UINoSkin); the
// record's form type must match it. T's message map chains to the part and to the base:
//
//   class CPlayerForm : public UIForm<CPlayerForm, UIRectSkin> {
//    public:
//     static constexpr int kFormId = 107;
//     static constexpr DWORD kStyle = WS_CHILD | WS_CLIPCHILDREN, kExStyle = 0;
//     UI_BEGIN_MSG_MAP(CPlayerForm)
//       UI_MESSAGE_HANDLER(WM_UIFORM_INIT, OnInit)
//       UI_CHAIN_MSG_MAP_MEMBER(skin)
//       UI_CHAIN_MSG_MAP(UIForm<CPlayerForm, UIRectSkin>)
//     UI_END_MSG_MAP()
//   };
//
// Each form class gets a window class of its own (generated name, arrow cursor, the
// system window colour as background).
#pragma once

#include <type_traits>
#include <utility>

#include "UIFormBase.h"
#include "UINoSkin.h"
#include "UIResForm.h"

class UIResManualCtrl;

namespace uiform_detail {

template <class T, class = void>
struct HasCreateSubForm : std::false_type {};
template <class T>
struct HasCreateSubForm<T, std::void_t<decltype(std::declval<T&>().CreateSubForm(uint32_t()))>> : std::true_type {};

template <class T, class = void>
struct HasCreateUIControl : std::false_type {};
template <class T>
struct HasCreateUIControl<T, std::void_t<decltype(std::declval<T&>().CreateUIControl(
                                 HWND(), std::declval<const UIResManualCtrl&>()))>> : std::true_type {};

}  // namespace uiform_detail

template <class T, class Skin = UINoSkin, class Base = UIFormBase>
class UIForm : public Base {
 public:
  Skin skin;

 protected:
  int FormId() const override { return T::kFormId; }
  UIWindowClass& FormWindowClass() override {
    static UIWindowClass cls;
    return cls;
  }
  DWORD FormStyle() const override { return T::kStyle; }
  DWORD FormExStyle() const override { return T::kExStyle; }
  bool ApplyFormSkin(const UIResForm& record) override { return skin.ApplyFormSkin(this->hwnd_, record); }
  HWND CallCreateSubForm(uint32_t refId) override {
    if constexpr (uiform_detail::HasCreateSubForm<T>::value)
      return static_cast<T*>(this)->CreateSubForm(refId);
    else
      return nullptr;
  }
  bool HasCreateUIControl() const override { return uiform_detail::HasCreateUIControl<T>::value; }
  HWND CallCreateUIControl(HWND parent, const UIResManualCtrl& record) override {
    if constexpr (uiform_detail::HasCreateUIControl<T>::value)
      return static_cast<T*>(this)->CreateUIControl(parent, record);
    else
      return nullptr;
  }
};
