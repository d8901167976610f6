#include "UIResColorPicker.h"

#include "Nollex.h"
#include "XmlDom.h"

void UIResColorPicker::ReadFromXMLNode(const dom::Node& element, const UIResManager&) {
  ReadCommonAttributes(element);
  if (!element.HasChildren()) {
    // Kept as a control all the same, with an empty rectangle and no box colour.
    LogMsgW(L"UIResColorPicker::ReadFromXMLNode - no childs found\n");
    return;
  }
  ReadColorAttribute(element, L"clrBox", boxColor);
  for (const dom::Node& child : element.Children())
    if (child.Name() == L"position") ReadPosition(child);
}
