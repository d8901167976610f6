/*
 * Shows one frame of a clip and moves through the clip with a decoder that is looked up again for
 * each use. Moves come from the scroll bar (OnScroll) or from the owner (SeekTo), and both end in
 * ShowDecoderPicture, which brings the preview, position_ and the bar into line. Only scroll bar
 * moves notify the parent. SetAsset has to come before the window is made; a SeekTo made that
 * early is kept in target_ and carried out by OnInit.
 */
#include "ThumbSelectForm.h"

#include "AVSeek.h"
#include "DibBitmap.h"
#include "Nollex.h"
#include "ProjectProperties.h"
#include "UIResManualCtrl.h"
#include "VideoAsset.h"
#include "WaitCursor.h"

CThumbSelectForm::CThumbSelectForm(CProjectProperties& project) : project_(project) {}

CThumbSelectForm::~CThumbSelectForm() {
  // The windows are destroyed before the preview object that stands behind one of them.
  Destroy();
  preview_.reset();
}

CVideoAsset* CThumbSelectForm::Clip() const { return project_.GetVideoAsset(assetId_); }

// Both the clip and its decoder may be missing, so callers test for null; the pointer is not kept
// in a member.
CAVSeek* CThumbSelectForm::Decoder() const {
  CVideoAsset* clip = Clip();
  return clip ? project_.Media().GetAVSeek(clip->GetPath().c_str()) : nullptr;
}

bool CThumbSelectForm::HasDecoder() const { return Decoder() != nullptr; }

const CDibBitmap* CThumbSelectForm::GetFrame() const { return preview_ ? preview_->Picture() : nullptr; }

bool CThumbSelectForm::SetAsset(int32_t assetId) {
  CWaitCursor wait;
  assetId_ = assetId;
  CVideoAsset* clip = Clip();
  if (!clip) return false;
  aspect_ = clip->GetDisplayAspect();
  MediaPosition start = clip->GetThumbnailPosition();
  CAVSeek* decoder = Decoder();
  if (!decoder) {
    position_ = start;
    return false;
  }
  if (!start.HasTime()) start = decoder->GetCurrentPosition();
  // The thumbnail's own frame is where the clip's analysis stopped; the frame after it
  // is where the picker starts unless sent elsewhere before it is shown.
  if (!pending_) {
    // One unit of 100 ns is enough to pass the thumbnail: from a frame at 400,000 the target is
    // 400,001, and an accurate seek then lands on the following frame.
    target_ = MediaPosition(start.HasTime() ? start.time + 1 : start.time, -1);
    pending_ = true;
  }
  position_ = decoder->GetCurrentPosition();
  return true;
}

HWND CThumbSelectForm::CreateUIControl(HWND parent, const UIResManualCtrl& record) {
  if (record.id != int32_t(kPreview)) return nullptr;
  auto preview = std::make_unique<CThumbPanel>();
  if (!preview->CreatePanel(parent, record.rect, UINT(record.id))) {
    LogMsgW(L"CThumbSelectForm::CreateUIControl - failed to create control %d\n", int(record.id));
    return nullptr;
  }
  preview_ = std::move(preview);
  return preview_->Handle();
}

LRESULT CThumbSelectForm::OnInit(UINT, WPARAM, LPARAM, bool&) {
  CWaitCursor wait;
  CVideoAsset* clip = Clip();
  if (preview_ && clip) {
    RECT client = {0, 0, 0, 0}, frame, picture;
    GetClientRect(preview_->Handle(), &client);
    clip->CalcPictureRect(client, frame, picture);
    preview_->SetPictureRect(picture);
  }
  CAVSeek* decoder = Decoder();
  frames_ = clip && decoder ? clip->GetDuration().frame : 0;
  if (frames_ < 0) frames_ = 0;
  if (HWND bar = GetControlWnd(kFrames)) {
    // With a page of 1 the thumb can reach the range's top: for 250 frames the positions run from
    // 0 to 250.
    SCROLLINFO info = {sizeof(info), SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL, 0, frames_, 1,
                       position_.frame > 0 ? position_.frame : 0, 0};
    SetScrollInfo(bar, SB_CTL, &info, TRUE);
    // Without frames the bar has nothing to walk, and no position to divide by.
    EnableWindow(bar, frames_ > 0);
  }
  if (pending_) {
    pending_ = false;
    if (decoder) {
      Seek(target_);
    } else {
      // With nothing to decode, the requested position itself becomes the one that Position()
      // reports.
      position_ = target_;
      hasTarget_ = true;
    }
  } else if (decoder) {
    ShowDecoderPicture(0);
  }
  return 0;
}

