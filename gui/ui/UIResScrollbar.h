// The record of a skinned scroll bar ("scrollbar" element): the channel skin and the
// arrow and thumb pieces.
#pragma once

#include "UIResRecord.h"

class UIResScrollbar : public UIResRecord {
 public:
  int GetType() const override { return kResScrollbar; }
  void SetSkinPath(const std::wstring& folder) override {
    channel.SetSkinPath(folder);
    pieces.SetSkinPath(folder);
  }
  void ReadFromXMLNode(const dom::Node& element, const UIResManager& res) override;

  LinerFormInfo channel;
  ScrollbarInfo pieces;
};
