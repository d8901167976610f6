// The burn step (form 104): what a build makes (the DVD-Video folder, a disc, or both),
// the output folder, the burner with its speed, the disc's label and what happens when
// done; the start of a build (the checks, the build record in a fresh shared block,
// builder.exe), its progress while a monitor thread follows Builder, pause, resume and
// cancel, and the end of the build with its message or the power-off. On a one-second
// timer it keeps the burner list and what the disc in the chosen burner holds.
//
// Every question and message goes through the project's prompt; the power-off through
// a switch that tests replace.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "BuilderMonitor.h"
#include "BuilderShare.h"
#include "BurnDevice.h"
#include "SMLayer.h"
#include "UIForm.h"
#include "UILinerSkin.h"
#include "UIUpdateMap.h"

class CBurnDeviceMgr;
class CDVDInfoBuilder;
class CProjectProperties;
class CWorkerThreadBase;
class IPowerSwitch;
template <class R>
class CWorkerThread;

class CBurnForm : public UIForm<CBurnForm, UILinerSkin> {
 public:
  static constexpr int kFormId = 104;
  static constexpr DWORD kStyle = WS_CHILD, kExStyle = 0;
  enum : uint32_t {
    kStart = 1091,
    kPause = 1129,
    kResume = 1254,
    kCancel = 1130,
    kBuildFolder = 1116,
    kBurnDisc = 1125,
    kEject = 1228,
    kPowerOff = 1253,
    kFolderEdit = 1118,
    kBrowse = 1119,
    kOpenFolder = 1120,
    kBurnerCombo = 1127,
    kSpeedCombo = 1149,
    kLabelEdit = 1151,
    kBurnerLabel = 1126,
    kSpeedLabel = 1148,
    kDiscLabelLabel = 1150,
    kRefresh = 1155,
    kDiscType = 1154,
    kDiscVolume = 1223,
    kDiscCapacity = 1225,
    kDiscUsed = 1227,
    kOperationBar = 1122,
    kWholeBar = 1124,
    kOperationCaption = 1128,
  };
  static constexpr UINT_PTR kTimerId = 29;
  static constexpr UINT kTimerMs = 1000;
  static constexpr int kVolumeLabelChars = 15;

  CBurnForm();
  ~CBurnForm() override;

  UI_BEGIN_MSG_MAP(CBurnForm)
    UI_COMMAND_HANDLER(kStart, BN_CLICKED, OnStart)
    UI_COMMAND_HANDLER(kPause, BN_CLICKED, OnPause)
    UI_COMMAND_HANDLER(kResume, BN_CLICKED, OnResume)
    UI_COMMAND_HANDLER(kCancel, BN_CLICKED, OnCancel)
    UI_COMMAND_HANDLER(kFolderEdit, EN_CHANGE, OnOutputFolderChanged)
    UI_COMMAND_HANDLER(kBrowse, BN_CLICKED, OnBrowse)
    UI_COMMAND_HANDLER(kOpenFolder, BN_CLICKED, OnOpenFolder)
    UI_COMMAND_HANDLER(kRefresh, BN_CLICKED, OnRefreshMedia)
    UI_COMMAND_HANDLER(kBurnDisc, BN_CLICKED, OnBurnChecked)
    UI_COMMAND_HANDLER(kBurnerCombo, CBN_SELCHANGE, OnBurnerChosen)
    UI_CHAIN_MSG_MAP_MEMBER(skin)
    UI_MESSAGE_HANDLER(WM_NCHITTEST, OnNcHitTest)
    UI_MESSAGE_HANDLER(WM_UIFORM_INIT, OnInitForm)
    UI_MESSAGE_HANDLER(WM_DESTROY, OnDestroy)
    UI_MESSAGE_HANDLER(CBuilderMonitor::kBuildFinished, OnBuildFinishedMessage)
    UI_MESSAGE_HANDLER(CBuilderMonitor::kCurrentOpChanged, OnCurrentOpChangedMessage)
    UI_MESSAGE_HANDLER(CBuilderMonitor::kProgressTick, OnProgressTickMessage)
    UI_MESSAGE_HANDLER(WM_TIMER, OnTimer)
    UI_MESSAGE_HANDLER(WM_DEVICECHANGE, OnDeviceChange)
    UI_CHAIN_MSG_MAP(UIForm<CBurnForm, UILinerSkin>)
  UI_END_MSG_MAP()

