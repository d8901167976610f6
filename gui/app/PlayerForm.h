// The preview player of the video step (form 107): plays the project's current clip in
// panel 1157 with play (1063), pause (1064) and stop (1062), a seek slider (1060), a
// volume slider (1061) and the time played (1089). It follows the project: a new current
// clip, step or project stops the preview, a new picture shape reshapes the panel.
//
// Stopped (panel hidden, play enabled while a clip is current) -> running (play) <->
// paused (pause; play resumes) -> stopped (stop, the end of the clip, a new clip, step or
// project, the clip's removal, the form's end). A drag of the seek slider pauses a running
// preview while it lasts.
#pragma once

#include <cstdint>

#include "DSPlayer.h"
#include "ProjectProperties.h"
#include "UIForm.h"
#include "UIRectSkin.h"
#include "UIUpdateMap.h"

class CMediaAsset;

class CPlayerForm : public UIForm<CPlayerForm, UIRectSkin> {
 public:
  static constexpr int kFormId = 107;
  static constexpr DWORD kStyle = WS_CHILD | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, kExStyle = 0;
  static constexpr uint32_t kPanelId = 1157;
  static constexpr uint32_t kSeekId = 1060;
  static constexpr uint32_t kVolumeId = 1061;
  static constexpr uint32_t kPlayId = 1063;
  static constexpr uint32_t kPauseId = 1064;
  static constexpr uint32_t kStopId = 1062;
  static constexpr uint32_t kTimeId = 1089;
  static constexpr UINT kGraphEventMessage = WM_APP + 1;
  static constexpr UINT_PTR kTimerId = 28;
  static constexpr UINT kTimerMs = 500;
  static constexpr int kCannotPreviewText = 33;
  static constexpr int kErrorCaption = 30;

  CPlayerForm();
  ~CPlayerForm() override;

  UI_BEGIN_MSG_MAP(CPlayerForm)
    UI_COMMAND_ID_HANDLER(kPlayId, OnPlayCommand)
    UI_COMMAND_ID_HANDLER(kStopId, OnStopCommand)
    UI_COMMAND_ID_HANDLER(kPauseId, OnPauseCommand)
    UI_MESSAGE_HANDLER(WM_HSCROLL, OnHScroll)
    UI_MESSAGE_HANDLER(WM_NCHITTEST, OnNcHitTest)
    UI_CHAIN_MSG_MAP_MEMBER(skin)
    UI_MESSAGE_HANDLER(WM_UIFORM_INIT, OnInitForm)
    UI_MESSAGE_HANDLER(WM_DESTROY, OnDestroy)
    UI_MESSAGE_HANDLER(kGraphEventMessage, OnGraphEvent)
    UI_MESSAGE_HANDLER(WM_TIMER, OnTimer)
    UI_CHAIN_MSG_MAP(UIForm<CPlayerForm, UIRectSkin>)
  UI_END_MSG_MAP()

  void OnPlay();
  void OnPause();
  void Stop();
  void OnSeek(int code, int position);
  void UpdateTime();
  // The picture shape of the project changed: the panel takes its width.
  void Relayout();

  // Project listeners.
  void OnProjectReset();
  void OnStepChanged();
  void OnCurrentAssetChanged(int32_t assetId);
  void OnAssetChanged(int32_t assetId);
  void OnAssetRemoving(CMediaAsset* asset);

  // The clip time that a seek slider position stands for; false when the slider has no
  // width or the clip no length.
  static bool SeekTimeAt(int position, int width, int64_t duration, int64_t& time);
  // The seek slider position of a clip time (0 to width); 0 when the clip has no length.
  static int SliderPositionAt(int64_t time, int width, int64_t duration);

  const CDSPlayer& Player() const { return player_; }
  CDSPlayer& Player() { return player_; }
  int32_t PanelTvType() const { return tvType_; }

 private:
  LRESULT OnInitForm(UINT, WPARAM, LPARAM, bool&);
  LRESULT OnDestroy(UINT, WPARAM, LPARAM, bool&);
  LRESULT OnNcHitTest(UINT, WPARAM, LPARAM, bool&) { return HTTRANSPARENT; }
  LRESULT OnPlayCommand(WORD, WORD, HWND, bool&);
  LRESULT OnStopCommand(WORD, WORD, HWND, bool&);
  LRESULT OnPauseCommand(WORD, WORD, HWND, bool&);
  LRESULT OnHScroll(UINT, WPARAM, LPARAM, bool&);
  LRESULT OnGraphEvent(UINT, WPARAM, LPARAM, bool&);
  LRESULT OnTimer(UINT, WPARAM, LPARAM, bool&);

  // The video's place in the panel for the current clip's picture shape.
  void PlaceVideo();
  // A render or run that failed: the preview stops and the user is told.
  void PlayFailed();
  void SetSeekPosition(int position);
  // The seek slider at the player's position.
  void FollowPosition();
  void StopListening();

  UIUpdateMap updateMap_;
  CDSPlayer player_;
  CDSPlayer::State stateBeforeDrag_ = CDSPlayer::kStopped;
  int64_t duration_ = 0;
  bool notDragging_ = true;
  int seekWidth_ = 0;
  int32_t tvType_ = kTvType16x9;
  // The project listened to, while listening.
  CProjectProperties* project_ = nullptr;
};
