/*
 * Takes a build from the Start button to its closing message on the form's own thread. StartBuild
 * runs the checks that can refuse, fills record_, stores it in a fresh block_ and calls
 * ExecuteBuilder, which launches the process and hands its handle to StartMonitor. From then on
 * either the monitor's posted messages or the form's timer lead to the same three handlers:
 * operation changed, progress tick, build finished. These do nothing unless IsBuilding() holds, so
 * a message left over from an ended build is dropped. Control states gather in updateMap_ and are
 * put on the windows by Apply().
 */
#include "BurnForm.h"

#include <commctrl.h>
#include <dbt.h>
#include <shlwapi.h>

#include <algorithm>
#include <cstring>
#include <list>
#include <vector>

#include "BurnDeviceMgr.h"
#include "DVDFolder.h"
#include "DVDInfoBuilder.h"
#include "DiscCheck.h"
#include "MenuTemplate.h"
#include "Nollex.h"
#include "PathLabel.h"
#include "PowerSwitch.h"
#include "ProgressShare.h"
#include "ProjectPrompt.h"
#include "ProjectProperties.h"
#include "UIResManager.h"
#include "UIShell.h"
#include "UIStringFormats.h"
#include "WorkerThread.h"

namespace {

// Texts of the skin's string table.
constexpr int kQuestionCaption = 39;
constexpr int kBuildSucceeded = 45;
// The text takes one format argument, the exit code.
constexpr int kBuildFailed = 46;
constexpr int kMessageCaption = 47;
constexpr int kBrowseTitle = 48;
constexpr int kIdleCaption = 49;
constexpr int kTitlesetMenuCaption = 50;
constexpr int kVideoManagerCaption = 51;
constexpr int kTitleCaption = 52;
constexpr int kBurnCaption = 53;
constexpr int kNothingToBuild = 56;
constexpr int kEraseCaption = 57;
constexpr int kNoBurner = 58;
constexpr int kNoVideoTs = 59;
constexpr int kCancelQuestion = 62;
constexpr int kBuildCancelled = 65;
constexpr int kNoDescription = 71;
// The text takes one format argument, the system's error text.
constexpr int kNoBlock = 72;
// The text takes two format arguments in this order: the program's path, then the system's error
// text.
constexpr int kBuilderNotStarted = 73;

// The exit code of a cancelled build. OnBuildFinished gives it a text of its own with the plain
// information icon instead of reporting a failure.
constexpr uint32_t kCancelledCode = 0x80004004;
// StartBuild hands this name to the record and OnProgressTick looks the whole build's progress up
// by it, so both must use the same text.
constexpr const wchar_t* kWholeProgress = L"wholeProg";
// The number of speed mask bits shown, and the size of the table in SpeedText.
constexpr int kSpeedCount = 10;

const std::wstring& UiText(int id) { return UIResManager::Instance().GetString(id); }

// Operation 3 is looked up in the block as "op3". _snwprintf writes no terminator when the text
// fills its limit, so the last unit is set by hand.
std::wstring OpItemName(int32_t op) {
  wchar_t name[24];
  _snwprintf(name, 23, L"op%d", int(op));
  name[23] = 0;
  return name;
}

std::wstring Gigabytes(double gigabytes) {
  wchar_t text[64];
  _snwprintf(text, 63, L"%.02f GB", gigabytes);
  text[63] = 0;
  return text;
}

// The width of a text in the device context's font, on one line.
int TextWidth(HDC dc, const std::wstring& text) {
  // DrawTextW is not asked about an empty text, whose width is plainly 0; CompactCaptionPath can
  // pass one when the path is the whole caption.
  if (text.empty()) return 0;
  RECT r = {0, 0, 0, 0};
  // DT_CALCRECT measures without drawing. DT_NOPREFIX makes an "&" in a file name count as a
  // character, not as an underline mark.
  DrawTextW(dc, text.c_str(), int(text.size()), &r, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
  return r.right - r.left;
}

// Compares first letters only, so "D:" and "d" match. An empty name matches nothing, so an empty
// burningDrive_ holds back no drive.
bool SameDriveLetter(const std::wstring& a, const std::wstring& b) {
  return !a.empty() && !b.empty() && towupper(a[0]) == towupper(b[0]);
}

}  // namespace

CBurnForm::CBurnForm()
    : updateMap_({kStart, kPause, kCancel, kBuildFolder, kBurnDisc, kRefresh, kEject, kBurnerLabel, kBurnerCombo,
                  kSpeedLabel, kSpeedCombo, kDiscLabelLabel, kLabelEdit, kResume, kPowerOff}),
      record_(L"builder.xml"),
      snapshot_(std::make_unique<BurnDeviceInfo>()),
      devices_(std::make_unique<CBurnDeviceMgr>()) {
  // ShowDeviceInfo compares snapshots byte by byte, so the stored one must start with defined
  // bytes throughout.
  std::memset(snapshot_.get(), 0, sizeof(BurnDeviceInfo));
}

CBurnForm::~CBurnForm() {
  if (monitor_) {
    // The monitor holds a pointer to record_, so its thread has to be over before the members are
    // destroyed. Normally OnDestroy has stopped it already and monitor_ is null here.
    monitor_->Shutdown(INFINITE, false);
    monitor_->Release();
    monitor_ = nullptr;
  }
  if (followedProcess_) CloseHandle(followedProcess_);
  followedProcess_ = nullptr;
  // The members go in reverse order: the device manager first (its scan thread and the
  // burning layer), then the record, the block and the description builder.
}

// Before OnInitForm has set project_, the shared instance answers instead, so callers need no null
// check.
CProjectProperties& CBurnForm::Project() const { return project_ ? *project_ : CProjectProperties::Instance(); }

IPowerSwitch& CBurnForm::Power() {
  static CSystemPowerSwitch system;
  return power_ ? *power_ : system;
}

std::wstring CBurnForm::BuilderProgram() const {
  // The file name is appended without a separator, so GetProgramFolder() has to end in a
  // backslash.
  return builderProgram_.empty() ? Project().GetProgramFolder() + L"builder.exe" : builderProgram_;
}

bool CBurnForm::IsBuilding() const { return monitor_ != nullptr || followedProcess_ != nullptr; }

// Asks the window itself, not updateMap_, so a click the map has not taken yet counts. A missing
// control reads as unchecked.
bool CBurnForm::IsChecked(uint32_t id) const {
  HWND w = GetControlWnd(id);
  return w && SendMessageW(w, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

std::wstring CBurnForm::ControlText(uint32_t id) const {
  HWND w = GetControlWnd(id);
  if (!w) return std::wstring();
  int n = GetWindowTextLengthW(w);
  // GetWindowTextW also writes a terminator: a text of 5 characters needs 6 units, and the resize
  // below cuts the string back to what was really copied.
  std::wstring text(size_t(n) + 1, L'\0');
  n = GetWindowTextW(w, &text[0], n + 1);
  text.resize(size_t(std::max(n, 0)));
  return text;
}

void CBurnForm::SetControlText(uint32_t id, const std::wstring& text) {
  // An unchanged text is not set again: the labels would flicker at every tick.
  if (ControlText(id) != text) SetWindowTextW(GetControlWnd(id), text.c_str());
}

int CBurnForm::BarWidth(uint32_t id) const { return barWidths_[id == kWholeBar ? 1 : 0]; }

void CBurnForm::SetBar(uint32_t id, int position) {
  HWND bar = GetControlWnd(id);
  // An unchanged position is not sent again, which spares the bar a repaint at each tick.
  if (bar && SendMessageW(bar, PBM_GETPOS, 0, 0) != position) SendMessageW(bar, PBM_SETPOS, WPARAM(position), 0);
}

int CBurnForm::ShowMessage(int textId, int captionId, UINT type) {
  return ShowMessage(UiText(textId), captionId, type);
}

int CBurnForm::ShowMessage(const std::wstring& text, int captionId, UINT type) {
  return Project().ShowMessage(hwnd_, text, UiText(captionId), type);
}

// ---- the form's life ----

LRESULT CBurnForm::OnInitForm(UINT, WPARAM, LPARAM, bool&) {
  if (!hwnd_ || !updateMap_.TakeChildWindows(*this)) return -1;
  project_ = &CProjectProperties::Instance();
  infoBuilder_ = std::make_unique<CDVDInfoBuilder>(*project_);

  // The idle state: Pause and Resume share one place in turn, so one is shown while the other is
  // hidden. OnBuildFinished restores the same button states.
  updateMap_.SetEnabled(kStart, true);
  updateMap_.SetEnabled(kPause, false);
  updateMap_.SetEnabled(kCancel, false);
  updateMap_.SetVisible(kPause, true);
  updateMap_.SetVisible(kResume, false);
  updateMap_.SetChecked(kBuildFolder, true);
  updateMap_.SetChecked(kBurnDisc, project_->needBurn);
  UpdateControls();
  // Set after UpdateControls, because that call takes the box's state from its window and would
  // replace the saved setting with the window's unchecked one.
  updateMap_.SetChecked(kEject, project_->Settings().ejectWhenDone);
  updateMap_.SetEnabled(kRefresh, false);
  // OnDestroy removes this again; the project would otherwise call a form that is gone.
  project_->ProjectReset().Add(this, &CBurnForm::OnProjectReset);

  ShowOutputFolder();
  SetControlText(kOperationCaption, UiText(kIdleCaption));
  for (uint32_t id : {kOperationBar, kWholeBar}) {
    HWND bar = GetControlWnd(id);
    RECT r = {0, 0, 0, 0};
    if (bar) GetClientRect(bar, &r);
    barWidths_[id == kWholeBar ? 1 : 0] = r.right;
    // The range is the bar's width in pixels, so one step is one pixel and BarPosition can work in
    // the same unit.
    if (bar) SendMessageW(bar, PBM_SETRANGE32, 0, r.right);
  }

  wchar_t date[80] = {};
  GetDateFormatW(LOCALE_USER_DEFAULT, DATE_SHORTDATE, nullptr, nullptr, date, 79);
  HWND label = GetControlWnd(kLabelEdit);
  // The limit holds for typing only; SetWindowTextW is not bound by it. The default label for
  // "12/31/2024" has 4 + 10 = 14 characters and fits the 15.
  SendMessageW(label, EM_LIMITTEXT, kVolumeLabelChars, 0);
  SetWindowTextW(label, DefaultVolumeLabel(date).c_str());

  SetTimer(hwnd_, kTimerId, kTimerMs, nullptr);
  EnableShutdownPrivilege();
  updateMap_.Apply();
  return 0;
}

LRESULT CBurnForm::OnDestroy(UINT, WPARAM, LPARAM, bool& handled) {
  KillTimer(hwnd_, kTimerId);
  if (project_) project_->ProjectReset().Remove(this, &CBurnForm::OnProjectReset);
  // The wait is bounded because it blocks the form's thread while the window is being destroyed.
  // With no monitor the call does nothing.
  StopMonitor(2000, true);
  handled = false;
  return 0;
}

void CBurnForm::EnableShutdownPrivilege() {
  updateMap_.SetChecked(kPowerOff, false);
  // Without the privilege a power-off could not be carried out, so the box, just cleared, can't be
  // ticked either.
  if (!Power().EnableShutdownPrivilege()) updateMap_.SetEnabled(kPowerOff, false);
  updateMap_.Apply();
}

std::wstring CBurnForm::DefaultVolumeLabel(const std::wstring& shortDate) {
  std::wstring label = L"DVD_";
  // "12/31/2024" gives "DVD_12_31_2024".
  for (wchar_t c : shortDate) label += (c >= L'0' && c <= L'9') ? c : L'_';
  return label;
}

// ---- choices ----

void CBurnForm::UpdateControls() {
  bool burn = Project().needBurn;
  // The user's click on Eject is taken into the map first, so that Apply() below does not put an
  // older state back.
  updateMap_.TakeCheck(kEject);
  for (uint32_t id : {kEject, kDiscLabelLabel, kLabelEdit, kBurnerLabel, kBurnerCombo, kSpeedLabel, kSpeedCombo})
    updateMap_.SetEnabled(id, burn);
  updateMap_.Apply();
}

void CBurnForm::ShowOutputFolder() {
  // Setting an edit's text sends EN_CHANGE before SetWindowTextW returns. The flag keeps
  // OnOutputFolderChanged from storing the form's own text as if the user had typed it.
  folderEditSuppressed_ = true;
  SetWindowTextW(GetControlWnd(kFolderEdit), Project().GetDvdFolder().c_str());
  folderEditSuppressed_ = false;
}

LRESULT CBurnForm::OnOutputFolderChanged(WORD, WORD, HWND, bool&) {
  if (!folderEditSuppressed_) Project().SetDvdFolder(ControlText(kFolderEdit));
  return 0;
}

LRESULT CBurnForm::OnBrowse(WORD, WORD, HWND, bool&) {
  IProjectPrompt* prompt = Project().GetPrompt();
  FolderRequest request = {UiText(kBrowseTitle), Project().GetDvdFolder()};
  std::wstring folder;
  // Without a prompt, or when the question is cancelled, the folder stays as it was.
  if (prompt && prompt->AskFolder(hwnd_, request, folder)) {
    Project().SetDvdFolder(folder);
    ShowOutputFolder();
  }
  return 0;
}

LRESULT CBurnForm::OnOpenFolder(WORD, WORD, HWND, bool&) {
  const std::wstring& folder = Project().GetDvdFolder();
  DWORD attributes = GetFileAttributesW(folder.c_str());
  // A result of 32 or less is the shell's way of reporting failure. A missing folder, a file of
  // that name and a failed open all end in a beep.
  if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY) || UIShell::Open(folder) <= 32)
    MessageBeep(0);
  return 0;
}

LRESULT CBurnForm::OnBurnChecked(WORD, WORD, HWND, bool&) {
  updateMap_.TakeCheck(kBurnDisc);
  Project().needBurn = updateMap_.IsChecked(kBurnDisc);
  UpdateControls();
  return 0;
}

void CBurnForm::OnProjectReset() {
  ShowOutputFolder();
  // FillDeviceList disables this box when there is no burner; a newly loaded project must not tick
  // it again then.
  if (updateMap_.IsEnabled(kBurnDisc)) updateMap_.SetChecked(kBurnDisc, Project().needBurn);
  UpdateControls();
}

// ---- the start of a build ----

LRESULT CBurnForm::OnStart(WORD, WORD, HWND, bool&) {
  StartBuild();
  return 0;
}

CBurnDevice* CBurnForm::SelectedDevice() const {
  // Before the list is filled there are no item data to read. Afterwards they are the device
  // pointers FillDeviceList stored, and CB_ERR at either step means no burner.
  if (!deviceListFilled_) return nullptr;
  HWND combo = GetControlWnd(kBurnerCombo);
  LRESULT selected = combo ? SendMessageW(combo, CB_GETCURSEL, 0, 0) : CB_ERR;
  if (selected == CB_ERR) return nullptr;
  LRESULT data = SendMessageW(combo, CB_GETITEMDATA, WPARAM(selected), 0);
  return data == CB_ERR ? nullptr : reinterpret_cast<CBurnDevice*>(data);
}

void CBurnForm::ReleaseBuild() {
  // The record lets go before the block closes, the same order in which the destructor takes the
  // two members.
  record_.FreeStrings();
  block_.Close();
  if (infoBuilder_) {
    infoBuilder_->DeleteTempFiles();
    infoBuilder_->Reset();
  }
}

void CBurnForm::StartBuild() {
  // The disc check below pumps messages, so a second click on Start can arrive while the first is
  // still in this function; checkingDisc_ turns it away.
  if (IsBuilding() || checkingDisc_ || !infoBuilder_) return;
  CProjectProperties& project = Project();
  record_.FreeStrings();
  const bool burn = IsChecked(kBurnDisc);
  const bool build = IsChecked(kBuildFolder);
  std::list<int32_t> assets;
  project.GetAssetsOrder(assets);
  // With neither box ticked there is nothing to do, and a folder alone needs at least one asset. A
  // burn alone needs no assets, since it uses the folder already on the disk.
  if ((!burn && !build) || (build && !burn && assets.empty())) {
    ShowMessage(kNothingToBuild, kMessageCaption, MB_OK | MB_ICONINFORMATION);
    return;
  }
  CBurnDevice* device = nullptr;
  if (burn) {
    device = SelectedDevice();
    if (!device) {
      ShowMessage(kNoBurner, kMessageCaption, MB_OK | MB_ICONEXCLAMATION);
      return;
    }
    // Burning without building depends on a finished VIDEO_TS folder. The name is appended without
    // a separator, so GetDvdFolder() has to end in a backslash.
    if (!build && !device->IsFolderHasDvdVideo((project.GetDvdFolder() + L"VIDEO_TS").c_str())) {
      ShowMessage(kNoVideoTs, kMessageCaption, MB_OK | MB_ICONEXCLAMATION);
      return;
    }
  }
  // Declared outside the block because its answers, eraseFirst and burnForReal, are read again
  // when the record is filled.
  CDiscCheck disc(project);
  if (burn) {
    // While this is set, OnTimer, OnBurnerChosen and StartBuild leave at once, so the chosen
    // device and the control states hold still during the check. It must be cleared before the
    // result is looked at, or a refusal would block the form for good.
    checkingDisc_ = true;
    std::wstring label = ControlText(kLabelEdit);
    bool ok = disc.Check(hwnd_, *device, label.c_str());
    checkingDisc_ = false;
    if (!ok) return;
  }
  if (build) {
    CDVDFolder folder(project.GetPrompt());
    if (!folder.PrepareDvdFolder(hwnd_, project.GetDvdFolder(), uint64_t(project.GetSizeEstimate()))) return;
  }
  // A power-off at the end would lose unsaved changes, so they are asked about before the build.
  // Returns up to here need no ReleaseBuild(), because the description and the block are not made
  // yet.
  if (IsChecked(kPowerOff) && !project.AskSaveChanges(hwnd_)) return;
  project.shutdownPrompt = true;

  if (build) {
    infoBuilder_->DeleteTempFiles();
    infoBuilder_->Reset();
    // Holding the old text keeps its memory in use, so a new text can't land at the same address.
    // That makes the pointer comparison below a sure sign of whether Build() made a new one.
    std::shared_ptr<const std::wstring> before = infoBuilder_->GetXmlText();
    infoBuilder_->Build();
    std::shared_ptr<const std::wstring> text = infoBuilder_->GetXmlText();
    // The builder keeps its old text when writing the description failed: that text
    // belongs to another project state and must not be built.
    if (!text || text->empty() || text == before) {
      LogMsgW(L"CBurnForm::StartBuild - the DVD description could not be made\n");
      ShowMessage(kNoDescription, kMessageCaption, MB_OK | MB_ICONERROR);
      ReleaseBuild();
      return;
    }
    record_.SetDVDDescription(text->c_str());
    CMenuTemplate* current = project.GetTemplate(project.GetCurrentTemplate());
    // Only a current template of the kind kNoMenu turns menus off; no current template counts as
    // having menus.
    record_.hasMenus = !(current && current->GetKind() == CMenuTemplate::kNoMenu);
  }
  // The record object serves one build after another, so a folder-only build must not inherit the
  // erase request of an earlier burn.
  record_.eraseFirst = false;
  if (burn) {
    HWND speeds = GetControlWnd(kSpeedCombo);
    LRESULT selected = SendMessageW(speeds, CB_GETCURSEL, 0, 0);
    // The item data are the speed's mask bit, not its number: "4.0x" is bit 4 and gives 16.
    if (selected != CB_ERR) record_.writeSpeed = uint32_t(SendMessageW(speeds, CB_GETITEMDATA, WPARAM(selected), 0));
    record_.SetVolumeLabel(ControlText(kLabelEdit).c_str());
    record_.eraseFirst = disc.eraseFirst;
    record_.SetBurnDrive(device->GetDrive().c_str());
    record_.ejectAfterBurn = IsChecked(kEject);
    const CProgramSettings& settings = project.Settings();
    record_.fullErase = settings.fullErase;
    record_.patchIfo = settings.patchIFO;
    record_.dvdPadding = settings.dvdPadding;
    record_.multisession = settings.multisession;
    // The simulation setting gives way when the disc check ended with a decision to burn for real.
    record_.testWrite = settings.burnSimulation && !disc.burnForReal;
  }

  // Zero means success and anything else is a system error code; the failed store below reports
  // through the same variable, so one message serves both.
  uint32_t created = block_.Create();
  if (created == 0) {
    record_.SetTitlesetMenuCaption(UiText(kTitlesetMenuCaption).c_str());
    record_.SetVideoManagerCaption(UiText(kVideoManagerCaption).c_str());
    record_.SetTitleCaption(UiText(kTitleCaption).c_str());
    record_.SetBurnCaption(UiText(kBurnCaption).c_str());
    record_.SetEraseCaption(UiText(kEraseCaption).c_str());
    record_.SetWholeProgressName(kWholeProgress);
    record_.SetOutputFolder(project.GetDvdFolder().c_str());
    if (!block_.WriteObject(record_)) {
      created = GetLastError();
      // A failed store may leave no error code behind. Zero would pass for success below and start
      // Builder on a block without a record.
      if (!created) created = ERROR_NOT_ENOUGH_MEMORY;
      LogMsgW(L"CBurnForm::StartBuild - failed to store the build record, err: %d\n", int(created));
    }
  } else {
    LogMsgW(L"CBurnForm::StartBuild - failed to create the shared block, err: %d\n", int(created));
  }
  if (created != 0) {
    ShowMessage(FormatUIString(kNoBlock, CDVDFolder::SystemErrorText(created).c_str()), kMessageCaption,
                MB_OK | MB_ICONERROR);
    ReleaseBuild();
    return;
  }
  ExecuteBuilder();
  // ExecuteBuilder reports its own failure and releases the build, so the drive is marked only
  // when a process really runs. The end can't be handled before this line, as it arrives through
  // the message loop.
  if (IsBuilding() && burn) burningDrive_ = device->GetDrive();
}

void CBurnForm::ExecuteBuilder() {
  std::wstring program = BuilderProgram();
  wchar_t name[CSMLayer::kNameUnits] = {};
  block_.GetName(name);
  // The quotes keep a program path with blanks in one piece; the block's name follows as the only
  // argument.
  std::wstring line = L"\"" + program + L"\" " + name;
  // CreateProcessW may write into the command line, so it gets a writable, terminated copy instead
  // of the string's own text.
  std::vector<wchar_t> commandLine(line.begin(), line.end());
  commandLine.push_back(0);
  STARTUPINFOW startup = {};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION process = {};
  if (!CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                      &process)) {
    // Read at once, before logging or the message can replace the thread's error code.
    DWORD err = GetLastError();
    LogMsgW(L"CBurnForm::ExecuteBuilder - failed to execute builder (%s), err: %d\n", program.c_str(), int(err));
    ShowMessage(FormatUIString(kBuilderNotStarted, program.c_str(), CDVDFolder::SystemErrorText(err).c_str()),
                kMessageCaption, MB_OK | MB_ICONERROR);
    ReleaseBuild();
    return;
  }
  // Only the process is followed. Its handle is passed on and not closed here, because
  // StartMonitor takes it over.
  CloseHandle(process.hThread);
  StartMonitor(process.hProcess);
}

