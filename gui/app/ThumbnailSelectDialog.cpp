/*
 * Edits a working copy of a page's chapters, held in chapters_, with current_ as the row that the
 * list, the caption field, the time and the picker all show. Changes to the set or order of
 * chapters go through Rebuild, which refills the list and ends in ShowCurrent; a caption edit
 * rewrites just its own row. The picker reports back through OnFrameMoved and OnFrameChosen, which
 * write its position into the current chapter. Two flags, rebuilding_ and writingCaption_, keep
 * the dialog from reacting to notifications that its own updates cause.
 */
#include "ThumbnailSelectDialog.h"

#include <commctrl.h>

#include <vector>

#include "MenuButton.h"
#include "MenuEdits.h"
#include "MenuPage.h"
#include "ProjectProperties.h"
#include "UIEdit.h"
#include "VideoAsset.h"
#include "WaitCursor.h"

CThumbnailSelectDialog::CThumbnailSelectDialog(CProjectProperties& project, int32_t menuId)
    : project_(project), picker_(project) {
  CMenuPage* page = project.GetMenu(menuId);
  // A missing page or one that is not a child leaves page_ null; the picker is then not created
  // and the list stays empty.
  page_ = page && page->IsChild() ? page : nullptr;
  if (!page_) return;
  // The chapters exist before the picker does, so that it starts at the current one.
  chapters_.FillFromPage(*page_);
  const int selected = chapters_.RowOfButton(page_->buttons.selected);
  current_ = selected < 0 ? 0 : selected;
}

HWND CThumbnailSelectDialog::CreateSubForm(uint32_t id) {
  if (id != CThumbSelectForm::kFormId || !page_) return nullptr;
  // The clip has to be set first. The picker has no window yet, so SeekTo only stores its target,
  // replacing the start that SetAsset chose.
  picker_.SetAsset(page_->refAsset);
  if (const CChapterItem* item = chapters_.RowItem(current_)) picker_.SeekTo(item->position);
  return CreateChildForm(picker_);
}

LRESULT CThumbnailSelectDialog::OnInit(UINT, WPARAM, LPARAM, bool&) {
  if (!updateMap_.TakeChildWindows(*this)) return -1;
  if (!page_) return 0;
  if (HWND list = List()) {
    SetWindowLongPtrW(list, GWL_STYLE,
                      GetWindowLongPtrW(list, GWL_STYLE) | LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_NOCOLUMNHEADER);
    ListView_SetExtendedListViewStyle(list, LVS_EX_FULLROWSELECT);
    RECT client = {0, 0, 0, 0};
    GetClientRect(list, &client);
    LVCOLUMNW column = {};
    column.mask = LVCF_WIDTH;
    column.cx = client.right;
    SendMessageW(list, LVM_INSERTCOLUMNW, 0, LPARAM(&column));
  }
  Rebuild();
  return 0;
}

int CThumbnailSelectDialog::SelectedRow() const {
  HWND list = List();
  // Starting from -1 searches from the first row; the result is -1 when no row is selected.
  return list ? int(SendMessageW(list, LVM_GETNEXTITEM, WPARAM(-1), LVNI_SELECTED)) : -1;
}

