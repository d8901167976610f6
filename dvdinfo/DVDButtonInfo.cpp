/*
 * Stores a button's rectangle and its navigation as child elements; the bid attribute is left to
 * the caller.
 */
#include "DVDButtonInfo.h"

#include "DVDXml.h"
#include "XmlDom.h"

void CDVDButtonInfo::SaveToNode(IXMLDOMElement* element) const {
  dom::AppendTextElement(element, L"x0", dvdxml::IntText(x0));
  dom::AppendTextElement(element, L"y0", dvdxml::IntText(y0));
  dom::AppendTextElement(element, L"x1", dvdxml::IntText(x1));
  dom::AppendTextElement(element, L"y1", dvdxml::IntText(y1));
  // Appended whatever the navigation holds, so each saved button has this element.
  com::Ptr<IXMLDOMElement> behavior = dom::AppendElement(element, L"behavior");
  navigation.SaveToNode(behavior.Get());
}

void CDVDButtonInfo::LoadFromNode(IXMLDOMElement* element) {
  // Children may come in any order. One that is missing leaves its field untouched, so a new
  // button without "x0" keeps -1 there.
  dom::ForEachChildElement(element, [this](const std::wstring& name, IXMLDOMElement* child) {
    if (name == L"x0")
      x0 = dvdxml::ParseInt(dom::Text(child));
    else if (name == L"y0")
      y0 = dvdxml::ParseInt(dom::Text(child));
    else if (name == L"x1")
      x1 = dvdxml::ParseInt(dom::Text(child));
    else if (name == L"y1")
      y1 = dvdxml::ParseInt(dom::Text(child));
    else if (name == L"behavior")
      navigation.LoadFromNode(child);
  });
}