// ---- while Builder runs ----

void CBurnForm::StartMonitor(HANDLE process) {
  updateMap_.SetEnabled(kStart, false);
  updateMap_.SetEnabled(kCancel, true);
  updateMap_.Apply();
  auto* holder = new CWorkerThread<CBuilderMonitor>(false);
  CBuilderMonitor* monitor = holder->GetRunnable();
  monitor->SetProcess(process);
  monitor->SetFormWindow(hwnd_);
  monitor->SetRecord(&record_);
  bool started = startThread_ ? startThread_(*holder) : holder->Start(0);
  if (started) {
    // The monitor only posts, so its messages wait in the queue until this function has returned.
    // By then monitor_ is set and IsBuilding() lets them through.
    monitor_ = holder;
    return;
  }
  // Builder runs already: the form follows it on its own timer instead.
  LogMsgW(L"CBurnForm::StartMonitor - failed to start the monitor thread, err: %d; following builder on the timer\n",
          int(GetLastError()));
  // Taken back before the holder is released, since the monitor closes a handle it still owns.
  followedProcess_ = monitor->TakeProcess();
  // Matches neither an operation nor -1, which stands for none, so the first tick shows the
  // current state in any case.
  followedOp_ = -2;
  holder->Release();
}

void CBurnForm::StopMonitor(DWORD timeoutMs, bool force) {
  if (!monitor_) return;
  monitor_->Shutdown(timeoutMs, force);
  monitor_->Release();
  monitor_ = nullptr;
}

