/*
 * Drives a DirectShow player from the form's buttons, sliders and timer, and keeps those controls
 * in step with the player's state. OnPlay renders the current clip, places its picture in the
 * panel and starts it; a timer then moves the seek slider and the time label. Stop is the common
 * way back to idle: commands, failures, end events, project changes and window destruction all go
 * through it. project_ is set only while the form listens to the project, so the methods that use
 * it check it first.
 */
#include "PlayerForm.h"

#include <commctrl.h>

#include "MediaAsset.h"
#include "Nollex.h"
#include "ProjectProperties.h"
#include "UIResManager.h"
#include "VideoAsset.h"

CPlayerForm::CPlayerForm() : updateMap_({kPlayId, kStopId, kPauseId}) {}

// The window goes first, while the form can still take its listeners back.
CPlayerForm::~CPlayerForm() { Destroy(); }

LRESULT CPlayerForm::OnInitForm(UINT, WPARAM, LPARAM, bool&) {
  // Failing here leaves project_ null, before any listener is added, so StopListening has nothing
  // to undo.
  if (!hwnd_ || !updateMap_.TakeChildWindows(*this)) return -1;
  project_ = &CProjectProperties::Instance();
  project_->TvTypeChanged().Add(this, &CPlayerForm::Relayout);
  project_->CurrentAssetChanged().Add(this, &CPlayerForm::OnCurrentAssetChanged);
  project_->StepChanged().Add(this, &CPlayerForm::OnStepChanged);
  project_->AssetChanged().Add(this, &CPlayerForm::OnAssetChanged);
  project_->ProjectReset().Add(this, &CPlayerForm::OnProjectReset);
  project_->AssetRemoving().Add(this, &CPlayerForm::OnAssetRemoving);

  SendMessageW(GetControlWnd(kVolumeId), TBM_SETRANGE, TRUE, MAKELPARAM(0, 100));
  SendMessageW(GetControlWnd(kVolumeId), TBM_SETPOS, TRUE, 50);
  RECT seek = {0, 0, 0, 0};
  GetClientRect(GetControlWnd(kSeekId), &seek);
  // The slider's range is its client width in pixels, so SeekTimeAt and SliderPositionAt both
  // scale by seekWidth_.
  seekWidth_ = seek.right;
  SendMessageW(GetControlWnd(kSeekId), TBM_SETRANGE, TRUE, MAKELPARAM(0, seekWidth_));
  SetSeekPosition(0);
  ShowWindow(GetControlWnd(kPanelId), SW_HIDE);
  updateMap_.SetEnabled(kPlayId, false);
  updateMap_.SetEnabled(kStopId, false);
  updateMap_.SetEnabled(kPauseId, false);
  updateMap_.Apply(true);
  return 0;
}

LRESULT CPlayerForm::OnDestroy(UINT, WPARAM, LPARAM, bool&) {
  // Stop comes first because it still reads project_, which StopListening clears.
  Stop();
  StopListening();
  return 0;
}

void CPlayerForm::StopListening() {
  // A null project_ means the listeners are already gone, which makes a second call harmless. Each
  // Add in OnInitForm needs its matching Remove here, or the project would keep calling a form
  // that no longer exists.
  if (!project_) return;
  project_->TvTypeChanged().Remove(this, &CPlayerForm::Relayout);
  project_->CurrentAssetChanged().Remove(this, &CPlayerForm::OnCurrentAssetChanged);
  project_->StepChanged().Remove(this, &CPlayerForm::OnStepChanged);
  project_->AssetChanged().Remove(this, &CPlayerForm::OnAssetChanged);
  project_->ProjectReset().Remove(this, &CPlayerForm::OnProjectReset);
  project_->AssetRemoving().Remove(this, &CPlayerForm::OnAssetRemoving);
  project_ = nullptr;
}

LRESULT CPlayerForm::OnPlayCommand(WORD, WORD, HWND, bool&) {
  OnPlay();
  return 0;
}

LRESULT CPlayerForm::OnStopCommand(WORD, WORD, HWND, bool&) {
  Stop();
  return 0;
}

LRESULT CPlayerForm::OnPauseCommand(WORD, WORD, HWND, bool&) {
  OnPause();
  return 0;
}

