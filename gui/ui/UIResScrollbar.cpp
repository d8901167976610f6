#include "UIResScrollbar.h"

#include "UIXml.h"

void UIResScrollbar::ReadFromXMLNode(const UIXmlNode& element, const UIResManager&) {
  ReadCommonAttributes(element);
  for (const UIXmlNode& child : element.Children()) {
    std::wstring name = child.Name();
    if (name == L"position")
      ReadPosition(child);
    else if (name == L"LinerFormInfo")
      channel.ReadFromXMLNode(child);
    else if (name == L"scrollbarinfo")
      pieces.ReadFromXMLNode(child);
  }
}
