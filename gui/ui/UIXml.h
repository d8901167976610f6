// The skin description's view of the XML DOM: a document that parses a text, and a node
// with its name, attributes, text and children. Every failing DOM call throws com::Error
// with the DOM's code; the skin readers let it unwind to UIResManager::LoadSkinInfo.
#pragma once

#include <string>
#include <vector>

#include "ComUtil.h"
#include "MsXmlGuids.h"

class UIXmlNode {
 public:
  UIXmlNode() = default;
  explicit UIXmlNode(com::Ptr<IXMLDOMNode> node) : node_(std::move(node)) {}

  std::wstring Name() const;
  bool IsElement() const;
  // False when the node has no attribute of that name (names compare exactly).
  bool Attribute(const wchar_t* name, std::wstring& value) const;
  bool HasAttribute(const wchar_t* name) const;
  // The attribute's text; a missing one throws E_POINTER.
  std::wstring RequiredAttribute(const wchar_t* name) const;
  // The whole text content as the DOM gives it.
  std::wstring Text() const;
  // Child nodes of every kind (elements, text, comments), in document order.
  std::vector<UIXmlNode> Children() const;
  bool HasChildren() const;
  // The first child node; an empty node when there is none.
  UIXmlNode FirstChild() const;

  explicit operator bool() const { return static_cast<bool>(node_); }
  IXMLDOMNode* Get() const { return node_.Get(); }

 private:
  com::Ptr<IXMLDOMNode> node_;
};

class UIXmlDocument {
 public:
  // Creates the DOM document (synchronous loading); the code of CoCreateInstance.
  HRESULT Create();
  // Parses the text; false when it is not well-formed (ParseErrorText says why).
  bool LoadXml(const std::wstring& text);
  std::wstring ParseErrorText() const;
  // Every element of that name in the whole document, in document order.
  std::vector<UIXmlNode> ElementsByTagName(const wchar_t* name) const;

 private:
  com::Ptr<IXMLDOMDocument> doc_;
};
