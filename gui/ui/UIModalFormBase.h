// What every modal form shares: the modal result and the end flag, the map that turns
// OK, Cancel and closing into a result, and DoModal, which runs the form as a popup
// owned by another window, with the owner disabled, in a message loop of its own.
//
// Modal form classes derive through UIModalForm<T> (UIModalForm.h).
#pragma once

#include <functional>

#include "UIFormBase.h"

class UIModalFormBase : public UIFormBase {
 public:
  enum Result { kFailed = -1, kAccepted = 1, kCancelled = 2 };
  // The loop's source of messages: GetMessageW's contract (0 for WM_QUIT, -1 failure).
  using MessageSource = std::function<BOOL(MSG&)>;

  // Creates, shows and runs the form; returns the result: 1 accepted, 2 cancelled or
  // closed, -1 when the form could not be created (a handler may have set another).
  // placement: where to put the form (screen coordinates), none for its record's place.
  int DoModal(HWND owner, const RECT* placement = nullptr);

  // The modal map: IDOK and IDCANCEL commands (notification code 0), then reflection,
  // then WM_CLOSE. Modal form classes chain to it in place of the base map.
  bool ProcessWindowMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result,
                            DWORD mapId = 0) override;

  // Ends the loop with a result (OK and cancel handlers of form classes call it).
  void EndModal(int result) {
    result_ = result;
    end_ = true;
  }
  int ModalResult() const { return result_; }

  // Where the loop takes its messages from (tests put failures in).
  void SetMessageSource(MessageSource source) { source_ = std::move(source); }

 protected:
  int result_ = kFailed;
  bool end_ = false;

 private:
  void RunLoop();

  MessageSource source_;
};
