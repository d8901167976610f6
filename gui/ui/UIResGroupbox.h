// The record of a group box ("groupbox" element).
#pragma once

#include "UIResRecord.h"

class UIResGroupbox : public UIResRecord {
 public:
  enum Look { kNormal = 0, kBevelled = 1 };

  int GetType() const override { return kResGroupbox; }
  void ReadFromXMLNode(const dom::Node& element, const UIResManager& res) override;

  int32_t look = kBevelled;
  std::wstring text;
  HFONT font = nullptr;  // from the font table, not owned
  COLORREF textColor = 0x00000000;
  COLORREF textBackColor = kNoColor;
  COLORREF boxColor = 0x00FFFFFF;
};
