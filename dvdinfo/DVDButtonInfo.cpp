#include "DVDButtonInfo.h"

#include "DVDXml.h"

void CDVDButtonInfo::SaveToNode(IXMLDOMElement* element) const {
  dvdxml::AppendTextElement(element, L"x0", dvdxml::IntText(x0));
  dvdxml::AppendTextElement(element, L"y0", dvdxml::IntText(y0));
  dvdxml::AppendTextElement(element, L"x1", dvdxml::IntText(x1));
  dvdxml::AppendTextElement(element, L"y1", dvdxml::IntText(y1));
  com::Ptr<IXMLDOMElement> behavior = dvdxml::AppendElement(element, L"behavior");
  navigation.SaveToNode(behavior.Get());
}

void CDVDButtonInfo::LoadFromNode(IXMLDOMElement* element) {
  dvdxml::ForEachChildElement(element, [this](const std::wstring& name, IXMLDOMElement* child) {
    if (name == L"x0")
      x0 = dvdxml::ParseInt(dvdxml::GetText(child));
    else if (name == L"y0")
      y0 = dvdxml::ParseInt(dvdxml::GetText(child));
    else if (name == L"x1")
      x1 = dvdxml::ParseInt(dvdxml::GetText(child));
    else if (name == L"y1")
      y1 = dvdxml::ParseInt(dvdxml::GetText(child));
    else if (name == L"behavior")
      navigation.LoadFromNode(child);
  });
}
