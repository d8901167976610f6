/*
 * Fills a panel's record from its element and throws unless a brush description is among the
 * children.
 */
#include "UIResPanel.h"

#include "Nollex.h"
#include "XmlDom.h"

void UIResPanel::ReadFromXMLNode(const dom::Node& element, const UIResManager&) {
  ReadCommonAttributes(element);
  RequireChildren(element, L"UIResPanel::ReadFromXMLNode");
  bool brushSeen = false;
  for (const dom::Node& child : element.Children()) {
    std::wstring name = child.Name();
    if (name == L"position") {
      ReadPosition(child);
    } else if (name == L"BrushSkinInfo") {
      brush.ReadFromXMLNode(child);
      brushSeen = true;
    }
  }
  // Only the brush is mandatory; without a position child the rectangle keeps its zeros.
  if (!brushSeen) {
    LogMsgW(L"UIResPanel::ReadFromXMLNode - no brush info tag found\n");
    throw com::Error(E_FAIL, std::wstring());
  }
}
