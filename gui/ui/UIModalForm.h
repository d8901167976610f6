// The template of the modal forms: a form class T with a rect skin, run by DoModal.
//
//   class CAboutForm : public UIModalForm<CAboutForm> {
//    public:
//     static constexpr int kFormId = 121;
//     static constexpr DWORD kStyle = WS_POPUP | 0x80, kExStyle = 0;
//     UI_BEGIN_MSG_MAP(CAboutForm)
//       UI_CHAIN_MSG_MAP_MEMBER(skin)
//       UI_CHAIN_MSG_MAP(UIModalForm<CAboutForm>)
//     UI_END_MSG_MAP()
//   };
//   CAboutForm about;
//   int result = about.DoModal(owner);
#pragma once

#include "UIForm.h"
#include "UIModalFormBase.h"
#include "UIRectSkin.h"

template <class T>
using UIModalForm = UIForm<T, UIRectSkin, UIModalFormBase>;
