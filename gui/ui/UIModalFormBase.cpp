#include "UIModalFormBase.h"

#include "Nollex.h"

int UIModalFormBase::DoModal(HWND owner, const RECT* placement) {
  if (!CreateForm(owner, false)) {
    Destroy();
    return result_;
  }
  // Ends any capture another window holds (a button still pressed over the opener).
  SetCapture(hwnd_);
  ReleaseCapture();
  if (owner) EnableWindow(owner, FALSE);
  if (placement)
    MoveWindow(hwnd_, placement->left, placement->top, placement->right - placement->left,
               placement->bottom - placement->top, TRUE);
  ShowWindow(hwnd_, SW_SHOW);
  end_ = false;
  RunLoop();
  if (owner) EnableWindow(owner, TRUE);
  Destroy();
  return result_;
}

void UIModalFormBase::RunLoop() {
  for (;;) {
    MSG msg;
    // The end flag is looked at only when the queue is empty, so that messages queued
    // before a handler ended the form are still dispatched.
    if (!PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (end_) return;
      BOOL got = source_ ? source_(msg) : GetMessageW(&msg, nullptr, 0, 0);
      if (got == -1) {
        LogMsgW(L"UIModalForm::DoModal - failed to get a message, err: %d\n", int(GetLastError()));
        end_ = true;
        return;
      }
      if (!got) msg.message = WM_QUIT;
    }
    if (msg.message == WM_QUIT) {
      // The program's own loop must still see the quit after the form.
      end_ = true;
      PostQuitMessage(int(msg.wParam));
      return;
    }
    if (hwnd_ && IsDialogMessageW(hwnd_, &msg)) continue;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

bool UIModalFormBase::ProcessWindowMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result,
                                           DWORD mapId) {
  if (mapId != 0) return false;
  if (msg == WM_COMMAND && HIWORD(wParam) == 0 && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)) {
    EndModal(LOWORD(wParam) == IDOK ? kAccepted : kCancelled);
    result = 0;
    return true;
  }
  if (UIFormBase::ProcessWindowMessage(hwnd, msg, wParam, lParam, result, mapId)) return true;
  if (msg == WM_CLOSE) {
    EndModal(kCancelled);
    result = 0;
    return true;
  }
  return false;
}
