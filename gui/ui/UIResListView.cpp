/*
 * Fills a list view record from its element. It reads a font described in place by a "font" tag,
 * where other controls refer to the font table.
 */
#include "UIResListView.h"

#include "Nollex.h"
#include "UIResManager.h"
#include "XmlDom.h"

void UIResListView::ReadFromXMLNode(const dom::Node& element, const UIResManager&) {
  ReadCommonAttributes(element);
  std::wstring type;
  if (element.Attribute(L"type", type)) {
    const wchar_t* const kViews[] = {L"icon", L"smallicon", L"report", L"list"};
    int found = -1;
    for (int i = 0; i < 4 && found < 0; ++i)
      if (type == kViews[i]) found = i;
    // A missing type keeps the default view, but an unknown one fails the record.
    if (found < 0) {
      LogMsgW(L"UIResListView::ReadFromXMLNode - unknown view type '%s' of control %d\n", type.c_str(), int(id));
      throw com::Error(E_FAIL, std::wstring());
    }
    // The view is the position in kViews, so "report" gives 2.
    view = found;
  }
  ReadColorAttribute(element, L"clrText", textColor);
  ReadColorAttribute(element, L"clrTextBack", textBackColor);
  ReadColorAttribute(element, L"clrSelText", selTextColor);
  ReadColorAttribute(element, L"clrSelTextBack", selTextBackColor);
  ReadColorAttribute(element, L"clrBox", boxColor);
  RequireChildren(element, L"UIResListView::ReadFromXMLNode");
  for (const dom::Node& child : element.Children()) {
    std::wstring name = child.Name();
    if (name == L"position") {
      ReadPosition(child);
    } else if (name == L"font") {
      HFONT made = UIResManager::ReadFont(child);
      // A handle the record already holds is not set again; a different one from a later font tag
      // replaces it.
      if (made != font.Get()) font.Reset(made);
    }
  }
}
