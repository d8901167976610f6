/*
 * Writes and reads the XML form of the button actions and clones them by their concrete kind. The
 * caller supplies the element, named through ElementName, and each kind fills in or reads only
 * that element's text and attributes.
 */
#include "DVDAction.h"

#include "DVDXml.h"
#include "XmlDom.h"

const wchar_t* CDVDAction::ElementName(int type) {
  switch (type) {
    case DvdActionPlayClip: return L"playClip";
    case DvdActionShowMenu: return L"showMenu";
    case DvdActionMoveCursor: return L"moveCursor";
    // Null makes the action list skip the action when saving.
    default: return nullptr;
  }
}

void CDVDActionPlayClip::SaveToNode(IXMLDOMElement* element) const {
  // Written even when start is not set, because loading requires the attribute.
  dom::SetAttribute(element, L"start", dvdxml::TimeText(start));
  dom::SetText(element, dvdxml::IntText(clipId));
}

void CDVDActionPlayClip::LoadFromNode(IXMLDOMElement* element) {
  std::wstring time = dvdxml::RequireAttribute(element, L"start");
  dvdxml::ParseTimeText(time, start);
  clipId = dvdxml::ParseInt(dom::Text(element));
}

std::unique_ptr<CDVDAction> CDVDActionPlayClip::Clone() const {
  return std::make_unique<CDVDActionPlayClip>(*this);
}

void CDVDActionShowMenu::SaveToNode(IXMLDOMElement* element) const {
  // The menu's default button is expressed by leaving the attribute out.
  if (hltBtnId != -1) dom::SetAttribute(element, L"hltBtnId", dvdxml::IntText(hltBtnId));
  dom::SetText(element, dvdxml::IntText(menuId));
}

void CDVDActionShowMenu::LoadFromNode(IXMLDOMElement* element) {
  std::wstring button;
  // Without the attribute hltBtnId keeps its value, which is -1 in a newly made action.
  if (dom::Attribute(element, L"hltBtnId", button)) hltBtnId = dvdxml::ParseInt(button);
  menuId = dvdxml::ParseInt(dom::Text(element));
}

std::unique_ptr<CDVDAction> CDVDActionShowMenu::Clone() const {
  return std::make_unique<CDVDActionShowMenu>(*this);
}

void CDVDActionMoveCursor::SaveToNode(IXMLDOMElement* element) const {
  dom::SetText(element, dvdxml::IntText(buttonId));
}

void CDVDActionMoveCursor::LoadFromNode(IXMLDOMElement* element) { buttonId = dvdxml::ParseInt(dom::Text(element)); }

std::unique_ptr<CDVDAction> CDVDActionMoveCursor::Clone() const {
  return std::make_unique<CDVDActionMoveCursor>(*this);
}
