// The record of a skinned edit box ("edit" element).
#pragma once

#include "UIResRecord.h"

class UIResEdit : public UIResRecord {
 public:
  int GetType() const override { return kResEdit; }
  void ReadFromXMLNode(const dom::Node& element, const UIResManager& res) override;

  HFONT font = nullptr;  // from the font table, not owned
  COLORREF boxColor = kNoColor;
  COLORREF textColor = 0x00000000;
  COLORREF textBackColor = 0x00FFFFFF;
  COLORREF disabledTextColor = 0x007D7D7D;
  COLORREF disabledTextBackColor = 0x00C8C8C8;
};
