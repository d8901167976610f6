/*
 * Reads the burn options from an XML file into the flags. LoadConfigFile opens the document and
 * ParseConfig matches element names against a table of member pointers, so a new flag needs only a
 * field and a table row.
 */
#include "ProgramSettings.h"

#include "XmlDom.h"
#include "XmlFile.h"

bool CProgramSettings::LoadConfigFile(const wchar_t* path) {
  // Declared before the document, so it is destroyed after it: COM must still be running when the
  // document is released.
  com::Initializer com;
  com::Ptr<IXMLDOMDocument> doc;
  if (FAILED(LoadXMLFile(path, &doc))) return false;
  return ParseConfig(doc.Get());
}

bool CProgramSettings::ParseConfig(IXMLDOMDocument* doc) {
  struct Flag {
    const wchar_t* name;
    bool CProgramSettings::*field;
  };
  static const Flag kFlags[] = {
      {L"EjectWhenDone", &CProgramSettings::ejectWhenDone}, {L"FullErase", &CProgramSettings::fullErase},
      {L"PatchIFO", &CProgramSettings::patchIFO},           {L"DvdPadding", &CProgramSettings::dvdPadding},
      {L"Multisession", &CProgramSettings::multisession},   {L"BurnSimulation", &CProgramSettings::burnSimulation},
  };
  try {
    // A missing document or element is thrown too, so every failure leaves through the one catch
    // below.
    if (!doc) throw com::Error(E_POINTER, std::wstring());
    com::Ptr<IXMLDOMNodeList> list;
    com::Check(doc->getElementsByTagName(com::Bstr(L"OrvelantrixConfig").Get(), list.Put()));
    com::Ptr<IXMLDOMNode> first;
    if (list) com::Check(list->get_item(0, first.Put()));
    if (!first) throw com::Error(E_POINTER, std::wstring());
    for (const dom::Node& child : dom::Node(first).Children()) {
      if (!child.IsElement()) continue;
      std::wstring name = child.Name();
      for (const Flag& flag : kFlags) {
        // Names must match in case as well; unknown elements are passed over.
        if (name == flag.name) this->*flag.field = child.Text() == L"1";
      }
    }
    return true;
  } catch (const com::Error&) {
    return false;  // silent: a configuration that cannot be read leaves the defaults
  }
}
