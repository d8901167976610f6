// The splash that plays before the first menu: a picture and a sound.
#pragma once

#include <string>

#include <msxml2.h>

class CDVDSplash {
public:
  // "SplashImage" and "SplashAudio", each only when its path is set.
  void SaveToNode(IXMLDOMElement* element) const;
  void LoadFromNode(IXMLDOMElement* element);

  std::wstring imagePath;
  std::wstring audioPath;
};
