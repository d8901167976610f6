// A category row of the property list: hides and shows the rows below it (up to the next
// category). While hidden, those items belong to the category.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "UIPropertyItem.h"

class UIPropertyCategory : public UIPropertyItem {
 public:
  UIPropertyCategory(HWND list, std::wstring name) : list_(list), name_(std::move(name)) {}

  BYTE Kind() const override { return kCategory; }
  const wchar_t* Name() const override { return name_.c_str(); }
  BOOL IsEditable() const override { return TRUE; }  // takes the keys and clicks that toggle it
  void DrawName(const UIPropertyDrawContext& ctx) override;
  void DrawValue(const UIPropertyDrawContext& ctx) override;
  HWND CreateEditor(HWND, const RECT&) override { return nullptr; }
  // A double click, Space or F2 toggles the category.
  void OnAction(int code, LPARAM param) override;
  BOOL TakeValueFromEditor(HWND) override { return FALSE; }
  BOOL SetValue(LPARAM) override { return FALSE; }

  void SetList(HWND list) { list_ = list; }
  void Expand(int row);
  void Collapse(int row);
  bool Expanded() const { return expanded_; }
  size_t HiddenCount() const { return hidden_.size(); }
  // Adds a child that starts hidden (before the category is first expanded).
  void AddHidden(UIPropertyItem* child) { hidden_.emplace_back(child); }

 private:
  HWND list_;
  std::wstring name_;
  std::vector<std::unique_ptr<UIPropertyItem>> hidden_;
  bool expanded_ = false;
};