void CPlayerForm::OnPlay() {
  // A paused clip resumes where it stands; rendering it again would restart it from the beginning.
  if (player_.GetState() == CDSPlayer::kPaused) {
    if (FAILED(player_.Resume())) return PlayFailed();
  } else {
    if (!project_) return;
    CVideoAsset* asset = project_->GetVideoAsset(project_->GetCurrentAsset());
    if (!asset) return;
    if (FAILED(player_.RenderFile(asset->GetPath().c_str()))) return PlayFailed();
    player_.SetOwnerWindow(GetControlWnd(kPanelId));
    player_.SetNotifyWindow(hwnd_, kGraphEventMessage);
    // The picture is placed before the panel is shown, so the video does not first appear at
    // another size.
    PlaceVideo();
    // The volume is taken from the slider on each new start, so a setting made while stopped
    // applies to the next clip.
    player_.SetVolume(int(SendMessageW(GetControlWnd(kVolumeId), TBM_GETPOS, 0, 0)));
    SetSeekPosition(0);
    duration_ = player_.GetDuration();
    // A clip of length 0 has no scale for the slider, so no timer is started. The timer is set
    // before Run; if Run fails, PlayFailed reaches Stop, which kills it.
    if (duration_ > 0) SetTimer(hwnd_, kTimerId, kTimerMs, nullptr);
    if (FAILED(player_.Run())) return PlayFailed();
    ShowWindow(GetControlWnd(kPanelId), SW_SHOW);
  }
  updateMap_.SetEnabled(kPlayId, false);
  updateMap_.SetEnabled(kStopId, true);
  updateMap_.SetEnabled(kPauseId, true);
  updateMap_.Apply();
}

// The graph is released by now; Stop puts the form back to match it (timer off, panel
// hidden, only play enabled) before the user is told.
void CPlayerForm::PlayFailed() {
  Stop();
  if (project_)
    project_->ShowMessage(hwnd_, UIResManager::Instance().GetString(kCannotPreviewText),
                          UIResManager::Instance().GetString(kErrorCaption), MB_OK | MB_ICONERROR);
}

void CPlayerForm::OnPause() {
  // Without this check, pausing a stopped player would enable stop with nothing to stop.
  if (player_.GetState() == CDSPlayer::kStopped) return;
  player_.Pause();
  updateMap_.SetEnabled(kPlayId, true);
  updateMap_.SetEnabled(kStopId, true);
  updateMap_.SetEnabled(kPauseId, false);
  updateMap_.Apply();
}

void CPlayerForm::Stop() {
  if (hwnd_) KillTimer(hwnd_, kTimerId);
  player_.Stop();
  SetSeekPosition(0);
  duration_ = 0;
  // A drag cut short by the stop must not leave its flag behind, or the next drag would neither
  // record the state nor pause.
  notDragging_ = true;
  // The player is already stopped here, so UpdateTime empties the label instead of showing zero.
  UpdateTime();
  ShowWindow(GetControlWnd(kPanelId), SW_HIDE);
  // Play needs a current clip, and -1 means there is none. While the window is being destroyed
  // project_ is still set, because listening ends after this.
  updateMap_.SetEnabled(kPlayId, project_ && project_->GetCurrentAsset() != -1);
  updateMap_.SetEnabled(kStopId, false);
  updateMap_.SetEnabled(kPauseId, false);
  updateMap_.Apply();
}

void CPlayerForm::UpdateTime() {
  HWND label = GetControlWnd(kTimeId);
  if (player_.GetState() == CDSPlayer::kStopped) {
    SetWindowTextW(label, L"");
    return;
  }
  // Positions are in units of 100 ns, 10,000,000 to the second: 37,250,000,000 gives 3725 seconds,
  // shown as 01:02:05.
  int seconds = int(player_.GetPosition() / 10000000);
  wchar_t text[32];
  _snwprintf(text, 31, L"%02d:%02d:%02d", seconds / 3600, seconds / 60 % 60, seconds % 60);
  // _snwprintf writes no terminator when the text fills its limit.
  text[31] = 0;
  SetWindowTextW(label, text);
}

void CPlayerForm::SetSeekPosition(int position) {
  SendMessageW(GetControlWnd(kSeekId), TBM_SETPOS, TRUE, position);
}

bool CPlayerForm::SeekTimeAt(int position, int width, int64_t duration, int64_t& time) {
  if (width <= 0 || duration <= 0) return false;
  // Multiplying before dividing keeps the precision, in 64 bits to hold the product: position 150
  // of width 300 in a 60 s clip gives 150 * 600,000,000 / 300 = 300,000,000, which is 30 s.
  time = int64_t(position) * duration / width;
  return true;
}

// The length is checked, not assumed: a clip that cannot be sought plays with length 0.
int CPlayerForm::SliderPositionAt(int64_t time, int width, int64_t duration) {
  if (duration <= 0 || width <= 0 || time <= 0) return 0;
  // The inverse of SeekTimeAt: 300,000,000 of 600,000,000 at width 300 gives 150. A time past the
  // end is held at width.
  int64_t position = int64_t(width) * time / duration;
  return position > width ? width : int(position);
}

void CPlayerForm::FollowPosition() {
  if (duration_ > 0) SetSeekPosition(SliderPositionAt(player_.GetPosition(), seekWidth_, duration_));
}

