/*
 * Drives MSXML through the COM wrappers to show that pointers, strings and variants pass correctly
 * in and out of real interfaces. The tests that create MSXML objects run in a fixture holding the
 * COM initializer, while the last two check error throwing and string ownership without it.
 */
#include <gtest/gtest.h>

#include "ComUtil.h"
#include "MsXmlGuids.h"

namespace {

struct ComTest : ::testing::Test {
  // Being a fixture member, it outlives the smart pointers local to a test body, so interfaces are
  // released before it is destroyed.
  com::Initializer init;
};

}  // namespace

TEST_F(ComTest, DomDocumentLoadsAndSelects) {
  ASSERT_TRUE(init.Ok());
  com::Ptr<IXMLDOMDocument> doc;
  ASSERT_EQ(CoCreateInstance(msxml::kClsidDomDocument, nullptr, CLSCTX_INPROC_SERVER, IID_IXMLDOMDocument,
                             doc.PutVoid()),
            S_OK);
  ASSERT_EQ(doc->put_async(VARIANT_FALSE), S_OK);
  VARIANT_BOOL ok = VARIANT_FALSE;
  com::Bstr xml(L"<a><b x=\"1\">t\u00e4xt</b></a>");
  ASSERT_EQ(doc->loadXML(xml.Get(), &ok), S_OK);
  EXPECT_EQ(ok, VARIANT_TRUE);
  com::Ptr<IXMLDOMNode> node;
  ASSERT_EQ(doc->selectSingleNode(com::Bstr(L"a/b").Get(), node.Put()), S_OK);
  com::Bstr text;
  ASSERT_EQ(node->get_text(text.Put()), S_OK);
  EXPECT_EQ(text.Str(), L"t\u00e4xt");
  com::Ptr<IXMLDOMElement> element;
  // Attributes are read through the element interface, which the plain node pointer does not
  // offer.
  ASSERT_EQ(element.QueryFrom(node.Get(), IID_IXMLDOMElement), S_OK);
  com::Variant value;
  ASSERT_EQ(element->getAttribute(com::Bstr(L"x").Get(), value.Put()), S_OK);
  EXPECT_EQ(value.Str(), L"1");
}

TEST_F(ComTest, MalformedXmlReportsParseErrorNotSuccess) {
  com::Ptr<IXMLDOMDocument> doc;
  ASSERT_EQ(CoCreateInstance(msxml::kClsidDomDocument, nullptr, CLSCTX_INPROC_SERVER, IID_IXMLDOMDocument,
                             doc.PutVoid()),
            S_OK);
  // Starts as true, so that the false expected below must have been written by loadXML.
  VARIANT_BOOL ok = VARIANT_TRUE;
  doc->loadXML(com::Bstr(L"<a><b></a>").Get(), &ok);
  EXPECT_EQ(ok, VARIANT_FALSE);
  com::Ptr<IXMLDOMParseError> error;
  ASSERT_EQ(doc->get_parseError(error.Put()), S_OK);
  long code = 0;
  error->get_errorCode(&code);
  EXPECT_NE(code, 0);
}

TEST_F(ComTest, SaxReaderClassAnswersItsInterface) {
  com::Ptr<ISAXXMLReader> reader;
  EXPECT_EQ(CoCreateInstance(msxml::kClsidSaxXmlReader, nullptr, CLSCTX_INPROC_SERVER, IID_ISAXXMLReader,
                             reader.PutVoid()),
            S_OK);
  EXPECT_TRUE(reader);
}

TEST(ComUtil, CheckThrowsWithTheCode) {
  try {
    com::Check(E_ACCESSDENIED);
    FAIL() << "no throw";
  } catch (const com::Error& e) {
    EXPECT_EQ(e.Code(), E_ACCESSDENIED);
  }
  // S_FALSE is a success code, so a check for anything but S_OK would throw here wrongly.
  EXPECT_NO_THROW(com::Check(S_FALSE));
}

TEST(ComUtil, BstrOwnsAndCopies) {
  com::Bstr a(L"abc");
  com::Bstr b = a;
  // Different pointers prove a second allocation; with a shared one both destructors would free
  // the same string.
  EXPECT_NE(a.Get(), b.Get());
  EXPECT_EQ(b.Str(), L"abc");
  com::Bstr none;
  EXPECT_TRUE(none.Empty());
  EXPECT_EQ(none.Str(), L"");
}
