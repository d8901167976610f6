// The record of a control that the form class makes itself ("manualctrl" element): its
// rectangle, a font and a set of optional colours.
#pragma once

#include <vector>

#include "GdiOwners.h"
#include "UIResRecord.h"

class UIResManualCtrl : public UIResRecord {
 public:
  int GetType() const override { return kResManualCtrl; }
  void ReadFromXMLNode(const dom::Node& element, const UIResManager& res) override;

  HFONT font = nullptr;
  ColorsInfo colors;

 private:
  // Fonts made from "font" children stay alive with the record, also when a later child
  // chose another font: the form's control may still draw with it.
  std::vector<ui::GdiObject<HFONT>> madeFonts_;
};
