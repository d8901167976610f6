/*
 * Edits a clip live: each click on an aspect, interlace or field order control goes straight to
 * the project through ModifyAsset. OnInit therefore records the opening values, and OnCancel puts
 * back those that differ. OK has nothing left to write and just checks that the length can be
 * read. The controls' check and enable states go through updateMap_: the Show and Enable helpers
 * set them there, and the handlers then call Apply.
 */
#include "ClipPropertiesForm.h"

#include <vector>

#include "PathLabel.h"
#include "ProjectProperties.h"
#include "ProjectXml.h"
#include "UIEdit.h"
#include "UIResManager.h"
#include "VideoAsset.h"

namespace {

constexpr int64_t kTicksPerSecond = 10000000;
constexpr int64_t kLongestShown = 99 * 3600 + 59 * 60 + 59;  // what two hour digits carry

}  // namespace

std::wstring CClipPropertiesForm::LengthText(const MediaPosition& duration) {
  // An unset or negative duration reads as zero.
  if (!duration.HasTime() || duration.time < 0) return L"00:00:00";
  int64_t s = duration.time / kTicksPerSecond;
  // Keeps the hours at two digits, as the edit's mask in OnInit expects: 400000 s becomes 359999
  // s, shown as "99:59:59".
  if (s > kLongestShown) s = kLongestShown;
  wchar_t text[32];
  _snwprintf(text, 32, L"%02d:%02d:%02d", int(s / 3600), int((s / 60) % 60), int(s % 60));
  text[31] = 0;
  return text;
}

CClipPropertiesForm::CClipPropertiesForm(CProjectProperties& project) : project_(project) {}

int CClipPropertiesForm::Open(HWND from, CVideoAsset& clip) {
  CClipPropertiesForm dialog(CProjectProperties::Instance());
  dialog.SetClip(&clip);
  // The caller may pass a child control, so its top-level window is looked up for the modal run.
  HWND top = from ? GetAncestor(from, GA_ROOT) : nullptr;
  return dialog.DoModal(top);
}

void CClipPropertiesForm::Check(uint32_t id, bool checked) { updateMap_.SetChecked(id, checked); }

bool CClipPropertiesForm::IsChecked(uint32_t id) {
  // Takes the control's present state into the map first, since the user's click changed it there
  // and not in the map.
  updateMap_.TakeCheck(id);
  return updateMap_.IsChecked(id);
}

void CClipPropertiesForm::Enable(uint32_t id, bool enabled) { updateMap_.SetEnabled(id, enabled); }

void CClipPropertiesForm::ShowAspect(const AspectPair& aspect) {
  // Each box is set or cleared explicitly, so choosing one clears the others; an aspect that
  // matches none leaves all three clear.
  Check(kAspect4x3, aspect == AspectPair(4, 3));
  Check(kAspect16x9, aspect == AspectPair(16, 9));
  Check(kAspectSquare, aspect.IsSquare());
}

void CClipPropertiesForm::ShowFieldOrder(int32_t order) {
  // A value other than 1 or 2 clears both, which OnInit uses for a clip that is not interlaced.
  Check(kTopFieldFirst, order == 1);
  Check(kBottomFieldFirst, order == 2);
}

void CClipPropertiesForm::EnableFieldOrder(bool enabled) {
  Enable(kFieldOrderGroup, enabled);
  Enable(kTopFieldFirst, enabled);
  Enable(kBottomFieldFirst, enabled);
}

std::wstring CClipPropertiesForm::LengthEditText() const {
  HWND edit = GetControlWnd(kLength);
  if (!edit) return std::wstring();
  std::vector<wchar_t> text(size_t(GetWindowTextLengthW(edit)) + 1);
  GetWindowTextW(edit, text.data(), int(text.size()));
  return text.data();
}

void CClipPropertiesForm::ShowPath() { ShowCompactPath(GetControlWnd(kPath), clip_->GetPath()); }

LRESULT CClipPropertiesForm::OnInit(UINT, WPARAM, LPARAM, bool&) {
  // Everything below uses clip_ and the child windows, so the dialog does not start without them.
  if (!clip_ || !updateMap_.TakeChildWindows(*this)) return -1;
  // Filling the length edit below can raise a change notification; the flag keeps OnLengthChanged
  // from taking it for an edit.
  initialising_ = true;
  // The values OnCancel returns to; they must be read before any handler can modify the clip.
  openInterlaced_ = clip_->IsInterlaced();
  openFieldOrder_ = clip_->GetFieldOrder();
  openAspect_ = clip_->GetDisplayAspect();
  openDuration_ = clip_->GetDuration();

  ShowPath();
  ShowAspect(openAspect_);
  EnableFieldOrder(openInterlaced_);
  Check(kInterlaced, openInterlaced_);
  ShowFieldOrder(openInterlaced_ ? openFieldOrder_ : 0);

  if (HWND edit = GetControlWnd(kLength)) {
    static const uint32_t kDigits[] = {'0', '1', '2', '3', '4', '5', '6', '7', '8', '9', 0};
    SendMessageW(edit, UIEdit::kSetMask, reinterpret_cast<WPARAM>(kDigits), reinterpret_cast<LPARAM>(L"##:##:##"));
    // Remembered so that OnLengthChanged can tell new text from the text put here.
    shownLength_ = LengthText(openDuration_);
    SetWindowTextW(edit, shownLength_.c_str());
    SendMessageW(edit, EM_SETREADONLY, TRUE, 0);
  }
  updateMap_.Apply(true);
  initialising_ = false;
  return 0;
}

