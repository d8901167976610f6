/*
 * Runs the title strip: it switches the project's current step, keeps the caption in line with the
 * project, and passes close and minimise on to the parent window. Step buttons and the modified
 * mark are polled on idle turns, while a project reset updates the caption through an event. Both
 * registrations are made at init and undone by StopListening.
 */
#include "NavigatorForm.h"

#include <string>

#include "AboutForm.h"
#include "AppModule.h"
#include "AppHelp.h"
#include "Nollex.h"
#include "ProjectCaption.h"
#include "ProjectProperties.h"
#include "ScreenPlacement.h"
#include "UIShell.h"

namespace {

// Ordered by step index: UpdateStepButtons uses the position in this array as the step number.
constexpr uint32_t kStepButtons[] = {CNavigatorForm::kVideoStep, CNavigatorForm::kMenuStep, CNavigatorForm::kBurnStep};

// A log file or folder opened with the shell; a failure only beeps.
void OpenLogPath(const std::wstring& path) {
  // Follows the ShellExecute convention, in which values up to 32 are errors.
  if (UIShell::Open(path) <= 32) MessageBeep(0);
}

}  // namespace

CNavigatorForm::CNavigatorForm() : updateMap_({kVideoStep, kMenuStep, kBurnStep}) {}

CNavigatorForm::~CNavigatorForm() { StopListening(); }

LRESULT CNavigatorForm::OnInitForm(UINT, WPARAM, LPARAM, bool&) {
  // Returns before anything is registered, so loop_ and project_ stay null and StopListening has
  // nothing to undo.
  if (!updateMap_.TakeChildWindows(*this)) return -1;
  UpdateStepButtons(true);
  loop_ = &UIMessageLoop::Current();
  loop_->AddIdleHandler(this);
  project_ = &CProjectProperties::Instance();
  project_->ProjectReset().Add(this, &CNavigatorForm::OnProjectReset);
  UpdateCaption();
  return 0;
}

LRESULT CNavigatorForm::OnDestroy(UINT, WPARAM, LPARAM, bool& handled) {
  StopListening();
  handled = false;
  return 0;
}

// Called from both WM_DESTROY and the destructor. Clearing the pointers makes the second call do
// nothing.
void CNavigatorForm::StopListening() {
  if (loop_) loop_->RemoveIdleHandler(this);
  loop_ = nullptr;
  if (project_) project_->ProjectReset().Remove(this, &CNavigatorForm::OnProjectReset);
  project_ = nullptr;
}

void CNavigatorForm::UpdateStepButtons(bool force) {
  int step = CProjectProperties::Instance().GetCurrentStep();
  // Step 1 disables kMenuStep and enables the other two; a step outside 0 to 2 would leave all
  // three enabled.
  for (int i = 0; i < 3; ++i) updateMap_.SetEnabled(kStepButtons[i], i != step);
  updateMap_.Apply(force);
}

void CNavigatorForm::UpdateCaption() {
  const CProjectProperties& project = CProjectProperties::Instance();
  SetWindowTextW(GetControlWnd(kCaption), FrameCaption(project).c_str());
  // Remembers which modified state the caption was built from, so that OnIdle rewrites the text
  // only when the flag has changed.
  shownModified_ = project.IsModified();
}

BOOL CNavigatorForm::OnIdle() {
  UpdateStepButtons(false);
  if (CProjectProperties::Instance().IsModified() != shownModified_) UpdateCaption();
  return TRUE;
}

LRESULT CNavigatorForm::OnClose(WORD, WORD, HWND, bool&) {
  // Posted rather than sent, so this handler returns before the parent starts to close and perhaps
  // destroy the form.
  PostMessageW(GetParent(hwnd_), WM_CLOSE, 0, 0);
  return 0;
}

LRESULT CNavigatorForm::OnMinimise(WORD, WORD, HWND, bool&) {
  PostMessageW(GetParent(hwnd_), WM_SYSCOMMAND, SC_MINIMIZE, 0);
  return 0;
}

LRESULT CNavigatorForm::OnHelp(WORD, WORD, HWND, bool&) {
  // The file name is appended directly, so the folder must end with a backslash.
  CAppHelp::Show(CProjectProperties::Instance().GetProgramFolder() + L"Orvelantrix.chm");
  return 0;
}

LRESULT CNavigatorForm::OnStep(WORD, WORD id, HWND, bool&) {
  // Relies on the three step ids being consecutive and in step order: 1004 - 1003 gives step 1.
  CProjectProperties::Instance().SetCurrentStep(int(id) - int(kVideoStep));
  UpdateStepButtons(true);
  return 0;
}

LRESULT CNavigatorForm::OnPopup(WORD, WORD, HWND, bool&) {
  OnSysMenu();
  return 0;
}

void CNavigatorForm::OnSysMenu() {
  HMENU menu = LoadMenuW(CAppModule::Instance(), MAKEINTRESOURCEW(IDR_NAVIGATOR_MENU));
  if (!menu) {
    LogMsgW(L"CNavigatorForm::OnSysMenu - failed to load menu, err: %u\n", unsigned(GetLastError()));
    return;
  }
  HMENU popup = GetSubMenu(menu, 0);
  for (UINT item : {ID_OPEN_LOG_FILE, ID_OPEN_LOG_FOLDER, ID_ABOUT}) EnableMenuItem(popup, item, MF_BYCOMMAND | MF_ENABLED);
  RECT button = {};
  GetWindowRect(GetControlWnd(kPopup), &button);
  POINT corner = {button.left, button.bottom};
  // Only the horizontal position is corrected when the corner is on no monitor; the vertical one
  // stays at the button's bottom edge.
  if (!MonitorFromPoint(corner, MONITOR_DEFAULTTONULL)) corner.x = KeepInsideAcross(corner.x, NearestWorkArea(corner));
  TrackPopupMenu(popup, TPM_LEFTALIGN | TPM_TOPALIGN, corner.x, corner.y, 0, hwnd_, nullptr);
  // Also frees the popup, which belongs to the loaded menu.
  DestroyMenu(menu);
}

LRESULT CNavigatorForm::OnOpenLogFile(WORD, WORD, HWND, bool&) {
  const wchar_t* path = LogGetLogPathW();
  if (path && *path) OpenLogPath(path);
  return 0;
}

LRESULT CNavigatorForm::OnOpenLogFolder(WORD, WORD, HWND, bool&) {
  const wchar_t* path = LogGetLogPathW();
  if (!path || !*path) return 0;
  std::wstring file = path;
  size_t slash = file.rfind(L'\\');
  // Keeps what stands before the last backslash, so C:\Logs\run.log opens C:\Logs; a path without
  // a backslash opens nothing.
  if (slash != std::wstring::npos) OpenLogPath(file.substr(0, slash));
  return 0;
}

LRESULT CNavigatorForm::OnAbout(WORD, WORD, HWND, bool&) {
  CAboutForm about;
  // The form is a child window, so the top-level window is passed as the dialog's owner.
  about.DoModal(GetAncestor(hwnd_, GA_ROOT));
  return 0;
}
