#include "DVDClipInfo.h"

#include "DVDXml.h"
#include "Nollex.h"

void CDVDClipInfo::SaveToNode(IXMLDOMElement* element) const {
  dvdxml::AppendTextElement(element, L"clipPath", clipPath);
  dvdxml::AppendTextElement(element, L"AudioTrack", audioTrack);
  dvdxml::AppendTextElement(element, L"CodecName", codecName);
  dvdxml::AppendTextElement(element, L"DemuxerName", demuxerName);
  dvdxml::AppendTextElement(element, L"VideoStream", dvdxml::IntText(videoStream));
  dvdxml::AppendTextElement(element, L"AudioStream", dvdxml::IntText(audioStream));
  if (aspect != 2 && aspect != 3)
    LogMsgW(L"CDVDClipInfo::SaveToNode - unexpected aspect ratio for '%s'\n", clipPath.c_str());
  dvdxml::AppendTextElement(element, L"clipAspect", aspect == 2 ? L"4x3" : L"16x9");
  dvdxml::AppendTextElement(element, L"lbTop", dvdxml::IntText(lbTop));
  dvdxml::AppendTextElement(element, L"lbBottom", dvdxml::IntText(lbBottom));
  dvdxml::AppendTextElement(element, L"lbLeft", dvdxml::IntText(lbLeft));
  dvdxml::AppendTextElement(element, L"lbRight", dvdxml::IntText(lbRight));
  dvdxml::AppendTextElement(element, L"IL", interlaced ? L"true" : L"false");
  if (fieldOrder == 1 || fieldOrder == 2)
    dvdxml::AppendTextElement(element, L"FieldOrder", fieldOrder == 1 ? L"TFF" : L"BFF");
}

void CDVDClipInfo::LoadFromNode(IXMLDOMElement* element) {
  dvdxml::ForEachChildElement(element, [this](const std::wstring& name, IXMLDOMElement* child) {
    const std::pair<const wchar_t*, std::wstring*> texts[] = {
        {L"clipPath", &clipPath}, {L"AudioTrack", &audioTrack}, {L"CodecName", &codecName},
        {L"DemuxerName", &demuxerName}};
    for (const auto& t : texts)
      if (name == t.first) {
        *t.second = dvdxml::GetText(child);
        return;
      }
    const std::pair<const wchar_t*, int32_t*> ints[] = {
        {L"VideoStream", &videoStream}, {L"AudioStream", &audioStream}, {L"lbTop", &lbTop},
        {L"lbBottom", &lbBottom},       {L"lbLeft", &lbLeft},           {L"lbRight", &lbRight}};
    for (const auto& i : ints)
      if (name == i.first) {
        *i.second = dvdxml::ParseInt(dvdxml::GetText(child));
        return;
      }
    if (name == L"clipAspect") {
      std::wstring text = dvdxml::GetText(child);
      if (text == L"16x9") {
        aspect = 3;
      } else if (text == L"4x3") {
        aspect = 2;
      } else {
        LogMsgW(L"CDVDClipInfo::LoadFromNode - unexpected aspect ratio - '%s'\n", text.c_str());
        aspect = 3;
      }
    } else if (name == L"IL") {
      interlaced = dvdxml::GetText(child) == L"true";
    } else if (name == L"FieldOrder") {
      std::wstring text = dvdxml::GetText(child);
      if (text == L"TFF") {
        fieldOrder = 1;
      } else if (text == L"BFF") {
        fieldOrder = 2;
      } else {
        LogMsgW(L"CDVDClipInfo::LoadFromNode - unknown field order met - '%s'\n", text.c_str());
        fieldOrder = 0;
      }
    }
  });
}
