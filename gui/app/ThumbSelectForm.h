// The frame picker (form 119), embedded in the chapter list and in the button options:
// one frame of a clip (the preview, control 1071, a CThumbPanel) and a scroll bar over
// the clip's frames (1072) with which the user walks the clip: an arrow steps a frame
// forward or a tenth of a second back, dragging the thumb jumps to the keyframe at or
// before that frame. The parent hears of every move (WM_NOTIFY from control 119, code
// kMoved) and of the frame chosen when the thumb is let go (kChosen).
//
// The clip's decoder comes from the media library's cache whenever it is used (the cache
// may replace it between uses). Seeking is done on the UI thread under the wait cursor;
// a seek to where the picker already stands, or to where it was last asked to go, is not
// made again (an accurate seek in a long group of pictures takes a second). A clip
// without frames (or without a decoder) leaves the bar disabled.
#pragma once

#include <cstdint>
#include <memory>

#include "AspectRatio.h"
#include "MediaPosition.h"
#include "ThumbPanel.h"
#include "UIBrushSkin.h"
#include "UIForm.h"

class CAVSeek;
class CDibBitmap;
class CProjectProperties;
class CVideoAsset;
class UIResManualCtrl;

class CThumbSelectForm : public UIForm<CThumbSelectForm, UIBrushSkin> {
 public:
  static constexpr int kFormId = 119;
  // Transparent labels: the form paints under its controls (no WS_CLIPCHILDREN).
  static constexpr DWORD kStyle = WS_CHILD, kExStyle = 0;
  enum ControlId : uint32_t { kPreview = 1071, kFrames = 1072 };
  enum Notification : UINT { kMoved = 1, kChosen = 2 };
  // The span of the step back (100-ns units).
  static constexpr int64_t kStepBack = 1000000;

  explicit CThumbSelectForm(CProjectProperties& project);
  ~CThumbSelectForm() override;

  // Before the window exists: the clip to pick from (a video asset of the project);
  // whether it has a decoder. The picker starts at the clip's thumbnail frame unless it
  // is sent elsewhere first (SeekTo).
  bool SetAsset(int32_t assetId);
  // Jumps to the first frame at or after the position, without telling the parent.
  // Before the window exists the jump waits for it.
  void SeekTo(const MediaPosition& position);
  // The frame shown (owned by the preview; copy it to keep it); none without a decoder.
  const CDibBitmap* GetFrame() const;
  // Where the picker stands: the frame shown, or without a decoder where it was sent.
  const MediaPosition& Position() const { return position_; }
  bool HasDecoder() const;
  // How many times the picker had the decoder seek or step.
  int DecoderMoves() const { return moves_; }
  // The scroll bar's range top (the clip's frame count; 0 without frames).
  int32_t FrameCount() const { return frames_; }

  HWND CreateUIControl(HWND parent, const UIResManualCtrl& record);
  CThumbPanel* Preview() const { return preview_.get(); }

  UI_BEGIN_MSG_MAP(CThumbSelectForm)
    UI_MESSAGE_HANDLER(WM_UIFORM_INIT, OnInit)
    UI_MESSAGE_HANDLER(WM_NCHITTEST, OnHitTest)
    UI_MESSAGE_HANDLER(WM_HSCROLL, OnScroll)
    UI_CHAIN_MSG_MAP_MEMBER(skin)
    UI_CHAIN_MSG_MAP(UIForm<CThumbSelectForm, UIBrushSkin>)
  UI_END_MSG_MAP()

 private:
  LRESULT OnInit(UINT, WPARAM, LPARAM, bool&);
  LRESULT OnHitTest(UINT, WPARAM, LPARAM, bool&) { return HTTRANSPARENT; }
  LRESULT OnScroll(UINT, WPARAM wParam, LPARAM lParam, bool& handled);

  CVideoAsset* Clip() const;
  CAVSeek* Decoder() const;
  // The time of a scroll position: duration x position / frames, in 64 bits.
  int64_t TimeOfFrame(int32_t position) const;
  // An accurate seek to the position, then the picture shown.
  void Seek(const MediaPosition& position);
  // The decoder's picture into the preview, its position into the picker and the bar;
  // then the parent is told (code 0: not told).
  void ShowDecoderPicture(UINT notification);
  void Notify(UINT code);

  CProjectProperties& project_;
  int32_t assetId_ = -1;
  AspectPair aspect_;
  MediaPosition position_;
  MediaPosition target_;          // where the picker was last sent
  bool hasTarget_ = false;
  bool pending_ = false;          // sent before the window existed
  int32_t frames_ = 0;
  int32_t trackedFrame_ = -1;     // the frame the thumb's drag showed last
  int moves_ = 0;
  std::unique_ptr<CThumbPanel> preview_;
};
