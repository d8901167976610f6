// The base of every skin resource record: the control id, rectangle, visibility,
// enabled state and extra style that every record element may carry, and the readers of
// those common attributes and of the "position" child.
//
// Readers fail by throwing com::Error: E_POINTER for a required node or attribute that is
// missing, E_FAIL after their own log line, or the DOM's code.
#pragma once

#include <windows.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "SkinInfo.h"
#include "SkinValues.h"

class UIResManager;
namespace dom {
class Node;
}  // namespace dom

// Type codes of the records (8 and 9 are not used).
enum UIResType : int {
  kResForm = 0,
  kResFormRef = 1,
  kResButton = 2,
  kResStatic = 3,
  kResProgressBar = 4,
  kResSlider = 5,
  kResEdit = 6,
  kResCombobox = 7,
  kResListView = 10,
  kResPanel = 11,
  kResPropertyList = 12,
  kResScrollbar = 13,
  kResManualCtrl = 14,
  kResGroupbox = 15,
  kResColorPicker = 16,
};

class UIResRecord {
 public:
  static constexpr COLORREF kNoColor = 0xFFFFFFFF;

  virtual ~UIResRecord() = default;
  virtual bool IsVisible() const { return visible; }
  virtual bool IsEnabled() const { return enabled; }
  virtual int GetType() const = 0;
  // Makes the stored image file names absolute; the folder ends in a backslash.
  virtual void SetSkinPath(const std::wstring& folder) {}
  // Reads the record's element. res serves the fonts of "fontRef" children.
  virtual void ReadFromXMLNode(const dom::Node& element, const UIResManager& res) = 0;

  void ReadCommonAttributes(const dom::Node& element);
  void ReadPosition(const dom::Node& position);

  int32_t id = -1;
  RECT rect = {0, 0, 0, 0};
  bool visible = true;
  bool enabled = true;
  uint32_t addStyle = 0;  // kept with the record; no window creation applies it
};

using UIResRecordMap = std::map<int32_t, std::unique_ptr<UIResRecord>>;

// Calls SetSkinPath of every record of the map, in the map's order.
template <class Map>
void SetSkinPathForAll(Map& records, const std::wstring& folder) {
  for (auto& entry : records) entry.second->SetSkinPath(folder);
}

// The font of the skin's font table named by a "fontRef" element's nID; none when the
// table has no such font.
HFONT ReadFontRef(const dom::Node& fontRef, const UIResManager& res);
// Throws E_FAIL after logging "<reader> - no childs found\n" when the element has no child
// node of any kind.
void RequireChildren(const dom::Node& element, const wchar_t* reader);