  // ---- the build ----
  // Button 1091: the checks, the record, the block, builder.exe.
  void StartBuild();
  // Starts builder.exe with the block's name and follows it.
  void ExecuteBuilder();
  // Switches to the running state and follows the process (the form owns the handle
  // from here on): by a monitor thread, or on the form's timer when no thread starts.
  void StartMonitor(HANDLE process);
  // True from the start of Builder until its end was handled.
  bool IsBuilding() const;
  // The program is being closed during a build: no final message, the stop word set,
  // the page pictures deleted.
  void CancelBuild();

  void OnCurrentOpChanged(int32_t op);
  void OnProgressTick(int32_t op);
  void OnBuildFinished(uint32_t code);
  // Flips the paused word of the running operation; whether it could.
  bool TogglePause();

  // ---- texts ----
  // The caption shortened to the label's width in the label's font.
  static std::wstring FitCaptionToLabel(HWND label, const std::wstring& text);
  // Shortens only the path the caption names (between quotes, or from a drive letter or
  // "\\" to the next blank) so that the whole fits width pixels; a caption without a
  // path, one that fits, or one whose other parts alone are too wide stays as it is.
  static std::wstring CompactCaptionPath(HDC dc, const std::wstring& text, int width);
  // "%s %d%% (fps: %d)", or "%s %d%%" without frames per second; the per cent clamped
  // to 0..100 (a failed seek reports the position -1).
  static std::wstring ProgressText(const std::wstring& caption, int64_t position, int64_t total, uint32_t fps);
  // A bar's position for position of total on a bar of width pixels, within 0..width.
  static int BarPosition(int width, int64_t position, int64_t total);
  // "DVD_" and the short date with every character but a digit made "_".
  static std::wstring DefaultVolumeLabel(const std::wstring& shortDate);

  // ---- the burners ----
  void FillDeviceList();
  // A snapshot equal to the one shown changes nothing; none shows "-" everywhere.
  void ShowDeviceInfo(const BurnDeviceInfo* snapshot);
  // The speed flag and text of bit b of a snapshot's speed mask (b < 10).
  static uint32_t SpeedFlag(int bit) { return 1u << bit; }
  static const wchar_t* SpeedText(int bit);

  void UpdateControls();
  void ShowOutputFolder();
  void OnProjectReset();

  // ---- what tests and the main frame see ----
  CBuilderShare& Record() { return record_; }
  CSMLayer& Block() { return block_; }
  UIUpdateMap& UpdateMap() { return updateMap_; }
  CBurnDeviceMgr* Devices() { return devices_.get(); }
  // The burner list has been filled from the first scan.
  bool DeviceListFilled() const { return deviceListFilled_; }
  const CDVDInfoBuilder* InfoBuilder() const { return infoBuilder_.get(); }
  // The drive a running build burns to ("X:"), empty when it burns to none.
  const std::wstring& BurningDrive() const { return burningDrive_; }
  // The power switch (the system's when none is set); the form does not own it.
  void SetPowerSwitch(IPowerSwitch* power) { power_ = power; }
  // The program that runs a build: the program folder's builder.exe unless set.
  void SetBuilderProgram(const std::wstring& path) { builderProgram_ = path; }
  std::wstring BuilderProgram() const;
  // Starts the monitor's thread; tests put one that fails in its place.
  using ThreadStarter = std::function<bool(CWorkerThreadBase& holder)>;
  void SetMonitorThreadStarter(ThreadStarter starter) { startThread_ = std::move(starter); }
  // Whether the form follows Builder on its timer (the monitor thread did not start).
  bool FollowsOnTimer() const { return followedProcess_ != nullptr; }

