/*
 * Fills the record of a control from its element's children in document order, so the last font
 * choice wins.
 */
#include "UIResManualCtrl.h"

#include "UIResManager.h"
#include "XmlDom.h"

void UIResManualCtrl::ReadFromXMLNode(const dom::Node& element, const UIResManager& res) {
  ReadCommonAttributes(element);
  for (const dom::Node& child : element.Children()) {
    std::wstring name = child.Name();
    if (name == L"position") {
      ReadPosition(child);
    } else if (name == L"font") {
      font = UIResManager::ReadFont(child);
      if (font) madeFonts_.emplace_back(font);
    } else if (name == L"fontRef") {
      // Borrowed from the font table, hence not added to madeFonts_.
      font = ReadFontRef(child, res);
    } else if (name == L"colors") {
      colors.ReadFromXMLNode(child);
    }
  }
}
