// The record of a property list ("propertylist" element): its colours and a font it makes
// and owns.
#pragma once

#include "GdiOwners.h"
#include "UIResRecord.h"

class UIResPropertyList : public UIResRecord {
 public:
  int GetType() const override { return kResPropertyList; }
  void ReadFromXMLNode(const dom::Node& element, const UIResManager& res) override;

  ColorsInfo colors;
  ui::GdiObject<HFONT> font;  // owned
};
