/*
 * Two combo boxes mirror two project values, with each row carrying its project constant as item
 * data. A project reset selects the rows whose data match the project, and a user's choice sends
 * the chosen row's data to the matching setter. Rows are found by data rather than by position, so
 * their order is free to change. The reset listener lives from WM_CREATE until WM_DESTROY or the
 * destructor, whichever removes it first.
 */
#include "TvSystemForm.h"

#include "ProjectProperties.h"

namespace {

void AddItem(HWND combo, const wchar_t* text, int32_t data) {
  LRESULT index = SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
  // CB_ERR and CB_ERRSPACE are negative, so a row that could not be added gets no data.
  if (index >= 0) SendMessageW(combo, CB_SETITEMDATA, WPARAM(index), LPARAM(data));
}

}  // namespace

CTvSystemForm::CTvSystemForm(CProjectProperties& project) : project_(project) {}

CTvSystemForm::~CTvSystemForm() {
  Destroy();
  Unsubscribe();
}

LRESULT CTvSystemForm::OnCreate(UINT, WPARAM, LPARAM, bool&) {
  project_.ProjectReset().Add(this, &CTvSystemForm::OnProjectReset);
  subscribed_ = true;
  return 0;
}

void CTvSystemForm::Unsubscribe() {
  if (subscribed_) project_.ProjectReset().Remove(this, &CTvSystemForm::OnProjectReset);
  subscribed_ = false;
}

LRESULT CTvSystemForm::OnDestroy(UINT, WPARAM, LPARAM, bool& handled) {
  Unsubscribe();
  handled = false;
  return 0;
}

LRESULT CTvSystemForm::OnInit(UINT, WPARAM, LPARAM, bool&) {
  if (HWND system = GetControlWnd(kVideoSystem)) {
    AddItem(system, L"NTSC", kVideoSystemNtsc);
    AddItem(system, L"PAL", kVideoSystemPal);
  }
  if (HWND shape = GetControlWnd(kTvShape)) {
    AddItem(shape, L"16:9", kTvType16x9);
    AddItem(shape, L"4:3", kTvType4x3);
  }
  // The rows must exist before the project's values can be looked up among them.
  OnProjectReset();
  return 0;
}

// If no row carries the data, the selection stays as it was.
void CTvSystemForm::SelectByData(uint32_t id, int32_t data) {
  HWND combo = GetControlWnd(id);
  if (!combo) return;
  const LRESULT count = SendMessageW(combo, CB_GETCOUNT, 0, 0);
  for (LRESULT i = 0; i < count; ++i) {
    if (int32_t(SendMessageW(combo, CB_GETITEMDATA, WPARAM(i), 0)) == data) {
      SendMessageW(combo, CB_SETCURSEL, WPARAM(i), 0);
      return;
    }
  }
}

// CB_SETCURSEL raises no CBN_SELENDOK, so this update does not come back through OnChosen to the
// setters.
void CTvSystemForm::OnProjectReset() {
  SelectByData(kTvShape, project_.GetTvType());
  SelectByData(kVideoSystem, project_.GetVideoSystem());
}

LRESULT CTvSystemForm::OnChosen(WORD, WORD id, HWND, bool&) {
  HWND combo = GetControlWnd(id);
  if (!combo) return 0;
  const LRESULT index = SendMessageW(combo, CB_GETCURSEL, 0, 0);
  if (index < 0) return 0;
  const int32_t data = int32_t(SendMessageW(combo, CB_GETITEMDATA, WPARAM(index), 0));
  if (id == kVideoSystem)
    project_.SetVideoSystem(data);
  else
    project_.SetTvType(data);
  return 0;
}
