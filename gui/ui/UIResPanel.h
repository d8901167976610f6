// The record of a panel ("panel" element): a background bitmap or colour.
#pragma once

#include "UIResRecord.h"

class UIResPanel : public UIResRecord {
 public:
  int GetType() const override { return kResPanel; }
  void SetSkinPath(const std::wstring& folder) override { brush.SetSkinPath(folder); }
  void ReadFromXMLNode(const dom::Node& element, const UIResManager& res) override;

  BrushSkinInfo brush;
};
