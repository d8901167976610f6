/*
 * Builds the record tree of one window from its element. The form type is settled first, then the
 * child tags fill the frame skin, the rectangle and the map of controls. MakeControlRecord picks
 * the record class by element name, and ReadChild lets the record read itself before filing it
 * under its id. SetSkinPath is a later pass that gives the image names their folder.
 */
#include "UIResForm.h"

#include "Nollex.h"
#include "UIResButton.h"
#include "UIResColorPicker.h"
#include "UIResCombobox.h"
#include "UIResEdit.h"
#include "UIResGroupbox.h"
#include "UIResListView.h"
#include "UIResManualCtrl.h"
#include "UIResPanel.h"
#include "UIResProgressBar.h"
#include "UIResPropertyList.h"
#include "UIResScrollbar.h"
#include "UIResSlider.h"
#include "UIResStatic.h"
#include "XmlDom.h"

// Names match exactly, including case. A new kind of control needs a line here, or
// ReadFormControls passes over its element.
std::unique_ptr<UIResRecord> MakeControlRecord(const std::wstring& name) {
  if (name == L"button") return std::make_unique<UIResButton>();
  if (name == L"static") return std::make_unique<UIResStatic>();
  if (name == L"progress") return std::make_unique<UIResProgressBar>();
  if (name == L"slider") return std::make_unique<UIResSlider>();
  if (name == L"edit") return std::make_unique<UIResEdit>();
  if (name == L"combobox") return std::make_unique<UIResCombobox>();
  if (name == L"listview") return std::make_unique<UIResListView>();
  if (name == L"panel") return std::make_unique<UIResPanel>();
  if (name == L"propertylist") return std::make_unique<UIResPropertyList>();
  if (name == L"scrollbar") return std::make_unique<UIResScrollbar>();
  if (name == L"manualctrl") return std::make_unique<UIResManualCtrl>();
  if (name == L"groupbox") return std::make_unique<UIResGroupbox>();
  if (name == L"colorpicker") return std::make_unique<UIResColorPicker>();
  return nullptr;
}

void UIResFormRef::ReadFromXMLNode(const dom::Node& element, const UIResManager&) {
  ReadCommonAttributes(element);
  for (const dom::Node& child : element.Children())
    if (child.Name() == L"position") ReadPosition(child);
}

void UIResForm::ReadFromXMLNode(const dom::Node& element, const UIResManager& res) {
  ReadCommonAttributes(element);
  std::wstring text;
  if (element.Attribute(L"caption", text)) caption = text;
  std::wstring type = element.RequiredAttribute(L"type");
  const wchar_t* const kTypes[] = {L"linerX", L"linerY", L"container", L"rect", L"brush"};
  // Relies on kTypes following the order of FormType: "rect" is entry 3 and gives 1 + 3 = kRect.
  // The loop ends as soon as formType is set.
  for (int i = 0; i < 5 && formType == kTypeNone; ++i)
    if (type == kTypes[i]) formType = kLinerX + i;
  if (formType == kTypeNone) {
    // Kept without frame or controls; creating the window fails later, so say which.
    LogMsgW(L"UIResForm::ReadFromXMLNode - unknown form type '%s' in form %d\n", type.c_str(), int(id));
    return;
  }
  if (!element.HasChildren()) {
    LogMsgW(L"UIResForm::ReadFromXMLNode - no childs found\n");
    throw com::Error(E_FAIL, std::wstring());
  }
  // A container has no frame skin, so it starts out satisfied; other types need one of the three
  // info tags below.
  bool skinInfoSeen = formType == kContainer;
  for (const dom::Node& child : element.Children()) {
    std::wstring name = child.Name();
    if (name == L"LinerFormInfo") {
      liner.ReadFromXMLNode(child);
      skinInfoSeen = true;
    } else if (name == L"RectFormInfo") {
      rectInfo.ReadFromXMLNode(child);
      skinInfoSeen = true;
    } else if (name == L"BrushSkinInfo") {
      brush.ReadFromXMLNode(child);
      skinInfoSeen = true;
    } else if (name == L"FormControls") {
      ReadFormControls(child, res);
    } else if (name == L"position") {
      ReadPosition(child);
    } else if (name == L"UIResFormRef") {
      ReadChild(std::make_unique<UIResFormRef>(), child, res);
    }
  }
  if (!skinInfoSeen) {
    LogMsgW(L"UIResForm::ReadFromXMLNode - no critical form info tag found\n");
    throw com::Error(E_FAIL, std::wstring());
  }
}

void UIResForm::ReadFormControls(const dom::Node& element, const UIResManager& res) {
  for (const dom::Node& child : element.Children()) {
    std::unique_ptr<UIResRecord> record = MakeControlRecord(child.Name());
    // An element without a record class is skipped, so one unknown control does not fail the form.
    if (record) ReadChild(std::move(record), child, res);
  }
}

// A failure leaves the new record out of controls and ends the reading of the form, but records
// filed earlier stay.
void UIResForm::ReadChild(std::unique_ptr<UIResRecord> record, const dom::Node& element, const UIResManager& res) {
  try {
    record->ReadFromXMLNode(element, res);
  } catch (const com::Error&) {
    failedControl = record->id;
    throw;
  }
  // The id is known only after the record has read its element, so the map key is taken here.
  int32_t key = record->id;
  controls[key] = std::move(record);
}

// Meant to run once, after reading: button and combo box records put the folder before the name
// they hold, so a second call would add it twice. Controls get the folder whatever the form type
// is.
void UIResForm::SetSkinPath(const std::wstring& folder) {
  switch (formType) {
    case kLinerX:
    case kLinerY:
      liner.SetSkinPath(folder);
      break;
    case kRect:
      rectInfo.SetSkinPath(folder);
      break;
    case kBrush:
      brush.SetSkinPath(folder);
      break;
    default:
      break;
  }
  SetSkinPathForAll(controls, folder);
}