void CBurnForm::FollowOnTimer() {
  // Does on each timer tick what the monitor would post: a changed operation first, then the
  // progress, and the end last because OnBuildFinished closes the handle used here.
  int32_t op = record_.GetCurrentOp();
  if (op != followedOp_) {
    followedOp_ = op;
    OnCurrentOpChanged(op);
  }
  OnProgressTick(op);
  DWORD code = STILL_ACTIVE;
  if (WaitForSingleObject(followedProcess_, 0) == WAIT_TIMEOUT) return;
  // A process whose code can't be read is reported as failed, not as succeeded.
  if (!GetExitCodeProcess(followedProcess_, &code)) code = 0x8000FFFF;
  // STILL_ACTIVE is the number 259, which a process may also return as its real exit code. The
  // second wait tells the two apart: only a signalled handle makes 259 an end code.
  if (code == STILL_ACTIVE && WaitForSingleObject(followedProcess_, 0) != WAIT_OBJECT_0) return;
  OnBuildFinished(code);
}

LRESULT CBurnForm::OnCurrentOpChangedMessage(UINT, WPARAM, LPARAM lParam, bool&) {
  OnCurrentOpChanged(int32_t(lParam));
  return 0;
}

LRESULT CBurnForm::OnProgressTickMessage(UINT, WPARAM, LPARAM lParam, bool&) {
  OnProgressTick(int32_t(lParam));
  return 0;
}

