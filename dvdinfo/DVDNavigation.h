// What a button does: its enter action list and the four arrow-key lists, and the
// automatic flag (the button activates as soon as it is selected).
#pragma once

#include "DVDActionList.h"

class CDVDNavigation {
public:
  // "behavior": attribute auto, then enter, up, down, left, right (all five, always).
  void SaveToNode(IXMLDOMElement* element) const;
  // Needs the "auto" attribute; the direction elements may come in any order.
  void LoadFromNode(IXMLDOMElement* element);

  bool autoAction = false;
  CDVDActionList enter;
  CDVDActionList up;
  CDVDActionList down;
  CDVDActionList left;
  CDVDActionList right;
};
