// The record of a slider ("slider" element): channel, fill and thumb images with the
// fill's and the thumb's placement.
#pragma once

#include "UIResRecord.h"

class UIResSlider : public UIResRecord {
 public:
  int GetType() const override { return kResSlider; }
  void SetSkinPath(const std::wstring& folder) override {
    channel.SetSkinPath(folder);
    thumb.SetSkinPath(folder);
    fill.SetSkinPath(folder);
  }
  void ReadFromXMLNode(const dom::Node& element, const UIResManager& res) override;

  LinerFormInfo channel;
  LinerFormInfo thumb;
  LinerFormInfo fill;
  int32_t fillVertPos = 0;
  int32_t fillLShift = 0;
  int32_t thumbVertPos = 0;
  int32_t thumbLShift = 0;
  int32_t thumbRShift = 0;
};
