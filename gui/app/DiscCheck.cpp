/*
 * Refreshes the burner's state on a worker thread, then puts the questions that decide whether and
 * how the build burns. Check calls RefreshWhilePumping, which fills a DiscState through a
 * RefreshJob while the calling thread dispatches messages. DisabledWhileWaiting blocks input to
 * the form for that time and ends before the first question appears. The answers reach the caller
 * as Check's result together with eraseFirst and burnForReal.
 */
#include "DiscCheck.h"

#include <process.h>

#include <string>
#include <vector>

#include "BurnDevice.h"
#include "Nollex.h"
#include "ProjectProperties.h"
#include "UIResManager.h"
#include "UIStringFormats.h"
#include "WaitCursor.h"

namespace {

// Points into the stack of the thread that started the refresh, so that thread must not return
// before the worker has ended.
struct RefreshJob {
  CBurnDevice* device;
  bool multisession;
  CDiscCheck::DiscState* state;
};

// Everything that waits for the device's lock.
void RunRefresh(RefreshJob& job) {
  job.device->Refresh(&job.state->info);
  job.state->writable = job.device->IsWritableMedium();
  job.state->canTestWrite = job.device->CanBurn(job.multisession);
}

unsigned __stdcall RefreshProc(void* param) {
  RunRefresh(*static_cast<RefreshJob*>(param));
  return 0;
}

BOOL CALLBACK CollectEnabled(HWND window, LPARAM param) {
  // Only enabled windows are noted, so a control that was already disabled stays so after the
  // wait.
  if (IsWindowEnabled(window)) reinterpret_cast<std::vector<HWND>*>(param)->push_back(window);
  return TRUE;
}

// The form's enabled controls and the main window are disabled while it lives, and
// enabled again (with the focus where it was) when it goes.
class DisabledWhileWaiting {
 public:
  explicit DisabledWhileWaiting(HWND form) : focus_(GetFocus()) {
    if (!form) return;
    EnumChildWindows(form, CollectEnabled, reinterpret_cast<LPARAM>(&controls_));
    for (HWND control : controls_) EnableWindow(control, FALSE);
    root_ = GetAncestor(form, GA_ROOT);
    // EnableWindow returns zero when the window was enabled until now, hence the negation.
    if (root_ && !EnableWindow(root_, FALSE)) rootWasEnabled_ = true;
  }
  ~DisabledWhileWaiting() {
    if (rootWasEnabled_) EnableWindow(root_, TRUE);
    // Messages dispatched during the wait may have destroyed a control, so each handle is checked
    // first.
    for (HWND control : controls_)
      if (IsWindow(control)) EnableWindow(control, TRUE);
    if (focus_ && IsWindow(focus_) && IsWindowEnabled(focus_)) SetFocus(focus_);
  }

 private:
  std::vector<HWND> controls_;
  HWND root_ = nullptr;
  bool rootWasEnabled_ = false;
  HWND focus_;
};

const std::wstring& UiText(int id) { return UIResManager::Instance().GetString(id); }

}  // namespace

bool CDiscCheck::RefreshWhilePumping(HWND owner, CBurnDevice& device, bool multisession, DiscState& state) {
  DisabledWhileWaiting disabled(owner);
  HCURSOR wait = LoadCursorW(nullptr, IDC_WAIT);
  RefreshJob job = {&device, multisession, &state};
  unsigned id = 0;
  HANDLE thread = reinterpret_cast<HANDLE>(_beginthreadex(nullptr, 0, RefreshProc, &job, 0, &id));
  if (!thread) {
    LogMsgW(L"CDiscCheck::Check - failed to start the refresh thread, err: %d\n", int(GetLastError()));
    // The state is filled here too; false only tells that the caller's thread was blocked
    // meanwhile.
    RunRefresh(job);
    return false;
  }
  bool quit = false;
  WPARAM quitCode = 0;
  for (;;) {
    // Set again on each pass, because a dispatched message can change the cursor.
    SetCursor(wait);
    DWORD r = MsgWaitForMultipleObjects(1, &thread, FALSE, INFINITE, QS_ALLINPUT);
    if (r == WAIT_OBJECT_0) break;
    if (r == WAIT_FAILED) {
      // Even without message handling the worker has to be waited for: it still writes to job and
      // state.
      WaitForSingleObject(thread, INFINITE);
      break;
    }
    MSG msg;
    // Empties the queue, since the next wait wakes only for input that arrives after this look at
    // it.
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (msg.message == WM_QUIT) {
        // The program is to end: that is told again once the refresh is over.
        quit = true;
        quitCode = msg.wParam;
        continue;
      }
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
  }
  CloseHandle(thread);
  // The quit message was removed from the queue above; posting it again lets the outer message
  // loop end.
  if (quit) PostQuitMessage(int(quitCode));
  return true;
}

int CDiscCheck::Ask(HWND owner, const std::wstring& text, int captionId, UINT type) {
  return project_.ShowMessage(owner, text, UIResManager::Instance().GetString(captionId), type);
}

bool CDiscCheck::Check(HWND owner, CBurnDevice& device, const wchar_t*) {
  const CProgramSettings& settings = project_.Settings();
  DiscState disc;
  {
    CWaitCursor wait;
    RefreshWhilePumping(owner, device, settings.multisession, disc);
  }

  // An empty type string counts as no disc.
  if (!disc.info.discType[0] || !disc.writable) {
    Ask(owner, UiText(kNoWritableDisc), kMessageCaption, MB_OK | MB_ICONEXCLAMATION);
    return false;
  }
  if (settings.burnSimulation) {
    if (disc.canTestWrite) {
      if (Ask(owner, UiText(kConfirmTestWrite), kMessageCaption, MB_YESNO | MB_ICONEXCLAMATION) != IDYES) return false;
    } else {
      if (Ask(owner, UiText(kBurnForReal), kQuestionCaption, MB_YESNO | MB_ICONEXCLAMATION) != IDYES) return false;
      // The flags are only ever set here, not cleared, so they hold for one check per object. A
      // later No to erasing returns false with this one still set.
      burnForReal = true;
    }
  }
  // Asked last and independently of the write mode, so a simulated burn on a used disc needs two
  // Yes answers.
  if (disc.info.usedSize != 0) {
    std::wstring root = device.GetDrive() + L"\\";
    std::wstring question = FormatUIString(kEraseQuestion, root.c_str());
    if (Ask(owner, question, kQuestionCaption, MB_YESNO | MB_ICONEXCLAMATION) != IDYES) return false;
    eraseFirst = true;
  }
  return true;
}
