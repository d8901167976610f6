/*
 * Moves one menu page between its fields and its XML element. SaveToNode leaves out ids of -1 and
 * unset colours, and LoadFromNode leaves a field alone when its attribute or element is missing,
 * so the defaults of a newly made record complete the round trip. Each button group saves and
 * loads itself; only its mode is handled here.
 */
#include "DVDMenuInfo.h"

#include "DVDXml.h"
#include "HexValue.h"
#include "XmlDom.h"

void CDVDMenuInfo::SaveToNode(IXMLDOMElement* element) const {
  const std::pair<const wchar_t*, int32_t> ids[] = {
      {L"parentId", parentId}, {L"leftId", leftId}, {L"rightId", rightId}, {L"refClipId", refClipId}};
  for (const auto& id : ids)
    if (id.second != -1) dom::SetAttribute(element, id.first, dvdxml::IntText(id.second));
  dom::AppendTextElement(element, L"backImage", backImage);
  dom::AppendTextElement(element, L"backSound", backSound);
  if (hltColor != kNoColour) dom::AppendTextElement(element, L"hltColor", dvdxml::ColourText(hltColor));
  if (actColor != kNoColour) dom::AppendTextElement(element, L"actColor", dvdxml::ColourText(actColor));
  for (const CDVDButtonGroup& group : groups) {
    com::Ptr<IXMLDOMElement> child = dom::AppendElement(element, L"buttonGroup");
    dom::SetAttribute(child.Get(), L"mode", CDVDButtonGroup::ModeText(group.mode));
    group.SaveToNode(child.Get());
  }
}

void CDVDMenuInfo::LoadFromNode(IXMLDOMElement* element) {
  const std::pair<const wchar_t*, int32_t*> ids[] = {
      {L"parentId", &parentId}, {L"leftId", &leftId}, {L"rightId", &rightId}, {L"refClipId", &refClipId}};
  for (const auto& id : ids) {
    std::wstring value;
    // A missing attribute keeps the present value: -1 in a new record, but an old id in one that
    // is loaded again.
    if (dom::Attribute(element, id.first, value)) *id.second = dvdxml::ParseInt(value);
  }
  dom::ForEachChildElement(element, [this](const std::wstring& name, IXMLDOMElement* child) {
    if (name == L"backImage") {
      backImage = dom::Text(child);
    } else if (name == L"backSound") {
      backSound = dom::Text(child);
    } else if (name == L"hltColor") {
      hltColor = ParseHexValue(dom::Text(child).c_str());
    } else if (name == L"actColor") {
      actColor = ParseHexValue(dom::Text(child).c_str());
    } else if (name == L"buttonGroup") {
      // The mode is read first because the group's constructor takes it. A missing mode throws
      // before the group is added, while groups read earlier stay.
      CDVDButtonGroup group(CDVDButtonGroup::ModeFromText(dvdxml::RequireAttribute(child, L"mode")));
      group.LoadFromNode(child);
      // Appending keeps the document's order, and adds to groups already held, as nothing here
      // empties the list.
      groups.push_back(std::move(group));
    }
  });
}
