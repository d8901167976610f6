// The project file (*.orvproj): one XML document, a comment and the root "DvdPrjInfo"
// with the project's settings, clip order, assets, default menu style and menu pages.
// The project object saves and opens through this class (SetFileFormat); the text
// reaches the disc through WriteUtf8File and comes back through LoadXMLFile.
//
// Opening checks the whole document first (CProjectFileCheck), so that a file that
// cannot be read leaves the open project and its name as they were; only then is the
// project reset and filled. Reading fires none of the project's events: the opening
// command fires them once afterwards.
#pragma once

#include <string>
#include <vector>

#include "MenuPageXml.h"
#include "ProjectProperties.h"

class CMenuStyle;

class CProjectFile : public IProjectFileFormat {
 public:
  // The leading comment of every project file.
  static const wchar_t kComment[];

  bool SaveProjectToXML(CProjectProperties& project, std::wstring& text) override;
  bool LoadProjectFromXML(CProjectProperties& project, IXMLDOMDocument* doc) override;
  bool CheckProjectXML(IXMLDOMDocument* doc, std::wstring& reason) override;

  // "TemplateInfo": BackType, BtnClrSel, BtnClrAct, ClrFill, ImageId.
  static void SaveStyle(const CMenuStyle& style, IXMLDOMDocument* doc, IXMLDOMElement* element);
  static void ReadStyle(CMenuStyle& style, const dom::Node& element);
  // The ids of an "AssetsOrder" text, "," between them; a "," at the end gives an id 0.
  static void ReadAssetsOrder(const std::wstring& text, std::vector<int32_t>& ids);
  // An output folder read from a file: a full path gets its trailing backslash; anything
  // else (empty, relative) is refused with false.
  static bool NormaliseOutputFolder(const std::wstring& text, std::wstring& folder);

 private:
  void ReadRoot(CProjectProperties& project, const dom::Node& root);

  CMenuPageXml pageXml_;
};
