// One menu page: where it sits among the pages (parent, left and right neighbours),
// the clip a chapter page belongs to, its rendered picture and sound, its highlight and
// activation colours (0x00BBGGRR, 0xFFFFFFFF for none) and its button groups.
#pragma once

#include <stdint.h>

#include <deque>
#include <string>

#include "DVDButtonGroup.h"

class CDVDMenuInfo {
public:
  static constexpr uint32_t kNoColour = 0xFFFFFFFF;

  explicit CDVDMenuInfo(int32_t id) : mid(id) {}

  // Fills "menuInfo" (its mid attribute is set by the description): the ids that are
  // set as attributes, then backImage, backSound, the colours that are set, the groups.
  void SaveToNode(IXMLDOMElement* element) const;
  void LoadFromNode(IXMLDOMElement* element);

  int32_t mid;
  int32_t parentId = -1;
  int32_t leftId = -1;
  int32_t rightId = -1;
  int32_t refClipId = -1;
  std::wstring backImage;
  std::wstring backSound;
  uint32_t hltColor = kNoColour;
  uint32_t actColor = kNoColour;
  std::deque<CDVDButtonGroup> groups;
};
