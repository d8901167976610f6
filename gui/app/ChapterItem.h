// One chapter of the chapter list dialog: the button it stands for (-1 for a chapter
// added in the dialog), whether the user deleted it, where in the clip it starts, its
// caption, the frame picked for its thumbnail (none until the user picks one) and
// whether the start time is its caption.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "DibBitmap.h"
#include "MediaPosition.h"

class CChapterItem {
 public:
  CChapterItem(int32_t buttonId, const MediaPosition& position, std::wstring caption, bool timeAsCaption);

  // "%02d:%02d:%02d.%03d - %s": the start time to the millisecond, then the caption.
  std::wstring RowText() const;
  // The start time as "%02d:%02d:%02d" (an unset time reads as the clip's start).
  std::wstring TimeText() const;
  // The start time for ordering and arithmetic: an unset time counts as 0.
  int64_t Time() const { return position.HasTime() ? position.time : 0; }

  int32_t buttonId;
  bool deleted = false;
  MediaPosition position;
  std::wstring caption;
  std::unique_ptr<CDibBitmap> thumbnail;
  bool timeAsCaption;
};
