// The buttons of one menu page, in the order of arrangement, drawing, hit testing and
// file order; which of them is selected; and the page's two highlight colours. The list
// keeps the navigation numbers dense (0 to 35) and computes every button's Up, Down,
// Left and Right links from the positions of the others.
#pragma once

#include <windows.h>

#include <cstdint>
#include <list>
#include <memory>
#include <vector>

#include "MediaPosition.h"
#include "MenuButton.h"

class CDibBitmap;

class CMenuButtonList {
 public:
  // ArrangeButtons lays buttons out four to a row in three rows; a further button
  // would start a row below the frame.
  static constexpr int kArrangeColumns = 4;
  static constexpr int kArrangeRows = 3;
  static constexpr int kMaxArrangedButtons = kArrangeColumns * kArrangeRows;

  CMenuButtonList() = default;
  ~CMenuButtonList() { DeleteAll(); }
  CMenuButtonList(const CMenuButtonList&) = delete;
  CMenuButtonList& operator=(const CMenuButtonList&) = delete;

  CMenuButton* FindButton(int32_t id) const;
  CMenuButton* FindButtonByNumber(int32_t number) const;
  int32_t HitTest(const RECT& frame, POINT point) const;
  bool GetSelectedRect(const RECT& frame, RECT& out) const;
  bool CanPlaceButton(const RECT& frame, const RECT& rect, int32_t ignoredId) const;
  void SelectButton(int32_t id);
  void SetButtonColors(COLORREF selection, COLORREF activation);

  // A new button with the next program-wide id and the next number; null, with a log
  // line, when the page already holds 36 buttons.
  CMenuButton* NewButton(int32_t refAsset);
  // A button read from a project file. Null, with a log line, when the page is full or
  // the number lies outside 0 to 35 or is already taken. Raises the id counter.
  CMenuButton* AddButton(int32_t refAsset, int32_t id, int32_t number);
  bool DeleteButton(int32_t id);
  void RemoveButtonsForAsset(int32_t assetId);
  void DeleteAll();
  void GetButtonIds(std::vector<int32_t>& ids) const;

  // The greatest play position above 0, with its frame number; {0, -1} when no button
  // has one. Unset positions never count.
  MediaPosition GetLastPlayPos() const;

  void Renumber();
  void ComputeNavigation();
  // Sorts by play position (unset last) and lays the buttons out in a frame of the given
  // size with buttons of the given size, then computes the navigation. A frame or
  // button size of 0 or less leaves the buttons where they are (logged).
  bool ArrangeButtons(SIZE frame, SIZE button);
  // The same with the project's menu frame size and clip-item size.
  bool ArrangeButtons();

  void DrawButtons(CDibBitmap& target) const;
  void DrawHighlights(CDibBitmap& target) const;

  size_t Count() const { return buttons_.size(); }
  bool Empty() const { return buttons_.empty(); }
  const std::list<std::unique_ptr<CMenuButton>>& Buttons() const { return buttons_; }

  int32_t selected = -1;
  COLORREF selectionColor = 0xFF0000;
  COLORREF activationColor = 0x00FF00;
  bool inheritColors = true;

  // The next id the program-wide button counter hands out.
  static int32_t PeekNextButtonId();

 private:
  CMenuButton* Append(std::unique_ptr<CMenuButton> button);

  std::list<std::unique_ptr<CMenuButton>> buttons_;
};

// One chapter button as the chapter dialog hands it over to AddClipButtons.
struct ClipButtonEdit {
  int32_t buttonId = -1;  // -1: a new button
  bool remove = false;
  MediaPosition position;
  std::wstring caption;
  std::unique_ptr<CDibBitmap> thumbnail;
  bool timeAsCaption = true;
};
