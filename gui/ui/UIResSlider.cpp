/*
 * Fills a slider's record from its children, which may come in any order; an element without child
 * nodes is refused.
 */
#include "UIResSlider.h"

#include "XmlDom.h"

void UIResSlider::ReadFromXMLNode(const dom::Node& element, const UIResManager&) {
  ReadCommonAttributes(element);
  RequireChildren(element, L"UIResSlider::ReadFromXMLNode");
  for (const dom::Node& child : element.Children()) {
    std::wstring name = child.Name();
    if (name == L"channel") {
      channel.ReadFromXMLNode(child);
    } else if (name == L"fill") {
      fill.ReadFromXMLNode(child);
      // Placement sits on the same element as the image, so both are read from this child.
      ReadDecimalAttribute(child, L"vertpos", fillVertPos);
      ReadDecimalAttribute(child, L"lshift", fillLShift);
    } else if (name == L"thumb") {
      thumb.ReadFromXMLNode(child);
      ReadDecimalAttribute(child, L"vertpos", thumbVertPos);
      ReadDecimalAttribute(child, L"lshift", thumbLShift);
      ReadDecimalAttribute(child, L"rshift", thumbRShift);
    } else if (name == L"position") {
      ReadPosition(child);
    }
  }
}
