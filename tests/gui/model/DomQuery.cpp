/*
 * Parses XML text into an MSXML document and answers path queries on it for tests. The constructor
 * loads the document once; Node runs the single-node lookups for Has, Text, Children and
 * Attributes, while Count selects a node list itself. When a node is not found, the text and name
 * queries answer "<missing>", which keeps absence apart from an empty result.
 */
#include "DomQuery.h"

DomQuery::DomQuery(const std::wstring& xml) {
  if (FAILED(CoCreateInstance(msxml::kClsidDomDocument, nullptr, CLSCTX_INPROC_SERVER, IID_IXMLDOMDocument,
                              m_doc.PutVoid())))
    return;
  // Loading must be finished before the first query runs, so it is made synchronous.
  m_doc->put_async(VARIANT_FALSE);
  com::Ptr<IXMLDOMDocument2> doc2;
  // Some MSXML versions default to XSLPattern, whose indexes start at zero; with XPath,
  // clipInfo[1] is the first element.
  if (SUCCEEDED(doc2.QueryFrom(m_doc.Get(), IID_IXMLDOMDocument2))) {
    com::Variant xpath(L"XPath");
    doc2->setProperty(com::Bstr(L"SelectionLanguage").Get(), xpath.Get());
  }
  VARIANT_BOOL ok = VARIANT_FALSE;
  m_loaded = m_doc->loadXML(com::Bstr(xml).Get(), &ok) == S_OK && ok == VARIANT_TRUE;
}

com::Ptr<IXMLDOMNode> DomQuery::Node(const std::wstring& path) const {
  com::Ptr<IXMLDOMNode> node;
  if (m_doc) m_doc->selectSingleNode(com::Bstr(path).Get(), node.Put());
  return node;
}

bool DomQuery::Has(const std::wstring& path) const { return (bool)Node(path); }

std::wstring DomQuery::Text(const std::wstring& path) const {
  com::Ptr<IXMLDOMNode> node = Node(path);
  if (!node) return L"<missing>";
  com::Bstr text;
  node->get_text(text.Put());
  return text.Str();
}

std::vector<std::wstring> DomQuery::Children(const std::wstring& path) const {
  std::vector<std::wstring> names;
  com::Ptr<IXMLDOMNode> node = Node(path);
  if (!node) return {L"<missing>"};
  com::Ptr<IXMLDOMNode> child;
  node->get_firstChild(child.Put());
  while (child) {
    DOMNodeType type;
    child->get_nodeType(&type);
    // Text and comment nodes are passed over, so white space between elements never shows up as a
    // child.
    if (type == NODE_ELEMENT) {
      com::Bstr name;
      child->get_nodeName(name.Put());
      names.push_back(name.Str());
    }
    com::Ptr<IXMLDOMNode> next;
    child->get_nextSibling(next.Put());
    child = next;
  }
  return names;
}

std::vector<std::wstring> DomQuery::Attributes(const std::wstring& path) const {
  std::vector<std::wstring> names;
  com::Ptr<IXMLDOMNode> node = Node(path);
  if (!node) return {L"<missing>"};
  com::Ptr<IXMLDOMNamedNodeMap> map;
  node->get_attributes(map.Put());
  long n = 0;
  if (map) map->get_length(&n);
  for (long i = 0; i < n; ++i) {
    com::Ptr<IXMLDOMNode> a;
    map->get_item(i, a.Put());
    com::Bstr name;
    if (a) a->get_nodeName(name.Put());
    names.push_back(name.Str());
  }
  return names;
}

size_t DomQuery::Count(const std::wstring& path) const {
  com::Ptr<IXMLDOMNodeList> list;
  if (m_doc) m_doc->selectNodes(com::Bstr(path).Get(), list.Put());
  long n = 0;
  if (list) list->get_length(&n);
  return (size_t)n;
}
