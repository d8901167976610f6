/*
 * Fills a property list's record from its children; unknown ones are ignored.
 */
#include "UIResPropertyList.h"

#include "UIResManager.h"
#include "XmlDom.h"

void UIResPropertyList::ReadFromXMLNode(const dom::Node& element, const UIResManager&) {
  ReadCommonAttributes(element);
  RequireChildren(element, L"UIResPropertyList::ReadFromXMLNode");
  for (const dom::Node& child : element.Children()) {
    std::wstring name = child.Name();
    if (name == L"font") {
      HFONT made = UIResManager::ReadFont(child);
      // A font child without a size yields no handle, which then replaces the font an earlier
      // child made.
      if (made != font.Get()) font.Reset(made);
    } else if (name == L"position") {
      ReadPosition(child);
    } else if (name == L"colors") {
      colors.ReadFromXMLNode(child);
    }
  }
}
