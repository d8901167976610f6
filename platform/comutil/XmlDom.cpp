/*
 * Reads and builds MSXML trees through calls whose results are checked at once, so a failure
 * leaves as com::Error. Node lists are copied into vectors of owning pointers, which Node then
 * wraps as values. New elements and attributes are created by a document and then attached, so the
 * writers first find the owner document of the element they are given. A Document needs a
 * successful Create before its other methods; without it they throw E_POINTER, except
 * ParseErrorText, which returns an empty text.
 */
#include "XmlDom.h"

namespace dom {

namespace {

template <class T>
T* NotNull(T* p) {
  if (!p) throw com::Error(E_POINTER, std::wstring());
  return p;
}

// Takes a reference to each item up front, so callers can change the tree while they walk the
// result. A null list counts as empty.
std::vector<com::Ptr<IXMLDOMNode>> Items(IXMLDOMNodeList* list) {
  std::vector<com::Ptr<IXMLDOMNode>> out;
  if (!list) return out;
  long count = 0;
  com::Check(list->get_length(&count));
  for (long i = 0; i < count; ++i) {
    com::Ptr<IXMLDOMNode> item;
    com::Check(list->get_item(i, item.Put()));
    if (item) out.push_back(std::move(item));
  }
  return out;
}

std::vector<Node> Wrap(std::vector<com::Ptr<IXMLDOMNode>> nodes) {
  std::vector<Node> out;
  for (com::Ptr<IXMLDOMNode>& node : nodes) out.emplace_back(std::move(node));
  return out;
}

// The document element's parent is the document itself, which has no owner document: both
// are named.
com::Ptr<IXMLDOMElement> AppendChildElement(IXMLDOMDocument* doc, IXMLDOMNode* parent, const wchar_t* name) {
  com::Ptr<IXMLDOMElement> child;
  // CheckPtr rather than Check: a call that succeeds but leaves the pointer empty must also throw,
  // since the pointer is used next.
  com::CheckPtr(doc->createElement(com::Bstr(name).Get(), child.Put()), child);
  com::Ptr<IXMLDOMNode> appended;
  com::CheckPtr(parent->appendChild(child.Get(), appended.Put()), appended);
  return child;
}

// Throws for an element without an owner document, so callers can use the result untested.
com::Ptr<IXMLDOMDocument> OwnerDocument(IXMLDOMElement* element) {
  com::Ptr<IXMLDOMDocument> doc;
  com::CheckPtr(NotNull(element)->get_ownerDocument(doc.Put()), doc);
  return doc;
}

}  // namespace

std::wstring Name(IXMLDOMNode* node) {
  com::Bstr name;
  com::Check(NotNull(node)->get_nodeName(name.Put()));
  return name.Str();
}

bool IsElement(IXMLDOMNode* node) {
  DOMNodeType type = NODE_INVALID;
  com::Check(NotNull(node)->get_nodeType(&type));
  return type == NODE_ELEMENT;
}

std::wstring Text(IXMLDOMNode* node) {
  com::Bstr text;
  com::Check(NotNull(node)->get_text(text.Put()));
  return text.Str();
}

bool Attribute(IXMLDOMNode* node, const wchar_t* name, std::wstring& value) {
  com::Ptr<IXMLDOMElement> element;
  // A null node still throws through NotNull; only a node that is no element gives false.
  if (FAILED(element.QueryFrom(NotNull(node), IID_IXMLDOMElement))) return false;  // text and comments have none
  com::Ptr<IXMLDOMAttribute> attribute;
  HRESULT hr = element->getAttributeNode(com::Bstr(name).Get(), attribute.Put());
  com::Check(hr);
  // A missing attribute is reported as S_FALSE, which Check lets through, so it is tested here.
  // value is left untouched on every false return.
  if (hr != S_OK || !attribute) return false;
  // The value, not the text: the text of a node may lose the blanks around it.
  com::Variant v;
  com::Check(attribute->get_value(v.Put()));
  value = v.Str();
  return true;
}

std::wstring RequiredAttribute(IXMLDOMNode* node, const wchar_t* name) {
  std::wstring value;
  if (!Attribute(node, name, value)) throw com::Error(E_POINTER, std::wstring());
  return value;
}

std::vector<com::Ptr<IXMLDOMNode>> ChildNodes(IXMLDOMNode* node) {
  com::Ptr<IXMLDOMNodeList> list;
  com::Check(NotNull(node)->get_childNodes(list.Put()));
  return Items(list.Get());
}

void ForEachChildElement(IXMLDOMNode* node, const std::function<void(const std::wstring&, IXMLDOMElement*)>& visit) {
  // The children are collected before the first visit, so elements that visit appends to this node
  // are not visited in the same pass.
  for (const com::Ptr<IXMLDOMNode>& child : ChildNodes(node)) {
    if (!IsElement(child.Get())) continue;
    com::Ptr<IXMLDOMElement> element;
    com::Check(element.QueryFrom(child.Get(), IID_IXMLDOMElement));
    visit(Name(child.Get()), element.Get());
  }
}

com::Ptr<IXMLDOMElement> AppendElement(IXMLDOMElement* parent, const wchar_t* name) {
  // The temporary owner pointer lives until the whole call returns, which keeps the document valid
  // inside it.
  return AppendChildElement(OwnerDocument(parent).Get(), parent, name);
}

com::Ptr<IXMLDOMElement> AppendTextElement(IXMLDOMElement* parent, const wchar_t* name, const std::wstring& text) {
  // The element is already in the tree when its text is set; if SetText throws, it stays there
  // empty.
  com::Ptr<IXMLDOMElement> child = AppendElement(parent, name);
  SetText(child.Get(), text);
  return child;
}

void SetAttribute(IXMLDOMElement* element, const wchar_t* name, const std::wstring& value) {
  com::Ptr<IXMLDOMDocument> doc = OwnerDocument(element);
  com::Ptr<IXMLDOMAttribute> attribute;
  com::CheckPtr(doc->createAttribute(com::Bstr(name).Get(), attribute.Put()), attribute);
  com::Variant v(value.c_str());
  com::Check(attribute->put_value(v.Get()));
  com::Ptr<IXMLDOMNamedNodeMap> attributes;
  com::CheckPtr(element->get_attributes(attributes.Put()), attributes);
  com::Ptr<IXMLDOMNode> replaced;
  // setNamedItem puts the attribute on the element and hands back the one it displaced, or null;
  // replaced only takes that reference so that it is released.
  com::Check(attributes->setNamedItem(attribute.Get(), replaced.Put()));
}

void SetText(IXMLDOMElement* element, const std::wstring& text) {
  com::Check(NotNull(element)->put_text(com::Bstr(text).Get()));
}

bool Node::HasAttribute(const wchar_t* name) const {
  std::wstring ignored;
  return Attribute(name, ignored);
}

std::vector<Node> Node::Children() const { return Wrap(ChildNodes(Get())); }

bool Node::HasChildren() const {
  VARIANT_BOOL has = VARIANT_FALSE;
  com::Check(NotNull(Get())->hasChildNodes(&has));
  return has == VARIANT_TRUE;
}

Node Node::FirstChild() const {
  com::Ptr<IXMLDOMNode> child;
  // Without children the call succeeds with a null pointer, so the result is an empty Node and not
  // an exception.
  com::Check(NotNull(Get())->get_firstChild(child.Put()));
  return Node(std::move(child));
}

// Reports failure by its return value instead of throwing, so callers must test it.
HRESULT Document::Create() {
  HRESULT hr = CoCreateInstance(msxml::kClsidDomDocument, nullptr,
                                CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER | CLSCTX_LOCAL_SERVER, IID_IXMLDOMDocument,
                                doc_.PutVoid());
  if (FAILED(hr)) return hr;
  if (!doc_) return E_POINTER;
  // With async off, a load has finished when its call returns, so its result can be tested at
  // once.
  return doc_->put_async(VARIANT_FALSE);
}

void Document::PreserveWhiteSpace() { com::Check(NotNull(Get())->put_preserveWhiteSpace(VARIANT_TRUE)); }

bool Document::LoadXml(const std::wstring& text) {
  VARIANT_BOOL ok = VARIANT_FALSE;
  HRESULT hr = NotNull(Get())->loadXML(com::Bstr(text).Get(), &ok);
  // Malformed text comes back as S_FALSE, which SUCCEEDED would accept, hence the exact
  // comparison. A failing code also gives false here, not an exception.
  return hr == S_OK && ok == VARIANT_TRUE;
}

std::wstring Document::ParseErrorText() const {
  com::Ptr<IXMLDOMParseError> error;
  // Every failure yields an empty text, so asking for the reason of an error cannot raise a second
  // one from the DOM.
  if (!doc_ || FAILED(doc_->get_parseError(error.Put())) || !error) return std::wstring();
  com::Bstr reason;
  error->get_reason(reason.Put());
  std::wstring out = reason.Str();
  while (!out.empty() && (out.back() == L'\n' || out.back() == L'\r' || out.back() == L' ')) out.pop_back();
  return out;
}

std::vector<Node> Document::ElementsByTagName(const wchar_t* name) const {
  com::Ptr<IXMLDOMNodeList> list;
  com::Check(NotNull(Get())->getElementsByTagName(com::Bstr(name).Get(), list.Put()));
  return Wrap(Items(list.Get()));
}

com::Ptr<IXMLDOMElement> Document::AppendRoot(const wchar_t* name) {
  // The document is both creator and parent here; AppendElement would not do, as a document has no
  // owner document.
  return AppendChildElement(NotNull(Get()), Get(), name);
}

std::wstring Document::Xml() const {
  com::Bstr xml;
  com::Check(NotNull(Get())->get_xml(xml.Put()));
  return xml.Str();
}

}  // namespace dom
