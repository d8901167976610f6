#include "TesselCmd.h"

#include "ScriptItem.h"
#include "TesselShare.h"

void CTesselCmd::Execute(const std::wstring& script, const std::wstring& itemName) {
  CTesselShare item;
  item.SetName(itemName.c_str());
  item.SetScript(script.c_str());
  Start(&item, {itemName});
}

std::wstring CTesselCmd::EscapeAttribute(const std::wstring& text) {
  std::wstring out;
  out.reserve(text.size());
  for (wchar_t c : text) {
    switch (c) {
      case L'&': out += L"&amp;"; break;
      case L'<': out += L"&lt;"; break;
      case L'>': out += L"&gt;"; break;
      // A quote would end the attribute and let the folder text add attributes of its
      // own; no Windows path holds one, so the entity changes no real folder.
      case L'"': out += L"&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

void CTesselCmd::ExecuteScript(CScriptItem& item, const std::wstring& destination, const std::wstring& itemName) {
  const wchar_t* body = item.GetScript();
  std::wstring script = L"<dvd dest=\"" + EscapeAttribute(destination) + L"\">\n";
  script += body ? body : L"";
  script += L"</dvd>";
  Execute(script, itemName);
}
