// The record of a list view ("listview" element): its view and colours, and a font it
// makes and owns.
#pragma once

#include "GdiOwners.h"
#include "UIResRecord.h"

class UIResListView : public UIResRecord {
 public:
  enum View { kIcon = 0, kSmallIcon = 1, kReport = 2, kList = 3 };

  int GetType() const override { return kResListView; }
  void ReadFromXMLNode(const dom::Node& element, const UIResManager& res) override;
  virtual int GetViewType() const { return view; }

  ui::GdiObject<HFONT> font;  // owned
  int32_t view = kList;
  COLORREF textColor = 0x00000000;
  COLORREF textBackColor = 0x00FFFFFF;
  COLORREF selTextColor = 0x00FFFFFF;
  COLORREF selTextBackColor = 0x00FF0000;
  COLORREF boxColor = kNoColor;
};
