// The buttons of a menu page for one display mode (0 normal, 1 widescreen,
// 2 letterbox, 3 panscan): one subpicture stream of the menu.
#pragma once

#include <stdint.h>

#include <deque>

#include "DVDButtonInfo.h"

class CDVDButtonGroup {
public:
  explicit CDVDButtonGroup(uint32_t displayMode) : mode(displayMode) {}

  // The mode's keyword; empty for a code outside 0 to 3.
  static const wchar_t* ModeText(uint32_t mode);
  // 1 "widescreen", 2 "letterbox", 3 "panscan", 0 for any other text.
  static uint32_t ModeFromText(const std::wstring& text);

  // One "buttonInfo" with its bid attribute per button.
  void SaveToNode(IXMLDOMElement* element) const;
  void LoadFromNode(IXMLDOMElement* element);

  uint32_t mode;
  // A deque: records appended later never move the ones already there, and the jobs
  // keep pointers to them.
  std::deque<CDVDButtonInfo> buttons;
};