LRESULT CBurnForm::OnBuildFinishedMessage(UINT, WPARAM, LPARAM lParam, bool&) {
  OnBuildFinished(uint32_t(lParam));
  return 0;
}

void CBurnForm::OnCurrentOpChanged(int32_t op) {
  if (!IsBuilding()) return;
  CProgressShare item(OpItemName(op).c_str());
  // With no such item in the block, as when no operation runs, the caption is emptied and Pause is
  // disabled.
  bool found = block_.IsOpen() && block_.ReadObject(item);
  const wchar_t* caption = found && item.GetCaption() ? item.GetCaption() : L"";
  SetControlText(kOperationCaption, FitCaptionToLabel(GetControlWnd(kOperationCaption), caption));
  SetBar(kOperationBar, 0);
  updateMap_.SetEnabled(kPause, found && item.IsPausable());
  // The new operation shows whether it is paused (an operation begins unpaused).
  bool paused = found && item.IsPaused();
  updateMap_.SetVisible(kPause, !paused);
  updateMap_.SetVisible(kResume, paused);
  updateMap_.Apply();
}

void CBurnForm::OnProgressTick(int32_t op) {
  if (!IsBuilding() || !block_.IsOpen()) return;
  CProgressShare item(OpItemName(op).c_str());
  // A total of 0 means there is nothing to measure yet; caption and bar then keep what they show.
  if (block_.ReadObject(item) && item.GetTotal() != 0) {
    std::wstring text =
        ProgressText(item.GetCaption() ? item.GetCaption() : L"", item.GetPosition(), item.GetTotal(), item.GetFps());
    SetControlText(kOperationCaption, FitCaptionToLabel(GetControlWnd(kOperationCaption), text));
    SetBar(kOperationBar, BarPosition(BarWidth(kOperationBar), item.GetPosition(), item.GetTotal()));
  }
  CProgressShare whole(kWholeProgress);
  if (block_.ReadObject(whole) && whole.GetTotal() != 0)
    SetBar(kWholeBar, BarPosition(BarWidth(kWholeBar), whole.GetPosition(), whole.GetTotal()));
}

