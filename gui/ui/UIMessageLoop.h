// The program's message loop, with message filters that see every message before it is
// translated and dispatched, and idle handlers that run whenever the queue has become
// empty after input. Forms reach the program's loop through UIMessageLoop::Current():
// they add their filter or idle handler when they initialise and remove it when their
// window is destroyed.
//
// Filters and handlers may be added and removed at any time, also from inside a filter
// or an idle handler while the loop is walking its lists: a removed one is not called
// again, an added one is called from the next message (or idle turn) on.
//
// UI thread only.
#pragma once

#include <windows.h>

#include <vector>

class UIMessageFilter {
 public:
  virtual ~UIMessageFilter() = default;
  // True when the filter consumed the message: it is then neither translated nor
  // dispatched, and no other filter sees it.
  virtual bool PreTranslateMessage(MSG* msg) = 0;
};

class UIIdleHandler {
 public:
  virtual ~UIIdleHandler() = default;
  // Called once per idle turn. The result is the handler's own business (the forms
  // answer TRUE); it does not ask for another turn.
  virtual BOOL OnIdle() = 0;
};

class UIMessageLoop {
 public:
  // A new loop becomes the current one until it is destroyed (loops nest: the one made
  // before becomes current again).
  UIMessageLoop();
  ~UIMessageLoop();
  UIMessageLoop(const UIMessageLoop&) = delete;
  UIMessageLoop& operator=(const UIMessageLoop&) = delete;

  // The innermost living loop; a process-wide loop of its own when none was made.
  static UIMessageLoop& Current();

  // False when it is already there (added once) / was not there.
  bool AddMessageFilter(UIMessageFilter* filter);
  bool RemoveMessageFilter(UIMessageFilter* filter);
  bool AddIdleHandler(UIIdleHandler* handler);
  bool RemoveIdleHandler(UIIdleHandler* handler);

  // Runs until WM_QUIT and returns its exit code; -1 (logged) when the queue cannot be
  // read.
  int Run();

  // One message through the filters, the most recently added first: true when one
  // consumed it.
  bool PreTranslateMessage(MSG* msg);
  // Every idle handler once, in the order they were added.
  void OnIdle();
  // Whether a message ends an idle period: repeated mouse moves without movement, paint
  // messages and the caret's blink timer do not, so idle handlers do not run without
  // end.
  bool IsIdleMessage(const MSG& msg);

 private:
  template <class T>
  class List {
   public:
    bool Add(T* item);
    bool Remove(T* item);
    // Calls f for each item present when the walk began and still present when it is
    // reached, until f returns true; whether one did.
    template <class F>
    bool ForEach(bool newestFirst, F f);

   private:
    std::vector<T*> items_;
    int walking_ = 0;
  };

  struct NotCurrent {};
  explicit UIMessageLoop(NotCurrent) {}

  List<UIMessageFilter> filters_;
  List<UIIdleHandler> idleHandlers_;
  bool current_ = false;            // on the chain of current loops
  UIMessageLoop* outer_ = nullptr;  // the loop that was current before this one
  POINT lastMouse_ = {-1, -1};
  UINT lastMouseMessage_ = 0;
};
