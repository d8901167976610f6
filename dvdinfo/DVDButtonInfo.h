// One button of a button group: its id within the page, its rectangle in pixels of the
// DVD frame (x0/y0 top left, x1/y1 bottom right; -1 when it has none) and what it does.
#pragma once

#include <stdint.h>

#include "DVDNavigation.h"

class CDVDButtonInfo {
public:
  explicit CDVDButtonInfo(int32_t id) : bid(id) {}

  // Fills "buttonInfo" (its bid attribute is set by the group): x0, y0, x1, y1, behavior.
  void SaveToNode(IXMLDOMElement* element) const;
  void LoadFromNode(IXMLDOMElement* element);

  int32_t bid;
  int32_t x0 = -1;
  int32_t y0 = -1;
  int32_t x1 = -1;
  int32_t y1 = -1;
  CDVDNavigation navigation;
};