std::wstring CBurnForm::ProgressText(const std::wstring& caption, int64_t position, int64_t total, uint32_t fps) {
  int64_t percent = total != 0 ? position * 100 / total : 0;
  // Position -1 of 50 would give -2 per cent and is shown as 0.
  percent = std::min<int64_t>(std::max<int64_t>(percent, 0), 100);
  std::vector<wchar_t> text(caption.size() + 64);
  if (fps != 0)
    _snwprintf(text.data(), text.size() - 1, L"%s %d%% (fps: %d)", caption.c_str(), int(percent), int(fps));
  else
    _snwprintf(text.data(), text.size() - 1, L"%s %d%%", caption.c_str(), int(percent));
  text.back() = 0;
  return text.data();
}

int CBurnForm::BarPosition(int width, int64_t position, int64_t total) {
  if (width <= 0 || total <= 0 || position <= 0) return 0;
  if (position >= total) return width;
  // A width of 300 with 50 of 200 gives 300 * 50 / 200 = 75. The test keeps the product within 64
  // bits; larger positions are worked out in floating point.
  if (position <= INT64_MAX / width) return int(int64_t(width) * position / total);
  return int(double(width) * double(position) / double(total));
}

bool CBurnForm::TogglePause() {
  // The operation is read afresh from the record, because the one last shown may have ended in the
  // meantime.
  int32_t op = record_.GetCurrentOp();
  if (op == -1 || !block_.IsOpen()) return false;
  CProgressShare item(OpItemName(op).c_str());
  if (!block_.ReadObject(item) || !item.IsPausable()) return false;
  item.SetPaused(!item.IsPaused());
  return true;
}

