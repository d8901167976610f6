/*
 * Saves the whole disc description as one XML text, loads it back, and looks up menus and clips by
 * id. The description writes the id attributes and list elements itself and lets each record
 * handle its own content. Errors raised as com::Error anywhere below end in the catch of SaveToXML
 * or LoadFromXML, which logs them and returns false.
 */
#include "DVDInfo.h"

#include "DVDXml.h"
#include "Nollex.h"
#include "XmlDom.h"

namespace {

const wchar_t* ErrorText(const com::Error& e) { return e.Text().empty() ? nullptr : e.Text().c_str(); }

dom::Document CreateDocument() {
  dom::Document doc;
  com::Check(doc.Create());
  return doc;
}

}  // namespace

// Empties the two lists only; general and splash keep their values.
void CDVDInfo::Reset() {
  menus.clear();
  clips.clear();
}

// Null when there is no splash and create is false. The object stays the owner, and loading a
// "splash" element replaces it, which ends the life of a pointer returned earlier.
CDVDSplash* CDVDInfo::GetSplash(bool create) {
  if (!splash && create) splash = std::make_unique<CDVDSplash>();
  return splash.get();
}

CDVDMenuInfo* CDVDInfo::FindMenu(int32_t mid) {
  // Going through the const overload keeps the search in one place; the cast is valid because this
  // object is not const here.
  return const_cast<CDVDMenuInfo*>(static_cast<const CDVDInfo*>(this)->FindMenu(mid));
}

const CDVDMenuInfo* CDVDInfo::FindMenu(int32_t mid) const {
  // -1 stands for "no menu", so it finds nothing even if a record carries that id. With duplicate
  // ids the first menu wins.
  if (mid == -1) return nullptr;
  for (const CDVDMenuInfo& menu : menus)
    if (menu.mid == mid) return &menu;
  return nullptr;
}

CDVDClipInfo* CDVDInfo::FindClip(int32_t cid) {
  return const_cast<CDVDClipInfo*>(static_cast<const CDVDInfo*>(this)->FindClip(cid));
}

// Unlike FindMenu, this compares -1 like any other id.
const CDVDClipInfo* CDVDInfo::FindClip(int32_t cid) const {
  for (const CDVDClipInfo& clip : clips)
    if (clip.cid == cid) return &clip;
  return nullptr;
}

bool CDVDInfo::SaveToXML(std::wstring& text) const {
  // Declared outside the try, so it is destroyed after the document and element pointers inside
  // have been released.
  com::Initializer com;
  try {
    dom::Document doc = CreateDocument();
    com::Ptr<IXMLDOMElement> dvd = doc.AppendRoot(L"dvd");

    general.SaveToNode(dom::AppendElement(dvd.Get(), L"general").Get());
    // The element exists only when there is a splash, so its absence is how a disc without one is
    // stored.
    if (splash) splash->SaveToNode(dom::AppendElement(dvd.Get(), L"splash").Get());

    com::Ptr<IXMLDOMElement> clipList = dom::AppendElement(dvd.Get(), L"clipList");
    for (const CDVDClipInfo& clip : clips) {
      com::Ptr<IXMLDOMElement> element = dom::AppendElement(clipList.Get(), L"clipInfo");
      dom::SetAttribute(element.Get(), L"cid", dvdxml::IntText(clip.cid));
      clip.SaveToNode(element.Get());
    }
    com::Ptr<IXMLDOMElement> menuList = dom::AppendElement(dvd.Get(), L"menuList");
    for (const CDVDMenuInfo& menu : menus) {
      com::Ptr<IXMLDOMElement> element = dom::AppendElement(menuList.Get(), L"menuInfo");
      dom::SetAttribute(element.Get(), L"mid", dvdxml::IntText(menu.mid));
      menu.SaveToNode(element.Get());
    }

    // Assigned once the whole tree is built; a failure before this leaves the caller's text
    // unchanged.
    text = doc.Xml();
    return true;
  } catch (const com::Error& e) {
    LogMsgW(L"CDVDInfo::SaveToXML - exception (%s)!", ErrorText(e));
    return false;
  }
}

bool CDVDInfo::LoadFromXML(const wchar_t* text) {
  com::Initializer com;
  try {
    dom::Document doc = CreateDocument();
    // Paths may start or end with blanks; keep texts exactly as written.
    doc.PreserveWhiteSpace();
    if (!doc.LoadXml(text ? text : L"")) {
      LogMsgW(L"CDVDInfo::LoadFromXML - failed to load XML.\n");
      // Thrown rather than returned, so this failure leaves through the same catch as the others.
      throw com::Error(E_FAIL, std::wstring());
    }
    std::vector<dom::Node> found = doc.ElementsByTagName(L"dvd");
    if (found.empty()) {
      LogMsgW(L"CDVDInfo::LoadFromXML - no 'dvd' tag found in XML.\n");
      throw com::Error(E_FAIL, std::wstring());
    }
    // Fills this object directly: clips and menus are added to those already present, and after a
    // failure halfway the records read so far remain. Only the first "dvd" element is read.
    dom::ForEachChildElement(found.front().Get(), [this](const std::wstring& name, IXMLDOMElement* child) {
      if (name == L"clipList") {
        dom::ForEachChildElement(child, [this](const std::wstring& name, IXMLDOMElement* element) {
          if (name != L"clipInfo") return;
          CDVDClipInfo clip(dvdxml::ParseInt(dvdxml::RequireAttribute(element, L"cid")));
          clip.LoadFromNode(element);
          // Added only once fully read, so a clip whose loading throws does not enter the list.
          clips.push_back(std::move(clip));
        });
      } else if (name == L"menuList") {
        dom::ForEachChildElement(child, [this](const std::wstring& name, IXMLDOMElement* element) {
          if (name != L"menuInfo") return;
          CDVDMenuInfo menu(dvdxml::ParseInt(dvdxml::RequireAttribute(element, L"mid")));
          menu.LoadFromNode(element);
          menus.push_back(std::move(menu));
        });
      } else if (name == L"general") {
        general.LoadFromNode(child);
      } else if (name == L"splash") {
        splash = std::make_unique<CDVDSplash>();
        splash->LoadFromNode(child);
      }
    });
    return true;
  } catch (const com::Error& e) {
    LogMsgW(L"CDVDInfo::LoadFromXML - exception (%s)!", ErrorText(e));
    return false;
  }
}
