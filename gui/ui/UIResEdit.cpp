/*
 * Fills an edit box record from its element, colours from attributes and rectangle and font from
 * child tags.
 */
#include "UIResEdit.h"

#include "XmlDom.h"

void UIResEdit::ReadFromXMLNode(const dom::Node& element, const UIResManager& res) {
  ReadCommonAttributes(element);
  ReadColorAttribute(element, L"clrText", textColor);
  ReadColorAttribute(element, L"clrTextBack", textBackColor);
  ReadColorAttribute(element, L"clrDisableText", disabledTextColor);
  ReadColorAttribute(element, L"clrDisableTextBack", disabledTextBackColor);
  ReadColorAttribute(element, L"clrBox", boxColor);
  RequireChildren(element, L"UIResEdit::ReadFromXMLNode");
  // Tags may come in any order and unknown ones are skipped. Without a fontRef the font stays
  // null.
  for (const dom::Node& child : element.Children()) {
    std::wstring name = child.Name();
    if (name == L"position")
      ReadPosition(child);
    else if (name == L"fontRef")
      font = ReadFontRef(child, res);
  }
}
