// The record of one window of the skin ("UIResForm" element): caption, kind of frame,
// frame skin, rectangle, and the records of its controls and embedded forms; and the
// record of an embedded form ("UIResFormRef" element).
#pragma once

#include <climits>

#include "UIResRecord.h"

class UIResFormRef : public UIResRecord {
 public:
  int GetType() const override { return kResFormRef; }
  void ReadFromXMLNode(const dom::Node& element, const UIResManager& res) override;
};

class UIResForm : public UIResRecord {
 public:
  enum FormType { kTypeNone = 0, kLinerX = 1, kLinerY = 2, kContainer = 3, kRect = 4, kBrush = 5 };
  static constexpr int32_t kNoFailedControl = INT32_MIN;

  int GetType() const override { return kResForm; }
  void SetSkinPath(const std::wstring& folder) override;
  void ReadFromXMLNode(const dom::Node& element, const UIResManager& res) override;
  void ReadFormControls(const dom::Node& element, const UIResManager& res);

  // Every control record and every UIResFormRef, by id; a later record replaces an
  // earlier one of the same id.
  UIResRecordMap controls;
  int32_t formType = kTypeNone;
  LinerFormInfo liner;
  RectFormInfo rectInfo;
  BrushSkinInfo brush;
  std::wstring caption;

  // The id of the control or embedded form whose reading failed, for the log line of
  // the skin reader; kNoFailedControl when the form's own element failed.
  int32_t failedControl = kNoFailedControl;

 private:
  // Reads a child record; on failure notes its id and passes the failure on.
  void ReadChild(std::unique_ptr<UIResRecord> record, const dom::Node& element, const UIResManager& res);
};

// The record of a control element name under "FormControls"; none for other names.
std::unique_ptr<UIResRecord> MakeControlRecord(const std::wstring& elementName);
