// The program settings of Orvelantrix: the six burn options that the burn step starts
// from, read once at start-up from the optional "Orvelantrix.config" beside the program,
// and the three folders the file dialogs remember. The program never writes the file.
#pragma once

#include <string>

#include "ComUtil.h"
#include "MsXmlGuids.h"

class CProgramSettings {
 public:
  // Reads the file (COM is initialised around the reading). False when it cannot be read
  // or parsed, or when ParseConfig fails; nothing is logged and the flags keep what they
  // held or what was read before the failure.
  bool LoadConfigFile(const wchar_t* path);
  // Sets the flags named by the children of the first "OrvelantrixConfig" element:
  // exactly "1" is true, every other text false; the last of two equal children wins.
  // False when there is no such element or an XML call fails.
  bool ParseConfig(IXMLDOMDocument* doc);

  // In the order the settings keep them; the values are the defaults.
  bool fullErase = false;
  bool ejectWhenDone = true;
  bool patchIFO = true;
  bool dvdPadding = true;
  bool multisession = false;
  bool burnSimulation = false;

  std::wstring lastProjectFolder;
  std::wstring lastPictureFolder;
  std::wstring lastVideoFolder;
};
