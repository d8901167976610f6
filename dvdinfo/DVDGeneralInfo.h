// Disc-wide settings: picture shape (2 = 4:3, 3 = 16:9), TV system (1 NTSC, 2 PAL) and
// the project's folder for temporary files.
#pragma once

#include <stdint.h>

#include <string>

#include <msxml2.h>

class CDVDGeneralInfo {
public:
  void SaveToNode(IXMLDOMElement* element) const;
  void LoadFromNode(IXMLDOMElement* element);

  uint32_t tvType = 2;
  uint32_t videoSystem = 2;
  std::wstring tmpFolder;
};