 private:
  LRESULT OnNcHitTest(UINT, WPARAM, LPARAM, bool&) { return HTTRANSPARENT; }
  LRESULT OnInitForm(UINT, WPARAM, LPARAM, bool&);
  LRESULT OnDestroy(UINT, WPARAM, LPARAM, bool&);
  LRESULT OnBuildFinishedMessage(UINT, WPARAM, LPARAM lParam, bool&);
  LRESULT OnCurrentOpChangedMessage(UINT, WPARAM, LPARAM lParam, bool&);
  LRESULT OnProgressTickMessage(UINT, WPARAM, LPARAM lParam, bool&);
  LRESULT OnTimer(UINT, WPARAM wParam, LPARAM, bool& handled);
  LRESULT OnDeviceChange(UINT, WPARAM wParam, LPARAM lParam, bool&);
  LRESULT OnStart(WORD, WORD, HWND, bool&);
  LRESULT OnPause(WORD, WORD, HWND, bool&);
  LRESULT OnResume(WORD, WORD, HWND, bool&);
  LRESULT OnCancel(WORD, WORD, HWND, bool&);
  LRESULT OnOutputFolderChanged(WORD, WORD, HWND, bool&);
  LRESULT OnBrowse(WORD, WORD, HWND, bool&);
  LRESULT OnOpenFolder(WORD, WORD, HWND, bool&);
  LRESULT OnRefreshMedia(WORD, WORD, HWND, bool&);
  LRESULT OnBurnChecked(WORD, WORD, HWND, bool&);
  LRESULT OnBurnerChosen(WORD, WORD, HWND, bool&);
  // The chosen burner's disc and speeds, when its snapshot can be had without waiting.
  void ShowSelectedDevice();

  void EnableShutdownPrivilege();
  IPowerSwitch& Power();
  CProjectProperties& Project() const;
  bool IsChecked(uint32_t id) const;
  std::wstring ControlText(uint32_t id) const;
  void SetControlText(uint32_t id, const std::wstring& text);
  void SetBar(uint32_t id, int position);
  int BarWidth(uint32_t id) const;
  // The burner chosen in combo 1127, none before the list was filled.
  CBurnDevice* SelectedDevice() const;
  int ShowMessage(int textId, int captionId, UINT type);
  int ShowMessage(const std::wstring& text, int captionId, UINT type);
  // A refusal before Builder runs, or a failure to start it: everything a build start
  // made is let go (the record's strings, the block, the page pictures).
  void ReleaseBuild();
  // Stops and drops the monitor thread.
  void StopMonitor(DWORD timeoutMs, bool force);
  // The end of a build followed on the timer.
  void FollowOnTimer();

  UIUpdateMap updateMap_;
  std::unique_ptr<CDVDInfoBuilder> infoBuilder_;
  CSMLayer block_;
  CWorkerThread<CBuilderMonitor>* monitor_ = nullptr;
  CBuilderShare record_;
  int barWidths_[2] = {0, 0};
  std::unique_ptr<BurnDeviceInfo> snapshot_;
  std::unique_ptr<CBurnDeviceMgr> devices_;
  bool deviceListFilled_ = false;
  bool showFinalMessage_ = true;
  bool folderEditSuppressed_ = false;
  bool deviceInfoShown_ = false;

  // Where the form listens, while it does.
  CProjectProperties* project_ = nullptr;
  IPowerSwitch* power_ = nullptr;
  std::wstring builderProgram_;
  ThreadStarter startThread_;
  // Builder followed on the timer, and the operation last shown for it.
  HANDLE followedProcess_ = nullptr;
  int32_t followedOp_ = -2;
  std::wstring burningDrive_;
  // The disc check runs with the messages pumped: no second start meanwhile.
  bool checkingDisc_ = false;
};
