/*
 * Fills a static text's record, with colours from the element itself and text, font and position
 * from its children.
 */
#include "UIResStatic.h"

#include "XmlDom.h"

void UIResStatic::ReadFromXMLNode(const dom::Node& element, const UIResManager& res) {
  ReadCommonAttributes(element);
  std::wstring back;
  // The word "transparent" is no colour to parse; it leaves backColor unset, just like a missing
  // attribute.
  if (element.Attribute(L"bkColor", back) && back != L"transparent") backColor.Set(ParseSkinColor(back));
  ReadColorAttribute(element, L"Color", textColor);
  ReadColorAttribute(element, L"Color1", disabledTextColor);
  element.RequiredAttribute(L"type");  // must be there; its value means nothing
  RequireChildren(element, L"UIResStatic::ReadFromXMLNode");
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