LRESULT CBurnForm::OnPause(WORD, WORD, HWND, bool&) {
  // The buttons change places only when the operation really took the pause.
  if (!TogglePause()) return 0;
  updateMap_.SetVisible(kResume, true);
  updateMap_.SetVisible(kPause, false);
  updateMap_.Apply();
  return 0;
}

LRESULT CBurnForm::OnResume(WORD, WORD, HWND, bool&) {
  // The result is ignored: if the paused operation is gone, Resume must still give way to Pause.
  TogglePause();
  updateMap_.SetVisible(kPause, true);
  updateMap_.SetVisible(kResume, false);
  updateMap_.Apply();
  return 0;
}

LRESULT CBurnForm::OnCancel(WORD, WORD, HWND, bool&) {
  if (!IsBuilding()) return 0;
  // This only asks Builder to stop. The form stays in its running state until the process has
  // ended and OnBuildFinished runs.
  if (ShowMessage(kCancelQuestion, kQuestionCaption, MB_YESNO | MB_ICONQUESTION) == IDYES) record_.RequestStop();
  return 0;
}

void CBurnForm::CancelBuild() {
  showFinalMessage_ = false;
  record_.RequestStop();
  if (infoBuilder_) infoBuilder_->DeleteTempFiles();
}

// ---- the end of a build ----

