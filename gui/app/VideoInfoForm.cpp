/*
 * Labels are filled from the project's current video asset, and three project events lead to the
 * same Refresh: another current clip, a change to that clip, and a reset. The form keeps no clip
 * pointer; it looks the asset up by id at each refresh or button click. The listeners are added
 * once the form is initialised and taken off together, guarded by one flag.
 */
#include "VideoInfoForm.h"

#include "ClipPropertiesForm.h"
#include "ProjectProperties.h"
#include "VideoAsset.h"

namespace {

// Media times count units of 100 nanoseconds.
constexpr int64_t kTicksPerSecond = 10000000;

std::wstring Number(int value) {
  wchar_t text[16];
  _snwprintf(text, 16, L"%d", value);
  // _snwprintf writes no terminator when the text fills the buffer, so the last character is set
  // by hand.
  text[15] = 0;
  return text;
}

}  // namespace

std::wstring CVideoInfoForm::LengthText(const MediaPosition& duration) {
  if (!duration.HasTime() || duration.time < 0) return L"-";
  // Part seconds are cut off, not rounded. For example, 37259999999 ticks give 3725 seconds, shown
  // as 01:02:05.
  const int64_t s = duration.time / kTicksPerSecond;
  wchar_t text[40];
  _snwprintf(text, 40, L"%02I64d:%02d:%02d", s / 3600, int((s / 60) % 60), int(s % 60));
  text[39] = 0;
  return text;
}

CVideoInfoForm::CVideoInfoForm(CProjectProperties& project) : project_(project) {}

CVideoInfoForm::~CVideoInfoForm() {
  Destroy();
  Unsubscribe();
}

LRESULT CVideoInfoForm::OnInit(UINT, WPARAM, LPARAM, bool&) {
  // The button stays disabled until Refresh finds a clip.
  if (HWND button = GetControlWnd(kProperties)) EnableWindow(button, FALSE);
  project_.CurrentAssetChanged().Add(this, &CVideoInfoForm::OnCurrentAssetChanged);
  project_.AssetChanged().Add(this, &CVideoInfoForm::OnAssetChanged);
  project_.ProjectReset().Add(this, &CVideoInfoForm::OnProjectReset);
  subscribed_ = true;
  return 0;
}

// The flag makes a second call do nothing, so WM_DESTROY and the destructor can both call this.
void CVideoInfoForm::Unsubscribe() {
  if (!subscribed_) return;
  project_.CurrentAssetChanged().Remove(this, &CVideoInfoForm::OnCurrentAssetChanged);
  project_.AssetChanged().Remove(this, &CVideoInfoForm::OnAssetChanged);
  project_.ProjectReset().Remove(this, &CVideoInfoForm::OnProjectReset);
  subscribed_ = false;
}

LRESULT CVideoInfoForm::OnDestroy(UINT, WPARAM, LPARAM, bool& handled) {
  Unsubscribe();
  handled = false;
  return 0;
}

void CVideoInfoForm::OnCurrentAssetChanged(int32_t id) { Refresh(id); }

void CVideoInfoForm::OnAssetChanged(int32_t id) {
  // Changes to clips other than the current one do not touch the labels.
  if (id == project_.GetCurrentAsset()) Refresh(id);
}

void CVideoInfoForm::OnProjectReset() { Refresh(project_.GetCurrentAsset()); }

void CVideoInfoForm::SetText(uint32_t id, const std::wstring& text) {
  if (HWND label = GetControlWnd(id)) SetWindowTextW(label, text.c_str());
}

void CVideoInfoForm::Refresh(int32_t assetId) {
  const CVideoAsset* clip = project_.GetVideoAsset(assetId);
  if (HWND button = GetControlWnd(kProperties)) EnableWindow(button, clip != nullptr);
  if (!clip) {
    for (uint32_t id : {kWidth, kHeight, kVideoCodec, kAudioCodec, kLength}) SetText(id, L"");
    return;
  }
  SetText(kWidth, Number(clip->GetWidth()));
  SetText(kHeight, Number(clip->GetHeight()));
  SetText(kVideoCodec, clip->GetVideoCodecName().empty() ? L"-" : clip->GetVideoCodecName());
  SetText(kAudioCodec, clip->GetAudioCodecName().empty() ? L"-" : clip->GetAudioCodecName());
  SetText(kLength, LengthText(clip->GetDuration()));
}

LRESULT CVideoInfoForm::OnProperties(WORD, WORD, HWND, bool&) {
  // The clip is fetched anew at the click, and nothing opens if the current id names no video.
  CVideoAsset* clip = project_.GetVideoAsset(project_.GetCurrentAsset());
  if (clip) CClipPropertiesForm::Open(hwnd_, *clip);
  return 0;
}
