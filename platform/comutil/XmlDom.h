// The suite's one view of the MSXML DOM, for every XML file it reads or writes: the skin
// description, the project and configuration files, the DVD description.
//
// The free functions work on the DOM's own interfaces, which the description's readers and
// writers hand from one element to the next; Node and Document wrap the same calls as values
// for readers that walk a tree. Every failing DOM call throws com::Error with the DOM's
// code, and so does a null node given to a function (E_POINTER); a file's reader catches it
// in the method that started reading.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "ComUtil.h"
#include "MsXmlGuids.h"

namespace dom {

// ---- reading ----

std::wstring Name(IXMLDOMNode* node);
bool IsElement(IXMLDOMNode* node);
// The text content of the node and its descendants, as the DOM gives it.
std::wstring Text(IXMLDOMNode* node);
// The attribute's value exactly as written (entities resolved); false when there is no
// attribute of that name (names compare exactly) or the node is no element.
bool Attribute(IXMLDOMNode* node, const wchar_t* name, std::wstring& value);
// Attribute's value; a missing one throws E_POINTER without a text.
std::wstring RequiredAttribute(IXMLDOMNode* node, const wchar_t* name);
// Child nodes of every kind (elements, text, comments), in document order.
std::vector<com::Ptr<IXMLDOMNode>> ChildNodes(IXMLDOMNode* node);
// Calls visit(name, element) for each child element in document order; other kinds of
// children (text, comments, processing instructions) are skipped.
void ForEachChildElement(IXMLDOMNode* node, const std::function<void(const std::wstring&, IXMLDOMElement*)>& visit);

// ---- writing ----

// Creates the element through the parent's owner document and appends it to the parent.
com::Ptr<IXMLDOMElement> AppendElement(IXMLDOMElement* parent, const wchar_t* name);
// AppendElement, then the text as its content.
com::Ptr<IXMLDOMElement> AppendTextElement(IXMLDOMElement* parent, const wchar_t* name, const std::wstring& text);
// An attribute node of the owner document with that value, added to the element; an
// attribute of the same name is replaced.
void SetAttribute(IXMLDOMElement* element, const wchar_t* name, const std::wstring& value);
void SetText(IXMLDOMElement* element, const std::wstring& text);

// ---- values ----

class Node {
 public:
  Node() = default;
  explicit Node(com::Ptr<IXMLDOMNode> node) : node_(std::move(node)) {}

  std::wstring Name() const { return dom::Name(Get()); }
  bool IsElement() const { return dom::IsElement(Get()); }
  bool Attribute(const wchar_t* name, std::wstring& value) const { return dom::Attribute(Get(), name, value); }
  bool HasAttribute(const wchar_t* name) const;
  std::wstring RequiredAttribute(const wchar_t* name) const { return dom::RequiredAttribute(Get(), name); }
  std::wstring Text() const { return dom::Text(Get()); }
  std::vector<Node> Children() const;
  bool HasChildren() const;
  // The first child node; an empty node when there is none.
  Node FirstChild() const;

  explicit operator bool() const { return static_cast<bool>(node_); }
  IXMLDOMNode* Get() const { return node_.Get(); }

 private:
  com::Ptr<IXMLDOMNode> node_;
};

class Document {
 public:
  // Creates the DOM document (synchronous loading); the code of the call that failed.
  HRESULT Create();
  // From here on texts keep the blanks they start or end with (the DOM drops them by
  // default).
  void PreserveWhiteSpace();
  // Parses the text; false when it is not well-formed (ParseErrorText says why).
  bool LoadXml(const std::wstring& text);
  std::wstring ParseErrorText() const;
  // Every element of that name in the whole document, in document order.
  std::vector<Node> ElementsByTagName(const wchar_t* name) const;
  // The document element, appended to the empty document.
  com::Ptr<IXMLDOMElement> AppendRoot(const wchar_t* name);
  // The document as text.
  std::wstring Xml() const;

  IXMLDOMDocument* Get() const { return doc_.Get(); }

 private:
  com::Ptr<IXMLDOMDocument> doc_;
};

}  // namespace dom
