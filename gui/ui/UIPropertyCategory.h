// A category row of a property list: its name in bold with a box showing whether it is
// open; a click (or Space, F2, a double click) opens or closes it. Closing takes the rows
// below it, up to the next category, out of the list and keeps them; opening puts them
// back, in the same order, directly under it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "UIPropertyItem.h"

class UIPropertyCategory : public UIPropertyItem {
 public:
  UIPropertyCategory(HWND list, std::wstring name, bool expanded = true);

  uint8_t Kind() const override { return kCategory; }
  const wchar_t* Name() const override { return name_.c_str(); }
  bool Editable() const override { return true; }  // so that clicks and keys reach it
  void DrawName(const UIPropertyDrawContext& context) override;
  void DrawValue(const UIPropertyDrawContext& context) override;
  void OnAction(int code, LPARAM param) override;

  // A row kept while the category is closed (it owns it until it is shown).
  void AddHidden(std::unique_ptr<UIPropertyItem> item) { hidden_.push_back(std::move(item)); }
  void Expand(int row);
  void Collapse(int row);
  bool Expanded() const { return expanded_; }
  size_t HiddenCount() const { return hidden_.size(); }

 private:
  HWND list_;
  std::wstring name_;
  std::vector<std::unique_ptr<UIPropertyItem>> hidden_;
  bool expanded_;
};
