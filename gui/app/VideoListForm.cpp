/*
 * The form connects the clip strip, its scroll bar and two buttons to the project. A selection
 * notice from the strip sets the project's current asset, whose change event in turn enables or
 * disables the remove button. Adding and removing go to the project alone; the strip learns of
 * them through its own listeners. The strip has to be created before initialisation, which reads
 * its scroll state.
 */
#include "VideoListForm.h"

#include <commdlg.h>

#include "Nollex.h"
#include "ProjectPrompt.h"
#include "ProjectProperties.h"
#include "UIResManualCtrl.h"

CVideoListForm::CVideoListForm(CProjectProperties& project) : project_(project) {}

CVideoListForm::~CVideoListForm() {
  // The windows go first, while the strip object that serves its child window still exists.
  Destroy();
  list_.reset();
}

HWND CVideoListForm::CreateUIControl(HWND parent, const UIResManualCtrl& record) {
  // Null for every other record: this form makes only the strip itself.
  if (record.id != int32_t(kList)) return nullptr;
  auto list = std::make_unique<CVideoListCtrl>(project_);
  if (!list->CreateList(parent, record.rect, UINT(record.id))) {
    LogMsgW(L"CVideoListForm::CreateUIControl - failed to create panel control %d\n", int(record.id));
    return nullptr;
  }
  list->ApplySkin(record.font, record.colors);
  // The member is set only once the window exists, so a failed creation leaves it empty and the
  // other methods skip the strip.
  list_ = std::move(list);
  return list_->Handle();
}

LRESULT CVideoListForm::OnInit(UINT, WPARAM, LPARAM, bool&) {
  // Failing here comes before the subscription, so no listener is left to remove.
  if (!updateMap_.TakeChildWindows(*this)) return -1;
  project_.CurrentAssetChanged().Add(this, &CVideoListForm::OnCurrentAssetChanged);
  subscribed_ = true;
  if (list_) {
    CItemListCtrl::ScrollState state;
    list_->GetScrollState(state);
    SetScrollBar(state);
  }
  updateMap_.SetEnabled(kAdd, true);
  // Removal stays off until the project reports a current asset.
  updateMap_.SetEnabled(kRemove, false);
  updateMap_.Apply(true);
  return 0;
}

LRESULT CVideoListForm::OnDestroy(UINT, WPARAM, LPARAM, bool& handled) {
  if (subscribed_) project_.CurrentAssetChanged().Remove(this, &CVideoListForm::OnCurrentAssetChanged);
  subscribed_ = false;
  handled = false;
  return 0;
}

void CVideoListForm::OnCurrentAssetChanged(int32_t id) {
  updateMap_.SetEnabled(kRemove, id != -1);
  updateMap_.Apply();
}

LRESULT CVideoListForm::OnAdd(WORD, WORD, HWND, bool&) {
  OnAddButton();
  return 0;
}

LRESULT CVideoListForm::OnRemove(WORD, WORD, HWND, bool&) {
  if (!list_) return 0;
  const int selected = list_->GetSelectedIndex();
  // The range check covers an empty strip and a selection of -1.
  if (selected >= 0 && selected < list_->GetItemCount()) project_.RemoveAsset(list_->GetItemData(selected));
  return 0;
}

void CVideoListForm::OnAddButton() {
  static const wchar_t kFilter[] =
      L"Video files (all types)\0*.AVI;*.MOV;*.WMV;*.ASF;*.MPEG;*.MPG;*.VOB;*.DV;*.3GP;*.FLV;*.MKV;*.MP4\0"
      L"All files (*.*)\0*.*\0";
  OpenFileRequest request;
  // The filter holds embedded nulls between its pairs, so the length is given explicitly;
  // assigning it as a plain string would stop after the first label. The array size also counts
  // the closing null.
  request.filter.assign(kFilter, sizeof(kFilter) / sizeof(wchar_t));
  request.initialFolder = project_.Settings().lastVideoFolder;
  request.multiSelect = true;
  std::vector<std::wstring> paths;
  IProjectPrompt* prompt = project_.GetPrompt();
  if (!prompt || !prompt->AskOpenFiles(GetActiveWindow(), request, paths) || paths.empty()) {
    // A cancelled dialog ends here too; the common dialogs report error 0 for a cancel.
    LogMsgW(L"CVideoListForm::OnAddButton - open failed: %d\n", int(CommDlgExtendedError()));
    return;
  }
  GetInitialDialogFolder(project_.Settings().lastVideoFolder, paths.front());
  // The analysis runs here on the UI thread; the project shows the wait cursor meanwhile.
  project_.AddVideoFiles(paths, hwnd_);
}

void CVideoListForm::SetScrollBar(const CItemListCtrl::ScrollState& state) {
  if (HWND bar = GetControlWnd(kScrollBar)) CItemListCtrl::ShowScrollState(bar, state);
}

LRESULT CVideoListForm::OnListScrolled(int, NMHDR* header, bool&) {
  // The strip sends its scroll state as the notification itself, so the header pointer is read as
  // the whole structure.
  SetScrollBar(*reinterpret_cast<const CItemListCtrl::ScrollState*>(header));
  return 0;
}

LRESULT CVideoListForm::OnListSelection(int, NMHDR*, bool&) {
  const int selected = list_ ? list_->GetSelectedIndex() : -1;
  // A missing strip and an empty selection both give -1, so list_ is dereferenced only when it
  // exists.
  project_.SetCurrentAsset(selected < 0 ? -1 : list_->GetItemData(selected));
  return 0;
}

LRESULT CVideoListForm::OnScroll(UINT, WPARAM wParam, LPARAM, bool&) {
  if (list_) list_->ScrollFromBar(wParam);
  return 0;
}
