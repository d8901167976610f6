/*
 * Checks the XML DOM wrapper by parsing short texts whose root element is named r and comparing
 * what the wrapper reports. The fixture supplies parsing, with blanks kept or dropped, and the
 * lookup of the root; CodeOf turns a thrown error into a code that can be compared. Written
 * documents are tested by parsing their own output again.
 */
#include <gtest/gtest.h>

#include "XmlDom.h"

namespace {

struct XmlDomTest : ::testing::Test {
  // A document holding the text, parsed as the description reader parses it (blanks kept)
  // or as the skin and project readers do (the DOM's default).
  dom::Document Parse(const std::wstring& text, bool preserveWhiteSpace) {
    dom::Document doc;
    EXPECT_EQ(doc.Create(), S_OK);
    // This has to come before loading, because the DOM decides about blank text while it parses.
    if (preserveWhiteSpace) doc.PreserveWhiteSpace();
    EXPECT_TRUE(doc.LoadXml(text)) << doc.ParseErrorText();
    return doc;
  }
  // Takes the first element named r in the document, or an empty node if there is none, so test
  // texts need that root name.
  dom::Node Root(const dom::Document& doc) {
    std::vector<dom::Node> roots = doc.ElementsByTagName(L"r");
    return roots.empty() ? dom::Node() : roots.front();
  }

  com::Initializer init;
};

// Gives the code of a thrown com::Error, or S_OK if the call returns. Other exception types pass
// through and fail the test.
HRESULT CodeOf(const std::function<void()>& call) {
  try {
    call();
  } catch (const com::Error& e) {
    return e.Code();
  }
  return S_OK;
}

}  // namespace

TEST_F(XmlDomTest, AttributesReadAsWrittenWhateverTheDocumentKeepsOfBlanks) {
  struct {
    const wchar_t* attribute;  // in the element <r .../>
    const wchar_t* name;
    bool found;
    const wchar_t* value;
  } const kCases[] = {
      {L"a=\"1\"", L"a", true, L"1"},
      {L"a=\" 1 \"", L"a", true, L" 1 "},  // a caption's blanks stay
      {L"a=\"\"", L"a", true, L""},
      {L"a=\"x &amp; &#228;\"", L"a", true, L"x & \u00e4"},
      {L"a=\"1\"", L"A", false, L""},  // names compare exactly
      {L"b=\"1\"", L"a", false, L""},
  };
  for (bool preserve : {true, false}) {
    for (const auto& c : kCases) {
      SCOPED_TRACE(testing::Message() << "preserve " << preserve << ", " << c.attribute);
      dom::Document doc = Parse(L"<r " + std::wstring(c.attribute) + L"/>", preserve);
      dom::Node root = Root(doc);
      ASSERT_TRUE(root);
      // The preset text shows that a missing attribute leaves the caller's string alone instead of
      // clearing it.
      std::wstring value = L"untouched";
      EXPECT_EQ(root.Attribute(c.name, value), c.found);
      EXPECT_EQ(value, c.found ? c.value : L"untouched");
      // A required attribute that is missing throws E_POINTER, the same code that null nodes give
      // further down.
      EXPECT_EQ(CodeOf([&] { root.RequiredAttribute(c.name); }), c.found ? S_OK : E_POINTER);
    }
  }
}

TEST_F(XmlDomTest, ChildElementsInOrderPastTextCommentsAndInstructions) {
  // The blank between the instruction and the last element is dropped, because blanks are not kept
  // here; keeping it would add a seventh child, another #text.
  dom::Document doc = Parse(L"<r>lead<a/><!--c--><b x=\"1\">t<i/></b><?p d?> <a/></r>", false);
  dom::Node root = Root(doc);
  std::vector<std::wstring> names;
  // Direct children alone are visited: the i inside b must not appear among the names.
  dom::ForEachChildElement(root.Get(), [&](const std::wstring& name, IXMLDOMElement*) { names.push_back(name); });
  EXPECT_EQ(names, (std::vector<std::wstring>{L"a", L"b", L"a"}));

  std::vector<std::wstring> all;
  for (const dom::Node& child : root.Children()) all.push_back(child.Name() + (child.IsElement() ? L"*" : L""));
  EXPECT_EQ(all, (std::vector<std::wstring>{L"#text", L"a*", L"#comment", L"b*", L"p", L"a*"}));
  // Text nodes and comments have no attributes, not a failure.
  EXPECT_FALSE(root.FirstChild().HasAttribute(L"x"));
  EXPECT_TRUE(root.Children()[3].HasAttribute(L"x"));
  EXPECT_EQ(root.Children()[3].Text(), L"t");
  EXPECT_FALSE(root.Children()[1].HasChildren());
  EXPECT_FALSE(root.Children()[1].FirstChild());
}

TEST_F(XmlDomTest, WrittenElementsAttributesAndTextsReadBack) {
  dom::Document doc;
  ASSERT_EQ(doc.Create(), S_OK);
  com::Ptr<IXMLDOMElement> root = doc.AppendRoot(L"r");
  dom::SetAttribute(root.Get(), L"id", L"7");
  dom::SetAttribute(root.Get(), L"id", L"8");  // replaces the first
  com::Ptr<IXMLDOMElement> a = dom::AppendTextElement(root.Get(), L"a", L" x < y ");
  dom::AppendElement(root.Get(), L"b");
  // Replaces the earlier text as a whole. Its ampersand must be escaped on writing and come back
  // as one character.
  dom::SetText(a.Get(), L"z & w");

  // The DOM indents what it writes; the indentation reads back as blank texts only when
  // they are kept.
  dom::Document back = Parse(doc.Xml(), false);
  dom::Node r = Root(back);
  EXPECT_EQ(r.RequiredAttribute(L"id"), L"8");
  std::vector<std::wstring> children;
  for (const dom::Node& child : r.Children()) children.push_back(child.Name() + L"=" + child.Text());
  EXPECT_EQ(children, (std::vector<std::wstring>{L"a=z & w", L"b="}));
}

TEST_F(XmlDomTest, NullNodesAndMalformedTextAreFailuresNotCrashes) {
  dom::Node empty;
  std::wstring value;
  // One call per entry, each on a null node or on a document that was never created. The index
  // printed on failure tells which entry broke.
  const std::function<void()> kCalls[] = {
      [&] { empty.Name(); },
      [&] { empty.Text(); },
      [&] { empty.Attribute(L"a", value); },
      [&] { empty.Children(); },
      [&] { empty.HasChildren(); },
      [&] { dom::AppendElement(nullptr, L"a"); },
      [&] { dom::SetAttribute(nullptr, L"a", L"1"); },
      [&] { dom::SetText(nullptr, L"t"); },
      [&] { dom::ForEachChildElement(nullptr, [](const std::wstring&, IXMLDOMElement*) {}); },
      [&] { dom::Document().ElementsByTagName(L"r"); },
  };
  for (size_t i = 0; i < sizeof(kCalls) / sizeof(kCalls[0]); ++i) EXPECT_EQ(CodeOf(kCalls[i]), E_POINTER) << i;

  dom::Document doc;
  ASSERT_EQ(doc.Create(), S_OK);
  EXPECT_FALSE(doc.LoadXml(L"<r><a></r>"));
  EXPECT_FALSE(doc.ParseErrorText().empty());
  // The message must come without a line feed at its end, so that callers can place it inside a
  // line of their own.
  EXPECT_NE(doc.ParseErrorText().back(), L'\n');
}