LRESULT CPlayerForm::OnTimer(UINT, WPARAM wParam, LPARAM, bool& handled) {
  // Only a running player moves the slider, so the timer does not pull it away during a drag,
  // which pauses the player. Other timers are passed on as unhandled.
  if (wParam != kTimerId || player_.GetState() != CDSPlayer::kRunning) {
    handled = false;
    return 0;
  }
  FollowPosition();
  UpdateTime();
  return 0;
}

LRESULT CPlayerForm::OnHScroll(UINT, WPARAM wParam, LPARAM lParam, bool&) {
  HWND slider = reinterpret_cast<HWND>(lParam);
  if (slider == GetControlWnd(kSeekId))
    OnSeek(LOWORD(wParam), HIWORD(wParam));
  else
    player_.SetVolume(HIWORD(wParam));
  return 0;
}

void CPlayerForm::OnSeek(int code, int position) {
  int64_t time = 0;
  if (player_.GetState() == CDSPlayer::kStopped || !SeekTimeAt(position, seekWidth_, duration_, time)) return;
  if (code != SB_THUMBTRACK && code != SB_ENDSCROLL) return;
  // Only the first message of a drag records the state and pauses; the following ones just seek.
  // The state must be read before Pause changes it, since it decides whether playback goes on
  // after the drag.
  if (notDragging_) {
    stateBeforeDrag_ = player_.GetState();
    notDragging_ = false;
    player_.Pause();
  }
  player_.Seek(time);
  UpdateTime();
  if (code == SB_ENDSCROLL) {
    notDragging_ = true;
    // A preview that was paused before the drag stays paused.
    if (stateBeforeDrag_ == CDSPlayer::kRunning && FAILED(player_.Run())) PlayFailed();
  }
}

LRESULT CPlayerForm::OnGraphEvent(UINT, WPARAM, LPARAM, bool&) {
  long code = 0;
  LONG_PTR param1 = 0, param2 = 0;
  bool ended = false;
  // One message may stand for several queued events, so the queue is read until it is empty or an
  // ending event turns up. The parameters of each event are freed at once; code is a plain number
  // and stays usable afterwards.
  while (!ended && player_.GetEvent(code, param1, param2) == S_OK) {
    player_.FreeEventParams(code, param1, param2);
    ended = code == EC_COMPLETE || code == EC_USERABORT || code == EC_ERRORABORT;
  }
  if (!ended) return 0;
  if (player_.GetState() == CDSPlayer::kRunning) {
    FollowPosition();
    UpdateTime();
  }
  Stop();
  return 0;
}

void CPlayerForm::PlaceVideo() {
  if (!project_) return;
  CVideoAsset* asset = project_->GetVideoAsset(project_->GetCurrentAsset());
  if (!asset) return;
  RECT box, frame, picture;
  GetClientRect(GetControlWnd(kPanelId), &box);
  asset->CalcPictureRect(box, frame, picture);
  // The rectangle is in panel coordinates, as the panel is the video's owner window.
  player_.SetVideoRect(picture);
}

void CPlayerForm::Relayout() {
  if (!project_) return;
  HWND panel = GetControlWnd(kPanelId);
  RECT r;
  GetWindowRect(panel, &r);
  // GetWindowRect gives screen coordinates, while MoveWindow expects the form's.
  MapWindowPoints(nullptr, hwnd_, reinterpret_cast<POINT*>(&r), 2);
  const int height = r.bottom - r.top;
  const int32_t tvType = project_->GetTvType();
  const float shape = tvType == kTvType4x3 ? 4.0f / 3.0f : 16.0f / 9.0f;
  // The height is kept and the width follows, rounded to the nearest pixel: a height of 240 gives
  // 427 for 16:9 and 320 for 4:3. In a form 500 wide, the 427 panel starts at x = 36.
  const int width = int(float(height) * shape + 0.5f);
  RECT client;
  GetClientRect(hwnd_, &client);
  MoveWindow(panel, (client.right - width) / 2, r.top, width, height, TRUE);
  tvType_ = tvType;
  // This must follow MoveWindow, because PlaceVideo reads the panel's new client size.
  PlaceVideo();
}

void CPlayerForm::OnProjectReset() {
  Stop();
  // tvType_ holds the shape last laid out, so a reset to the same shape moves nothing.
  if (project_ && project_->GetTvType() != tvType_) Relayout();
}

void CPlayerForm::OnStepChanged() { Stop(); }

void CPlayerForm::OnCurrentAssetChanged(int32_t) { Stop(); }

void CPlayerForm::OnAssetChanged(int32_t assetId) {
  // A change to the current clip only places its picture anew; playback goes on.
  if (project_ && assetId == project_->GetCurrentAsset()) PlaceVideo();
}

// The list selects another clip when the current one goes, which stops the preview; the
// preview does not wait for that: the clip it plays is leaving the project.
void CPlayerForm::OnAssetRemoving(CMediaAsset* asset) {
  if (project_ && asset && asset->GetId() == project_->GetCurrentAsset()) Stop();
}