void CThumbnailSelectDialog::SelectRow(int row) {
  HWND list = List();
  if (!list || row < 0) return;
  ListView_SetItemState(list, row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  ListView_EnsureVisible(list, row, FALSE);
}

void CThumbnailSelectDialog::Rebuild() {
  CWaitCursor wait;
  HWND list = List();
  if (!list) return;
  // Deleting, inserting and selecting rows all raise LVN_ITEMCHANGED; unmuted, OnRowChanged could
  // change current_ halfway through the refill.
  rebuilding_ = true;
  SendMessageW(list, LVM_DELETEALLITEMS, 0, 0);
  const std::vector<CChapterItem*> rows = chapters_.Rows();
  for (size_t i = 0; i < rows.size(); ++i) {
    const std::wstring text = rows[i]->RowText();
    LVITEMW item = {};
    item.mask = LVIF_TEXT | LVIF_PARAM;
    item.iItem = int(i);
    item.pszText = const_cast<wchar_t*>(text.c_str());
    item.lParam = LPARAM(rows[i]);
    SendMessageW(list, LVM_INSERTITEMW, 0, LPARAM(&item));
  }
  // Keeps current_ on an existing row: with four rows, 4 becomes 3. For an empty list the result
  // is -1, which the next line turns into 0.
  if (current_ >= int(rows.size())) current_ = int(rows.size()) - 1;
  if (current_ < 0) current_ = 0;
  SelectRow(current_);
  rebuilding_ = false;
  // The selection above was muted, so the fields and the picker are filled by this direct call.
  ShowCurrent();
  updateMap_.SetEnabled(kAdd, chapters_.CanAdd());
  updateMap_.SetEnabled(kDelete, chapters_.CanDelete());
  updateMap_.Apply();
}

void CThumbnailSelectDialog::SetCaptionField(const std::wstring& text) {
  if (HWND edit = GetControlWnd(kCaption)) SetWindowTextW(edit, text.c_str());
}

void CThumbnailSelectDialog::ShowCurrent() {
  CChapterItem* item = chapters_.RowItem(current_);
  if (!item) return;
  // Setting the text raises EN_CHANGE within the call; without the flag OnCaptionChanged would
  // store the caption again and rewrite the row.
  writingCaption_ = true;
  SetCaptionField(item->caption);
  writingCaption_ = false;
  if (HWND edit = GetControlWnd(kCaption)) EnableWindow(edit, !item->timeAsCaption);
  position_ = item->position;
  // SeekTo does not notify, so showing a chapter never changes its start, even when the picker
  // lands on a slightly later frame.
  picker_.SeekTo(item->position);
  if (HWND time = GetControlWnd(kTime)) SetWindowTextW(time, item->TimeText().c_str());
  if (HWND check = GetControlWnd(kTimeAsCaption))
    SendMessageW(check, BM_SETCHECK, item->timeAsCaption ? BST_CHECKED : BST_UNCHECKED, 0);
}

void CThumbnailSelectDialog::RewriteRow(int row) {
  const CChapterItem* item = chapters_.RowItem(row);
  HWND list = List();
  if (!item || !list) return;
  const std::wstring text = item->RowText();
  LVITEMW lv = {};
  lv.iSubItem = 0;
  lv.pszText = const_cast<wchar_t*>(text.c_str());
  // Replaces only the row's text, so selection and scroll position survive, which matters while
  // the user is typing.
  SendMessageW(list, LVM_SETITEMTEXTW, WPARAM(row), LPARAM(&lv));
}

LRESULT CThumbnailSelectDialog::OnRowChanged(int, NMHDR* header, bool&) {
  if (rebuilding_) return 0;
  const NMLISTVIEW* change = reinterpret_cast<const NMLISTVIEW*>(header);
  // Moving the selection reports both the row that loses it and the row that gains it; only the
  // gain counts.
  if (!(change->uChanged & LVIF_STATE) || !(change->uNewState & LVIS_SELECTED)) return 0;
  const int row = change->iItem;
  if (row < 0 || row == current_) return 0;
  current_ = row;
  ShowCurrent();
  return 0;
}

LRESULT CThumbnailSelectDialog::OnListClick(int, NMHDR*, bool&) {
  // A click beside the rows takes the selection away; a row stays chosen all the same.
  const int row = SelectedRow();
  if (row < 0) {
    // Selecting current_ again comes back through OnRowChanged, which ignores it because the row
    // is unchanged.
    SelectRow(current_);
  } else if (row != current_) {
    current_ = row;
    ShowCurrent();
  }
  return 0;
}

LRESULT CThumbnailSelectDialog::OnAdd(WORD, WORD, HWND, bool&) {
  CVideoAsset* clip = page_ ? project_.GetVideoAsset(page_->refAsset) : nullptr;
  if (!clip || !chapters_.CanAdd()) return 0;
  const MediaPosition start = chapters_.NextStart(clip->GetDuration());
  auto created = std::make_unique<CChapterItem>(-1, start, FormatPlayTime(start.time), true);
  // Taken before the move, since created is empty once the list owns the chapter.
  CChapterItem* item = created.get();
  current_ = chapters_.Insert(std::move(created));
  // This also sends the picker to the new start, so GetFrame() and Position() below already belong
  // to the new chapter.
  Rebuild();
  // The picker stands at the first frame at or after the start: that frame is where
  // the chapter begins, and it may lie after another chapter, so the chapter is placed
  // again by it. Without a decoder there is neither a frame nor a better start.
  if (const CDibBitmap* frame = picker_.GetFrame()) {
    // A copy, because the preview frees its picture as soon as the next one arrives.
    item->thumbnail = frame->Clone();
    // For example, a start of 50,000,000 between frames at 49,900,000 and 50,300,000 becomes
    // 50,300,000. The second Rebuild costs no further seek, as the picker already stands there.
    if (picker_.Position() != item->position) {
      item->position = picker_.Position();
      if (item->timeAsCaption) item->caption = item->TimeText();
      current_ = chapters_.Replace(item);
      Rebuild();
    }
  }
  return 0;
}

LRESULT CThumbnailSelectDialog::OnDelete(WORD, WORD, HWND, bool&) {
  if (!chapters_.CanDelete()) return 0;
  // The list names the row that is current after the deletion, and Rebuild keeps it within range.
  current_ = chapters_.DeleteRow(current_);
  Rebuild();
  return 0;
}

LRESULT CThumbnailSelectDialog::OnCaptionChanged(WORD, WORD, HWND, bool&) {
  if (writingCaption_) return 0;
  CChapterItem* item = chapters_.RowItem(current_);
  HWND edit = GetControlWnd(kCaption);
  if (!item || !edit) return 0;
  // One more than the length, for the terminating null; an empty field still gets a valid buffer.
  std::vector<wchar_t> text(size_t(GetWindowTextLengthW(edit)) + 1);
  GetWindowTextW(edit, text.data(), int(text.size()));
  item->caption = text.data();
  RewriteRow(current_);
  return 0;
}

LRESULT CThumbnailSelectDialog::OnTimeAsCaption(WORD, WORD, HWND, bool&) {
  CChapterItem* item = chapters_.RowItem(current_);
  HWND check = GetControlWnd(kTimeAsCaption);
  if (!item || !check) return 0;
  // Unchecking leaves the time text in place as an ordinary caption and opens the field for
  // editing.
  item->timeAsCaption = SendMessageW(check, BM_GETCHECK, 0, 0) == BST_CHECKED;
  if (HWND edit = GetControlWnd(kCaption)) EnableWindow(edit, !item->timeAsCaption);
  if (item->timeAsCaption) {
    position_ = picker_.Position();
    // Through the field's change notification the time becomes the caption.
    SetCaptionField(FormatPlayTime(position_.HasTime() ? position_.time : 0));
  }
  return 0;
}

void CThumbnailSelectDialog::TakePickerPosition() {
  CChapterItem* item = chapters_.RowItem(current_);
  if (!item) return;
  position_ = item->position = picker_.Position();
  if (HWND time = GetControlWnd(kTime)) SetWindowTextW(time, item->TimeText().c_str());
  if (item->timeAsCaption) {
    item->caption = item->TimeText();
    // The caption is already stored, so the field is written silently and the row is updated
    // directly.
    writingCaption_ = true;
    SetCaptionField(item->caption);
    writingCaption_ = false;
    RewriteRow(current_);
  }
}

LRESULT CThumbnailSelectDialog::OnFrameMoved(int, NMHDR*, bool&) {
  // A move changes the start and the texts but not the order of rows or the thumbnail; those wait
  // for OnFrameChosen, so rows do not jump during a drag.
  TakePickerPosition();
  return 0;
}

LRESULT CThumbnailSelectDialog::OnFrameChosen(int, NMHDR*, bool&) {
  TakePickerPosition();
  CChapterItem* item = chapters_.RowItem(current_);
  if (!item) return 0;
  if (const CDibBitmap* frame = picker_.GetFrame()) item->thumbnail = frame->Clone();
  // The new start may put the chapter before or after its neighbours, so current_ follows it to
  // the row it now has.
  current_ = chapters_.Replace(item);
  Rebuild();
  return 0;
}

LRESULT CThumbnailSelectDialog::OnOk(WORD, WORD, HWND, bool&) {
  // Marked here and not at each change, so leaving by Cancel does not mark the project edited.
  MarkMenuEdited(project_);
  EndModal(kAccepted);
  return 0;
}
