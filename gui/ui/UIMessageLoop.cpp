/*
 * Runs the thread's messages through filters, dispatches what they leave, and gives idle handlers
 * a turn when the queue runs empty. Living loops form a chain from g_current through outer_, which
 * the constructor and destructor keep. Both lists share one walking scheme that lets callbacks add
 * and remove entries, even in nested walks.
 */
#include "UIMessageLoop.h"

#include <algorithm>

#include "Nollex.h"

namespace {

// The caret's blink timer: it comes on its own and says nothing about the user.
constexpr UINT kSysTimer = 0x0118;

UIMessageLoop* g_current = nullptr;

}  // namespace

template <class T>
bool UIMessageLoop::List<T>::Add(T* item) {
  // Null is refused because an empty slot marks an entry removed during a walk.
  if (!item || std::find(items_.begin(), items_.end(), item) != items_.end()) return false;
  items_.push_back(item);
  return true;
}

template <class T>
bool UIMessageLoop::List<T>::Remove(T* item) {
  auto it = std::find(items_.begin(), items_.end(), item);
  if (!item || it == items_.end()) return false;
  // During a walk the slot is only emptied, so that the walk's places stay valid.
  if (walking_) *it = nullptr;
  else items_.erase(it);
  return true;
}

template <class T>
template <class F>
bool UIMessageLoop::List<T>::ForEach(bool newestFirst, F f) {
  // The count is fixed here, so entries added during the walk land behind it and wait for the next
  // one. Places are used, not iterators, because adding may move the vector's storage.
  const size_t count = items_.size();
  bool stopped = false;
  ++walking_;
  for (size_t n = 0; n < count && !stopped; ++n) {
    T* item = items_[newestFirst ? count - 1 - n : n];
    if (item) stopped = f(item);
  }
  // A callback may start another walk of the same list; only the outermost may close the gaps, or
  // the outer places would shift.
  if (--walking_ == 0) items_.erase(std::remove(items_.begin(), items_.end(), nullptr), items_.end());
  return stopped;
}

UIMessageLoop::UIMessageLoop() : current_(true), outer_(g_current) { g_current = this; }

UIMessageLoop::~UIMessageLoop() {
  if (!current_) return;
  // Loops normally end innermost first; one that ends out of turn is taken out of the
  // chain where it stands.
  if (g_current == this) {
    g_current = outer_;
    return;
  }
  // With A, B and C made in that order, ending B first makes C's outer_ point to A.
  for (UIMessageLoop* loop = g_current; loop; loop = loop->outer_) {
    if (loop->outer_ == this) {
      loop->outer_ = outer_;
      return;
    }
  }
}

UIMessageLoop& UIMessageLoop::Current() {
  // Made off the chain, so it never becomes g_current. What is added to it stays with it when
  // another loop is made later.
  static UIMessageLoop process{NotCurrent{}};
  return g_current ? *g_current : process;
}

bool UIMessageLoop::AddMessageFilter(UIMessageFilter* filter) { return filters_.Add(filter); }
bool UIMessageLoop::RemoveMessageFilter(UIMessageFilter* filter) { return filters_.Remove(filter); }
bool UIMessageLoop::AddIdleHandler(UIIdleHandler* handler) { return idleHandlers_.Add(handler); }
bool UIMessageLoop::RemoveIdleHandler(UIIdleHandler* handler) { return idleHandlers_.Remove(handler); }

bool UIMessageLoop::PreTranslateMessage(MSG* msg) {
  return filters_.ForEach(true, [msg](UIMessageFilter* filter) { return filter->PreTranslateMessage(msg); });
}

void UIMessageLoop::OnIdle() {
  idleHandlers_.ForEach(false, [](UIIdleHandler* handler) {
    handler->OnIdle();
    return false;
  });
}

bool UIMessageLoop::IsIdleMessage(const MSG& msg) {
  if (msg.message == WM_MOUSEMOVE || msg.message == WM_NCMOUSEMOVE) {
    if (msg.message == lastMouseMessage_ && msg.pt.x == lastMouse_.x && msg.pt.y == lastMouse_.y) return false;
    lastMouse_ = msg.pt;
    lastMouseMessage_ = msg.message;
  }
  return msg.message != WM_PAINT && msg.message != kSysTimer;
}

int UIMessageLoop::Run() {
  bool idle = true;
  for (;;) {
    MSG msg;
    // PM_NOREMOVE leaves a found message for GetMessageW. After one idle turn the flag is cleared,
    // so the loop sleeps there instead of spinning.
    if (idle && !PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
      OnIdle();
      idle = false;
    }
    BOOL got = GetMessageW(&msg, nullptr, 0, 0);
    if (got == -1) {
      LogMsgW(L"UIMessageLoop::Run - failed to get a message, err: %d\n", int(GetLastError()));
      return -1;
    }
    if (!got) return int(msg.wParam);
    if (!PreTranslateMessage(&msg)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
    if (IsIdleMessage(msg)) idle = true;
  }
}
