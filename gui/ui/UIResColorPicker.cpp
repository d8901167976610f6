#include "UIResColorPicker.h"

#include "Nollex.h"
#include "UIXml.h"

void UIResColorPicker::ReadFromXMLNode(const UIXmlNode& element, const UIResManager&) {
  ReadCommonAttributes(element);
  if (!element.HasChildren()) {
    // Kept as a control all the same, with an empty rectangle and no box colour.
    LogMsgW(L"UIResColorPicker::ReadFromXMLNode - no childs found\n");
    return;
  }
  ReadColorAttribute(element, L"clrBox", boxColor);
  for (const UIXmlNode& child : element.Children())
    if (child.Name() == L"position") ReadPosition(child);
}
