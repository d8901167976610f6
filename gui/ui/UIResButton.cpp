/*
 * Fills a button record from its element, attributes first and child tags after. A missing skin
 * tag fails the whole record, while an unknown type only leaves kind at kKindNone.
 */
#include "UIResButton.h"

#include "Nollex.h"
#include "XmlDom.h"

void UIResButton::ReadFromXMLNode(const dom::Node& element, const UIResManager& res) {
  ReadCommonAttributes(element);
  std::wstring type = element.RequiredAttribute(L"type");
  const wchar_t* const kKinds[] = {L"hover", L"sticky", L"radio", L"check", L"group"};
  for (int i = 0; i < 5; ++i)
    if (type == kKinds[i]) {
      // Relies on kKinds having the order of Kind from kHover on: "radio" is entry 2 and gives 2 +
      // 2 = kRadio.
      kind = kHover + i;
      break;
    }
  std::wstring group;
  if (element.Attribute(L"group", group) && group == L"1") startsGroup = true;
  ReadColorAttribute(element, L"clrNormal", textColor);
  ReadColorAttribute(element, L"clrDisabled", disabledTextColor);
  RequireChildren(element, L"UIResButton::ReadFromXMLNode");
  bool skinSeen = false;
  for (const dom::Node& child : element.Children()) {
    std::wstring name = child.Name();
    if (name == L"position") {
      ReadPosition(child);
    } else if (name == L"fontRef") {
      font = ReadFontRef(child, res);
    } else if (name == L"text") {
      text = child.Text();
    } else if (name == L"tooltip") {
      tooltip = child.Text();
    } else if (name == L"ButtonSkin") {
      ReadColorAttribute(child, L"clrMask", maskColor);
      // Holds the bare name from the skin file; SetSkinPath later puts the folder in front.
      skinImage = child.Text();
      skinSeen = true;
    }
  }
  if (!skinSeen) {
    LogMsgW(L"UIResButton::ReadFromXMLNode - no info tag found\n");
    throw com::Error(E_FAIL, std::wstring());
  }
}
