/*
 * Fills a group box record from its element, colours and look from attributes and the rest from
 * child tags.
 */
#include "UIResGroupbox.h"

#include "XmlDom.h"

void UIResGroupbox::ReadFromXMLNode(const dom::Node& element, const UIResManager& res) {
  ReadCommonAttributes(element);
  ReadColorAttribute(element, L"clrText", textColor);
  ReadColorAttribute(element, L"clrTextBack", textBackColor);
  ReadColorAttribute(element, L"clrBox", boxColor);
  std::wstring type;
  // Only "normal" changes the look; a missing or different type keeps the bevelled default.
  if (element.Attribute(L"type", type) && type == L"normal") look = kNormal;
  RequireChildren(element, L"UIResGroupbox::ReadFromXMLNode");
  for (const dom::Node& child : element.Children()) {
    std::wstring name = child.Name();
    if (name == L"text")
      text = child.Text();
    else if (name == L"fontRef")
      font = ReadFontRef(child, res);
    else if (name == L"position")
      ReadPosition(child);
  }
}
