/*
 * Writes and reads the disc-wide settings as child elements with keyword texts.
 */
#include "DVDGeneralInfo.h"

#include "DVDXml.h"
#include "XmlDom.h"

void CDVDGeneralInfo::SaveToNode(IXMLDOMElement* element) const {
  // A code outside the two known ones is saved as empty text. Loading takes whatever is not "4x3"
  // as 3, and below whatever is not "NTSC" as 2.
  dom::AppendTextElement(element, L"tvType", tvType == 2 ? L"4x3" : tvType == 3 ? L"16x9" : L"");
  dom::AppendTextElement(element, L"videoSystem", videoSystem == 1 ? L"NTSC" : videoSystem == 2 ? L"PAL" : L"");
  dom::AppendTextElement(element, L"tmpFolder", tmpFolder);
}

void CDVDGeneralInfo::LoadFromNode(IXMLDOMElement* element) {
  dom::ForEachChildElement(element, [this](const std::wstring& name, IXMLDOMElement* child) {
    if (name == L"tvType")
      tvType = dom::Text(child) == L"4x3" ? 2 : 3;
    else if (name == L"videoSystem")
      videoSystem = dom::Text(child) == L"NTSC" ? 1 : 2;
    else if (name == L"tmpFolder")
      tmpFolder = dom::Text(child);
  });
}