void CThumbSelectForm::SeekTo(const MediaPosition& position) {
  if (!hwnd_) {
    target_ = position;
    hasTarget_ = true;
    pending_ = true;
    return;
  }
  // Both tests are needed. A seek to a time between two frames lands on the later one, so
  // position_ then differs from target_, and asking for the same time again is caught only by the
  // first test.
  if ((hasTarget_ && position == target_) || position == position_) return;
  if (!HasDecoder()) {
    position_ = target_ = position;
    hasTarget_ = true;
    return;
  }
  Seek(position);
}

void CThumbSelectForm::Seek(const MediaPosition& position) {
  target_ = position;
  hasTarget_ = true;
  CWaitCursor wait;
  CAVSeek* decoder = Decoder();
  if (!decoder) return;
  ++moves_;
  decoder->Seek(position, CAVSeek::kSeekAccurate);
  ShowDecoderPicture(0);
}

int64_t CThumbSelectForm::TimeOfFrame(int32_t position) const {
  const CVideoAsset* clip = Clip();
  if (!clip || frames_ <= 0 || !clip->GetDuration().HasTime()) return 0;
  // Multiplying before dividing keeps the precision: for a clip of 100,000,000 units and 250
  // frames, position 125 gives 50,000,000.
  return clip->GetDuration().time * int64_t(position) / frames_;
}

LRESULT CThumbSelectForm::OnScroll(UINT, WPARAM wParam, LPARAM lParam, bool& handled) {
  HWND bar = GetControlWnd(kFrames);
  if (!bar || HWND(lParam) != bar) {
    // A scroll message from another bar is left unhandled, so the rest of the message map can see
    // it.
    handled = false;
    return 0;
  }
  CAVSeek* decoder = Decoder();
  if (!decoder || frames_ <= 0) return 0;
  CWaitCursor wait;
  const int code = LOWORD(wParam);
  switch (code) {
    case SB_LINERIGHT:
      ++moves_;
      decoder->Step(MediaPosition(MediaPosition::kUnsetTime, 1));
      break;
    case SB_LINELEFT:
      ++moves_;
      decoder->SeekBackward(kStepBack);
      break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: {
      // The bar's whole position: the word of the message ends at 65,535 frames.
      SCROLLINFO info = {sizeof(info), SIF_TRACKPOS | SIF_POS};
      GetScrollInfo(bar, SB_CTL, &info);
      const int32_t frame = code == SB_THUMBTRACK ? info.nTrackPos : info.nPos;
      // Letting the thumb go where the drag showed it chooses that frame as it stands.
      if (code == SB_THUMBPOSITION && frame == trackedFrame_) break;
      trackedFrame_ = code == SB_THUMBTRACK ? frame : -1;
      ++moves_;
      // Keyframe seeks keep a drag responsive; the picture shown may therefore lie before the
      // frame under the thumb.
      decoder->Seek(MediaPosition(TimeOfFrame(frame), -1), CAVSeek::kSeekKeyframe);
      break;
    }
    default:
      // Other codes move nothing and tell nothing. SB_ENDSCROLL is one of them; it closes a scroll
      // action and would otherwise notify the parent a second time.
      return 0;
  }
  if (code != SB_THUMBTRACK && code != SB_THUMBPOSITION) trackedFrame_ = -1;
  // The user has left the old target. If it were kept, a later SeekTo back to it would be taken
  // for a repeat and skipped.
  target_ = MediaPosition();
  hasTarget_ = false;
  ShowDecoderPicture(code == SB_THUMBPOSITION ? kChosen : kMoved);
  return 0;
}

void CThumbSelectForm::ShowDecoderPicture(UINT notification) {
  CAVSeek* decoder = Decoder();
  if (!decoder) return;
  std::unique_ptr<CDibBitmap> picture = decoder->GetFrameDib();
  if (picture) picture->SetDisplayAspect(aspect_.width, aspect_.height);
  // Preview, position_ and bar are all updated before the parent is told, because its handler
  // reads GetFrame() and Position().
  if (preview_) preview_->SetPicture(std::move(picture));
  position_ = decoder->GetCurrentPosition();
  if (HWND bar = GetControlWnd(kFrames)) {
    // The decoder's frame number is held within 0 to frames_, the range OnInit gave the bar.
    const int32_t frame = position_.frame < 0 ? 0 : position_.frame > frames_ ? frames_ : position_.frame;
    SCROLLINFO info = {sizeof(info), SIF_POS, 0, 0, 0, frame, 0};
    SetScrollInfo(bar, SB_CTL, &info, TRUE);
  }
  if (notification) Notify(notification);
}

void CThumbSelectForm::Notify(UINT code) {
  NMHDR header = {hwnd_, UINT_PTR(kFormId), code};
  // Sent rather than posted: the header lives on this stack, and the parent's handler finishes
  // before the call returns.
  SendMessageW(GetParent(hwnd_), WM_NOTIFY, WPARAM(kFormId), LPARAM(&header));
}