LRESULT CClipPropertiesForm::OnAspect(WORD code, WORD id, HWND, bool&) {
  if (code != BN_CLICKED || !clip_) return 0;
  AssetEdit edit;
  // The mask names what this edit carries; the other fields keep their defaults and are not meant
  // to be applied.
  edit.mask = AssetEdit::kDisplayAspect;
  const AspectPair aspect = id == kAspect4x3 ? AspectPair(4, 3) : id == kAspect16x9 ? AspectPair(16, 9) : AspectPair(1, 1);
  edit.aspectX = aspect.width;
  edit.aspectY = aspect.height;
  project_.ModifyAsset(clip_->GetId(), edit);
  ShowAspect(aspect);
  updateMap_.Apply();
  return 0;
}

LRESULT CClipPropertiesForm::OnInterlaced(WORD code, WORD, HWND, bool&) {
  if (code != BN_CLICKED || !clip_) return 0;
  // Read from the control, because the notification says that it was clicked but not which way.
  const bool interlaced = IsChecked(kInterlaced);
  AssetEdit edit;
  edit.mask = AssetEdit::kInterlaced;
  edit.interlaced = interlaced;
  project_.ModifyAsset(clip_->GetId(), edit);
  // The field order can be chosen only while the clip is interlaced.
  EnableFieldOrder(interlaced);
  updateMap_.Apply();
  return 0;
}

LRESULT CClipPropertiesForm::OnFieldOrder(WORD code, WORD id, HWND, bool&) {
  if (code != BN_CLICKED || !clip_) return 0;
  const int32_t order = id == kTopFieldFirst ? 1 : 2;
  AssetEdit edit;
  edit.mask = AssetEdit::kFieldOrder;
  edit.fieldOrder = order;
  project_.ModifyAsset(clip_->GetId(), edit);
  ShowFieldOrder(order);
  updateMap_.Apply();
  return 0;
}

LRESULT CClipPropertiesForm::OnLengthChanged(WORD, WORD, HWND, bool&) {
  if (initialising_ || !clip_) return 0;
  const std::wstring text = LengthEditText();
  // The text holds whole seconds, so writing it back unchanged would lose precision: a clip of
  // 90.5 s shows "00:01:30" and would become 90 s.
  if (text == shownLength_) return 0;
  MediaPosition length;
  // Text that does not parse, such as a half-finished entry, leaves the clip as it is.
  if (!projxml::ReadTime(text, length)) return 0;
  AssetEdit edit;
  edit.mask = AssetEdit::kDuration;
  edit.duration = MediaPosition(length.time, -1);
  project_.ModifyAsset(clip_->GetId(), edit);
  // Updated only after the clip was modified, so it stays the text that matches the clip.
  shownLength_ = text;
  return 0;
}

LRESULT CClipPropertiesForm::OnOk(WORD code, WORD, HWND, bool& handled) {
  // A button click has code 0 (BN_CLICKED); other notifications from the button are passed on
  // unhandled.
  if (code != 0) {
    handled = false;
    return 0;
  }
  MediaPosition length;
  // When the length cannot be read the dialog stays open, reports it and returns the focus to the
  // field.
  if (projxml::ReadTime(LengthEditText(), length)) {
    EndModal(kAccepted);
    return 0;
  }
  const UIResManager& res = UIResManager::Instance();
  project_.ShowMessage(hwnd_, res.GetString(kStringInvalidLength), res.GetString(kStringErrorCaption),
                       MB_OK | MB_ICONERROR);
  if (HWND edit = GetControlWnd(kLength)) SetFocus(edit);
  return 0;
}

LRESULT CClipPropertiesForm::OnCancel(WORD code, WORD, HWND, bool& handled) {
  if (code != 0) {
    handled = false;
    return 0;
  }
  if (clip_) {
    AssetEdit edit;
    // Compares the clip as it is now, not what was clicked: going from 4:3 to 16:9 and back sets
    // no bit, while staying at 16:9 sets just the aspect bit.
    if (clip_->IsInterlaced() != openInterlaced_) edit.mask |= AssetEdit::kInterlaced;
    if (clip_->GetDisplayAspect() != openAspect_) edit.mask |= AssetEdit::kDisplayAspect;
    if (clip_->GetFieldOrder() != openFieldOrder_) edit.mask |= AssetEdit::kFieldOrder;
    if (clip_->GetDuration() != openDuration_) edit.mask |= AssetEdit::kDuration;
    // All opening values are filled in, but the mask picks those to restore.
    edit.interlaced = openInterlaced_;
    edit.aspectX = openAspect_.width;
    edit.aspectY = openAspect_.height;
    edit.fieldOrder = openFieldOrder_;
    edit.duration = openDuration_;
    // With nothing changed the project is not touched at all.
    if (edit.mask) project_.ModifyAsset(clip_->GetId(), edit);
  }
  EndModal(kCancelled);
  return 0;
}
