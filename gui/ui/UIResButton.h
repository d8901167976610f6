// The record of a skinned button ("button" element): hover, sticky, radio, check or group
// button with its caption, tooltip, skin image and colours.
#pragma once

#include "UIResRecord.h"

class UIResButton : public UIResRecord {
 public:
  enum Kind { kKindNone = 0, kHover = 2, kSticky = 3, kRadio = 4, kCheck = 5, kGroup = 6 };

  int GetType() const override { return kResButton; }
  void SetSkinPath(const std::wstring& folder) override { skinImage = folder + skinImage; }
  void ReadFromXMLNode(const dom::Node& element, const UIResManager& res) override;

  HFONT font = nullptr;  // from the font table, not owned
  int32_t kind = kKindNone;
  bool startsGroup = false;
  std::wstring text;
  std::wstring tooltip;
  std::wstring skinImage;
  COLORREF maskColor = kNoColor;
  COLORREF textColor = 0x00FFFFFF;
  COLORREF disabledTextColor = 0x00888888;
};
