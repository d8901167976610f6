#include "DVDSplash.h"

#include "DVDXml.h"

void CDVDSplash::SaveToNode(IXMLDOMElement* element) const {
  if (!imagePath.empty()) dvdxml::AppendTextElement(element, L"SplashImage", imagePath);
  if (!audioPath.empty()) dvdxml::AppendTextElement(element, L"SplashAudio", audioPath);
}

void CDVDSplash::LoadFromNode(IXMLDOMElement* element) {
  imagePath.clear();
  audioPath.clear();
  dvdxml::ForEachChildElement(element, [this](const std::wstring& name, IXMLDOMElement* child) {
    if (name == L"SplashImage")
      imagePath = dvdxml::GetText(child);
    else if (name == L"SplashAudio")
      audioPath = dvdxml::GetText(child);
  });
}
