// The record of a colour picker ("colorpicker" element).
#pragma once

#include "UIResRecord.h"

class UIResColorPicker : public UIResRecord {
 public:
  int GetType() const override { return kResColorPicker; }
  void ReadFromXMLNode(const dom::Node& element, const UIResManager& res) override;

  COLORREF boxColor = kNoColor;
};
