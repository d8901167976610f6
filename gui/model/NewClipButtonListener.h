// Keeps the menu pages in step with the media: every video clip added to the project
// gets a button on the current top-level page (a new page to its right when that one
// holds ten) and a child page whose first button plays the clip from its start.
#pragma once

#include <windows.h>

#include "MediaEventsSink.h"

class CMenuButton;
class CMenuPage;
class CVideoAsset;

class CNewClipButtonListener final : public CMediaEventsSink {
 public:
  // Clip buttons a top-level page holds before the next clip goes to a new page.
  static constexpr size_t kClipsPerPage = 10;

  void OnAssetAdded(CMediaAsset* asset) override;
  void OnAssetRemoving(CMediaAsset*) override {}
  void OnAssetRemoved(int32_t) override {}
  void OnAssetChanged(int32_t) override {}

  // A clip button (top-level page) or a chapter button (child page) for the clip; null
  // when no page has room: ten top-level pages are full, or a child page already holds
  // the twelve chapter buttons that fit its frame (logged).
  CMenuButton* AddClipButton(CMenuPage* page, CVideoAsset* asset, const RECT& buttonRect, const RECT& frameRect);
};
