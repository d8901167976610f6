// What a menu page holds in the project file besides its links: the button layout (the
// list's colours, every button with its links, times, thumbnail choice, caption with its
// font, and rectangle) and the background. The menu collection writes and reads the
// pages and hands each page's "ButtonLayout" and "Background" elements to this class.
//
// Reading renews every button's thumbnail from its video at the stored position (the
// project's decoder cache), or takes the video's own thumbnail when that fails.
#pragma once

#include <windows.h>

#include "MenuCollection.h"
#include "XmlDom.h"

class CMenuButton;
class CMenuTextItem;

class CMenuPageXml : public IMenuPageContentXml {
 public:
  void SaveButtonLayout(const CMenuButtonList& buttons, IXMLDOMDocument* doc, IXMLDOMElement* element) override;
  void SaveBackground(const CMenuBackground& background, IXMLDOMDocument* doc, IXMLDOMElement* element) override;
  void LoadButtonLayout(CMenuButtonList& buttons, IXMLDOMNode* element) override;
  void LoadBackground(CMenuBackground& background, IXMLDOMNode* element) override;

  static void SaveButton(const CMenuButton& button, IXMLDOMDocument* doc, IXMLDOMElement* element);
  static void SaveCaption(const CMenuTextItem& caption, IXMLDOMDocument* doc, IXMLDOMElement* element);
  static void SaveFont(const LOGFONTW& font, IXMLDOMDocument* doc, IXMLDOMElement* element);
  // The button's fields, then its thumbnail renewed.
  static void LoadButton(CMenuButton& button, const dom::Node& element);
  // The fields alone: what the project file check runs on a scratch button.
  static void ReadButtonFields(CMenuButton& button, const dom::Node& element);
  static void LoadCaption(CMenuTextItem& caption, const dom::Node& element);
  // The whole description is cleared first: an element without children gives an
  // all-zero font.
  static void LoadFont(LOGFONTW& font, const dom::Node& element);
  // The picture of the video at the button's thumbnail position, or the video's own
  // thumbnail; none when the button names no video of the project.
  static void RenewThumbnail(CMenuButton& button);
};
