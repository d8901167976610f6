// Message maps for UIWindow classes, in the manner of the well-known Windows template
// libraries: a class lists its handlers in order between UI_BEGIN_MSG_MAP and
// UI_END_MSG_MAP; a handler that sets handled = false lets the message go on; chaining
// to a member (a skin part) or to a base class is an explicit line of the map.
//
//   UI_BEGIN_MSG_MAP(CMyForm)
//     UI_MESSAGE_HANDLER(WM_UIFORM_INIT, OnInit)       // LRESULT OnInit(UINT, WPARAM, LPARAM, bool&)
//     UI_COMMAND_ID_HANDLER(1001, OnPlay)              // LRESULT OnPlay(WORD code, WORD id, HWND, bool&)
//     UI_NOTIFY_HANDLER(1211, 1, OnColor)              // LRESULT OnColor(int id, NMHDR*, bool&)
//     UI_CHAIN_MSG_MAP_MEMBER(skin)                    // the skin part
//     UI_CHAIN_MSG_MAP(UIForm<CMyForm, UIRectSkin>)    // the base: reflection to the controls
//   UI_END_MSG_MAP()
//
// Inside a map the message is uMsg with wParam and lParam, the reply lResult.
#pragma once

#define UI_BEGIN_MSG_MAP(thisClass)                                                                    \
 public:                                                                                               \
  bool ProcessWindowMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT& lResult,      \
                            DWORD dwMsgMapID = 0) override {                                           \
    (void)hWnd;                                                                                        \
    (void)wParam;                                                                                      \
    (void)lParam;                                                                                      \
    bool bHandled = true;                                                                              \
    (void)bHandled;                                                                                    \
    if (dwMsgMapID != 0) return false;

#define UI_MESSAGE_HANDLER(msg, func)                    \
  if (uMsg == (msg)) {                                   \
    bHandled = true;                                     \
    lResult = func(uMsg, wParam, lParam, bHandled);      \
    if (bHandled) return true;                           \
  }

#define UI_MESSAGE_RANGE_HANDLER(first, last, func)      \
  if (uMsg >= (first) && uMsg <= (last)) {               \
    bHandled = true;                                     \
    lResult = func(uMsg, wParam, lParam, bHandled);      \
    if (bHandled) return true;                           \
  }

#define UI_COMMAND_HANDLER(id, code, func)                                                    \
  if (uMsg == WM_COMMAND && LOWORD(wParam) == (id) && HIWORD(wParam) == (code)) {             \
    bHandled = true;                                                                          \
    lResult = func(HIWORD(wParam), LOWORD(wParam), reinterpret_cast<HWND>(lParam), bHandled); \
    if (bHandled) return true;                                                                \
  }

#define UI_COMMAND_ID_HANDLER(id, func)                                                       \
  if (uMsg == WM_COMMAND && LOWORD(wParam) == (id)) {                                         \
    bHandled = true;                                                                          \
    lResult = func(HIWORD(wParam), LOWORD(wParam), reinterpret_cast<HWND>(lParam), bHandled); \
    if (bHandled) return true;                                                                \
  }

#define UI_COMMAND_CODE_HANDLER(code, func)                                                   \
  if (uMsg == WM_COMMAND && HIWORD(wParam) == (code)) {                                       \
    bHandled = true;                                                                          \
    lResult = func(HIWORD(wParam), LOWORD(wParam), reinterpret_cast<HWND>(lParam), bHandled); \
    if (bHandled) return true;                                                                \
  }

#define UI_NOTIFY_HANDLER(id, cd, func)                                                            \
  if (uMsg == WM_NOTIFY && lParam && reinterpret_cast<NMHDR*>(lParam)->idFrom == UINT_PTR(id) &&  \
      reinterpret_cast<NMHDR*>(lParam)->code == UINT(cd)) {                                         \
    bHandled = true;                                                                               \
    lResult = func(int(wParam), reinterpret_cast<NMHDR*>(lParam), bHandled);                       \
    if (bHandled) return true;                                                                     \
  }

// Variadic so that a base named with template arguments needs no parentheses.
#define UI_CHAIN_MSG_MAP(...) \
  if (__VA_ARGS__::ProcessWindowMessage(hWnd, uMsg, wParam, lParam, lResult, 0)) return true;

#define UI_CHAIN_MSG_MAP_MEMBER(member) \
  if ((member).ProcessWindowMessage(hWnd, uMsg, wParam, lParam, lResult, 0)) return true;

#define UI_END_MSG_MAP() \
  return false;          \
  }
