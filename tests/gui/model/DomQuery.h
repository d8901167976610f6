// Reads a document back in a test: the writer's output is checked through the DOM,
// not byte by byte, since the serialisation's white space is the DOM's business.
#pragma once

#include <string>
#include <vector>

#include "ComUtil.h"
#include "MsXmlGuids.h"

class DomQuery {
public:
  explicit DomQuery(const std::wstring& xml);
  bool Loaded() const { return m_loaded; }
  // The node at an XPath-like path ("dvd/general/tvType", "dvd/clipList/clipInfo/@cid").
  bool Has(const std::wstring& path) const;
  std::wstring Text(const std::wstring& path) const;
  // Names of the element's child elements, in document order.
  std::vector<std::wstring> Children(const std::wstring& path) const;
  // Names of the element's attributes, in document order.
  std::vector<std::wstring> Attributes(const std::wstring& path) const;
  size_t Count(const std::wstring& path) const;

private:
  com::Ptr<IXMLDOMNode> Node(const std::wstring& path) const;
  com::Ptr<IXMLDOMDocument> m_doc;
  bool m_loaded = false;
};
