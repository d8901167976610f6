/*
 * Fills a scroll bar's record from its children, which are all optional; parts without an element
 * keep their defaults.
 */
#include "UIResScrollbar.h"

#include "XmlDom.h"

void UIResScrollbar::ReadFromXMLNode(const dom::Node& element, const UIResManager&) {
  ReadCommonAttributes(element);
  for (const dom::Node& child : element.Children()) {
    std::wstring name = child.Name();
    if (name == L"position")
      ReadPosition(child);
    else if (name == L"LinerFormInfo")
      channel.ReadFromXMLNode(child);
    else if (name == L"scrollbarinfo")
      pieces.ReadFromXMLNode(child);
  }
}
