#include "UIResPanel.h"

#include "Nollex.h"
#include "UIXml.h"

void UIResPanel::ReadFromXMLNode(const UIXmlNode& element, const UIResManager&) {
  ReadCommonAttributes(element);
  RequireChildren(element, L"UIResPanel::ReadFromXMLNode");
  bool brushSeen = false;
  for (const UIXmlNode& child : element.Children()) {
    std::wstring name = child.Name();
    if (name == L"position") {
      ReadPosition(child);
    } else if (name == L"BrushSkinInfo") {
      brush.ReadFromXMLNode(child);
      brushSeen = true;
    }
  }
  if (!brushSeen) {
    LogMsgW(L"UIResPanel::ReadFromXMLNode - no brush info tag found\n");
    throw com::Error(E_FAIL, std::wstring());
  }
}
