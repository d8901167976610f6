/*
 * Translates display modes to keywords and back, and stores a group's buttons as child elements in
 * order. The group handles the bid attribute itself, since a button is constructed with its id,
 * and the button handles the rest.
 */
#include "DVDButtonGroup.h"

#include "DVDXml.h"
#include "XmlDom.h"

const wchar_t* CDVDButtonGroup::ModeText(uint32_t mode) {
  switch (mode) {
    case 0: return L"normal";
    case 1: return L"widescreen";
    case 2: return L"letterbox";
    case 3: return L"panscan";
    default: return L"";
  }
}

uint32_t CDVDButtonGroup::ModeFromText(const std::wstring& text) {
  if (text == L"letterbox") return 2;
  if (text == L"widescreen") return 1;
  if (text == L"panscan") return 3;
  // The empty keyword of an unknown code also ends here, so mode 5 comes back as 0.
  return 0;
}

void CDVDButtonGroup::SaveToNode(IXMLDOMElement* element) const {
  for (const CDVDButtonInfo& button : buttons) {
    com::Ptr<IXMLDOMElement> child = dom::AppendElement(element, L"buttonInfo");
    dom::SetAttribute(child.Get(), L"bid", dvdxml::IntText(button.bid));
    button.SaveToNode(child.Get());
  }
}

void CDVDButtonGroup::LoadFromNode(IXMLDOMElement* element) {
  dom::ForEachChildElement(element, [this](const std::wstring& name, IXMLDOMElement* child) {
    if (name != L"buttonInfo") return;
    CDVDButtonInfo button(dvdxml::ParseInt(dvdxml::RequireAttribute(child, L"bid")));
    button.LoadFromNode(child);
    // Appends to the buttons already there; loading does not empty the group first.
    buttons.push_back(std::move(button));
  });
}
