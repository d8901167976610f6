/*
 * Reads what skin records have in common: identity, state and rectangle, plus font lookup and a
 * check for children. Record readers call these helpers first or per child.
 */
#include "UIResRecord.h"

#include "HexValue.h"
#include "Nollex.h"
#include "UIResManager.h"
#include "XmlDom.h"

void UIResRecord::ReadCommonAttributes(const dom::Node& element) {
  std::wstring text;
  if (element.Attribute(L"nID", text)) id = ParseSkinDecimal(text);
  if (element.Attribute(L"visible", text)) {
    // Only these exact spellings count; other text keeps the current state.
    if (text == L"true") visible = true;
    if (text == L"false") visible = false;
  }
  if (element.Attribute(L"enable", text)) {
    if (text == L"true") enabled = true;
    if (text == L"false") enabled = false;
  }
  if (element.Attribute(L"addStyle", text)) addStyle = ParseHexValue(text.c_str());
}

void UIResRecord::ReadPosition(const dom::Node& position) {
  rect.left = ParseSkinDecimal(position.RequiredAttribute(L"x"));
  rect.top = ParseSkinDecimal(position.RequiredAttribute(L"y"));
  int32_t value;
  if (ReadDecimalAttribute(position, L"r", value)) rect.right = value;
  if (ReadDecimalAttribute(position, L"b", value)) rect.bottom = value;
  // Read last, so width and height win over r and b: x=10, r=50, width=100 gives right=110.
  if (ReadDecimalAttribute(position, L"width", value)) rect.right = rect.left + value;
  if (ReadDecimalAttribute(position, L"height", value)) rect.bottom = rect.top + value;
}

HFONT ReadFontRef(const dom::Node& fontRef, const UIResManager& res) {
  std::wstring text;
  // A reference without nID looks up font 0.
  int32_t fontId = fontRef.Attribute(L"nID", text) ? ParseSkinDecimal(text) : 0;
  return res.GetFont(fontId);
}

void RequireChildren(const dom::Node& element, const wchar_t* reader) {
  if (element.HasChildren()) return;
  LogMsgW(L"%s - no childs found\n", reader);
  throw com::Error(E_FAIL, std::wstring());
}
