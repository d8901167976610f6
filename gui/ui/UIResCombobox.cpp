/*
 * Fills a combo box record from its element: colours from attributes, then rectangle, font,
 * tooltip and skin image from child tags.
 */
#include "UIResCombobox.h"

#include "XmlDom.h"

void UIResCombobox::ReadFromXMLNode(const dom::Node& element, const UIResManager& res) {
  ReadCommonAttributes(element);
  ReadColorAttribute(element, L"clrText", textColor);
  ReadColorAttribute(element, L"clrTextBack", textBackColor);
  ReadColorAttribute(element, L"clrSelText", selTextColor);
  ReadColorAttribute(element, L"clrSelTextBack", selTextBackColor);
  ReadColorAttribute(element, L"clrBox", boxColor);
  ReadColorAttribute(element, L"clrBoxHover", boxHoverColor);
  ReadColorAttribute(element, L"clrDisableText", disabledTextColor);
  ReadColorAttribute(element, L"clrDisableTextBack", disabledTextBackColor);
  RequireChildren(element, L"UIResCombobox::ReadFromXMLNode");
  // Tags may come in any order and others are skipped; of a repeated text tag the last one counts.
  // The skin is optional here, so skinImage can stay empty.
  for (const dom::Node& child : element.Children()) {
    std::wstring name = child.Name();
    if (name == L"position")
      ReadPosition(child);
    else if (name == L"fontRef")
      font = ReadFontRef(child, res);
    else if (name == L"tooltip")
      tooltip = child.Text();
    else if (name == L"skin")
      skinImage = child.Text();
  }
}
