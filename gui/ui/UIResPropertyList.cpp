#include "UIResPropertyList.h"

#include "UIXml.h"
#include "UIResManager.h"

void UIResPropertyList::ReadFromXMLNode(const UIXmlNode& element, const UIResManager&) {
  ReadCommonAttributes(element);
  RequireChildren(element, L"UIResPropertyList::ReadFromXMLNode");
  for (const UIXmlNode& child : element.Children()) {
    std::wstring name = child.Name();
    if (name == L"font") {
      HFONT made = UIResManager::ReadFont(child);
      if (made != font.Get()) font.Reset(made);
    } else if (name == L"position") {
      ReadPosition(child);
    } else if (name == L"colors") {
      colors.ReadFromXMLNode(child);
    }
  }
}
