/*
 * Keeps the chapters sorted by start time and maps between them and the row numbers, which skip
 * deleted entries. Insert is what keeps the order, and both filling and re-timing go through it.
 * Deleted chapters that came from a button stay in items_ so that TakeEdits can report their
 * removal. Row numbers are worked out on each call, so one obtained earlier may be stale after an
 * insert, replace or delete.
 */
#include "ChapterList.h"

#include <algorithm>

#include "MenuPage.h"

void CChapterList::FillFromPage(const CMenuPage& page) {
  items_.clear();
  for (const auto& button : page.buttons.Buttons())
    Insert(std::make_unique<CChapterItem>(button->Id(), button->playPos, button->caption.text,
                                          button->useTimeAsCaption));
}

int CChapterList::Insert(std::unique_ptr<CChapterItem> item) {
  const int64_t time = item->Time();
  // Strictly greater, so equal times keep their order of insertion: a new 20 put into 10, 20, 30
  // lands after the existing 20, at row 2 if none is deleted.
  auto at = std::find_if(items_.begin(), items_.end(), [&](const auto& other) { return other->Time() > time; });
  CChapterItem* inserted = items_.insert(at, std::move(item))->get();
  return RowOf(inserted);
}

int CChapterList::Replace(CChapterItem* item) {
  // Searched by address, because the item's time has already changed and no longer tells where it
  // sits.
  auto at = std::find_if(items_.begin(), items_.end(), [&](const auto& other) { return other.get() == item; });
  if (at == items_.end()) return -1;
  // Ownership is taken out before the erase, which would otherwise destroy the item.
  std::unique_ptr<CChapterItem> taken = std::move(*at);
  items_.erase(at);
  return Insert(std::move(taken));
}

MediaPosition CChapterList::NextStart(const MediaPosition& duration) const {
  MediaPosition last(0, -1);
  for (const auto& item : items_)
    if (!item->deleted && item->position.HasTime() && item->position.time > last.time) last = item->position;
  const int64_t length = duration.HasTime() && duration.time > 0 ? duration.time : 0;
  // With a length of 120 s and a latest start of 60 s the next is 70 s; from 115 s it would be 125
  // s, past the end, so 115 s is returned. An unset duration counts as 0 and gives the latest
  // start again.
  const MediaPosition next(last.time + length / 12, -1);
  return next.time > length ? last : next;
}

std::vector<CChapterItem*> CChapterList::Rows() const {
  std::vector<CChapterItem*> rows;
  for (const auto& item : items_)
    if (!item->deleted) rows.push_back(item.get());
  return rows;
}

int CChapterList::RowCount() const {
  return int(std::count_if(items_.begin(), items_.end(), [](const auto& item) { return !item->deleted; }));
}

CChapterItem* CChapterList::RowItem(int row) const {
  const std::vector<CChapterItem*> rows = Rows();
  return row >= 0 && row < int(rows.size()) ? rows[size_t(row)] : nullptr;
}

int CChapterList::RowOf(const CChapterItem* item) const {
  int row = 0;
  for (const auto& other : items_) {
    // A deleted item is found but has no row.
    if (other.get() == item) return other->deleted ? -1 : row;
    if (!other->deleted) ++row;
  }
  return -1;
}

int CChapterList::RowOfButton(int32_t buttonId) const {
  // -1 is shared by the chapters made in the dialog, so it cannot identify one.
  for (const auto& item : items_)
    if (item->buttonId == buttonId && buttonId != -1) return RowOf(item.get());
  return -1;
}

int CChapterList::DeleteRow(int row) {
  const int count = RowCount();
  CChapterItem* chosen = RowItem(row);
  if (count < 2 || !chosen) return row;
  // The chapter is the one the user chose; only then does the current row move.
  const int next = row >= count - 1 ? count - 2 : row;
  if (chosen->buttonId != -1) {
    chosen->deleted = true;
  } else {
    items_.erase(std::find_if(items_.begin(), items_.end(), [&](const auto& item) { return item.get() == chosen; }));
  }
  return next;
}

std::vector<ClipButtonEdit> CChapterList::TakeEdits() {
  std::vector<ClipButtonEdit> edits;
  auto take = [&](CChapterItem& item) {
    ClipButtonEdit edit;
    edit.buttonId = item.buttonId;
    edit.remove = item.deleted;
    edit.position = item.position;
    edit.caption = item.caption;
    // Moves the thumbnail out, so a second call would return edits without pictures.
    edit.thumbnail = std::move(item.thumbnail);
    edit.timeAsCaption = item.timeAsCaption;
    edits.push_back(std::move(edit));
  };
  // The three passes do not overlap: DeleteRow erases chapters with id -1 instead of marking them,
  // so a deleted one has a button.
  for (const auto& item : items_)
    if (item->deleted) take(*item);
  for (const auto& item : items_)
    if (!item->deleted && item->buttonId != -1) take(*item);
  for (const auto& item : items_)
    if (item->buttonId == -1) take(*item);
  return edits;
}
