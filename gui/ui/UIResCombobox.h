// The record of a skinned combo box ("combobox" element).
#pragma once

#include "UIResRecord.h"

class UIResCombobox : public UIResRecord {
 public:
  int GetType() const override { return kResCombobox; }
  void SetSkinPath(const std::wstring& folder) override { skinImage = folder + skinImage; }
  void ReadFromXMLNode(const dom::Node& element, const UIResManager& res) override;

  HFONT font = nullptr;  // from the font table, not owned
  COLORREF boxColor = 0x00FFFFFF;
  COLORREF boxHoverColor = 0x008C8C8C;
  COLORREF textColor = 0x00000000;
  COLORREF textBackColor = 0x00FFFFFF;
  COLORREF selTextColor = 0x00FFFFFF;
  COLORREF selTextBackColor = 0x00FF0000;
  COLORREF disabledTextColor = 0x007D7D7D;
  COLORREF disabledTextBackColor = 0x00C8C8C8;
  std::wstring tooltip;
  std::wstring skinImage;
};
