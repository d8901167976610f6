/*
 * Writes a clip's source, streams, bars and picture format as child elements and reads them back.
 * Loading matches children by name in any order, and a missing child leaves its field as it was.
 * Unexpected aspect or field-order values are logged and replaced instead of failing the load.
 */
#include "DVDClipInfo.h"

#include "DVDXml.h"
#include "Nollex.h"
#include "XmlDom.h"

void CDVDClipInfo::SaveToNode(IXMLDOMElement* element) const {
  dom::AppendTextElement(element, L"clipPath", clipPath);
  dom::AppendTextElement(element, L"AudioTrack", audioTrack);
  dom::AppendTextElement(element, L"CodecName", codecName);
  dom::AppendTextElement(element, L"DemuxerName", demuxerName);
  dom::AppendTextElement(element, L"VideoStream", dvdxml::IntText(videoStream));
  dom::AppendTextElement(element, L"AudioStream", dvdxml::IntText(audioStream));
  // Such a code is only logged. The test below then writes "16x9", so an aspect of 0 comes back as
  // 3.
  if (aspect != 2 && aspect != 3)
    LogMsgW(L"CDVDClipInfo::SaveToNode - unexpected aspect ratio for '%s'\n", clipPath.c_str());
  dom::AppendTextElement(element, L"clipAspect", aspect == 2 ? L"4x3" : L"16x9");
  dom::AppendTextElement(element, L"lbTop", dvdxml::IntText(lbTop));
  dom::AppendTextElement(element, L"lbBottom", dvdxml::IntText(lbBottom));
  dom::AppendTextElement(element, L"lbLeft", dvdxml::IntText(lbLeft));
  dom::AppendTextElement(element, L"lbRight", dvdxml::IntText(lbRight));
  dom::AppendTextElement(element, L"IL", interlaced ? L"true" : L"false");
  // Other values, such as 0 for progressive, write no element; a new clip that finds none keeps
  // its 0.
  if (fieldOrder == 1 || fieldOrder == 2)
    dom::AppendTextElement(element, L"FieldOrder", fieldOrder == 1 ? L"TFF" : L"BFF");
}

void CDVDClipInfo::LoadFromNode(IXMLDOMElement* element) {
  dom::ForEachChildElement(element, [this](const std::wstring& name, IXMLDOMElement* child) {
    // These tables pair an element name with the member it fills, so a new plain field needs only
    // an entry here and a line in SaveToNode. The return after a match ends the callback for this
    // child, not the whole loop.
    const std::pair<const wchar_t*, std::wstring*> texts[] = {
        {L"clipPath", &clipPath}, {L"AudioTrack", &audioTrack}, {L"CodecName", &codecName},
        {L"DemuxerName", &demuxerName}};
    for (const auto& t : texts)
      if (name == t.first) {
        *t.second = dom::Text(child);
        return;
      }
    const std::pair<const wchar_t*, int32_t*> ints[] = {
        {L"VideoStream", &videoStream}, {L"AudioStream", &audioStream}, {L"lbTop", &lbTop},
        {L"lbBottom", &lbBottom},       {L"lbLeft", &lbLeft},           {L"lbRight", &lbRight}};
    for (const auto& i : ints)
      if (name == i.first) {
        *i.second = dvdxml::ParseInt(dom::Text(child));
        return;
      }
    if (name == L"clipAspect") {
      std::wstring text = dom::Text(child);
      if (text == L"16x9") {
        aspect = 3;
      } else if (text == L"4x3") {
        aspect = 2;
      } else {
        LogMsgW(L"CDVDClipInfo::LoadFromNode - unexpected aspect ratio - '%s'\n", text.c_str());
        aspect = 3;
      }
    } else if (name == L"IL") {
      // The comparison is exact: "TRUE" or "1" counts as false.
      interlaced = dom::Text(child) == L"true";
    } else if (name == L"FieldOrder") {
      std::wstring text = dom::Text(child);
      if (text == L"TFF") {
        fieldOrder = 1;
      } else if (text == L"BFF") {
        fieldOrder = 2;
      } else {
        LogMsgW(L"CDVDClipInfo::LoadFromNode - unknown field order met - '%s'\n", text.c_str());
        // An unknown text resets the order to progressive instead of keeping the earlier value.
        fieldOrder = 0;
      }
    }
  });
}
