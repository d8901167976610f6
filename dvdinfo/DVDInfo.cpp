#include "DVDInfo.h"

#include "DVDXml.h"
#include "Nollex.h"

namespace {

const wchar_t* ErrorText(const com::Error& e) { return e.Text().empty() ? nullptr : e.Text().c_str(); }

com::Ptr<IXMLDOMDocument> CreateDocument() {
  com::Ptr<IXMLDOMDocument> doc;
  HRESULT hr = CoCreateInstance(msxml::kClsidDomDocument, nullptr, CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER,
                                IID_IXMLDOMDocument, doc.PutVoid());
  com::CheckPtr(hr, doc);
  com::Check(doc->put_async(VARIANT_FALSE));
  return doc;
}

}  // namespace

void CDVDInfo::Reset() {
  menus.clear();
  clips.clear();
}

CDVDSplash* CDVDInfo::GetSplash(bool create) {
  if (!splash && create) splash = std::make_unique<CDVDSplash>();
  return splash.get();
}

CDVDMenuInfo* CDVDInfo::FindMenu(int32_t mid) {
  return const_cast<CDVDMenuInfo*>(static_cast<const CDVDInfo*>(this)->FindMenu(mid));
}

const CDVDMenuInfo* CDVDInfo::FindMenu(int32_t mid) const {
  if (mid == -1) return nullptr;
  for (const CDVDMenuInfo& menu : menus)
    if (menu.mid == mid) return &menu;
  return nullptr;
}

CDVDClipInfo* CDVDInfo::FindClip(int32_t cid) {
  return const_cast<CDVDClipInfo*>(static_cast<const CDVDInfo*>(this)->FindClip(cid));
}

const CDVDClipInfo* CDVDInfo::FindClip(int32_t cid) const {
  for (const CDVDClipInfo& clip : clips)
    if (clip.cid == cid) return &clip;
  return nullptr;
}

bool CDVDInfo::SaveToXML(std::wstring& text) const {
  com::Initializer com;
  try {
    com::Ptr<IXMLDOMDocument> doc = CreateDocument();
    com::Ptr<IXMLDOMElement> dvd;
    com::CheckPtr(doc->createElement(com::Bstr(L"dvd").Get(), dvd.Put()), dvd);
    com::Ptr<IXMLDOMNode> appended;
    com::CheckPtr(doc->appendChild(dvd.Get(), appended.Put()), appended);

    general.SaveToNode(dvdxml::AppendElement(dvd.Get(), L"general").Get());
    if (splash) splash->SaveToNode(dvdxml::AppendElement(dvd.Get(), L"splash").Get());

    com::Ptr<IXMLDOMElement> clipList = dvdxml::AppendElement(dvd.Get(), L"clipList");
    for (const CDVDClipInfo& clip : clips) {
      com::Ptr<IXMLDOMElement> element = dvdxml::AppendElement(clipList.Get(), L"clipInfo");
      dvdxml::SetAttribute(element.Get(), L"cid", dvdxml::IntText(clip.cid));
      clip.SaveToNode(element.Get());
    }
    com::Ptr<IXMLDOMElement> menuList = dvdxml::AppendElement(dvd.Get(), L"menuList");
    for (const CDVDMenuInfo& menu : menus) {
      com::Ptr<IXMLDOMElement> element = dvdxml::AppendElement(menuList.Get(), L"menuInfo");
      dvdxml::SetAttribute(element.Get(), L"mid", dvdxml::IntText(menu.mid));
      menu.SaveToNode(element.Get());
    }

    com::Bstr xml;
    com::Check(doc->get_xml(xml.Put()));
    text = xml.Str();
    return true;
  } catch (const com::Error& e) {
    LogMsgW(L"CDVDInfo::SaveToXML - exception (%s)!", ErrorText(e));
    return false;
  }
}

bool CDVDInfo::LoadFromXML(const wchar_t* text) {
  com::Initializer com;
  try {
    com::Ptr<IXMLDOMDocument> doc = CreateDocument();
    // Paths may start or end with blanks; keep texts exactly as written.
    com::Check(doc->put_preserveWhiteSpace(VARIANT_TRUE));
    VARIANT_BOOL loaded = VARIANT_FALSE;
    HRESULT hr = doc->loadXML(com::Bstr(text ? text : L"").Get(), &loaded);
    if (hr != S_OK || loaded != VARIANT_TRUE) {
      LogMsgW(L"CDVDInfo::LoadFromXML - failed to load XML.\n");
      throw com::Error(E_FAIL, std::wstring());
    }
    com::Ptr<IXMLDOMNodeList> found;
    com::CheckPtr(doc->getElementsByTagName(com::Bstr(L"dvd").Get(), found.Put()), found);
    com::Ptr<IXMLDOMNode> dvd;
    com::Check(found->get_item(0, dvd.Put()));
    if (!dvd) {
      LogMsgW(L"CDVDInfo::LoadFromXML - no 'dvd' tag found in XML.\n");
      throw com::Error(E_FAIL, std::wstring());
    }
    dvdxml::ForEachChildElement(dvd.Get(), [this](const std::wstring& name, IXMLDOMElement* child) {
      if (name == L"clipList") {
        dvdxml::ForEachChildElement(child, [this](const std::wstring& name, IXMLDOMElement* element) {
          if (name != L"clipInfo") return;
          CDVDClipInfo clip(dvdxml::ParseInt(dvdxml::RequireAttribute(element, L"cid")));
          clip.LoadFromNode(element);
          clips.push_back(std::move(clip));
        });
      } else if (name == L"menuList") {
        dvdxml::ForEachChildElement(child, [this](const std::wstring& name, IXMLDOMElement* element) {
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