void CBurnForm::OnBuildFinished(uint32_t code) {
  if (!IsBuilding()) return;
  LogMsgW(L"CBurnForm::OnBuildFinished - build finished with code: 0x%08X", code);
  // The monitor and the followed handle are dropped before any message is shown. IsBuilding() is
  // then false, so ticks or a second end arriving while the message is open do nothing.
  StopMonitor(1000, true);
  if (followedProcess_) CloseHandle(followedProcess_);
  followedProcess_ = nullptr;

  updateMap_.SetEnabled(kStart, true);
  updateMap_.SetEnabled(kPause, false);
  updateMap_.SetEnabled(kCancel, false);
  updateMap_.SetVisible(kPause, true);
  updateMap_.SetVisible(kResume, false);
  updateMap_.Apply();
  // Comes after StopMonitor, because the monitor reads the record that is emptied here.
  ReleaseBuild();
  // The disc was written meanwhile: what the drive holds is read again now.
  std::wstring drive;
  // Emptying burningDrive_ also lifts the hold on this drive in OnRefreshMedia, OnDeviceChange and
  // ShowSelectedDevice.
  drive.swap(burningDrive_);
  if (!drive.empty() && devices_) devices_->RefreshMedia(drive.c_str());

  std::wstring text;
  UINT icon = MB_ICONINFORMATION;
  if (code == 0) {
    // The last tick may lie a little before the end, so both bars are filled here to show a
    // finished build behind the message.
    SetBar(kOperationBar, BarWidth(kOperationBar));
    SetBar(kWholeBar, BarWidth(kWholeBar));
    text = UiText(kBuildSucceeded);
  } else if (code == kCancelledCode) {
    text = UiText(kBuildCancelled);
  } else {
    text = FormatUIString(kBuildFailed, code);
    icon = MB_ICONERROR;
  }
  // The computer goes off only after a build that succeeded; a failure is told.
  bool poweredOff = false;
  if (code == 0 && IsChecked(kPowerOff)) {
    CProjectProperties& project = Project();
    // Cleared before the call, since the shutdown closes this program too and its closing must not
    // stop at a question. If the power-off fails, the prompt comes back.
    project.shutdownPrompt = false;
    poweredOff = Power().PowerOff();
    if (!poweredOff) project.shutdownPrompt = true;
  }
  if (!poweredOff && showFinalMessage_) ShowMessage(text, kMessageCaption, MB_OK | icon);
  // The idle caption and empty bars come only once the message has been answered.
  SetControlText(kOperationCaption, UiText(kIdleCaption));
  SetBar(kOperationBar, 0);
  SetBar(kWholeBar, 0);
}

// ---- caption texts ----

std::wstring CBurnForm::FitCaptionToLabel(HWND label, const std::wstring& text) {
  // A label whose context cannot be had shows the caption whole.
  std::wstring fitted = FitToLabel(label, [&](HDC dc, int width) { return CompactCaptionPath(dc, text, width); });
  return fitted.empty() ? text : fitted;
}

std::wstring CBurnForm::CompactCaptionPath(HDC dc, const std::wstring& text, int width) {
  const size_t npos = std::wstring::npos;
  // In "Copying C:\video\a.vob now" the ":\" is found at 9, so start is 8 and the next blank, at
  // 22, ends the path. "Copying " and " now" stay whole, and only the 14 characters between them
  // are shortened.
  size_t start = npos;
  size_t quote = text.find(L'\'');
  if (quote == npos) quote = text.find(L'"');
  if (quote != npos) {
    start = quote + 1;
  } else {
    size_t drive = text.find(L":\\");
    // The drive letter stands before the colon, so a colon at the very start names no drive.
    if (drive != npos && drive > 0) {
      start = drive - 1;
    } else {
      start = text.find(L"\\\\");
    }
  }
  if (start == npos || start > text.size()) return text;
  if (TextWidth(dc, text) <= width) return text;

  size_t end = text.find(L'\'', start);
  if (end == npos) end = text.find(L'"', start);
  if (end == npos) end = text.find(L' ', start);
  if (end == npos) end = text.size();
  std::wstring before = text.substr(0, start);
  std::wstring path = text.substr(start, end - start);
  std::wstring rest = text.substr(end);
  // The pixels left for the path once the text around it has its full width.
  int room = width - TextWidth(dc, before + rest);
  if (room <= 0 || path.empty()) return text;
  // The shell's compaction works in place in a buffer of at least MAX_PATH characters;
  // a longer path gets a buffer of its own length.
  std::vector<wchar_t> buffer(std::max<size_t>(path.size() + 1, MAX_PATH), L'\0');
  std::copy(path.begin(), path.end(), buffer.begin());
  if (!PathCompactPathW(dc, buffer.data(), UINT(room))) return text;
  buffer.back() = 0;
  return before + buffer.data() + rest;
}

// ---- the burners and the disc ----

LRESULT CBurnForm::OnTimer(UINT, WPARAM wParam, LPARAM, bool& handled) {
  if (wParam != kTimerId) {
    handled = false;
    return 0;
  }
  // The disc check pumps the form's messages while it reads the disc; the form's
  // states stay as the check left them until it is over.
  if (checkingDisc_) return 0;
  // Comes first, so that a build that ends on this tick has already released its drive when the
  // burner's state is shown below.
  if (followedProcess_) FollowOnTimer();
  FillDeviceList();
  ShowSelectedDevice();
  return 0;
}

void CBurnForm::ShowSelectedDevice() {
  CBurnDevice* device = SelectedDevice();
  if (!device) {
    ShowDeviceInfo(nullptr);
    return;
  }
  BurnDeviceInfo info;
  bool had = device->GetInfo(&info);
  // When no snapshot can be had, the last one shown stays on the form and only Refresh is
  // disabled.
  if (had) ShowDeviceInfo(&info);
  // The drive a build burns to is not read again until the build is over.
  updateMap_.SetEnabled(kRefresh, had && !SameDriveLetter(burningDrive_, device->GetDrive()));
  updateMap_.Apply();
}

// Another burner chosen shows its disc and speeds at once: the speed list must be the
// chosen burner's before a build takes its speed from it.
LRESULT CBurnForm::OnBurnerChosen(WORD, WORD, HWND, bool&) {
  if (!checkingDisc_) ShowSelectedDevice();
  return 0;
}

