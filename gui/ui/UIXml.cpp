/*
 * Wraps the MSXML DOM in value types: a document is created, then given a text, then asked for
 * elements by name, and the nodes it returns are read for names, attributes, text and children.
 * Node reads and the element search pass each HRESULT to com::Check, so failures unwind as
 * exceptions, while Create, LoadXml and ParseErrorText report through their return values. DOM
 * lists are copied into vectors before they are handed out. Create has to succeed before the other
 * document methods run, because they use doc_ without testing it.
 */
#include "UIXml.h"

std::wstring UIXmlNode::Name() const {
  com::Bstr name;
  com::Check(node_->get_nodeName(name.Put()));
  return name.Str();
}

bool UIXmlNode::IsElement() const {
  DOMNodeType type = NODE_INVALID;
  com::Check(node_->get_nodeType(&type));
  return type == NODE_ELEMENT;
}

bool UIXmlNode::Attribute(const wchar_t* name, std::wstring& value) const {
  com::Ptr<IXMLDOMElement> element;
  if (FAILED(element.QueryFrom(node_.Get(), IID_IXMLDOMElement))) return false;  // text and comments have none
  com::Ptr<IXMLDOMAttribute> attribute;
  // A missing attribute comes back as a success code other than S_OK, which com::Check lets
  // through, so the test below is what turns it into false. Real failures still throw.
  HRESULT hr = element->getAttributeNode(com::Bstr(name).Get(), attribute.Put());
  com::Check(hr);
  if (hr != S_OK || !attribute) return false;
  com::Variant v;
  com::Check(attribute->get_value(v.Put()));
  value = v.Str();
  return true;
}

// An attribute with an empty value counts as present, since Attribute reports that the attribute
// exists, not that it has text.
bool UIXmlNode::HasAttribute(const wchar_t* name) const {
  std::wstring ignored;
  return Attribute(name, ignored);
}

std::wstring UIXmlNode::RequiredAttribute(const wchar_t* name) const {
  std::wstring value;
  if (!Attribute(name, value)) throw com::Error(E_POINTER, std::wstring());
  return value;
}

std::wstring UIXmlNode::Text() const {
  com::Bstr text;
  com::Check(node_->get_text(text.Put()));
  return text.Str();
}

std::vector<UIXmlNode> UIXmlNode::Children() const {
  com::Ptr<IXMLDOMNodeList> list;
  com::Check(node_->get_childNodes(list.Put()));
  std::vector<UIXmlNode> out;
  if (!list) return out;
  long count = 0;
  com::Check(list->get_length(&count));
  for (long i = 0; i < count; ++i) {
    com::Ptr<IXMLDOMNode> child;
    com::Check(list->get_item(i, child.Put()));
    if (child) out.emplace_back(std::move(child));
  }
  return out;
}

bool UIXmlNode::HasChildren() const {
  VARIANT_BOOL has = VARIANT_FALSE;
  com::Check(node_->hasChildNodes(&has));
  // VARIANT_TRUE is -1, so the result is compared with the constant and not with 1.
  return has == VARIANT_TRUE;
}

UIXmlNode UIXmlNode::FirstChild() const {
  com::Ptr<IXMLDOMNode> child;
  com::Check(node_->get_firstChild(child.Put()));
  // With no child the DOM succeeds and leaves the pointer null; the caller has to test the
  // returned node before reading it.
  return UIXmlNode(std::move(child));
}

HRESULT UIXmlDocument::Create() {
  HRESULT hr = CoCreateInstance(msxml::kClsidDomDocument, nullptr,
                                CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER | CLSCTX_LOCAL_SERVER,
                                IID_IXMLDOMDocument, doc_.PutVoid());
  if (FAILED(hr)) return hr;
  // Synchronous mode makes a load finish before it returns, so LoadXml can judge the result at
  // once.
  return doc_->put_async(VARIANT_FALSE);
}

bool UIXmlDocument::LoadXml(const std::wstring& text) {
  VARIANT_BOOL ok = VARIANT_FALSE;
  HRESULT hr = doc_->loadXML(com::Bstr(text).Get(), &ok);
  // Malformed text gives S_FALSE, which FAILED would not catch, hence the exact comparison.
  return hr == S_OK && ok == VARIANT_TRUE;
}

std::wstring UIXmlDocument::ParseErrorText() const {
  com::Ptr<IXMLDOMParseError> error;
  if (FAILED(doc_->get_parseError(error.Put())) || !error) return std::wstring();
  com::Bstr reason;
  error->get_reason(reason.Put());
  // The DOM's reason usually ends in a line break; the loop below trims it so the text fits inside
  // a message.
  std::wstring out = reason.Str();
  while (!out.empty() && (out.back() == L'\n' || out.back() == L'\r' || out.back() == L' ')) out.pop_back();
  return out;
}

std::vector<UIXmlNode> UIXmlDocument::ElementsByTagName(const wchar_t* name) const {
  com::Ptr<IXMLDOMNodeList> list;
  com::Check(doc_->getElementsByTagName(com::Bstr(name).Get(), list.Put()));
  std::vector<UIXmlNode> out;
  if (!list) return out;
  long count = 0;
  com::Check(list->get_length(&count));
  for (long i = 0; i < count; ++i) {
    com::Ptr<IXMLDOMNode> node;
    com::Check(list->get_item(i, node.Put()));
    if (node) out.emplace_back(std::move(node));
  }
  return out;
}
