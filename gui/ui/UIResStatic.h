// The record of a static text ("static" element).
#pragma once

#include "UIResRecord.h"

class UIResStatic : public UIResRecord {
 public:
  int GetType() const override { return kResStatic; }
  void ReadFromXMLNode(const dom::Node& element, const UIResManager& res) override;

  HFONT font = nullptr;  // from the font table, not owned
  std::wstring text;
  OptionalColor textColor;          // none: white
  OptionalColor disabledTextColor;  // none: black
  OptionalColor backColor;          // none: transparent background
};