void CBurnForm::FillDeviceList() {
  // Tried on each tick until the first scan is done, then never again. The combo keeps plain
  // device pointers, so the devices must live as long as the list is used.
  if (deviceListFilled_ || !devices_ || !devices_->IsReady()) return;
  std::vector<CBurnDevice*> devices;
  if (!devices_->GetDevices(devices)) return;
  deviceListFilled_ = true;
  HWND combo = GetControlWnd(kBurnerCombo);
  if (!devices.empty()) {
    for (CBurnDevice* device : devices) {
      LRESULT index = SendMessageW(combo, CB_ADDSTRING, 0, LPARAM(device->GetDisplayName().c_str()));
      if (index >= 0) SendMessageW(combo, CB_SETITEMDATA, WPARAM(index), LPARAM(device));
    }
    SendMessageW(combo, CB_SETCURSEL, 0, 0);
    return;
  }
  // Without a burner the burn choice is switched off in the project too, or StartBuild and the
  // controls would disagree.
  updateMap_.SetChecked(kBurnDisc, false);
  updateMap_.SetEnabled(kBurnDisc, false);
  Project().needBurn = false;
  UpdateControls();
}

const wchar_t* CBurnForm::SpeedText(int bit) {
  static const wchar_t* const kTexts[kSpeedCount] = {L"1.0x", L"2.0x", L"2.4x", L"3.0x",  L"4.0x",
                                                     L"5.0x", L"6.0x", L"8.0x", L"12.0x", L"16.0x"};
  return bit >= 0 && bit < kSpeedCount ? kTexts[bit] : L"";
}

void CBurnForm::ShowDeviceInfo(const BurnDeviceInfo* snapshot) {
  static const BurnDeviceInfo kNone = {};
  const BurnDeviceInfo& shown = snapshot ? *snapshot : kNone;
  // The first call always shows; afterwards only a change.
  if (deviceInfoShown_ && std::memcmp(&shown, snapshot_.get(), sizeof(BurnDeviceInfo)) == 0) return;
  // The stored snapshot starts as zeros, the same as "no disc". Without this flag the first empty
  // snapshot would look unchanged and the "-" texts would not be set.
  deviceInfoShown_ = true;
  std::memcpy(snapshot_.get(), &shown, sizeof(BurnDeviceInfo));

  std::wstring type = L"-", volume = L"-", capacity = L"-", used = L"-";
  if (shown.discType[0]) {
    type = shown.discType;
    if (shown.volumeLabel[0]) volume = shown.volumeLabel;
    // Sizes are in thousandths of the unit shown: 4000 used and 700 more give "4.70 GB".
    capacity = Gigabytes((double(shown.usedSize) + double(shown.secondSize)) * 0.001);
    used = shown.usedSize ? Gigabytes(double(shown.usedSize) * 0.001) : L"blank";
  }
  SetControlText(kDiscType, type);
  SetControlText(kDiscVolume, volume);
  SetControlText(kDiscCapacity, capacity);
  SetControlText(kDiscUsed, used);

  HWND combo = GetControlWnd(kSpeedCombo);
  // Refilling loses the speed the user chose, which is why an equal snapshot has to return before
  // this point.
  SendMessageW(combo, CB_RESETCONTENT, 0, 0);
  LRESULT last = CB_ERR;
  for (int bit = 0; bit < kSpeedCount; ++bit) {
    if (!(shown.speedMask & SpeedFlag(bit))) continue;
    LRESULT index = SendMessageW(combo, CB_ADDSTRING, 0, LPARAM(SpeedText(bit)));
    if (index < 0) continue;
    SendMessageW(combo, CB_SETITEMDATA, WPARAM(index), LPARAM(SpeedFlag(bit)));
    // Bits run from slow to fast, so the last one added is the fastest. A mask with bits 1 and 4
    // lists "2.0x" and "4.0x" and selects "4.0x".
    last = index;
  }
  if (last != CB_ERR) SendMessageW(combo, CB_SETCURSEL, WPARAM(last), 0);
}

LRESULT CBurnForm::OnRefreshMedia(WORD, WORD, HWND, bool&) {
  CBurnDevice* device = SelectedDevice();
  if (!device || SameDriveLetter(burningDrive_, device->GetDrive())) return 0;
  devices_->RefreshMedia(device->GetDrive().c_str());
  // Stays off until ShowSelectedDevice, on a later tick or choice, gets a snapshot of the drive
  // again.
  updateMap_.SetEnabled(kRefresh, false);
  updateMap_.Apply();
  return 0;
}

LRESULT CBurnForm::OnDeviceChange(UINT, WPARAM wParam, LPARAM lParam, bool&) {
  if ((wParam != DBT_DEVICEARRIVAL && wParam != DBT_DEVICEREMOVECOMPLETE) || !lParam) return TRUE;
  const DEV_BROADCAST_HDR* header = reinterpret_cast<const DEV_BROADCAST_HDR*>(lParam);
  if (header->dbch_devicetype != DBT_DEVTYP_VOLUME) return TRUE;
  const DEV_BROADCAST_VOLUME* volume = reinterpret_cast<const DEV_BROADCAST_VOLUME*>(lParam);
  // Only a change of the medium counts, not of the drive itself. A mask of 0 must leave here, as
  // the search below would find no bit to stop at.
  if (!(volume->dbcv_flags & DBTF_MEDIA) || !volume->dbcv_unitmask) return TRUE;
  int bit = 0;
  while (!(volume->dbcv_unitmask & (1u << bit))) ++bit;
  // Bit 0 is drive A, so a mask of 8 has bit 3 set and gives "D".
  std::wstring letter(1, wchar_t(L'A' + bit));
  // A burn changes the disc in its drive as it writes: that drive is read after the build.
  if (devices_ && !SameDriveLetter(burningDrive_, letter)) devices_->RefreshMedia(letter.c_str());
  return TRUE;
}
