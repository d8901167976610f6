/*
 * Stores the splash's two paths as child elements.
 */
#include "DVDSplash.h"

#include "DVDXml.h"
#include "XmlDom.h"

void CDVDSplash::SaveToNode(IXMLDOMElement* element) const {
  if (!imagePath.empty()) dom::AppendTextElement(element, L"SplashImage", imagePath);
  if (!audioPath.empty()) dom::AppendTextElement(element, L"SplashAudio", audioPath);
}

void CDVDSplash::LoadFromNode(IXMLDOMElement* element) {
  // Emptied first because SaveToNode omits an empty path: a missing element must read back as
  // empty, not keep the earlier path.
  imagePath.clear();
  audioPath.clear();
  dom::ForEachChildElement(element, [this](const std::wstring& name, IXMLDOMElement* child) {
    if (name == L"SplashImage")
      imagePath = dom::Text(child);
    else if (name == L"SplashAudio")
      audioPath = dom::Text(child);
  });
}
