// The chapters of the chapter list dialog, in ascending order of their start times, with
// what the dialog does to them: building them from a page's buttons, inserting one by
// its time, the time of a new chapter, deleting the chosen one, and the edits that OK
// hands to the page (CProjectProperties::AddClipButtons).
//
// Rows are the chapters not marked deleted; row numbers count only those.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "ChapterItem.h"
#include "MenuButtonList.h"

class CMenuPage;

class CChapterList {
 public:
  // As many as a chapter page holds (the arranged buttons of one frame).
  static constexpr int kMaxChapters = CMenuButtonList::kMaxArrangedButtons;

  // One chapter per button of the page, in the page's order, then sorted by time.
  void FillFromPage(const CMenuPage& page);

  // Puts the item before the first chapter whose time is greater; its row.
  int Insert(std::unique_ptr<CChapterItem> item);
  // Takes a chapter out and inserts it again by its (new) time; its new row.
  int Replace(CChapterItem* item);
  // The start of a chapter added after the last one: the latest start above 0 (0 when
  // none) plus a twelfth of the clip's duration; the latest start itself when that
  // passes the duration.
  MediaPosition NextStart(const MediaPosition& duration) const;
  // Deletes the chapter of a row (a button's chapter is only marked, one made in the
  // dialog goes); the row that is current afterwards. Nothing, and the same row, with
  // fewer than two rows or a row out of range.
  int DeleteRow(int row);

  std::vector<CChapterItem*> Rows() const;
  int RowCount() const;
  CChapterItem* RowItem(int row) const;
  int RowOf(const CChapterItem* item) const;
  // The row of the chapter of a button; -1 when none.
  int RowOfButton(int32_t buttonId) const;
  bool CanAdd() const { return RowCount() < kMaxChapters; }
  bool CanDelete() const { return RowCount() >= 2; }

  // What OK hands to the page: the deleted chapters' buttons first, so that a page at its
  // limit has room for the new ones; then the kept buttons; then the new chapters. The
  // thumbnails go with the edits.
  std::vector<ClipButtonEdit> TakeEdits();

  const std::vector<std::unique_ptr<CChapterItem>>& Items() const { return items_; }

 private:
  std::vector<std::unique_ptr<CChapterItem>> items_;
};
