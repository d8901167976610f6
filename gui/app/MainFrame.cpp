#include "MainFrame.h"

#include <shellapi.h>

#include <string>
#include <vector>

#include "AppModule.h"
#include "AppResources.h"
#include "Nollex.h"
#include "ProjectCaption.h"
#include "ProjectProperties.h"
#include "ScreenPlacement.h"
#include "UIResManager.h"

namespace {

constexpr int kQuestionCaption = 39;
constexpr int kCancelBuildAndClose = 64;

HICON LoadProgramIcon(int widthMetric, int heightMetric) {
  return static_cast<HICON>(LoadImageW(CAppModule::Instance(), MAKEINTRESOURCEW(IDI_ORVELANTRIX), IMAGE_ICON,
                                       GetSystemMetrics(widthMetric), GetSystemMetrics(heightMetric), LR_DEFAULTCOLOR));
}

}  // namespace

CMainFrame::~CMainFrame() {
  // Destroyed here, while the handlers can still run: they take the listeners out.
  Destroy();
  if (bigIcon_) DestroyIcon(bigIcon_);
  if (smallIcon_) DestroyIcon(smallIcon_);
}

HWND CMainFrame::CreateSubForm(uint32_t id) {
  HWND form = nullptr;
  switch (id) {
    case CNavigatorForm::kFormId: form = CreateChildForm(navigator_); break;
    case CVideoPageForm::kFormId: form = CreateChildForm(videoPage_); break;
    case CMenuPageForm::kFormId: form = CreateChildForm(menuPage_); break;
    case CBurnForm::kFormId: form = CreateBurnForm(); break;
    case CDiscUsageForm::kFormId: form = CreateDiscUsageForm(); break;
    default: return nullptr;
  }
  if (form) SetWindowLongPtrW(form, GWLP_ID, LONG_PTR(id));
  return form;
}

HWND CMainFrame::CreateBurnForm() { return CreateChildForm(burn_); }

HWND CMainFrame::CreateDiscUsageForm() { return CreateChildForm(discUsage_); }

LRESULT CMainFrame::OnInitForm(UINT, WPARAM, LPARAM, bool&) {
  SetIcons();
  project_ = &CProjectProperties::Instance();
  project_->StepChanged().Add(this, &CMainFrame::ShowStep);
  project_->ProjectReset().Add(this, &CMainFrame::OnProjectReset);
  ShowStep();
  PlaceOnScreen();
  return 0;
}

void CMainFrame::SetIcons() {
  bigIcon_ = LoadProgramIcon(SM_CXICON, SM_CYICON);
  SendMessageW(hwnd_, WM_SETICON, ICON_BIG, LPARAM(bigIcon_));
  smallIcon_ = LoadProgramIcon(SM_CXSMICON, SM_CYSMICON);
  SendMessageW(hwnd_, WM_SETICON, ICON_SMALL, LPARAM(smallIcon_));
}

void CMainFrame::PlaceOnScreen() {
  RECT r;
  GetWindowRect(hwnd_, &r);
  SIZE window = {r.right - r.left, r.bottom - r.top};
  HDC screenDc = GetDC(nullptr);
  SIZE screen = {GetDeviceCaps(screenDc, HORZRES), GetDeviceCaps(screenDc, VERTRES)};
  ReleaseDC(nullptr, screenDc);
  // The work area of the screen the frame is centred on: the taskbar, or a screen
  // smaller than the frame, must not hide its title strip.
  RECT work = NearestWorkArea({screen.cx / 2, screen.cy / 2});
  POINT at = CentredFramePosition(window, screen, work);
  MoveWindow(hwnd_, at.x, at.y, window.cx, window.cy, TRUE);
}

void CMainFrame::ShowStep() {
  int step = CProjectProperties::Instance().GetCurrentStep();
  struct {
    UIWindow& page;
    int step;
  } pages[] = {{videoPage_, 0}, {menuPage_, 1}, {burn_, 2}};
  // Hidden first, so that the frame's shape never holds two pages at once.
  for (auto& p : pages)
    if (p.step != step && p.page.Handle()) ShowWindow(p.page.Handle(), SW_HIDE);
  for (auto& p : pages)
    if (p.step == step && p.page.Handle()) ShowWindow(p.page.Handle(), SW_SHOW);
}

void CMainFrame::UpdateCaption() {
  const CProjectProperties& project = CProjectProperties::Instance();
  SetWindowTextW(hwnd_, FrameCaption(project).c_str());
  shownModified_ = project.IsModified() ? 1 : 0;
}

LRESULT CMainFrame::OnDestroy(UINT, WPARAM, LPARAM, bool& handled) {
  // Only a frame that came up ends the loop: the half-made window of a failed creation
  // would leave a WM_QUIT that ends the fatal message box before it shows.
  if (project_) {
    project_->StepChanged().Remove(this, &CMainFrame::ShowStep);
    project_->ProjectReset().Remove(this, &CMainFrame::OnProjectReset);
    project_ = nullptr;
    PostQuitMessage(0);
  }
  handled = false;
  return 0;
}

LRESULT CMainFrame::OnDeviceChange(UINT msg, WPARAM wParam, LPARAM lParam, bool&) {
  return SendMessageW(burn_.Handle(), msg, wParam, lParam);
}

LRESULT CMainFrame::OnClose(UINT, WPARAM, LPARAM, bool&) {
  // A disabled frame has a modal dialog over it (a question, a file dialog, the about
  // box): closing now would pull the window away from under the dialog's own loop.
  if (!IsWindowEnabled(hwnd_)) {
    LogMsgW(L"CMainFrame::OnClose - refused while a modal dialog runs\n");
    return 0;
  }
  if (CanClose()) DestroyWindow(hwnd_);
  return 0;
}

LRESULT CMainFrame::OnQueryEndSession(UINT, WPARAM, LPARAM, bool&) {
  if (!CProjectProperties::Instance().shutdownPrompt) return TRUE;
  return CanClose() ? TRUE : FALSE;
}

LRESULT CMainFrame::OnDropFiles(UINT, WPARAM wParam, LPARAM, bool&) {
  HDROP drop = reinterpret_cast<HDROP>(wParam);
  std::vector<std::wstring> paths;
  UINT count = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
  for (UINT i = 0; i < count; ++i) {
    UINT length = DragQueryFileW(drop, i, nullptr, 0);
    std::wstring path(length + 1, L'\0');
    DragQueryFileW(drop, i, &path[0], length + 1);
    path.resize(length);
    paths.push_back(path);
  }
  DragFinish(drop);
  CProjectProperties::Instance().AddVideoFiles(paths, hwnd_);
  return 0;
}

bool CMainFrame::CanClose() {
  CProjectProperties& project = CProjectProperties::Instance();
  if (!project.AskSaveChanges(hwnd_)) return false;
  if (burn_.IsBuilding()) {
    const UIResManager& skin = UIResManager::Instance();
    int answer = project.ShowMessage(hwnd_, skin.GetString(kCancelBuildAndClose), skin.GetString(kQuestionCaption),
                                     MB_YESNO | MB_ICONEXCLAMATION);
    if (answer != IDYES) return false;
    burn_.CancelBuild();
  }
  return true;
}

bool CMainFrame::PreTranslateMessage(MSG* msg) {
  if (!hwnd_) return false;
  if ((CProjectProperties::Instance().IsModified() ? 1 : 0) != shownModified_) UpdateCaption();
  return IsDialogMessageW(hwnd_, msg) != FALSE;
}
