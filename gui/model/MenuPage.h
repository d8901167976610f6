// One menu page: a top-level page of the chain (left and right neighbours, a page
// number) or a child page under a clip button of a top-level page, whose buttons start
// that clip at its chapters. A page owns its buttons and its background and renders
// itself into a bitmap of its pixel frame.
#pragma once

#include <cstdint>

#include "MenuBackground.h"
#include "MenuButtonList.h"

class CDibBitmap;
class CMenuCollection;

class CMenuPage {
 public:
  CMenuPage(int32_t id, CMenuPage* parent, int32_t refAsset, const CMenuCollection* owner);
  CMenuPage(const CMenuPage&) = delete;
  CMenuPage& operator=(const CMenuPage&) = delete;

  int32_t Id() const { return id_; }
  bool IsChild() const { return child_; }

  // Takes the default menu style's colours and background where the inherit flags say so.
  void ApplyDefaultStyle();
  // Background, then the buttons in list order, then (frames) every button's highlight
  // frame, then (pageNumber) the page number.
  void Render(CDibBitmap& target, bool frames, bool pageNumber);
  // "Page %d/%d" in bold white at the bottom right.
  void DrawPageNumber(CDibBitmap& target) const;

  int32_t refAsset;
  CMenuPage* parent;
  CMenuPage* left = nullptr;
  CMenuPage* right = nullptr;
  int32_t pageNumber = 1;
  CMenuButtonList buttons;
  CMenuBackground background;

 private:
  bool child_;
  int32_t id_;
  const CMenuCollection* owner_;
};
