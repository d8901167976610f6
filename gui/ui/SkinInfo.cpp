/*
 * Fills the skin structures from the attributes, text and child elements of XML nodes. The readers
 * share helpers that leave a value as it was when its attribute is missing, so the defaults set in
 * the structures survive. SetSkinPath comes after reading, and once: a second call would put the
 * folder in front again.
 */
#include "SkinInfo.h"

#include "XmlDom.h"

bool ReadColorAttribute(const dom::Node& element, const wchar_t* name, COLORREF& color) {
  std::wstring text;
  if (!element.Attribute(name, text)) return false;
  color = ParseSkinColor(text);
  return true;
}

bool ReadColorAttribute(const dom::Node& element, const wchar_t* name, OptionalColor& color) {
  std::wstring text;
  if (!element.Attribute(name, text)) return false;
  // The text "transparent" also counts as a given colour: none becomes false, though Value() still
  // returns 0xFFFFFFFF.
  color.Set(ParseSkinColor(text));
  return true;
}

bool ReadDecimalAttribute(const dom::Node& element, const wchar_t* name, int32_t& value) {
  std::wstring text;
  if (!element.Attribute(name, text)) return false;
  value = ParseSkinDecimal(text);
  return true;
}

void LinerFormInfo::ReadFromXMLNode(const dom::Node& element) {
  // The separator goes back to -1 before reading; tColor has no such reset and keeps an earlier
  // value when the attribute is missing.
  separator = -1;
  ReadDecimalAttribute(element, L"separator", separator);
  ReadColorAttribute(element, L"tColor", tColor);
  imageFile = element.Text();
}

void LinerFormInfo::SetSkinPath(const std::wstring& folder) {
  // No backslash is added between the two, so the folder must end with one.
  if (!imageFile.empty()) imageFile = folder + imageFile;
}

void RectFormInfo::ReadFromXMLNode(const dom::Node& element) {
  ReadColorAttribute(element, L"tColor", tColor);
  ReadColorAttribute(element, L"bkColor", bkColor);
  ReadDecimalAttribute(element, L"centerX", centerX);
  ReadDecimalAttribute(element, L"centerY", centerY);
  imageFile = element.Text();
}

// An empty name turns into the bare folder, so after this call an empty imageFile no longer marks
// a missing image.
void RectFormInfo::SetSkinPath(const std::wstring& folder) { imageFile = folder + imageFile; }

void BrushSkinInfo::ReadFromXMLNode(const dom::Node& element) {
  ReadColorAttribute(element, L"tColor", tColor);
  ReadColorAttribute(element, L"bkColor", bkColor);
  imageFile = element.Text();
}

void BrushSkinInfo::SetSkinPath(const std::wstring& folder) {
  if (!imageFile.empty()) imageFile = folder + imageFile;
}

// Child elements may come in any order; a later one of the same name overwrites what it gives, and
// unknown names are skipped.
void ScrollbarInfo::ReadFromXMLNode(const dom::Node& element) {
  for (const dom::Node& child : element.Children()) {
    std::wstring name = child.Name();
    if (name == L"channelpos") {
      ReadDecimalAttribute(child, L"x", channelX);
      ReadDecimalAttribute(child, L"y", channelY);
    } else if (name == L"thumb") {
      thumbImage = child.Text();
    } else if (name == L"left") {
      leftImage = child.Text();
    } else if (name == L"right") {
      rightImage = child.Text();
    }
  }
}

void ScrollbarInfo::SetSkinPath(const std::wstring& folder) {
  leftImage = folder + leftImage;
  rightImage = folder + rightImage;
  thumbImage = folder + thumbImage;
}

void ColorsInfo::ReadFromXMLNode(const dom::Node& colors) {
  for (const dom::Node& child : colors.Children()) {
    std::wstring name = child.Name();
    if (name == L"bk") {
      ReadColorAttribute(child, L"Color", background);
    } else if (name == L"txt") {
      // The two attributes are independent: an element with just one of them leaves the other
      // colour unset.
      ReadColorAttribute(child, L"Color", text);
      ReadColorAttribute(child, L"bkColor", textBack);
    } else if (name == L"seltxt") {
      ReadColorAttribute(child, L"Color", selText);
      ReadColorAttribute(child, L"bkColor", selTextBack);
    } else if (name == L"rotxt") {
      ReadColorAttribute(child, L"Color", readOnlyText);
    } else if (name == L"border") {
      ReadColorAttribute(child, L"Color", border);
    } else if (name == L"hlt") {
      ReadColorAttribute(child, L"Color", highlight);
    }
  }
}
