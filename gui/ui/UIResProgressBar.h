// The record of a progress bar ("progress" element).
#pragma once

#include "UIResRecord.h"

class UIResProgressBar : public UIResRecord {
 public:
  int GetType() const override { return kResProgressBar; }
  void SetSkinPath(const std::wstring& folder) override {
    if (!skinImage.empty()) skinImage = folder + skinImage;
  }
  void ReadFromXMLNode(const dom::Node& element, const UIResManager& res) override;

  HFONT font = nullptr;  // from the font table, not owned
  COLORREF textColor = 0x00000000;
  COLORREF barColor = 0x00FFFFFF;
  COLORREF backColor = 0x00FF0000;
  std::wstring skinImage;
};
