/*
 * Fills a progress bar's record from its children, with image and colours taken from one skin
 * element.
 */
#include "UIResProgressBar.h"

#include "XmlDom.h"

void UIResProgressBar::ReadFromXMLNode(const dom::Node& element, const UIResManager& res) {
  ReadCommonAttributes(element);
  RequireChildren(element, L"UIResProgressBar::ReadFromXMLNode");
  for (const dom::Node& child : element.Children()) {
    std::wstring name = child.Name();
    if (name == L"skin") {
      // Stored as written; SetSkinPath later puts the folder in front, unless the name is empty.
      skinImage = child.Text();
      ReadColorAttribute(child, L"bkColor", backColor);
      ReadColorAttribute(child, L"Color", barColor);
      ReadColorAttribute(child, L"clrText", textColor);
    } else if (name == L"position") {
      ReadPosition(child);
    } else if (name == L"fontRef") {
      font = ReadFontRef(child, res);
    }
  }
}
