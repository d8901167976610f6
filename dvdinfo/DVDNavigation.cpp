#include "DVDNavigation.h"

#include "DVDXml.h"
#include "XmlDom.h"

// Maps a button's behaviour to XML through two matching name tables, one for each direction; the
// action lists write and read their own content.
void CDVDNavigation::SaveToNode(IXMLDOMElement* element) const {
  dom::SetAttribute(element, L"auto", autoAction ? L"1" : L"0");
  const std::pair<const wchar_t*, const CDVDActionList*> lists[] = {
      {L"enter", &enter}, {L"up", &up}, {L"down", &down}, {L"left", &left}, {L"right", &right}};
  for (const auto& list : lists) {
    com::Ptr<IXMLDOMElement> child = dom::AppendElement(element, list.first);
    list.second->SaveToNode(child.Get());
  }
}

void CDVDNavigation::LoadFromNode(IXMLDOMElement* element) {
  // Read before the lists, so a missing attribute throws while they are still untouched. Any
  // non-zero number means true; text without digits reads as 0, so false.
  autoAction = dvdxml::ParseInt(dvdxml::RequireAttribute(element, L"auto")) != 0;
  dom::ForEachChildElement(element, [this](const std::wstring& name, IXMLDOMElement* child) {
    CDVDActionList* list = name == L"enter"   ? &enter
                           : name == L"up"    ? &up
                           : name == L"down"  ? &down
                           : name == L"left"  ? &left
                           : name == L"right" ? &right
                                              : nullptr;
    // An element with another name is skipped.
    if (list) list->LoadFromNode(child);
  });
}
