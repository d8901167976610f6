#include "DVDGeneralInfo.h"

#include "DVDXml.h"

void CDVDGeneralInfo::SaveToNode(IXMLDOMElement* element) const {
  dvdxml::AppendTextElement(element, L"tvType", tvType == 2 ? L"4x3" : tvType == 3 ? L"16x9" : L"");
  dvdxml::AppendTextElement(element, L"videoSystem",
                            videoSystem == 1 ? L"NTSC" : videoSystem == 2 ? L"PAL" : L"");
  dvdxml::AppendTextElement(element, L"tmpFolder", tmpFolder);
}

void CDVDGeneralInfo::LoadFromNode(IXMLDOMElement* element) {
  dvdxml::ForEachChildElement(element, [this](const std::wstring& name, IXMLDOMElement* child) {
    if (name == L"tvType")
      tvType = dvdxml::GetText(child) == L"4x3" ? 2 : 3;
    else if (name == L"videoSystem")
      videoSystem = dvdxml::GetText(child) == L"NTSC" ? 1 : 2;
    else if (name == L"tmpFolder")
      tmpFolder = dvdxml::GetText(child);
  });
}
