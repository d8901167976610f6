// The menu collection: the chain of top-level pages, child pages, removal of an asset's
// buttons, and pages read from a project file, refused when their links are unsound.
#include <gtest/gtest.h>

#include "ModelTestSupport.h"
#include "XmlFile.h"

namespace {

using modeltest::AddImage;
using modeltest::AddVideo;
using modeltest::NoPageContent;
using modeltest::ProjectTest;

// Follows the right links from the first page and collects the page numbers, so child pages, which
// are not in the chain, do not appear. The limit of 20 ends the walk if links form a circle: the
// comparison then fails instead of the test hanging. It must stay above the ten top-level pages a
// collection can hold.
std::vector<int32_t> ChainNumbers(const CMenuCollection& menus) {
  std::vector<int32_t> numbers;
  for (CMenuPage* p = menus.GetFirstMenu(); p && numbers.size() < 20; p = p->right) numbers.push_back(p->pageNumber);
  return numbers;
}

TEST_F(ProjectTest, ANewCollectionHoldsOneEmptyRoot) {
  // Read before the collection is built, because the constructor takes this id for its root page.
  // Reset takes one more, so the second root has next + 1.
  int32_t next = CMenuCollection::PeekNextPageId();
  CMenuCollection menus;
  ASSERT_EQ(1u, menus.Pages().size());
  CMenuPage* root = menus.GetFirstMenu();
  ASSERT_NE(nullptr, root);
  EXPECT_EQ(next, root->Id());
  EXPECT_EQ(1, root->pageNumber);
  EXPECT_TRUE(root->buttons.Empty());
  EXPECT_FALSE(root->IsChild());
  menus.Reset();
  EXPECT_EQ(next + 1, menus.RootId());  // ids are never reused
}

TEST_F(ProjectTest, PagesAfterATopLevelPage) {
  CMenuCollection& menus = project.Menus();
  CMenuPage* root = menus.GetFirstMenu();
  // Each call inserts directly to the right of the root. This page is number 2 until the next call
  // puts another between it and the root, and the renumbering then makes it 3.
  CMenuPage* third = menus.AddPageAfter(root);
  CMenuPage* second = menus.AddPageAfter(root);  // inserted between
  ASSERT_NE(nullptr, second);
  EXPECT_EQ(second, root->right);
  EXPECT_EQ(third, second->right);
  EXPECT_EQ(second, third->left);
  EXPECT_EQ((std::vector<int32_t>{1, 2, 3}), ChainNumbers(menus));
  CMenuPage* child = menus.AddPage(second, -1);
  ASSERT_NE(nullptr, child);
  EXPECT_EQ(nullptr, menus.AddPageAfter(child));  // not after a child page
  EXPECT_EQ(nullptr, menus.AddPage(child, -1));   // no child under a child
  // Three top-level pages exist here; the child does not count. The loop appends at the right end
  // until the limit is reached, so the call after it is refused for the count alone and not for
  // its position.
  CMenuPage* last = third;
  while (menus.CountTopPages() < CMenuCollection::kMaxTopPages) last = menus.AddPageAfter(last);
  EXPECT_EQ(nullptr, menus.AddPageAfter(last));  // the eleventh top-level page
  EXPECT_EQ(nullptr, menus.AddPage(nullptr, -1));
  // The refused calls left no page behind.
  EXPECT_EQ(10, menus.CountTopPages());
}

TEST_F(ProjectTest, APageForAnAssetThatIsNotAVideoIsRefused) {
  AddImage(project, 40, modeltest::SolidPicture(4, 4, 0));
  AddVideo(project, 41, L"C:\\v\\a.mpg", 100000000);
  CMenuPage* root = project.Menus().GetFirstMenu();
  // The asset is looked up by id and its type decides: 40 is an image and is refused, 41 is a
  // video. The id 77 is not in the media, so there is no type to object to.
  EXPECT_EQ(nullptr, project.Menus().AddPage(root, 40));
  EXPECT_NE(nullptr, project.Menus().AddPage(root, 41));
  EXPECT_NE(nullptr, project.Menus().AddPage(root, 77));  // a clip whose file is gone stays as read
}

TEST_F(ProjectTest, RemovingAnAssetsButtons) {
  CMenuCollection& menus = project.Menus();
  CMenuPage* root = menus.GetFirstMenu();
  CMenuPage* second = menus.AddPageAfter(root);
  root->buttons.NewButton(1);
  CMenuPage* child1 = menus.AddPage(root, 1);
  child1->buttons.NewButton(1);
  second->buttons.NewButton(2);
  CMenuPage* child2 = menus.AddPage(second, 2);
  child2->buttons.NewButton(2);
  // The ids are taken while all the pages exist. Removal destroys pages, and a pointer to one of
  // them must not be used afterwards, so the checks below look pages up by id.
  int32_t secondId = second->Id(), child1Id = child1->Id(), child2Id = child2->Id();

  menus.RemoveAssetReferences(1);  // empties the root: the second page becomes the root
  EXPECT_EQ(nullptr, menus.GetPage(child1Id));
  EXPECT_EQ(secondId, menus.RootId());
  // The page was number 2 with the old root at its left. As the new root it has to be renumbered
  // and its left link cleared, or it would point to a removed page.
  EXPECT_EQ(1, menus.GetPage(secondId)->pageNumber);
  EXPECT_EQ(nullptr, menus.GetPage(secondId)->left);
  EXPECT_EQ(1, menus.CountTopPages());

  menus.RemoveAssetReferences(2);  // the last top-level page stays, empty
  EXPECT_EQ(nullptr, menus.GetPage(child2Id));
  ASSERT_NE(nullptr, menus.GetFirstMenu());
  EXPECT_TRUE(menus.GetFirstMenu()->buttons.Empty());
  EXPECT_EQ(1u, menus.Pages().size());
}

TEST_F(ProjectTest, RemovingTheAssetOfTheCurrentPageReselectsTheRoot) {
  AddVideo(project, 9, L"C:\\v\\a.mpg", 100000000);
  CMenuPage* child = project.Menus().AddPage(project.Menus().GetFirstMenu(), 9);
  child->buttons.NewButton(9);
  // The current page is the one about to vanish. If the removal left this id alone, the project
  // would name a page that no longer exists.
  project.SetCurrentMenu(child->Id());
  project.RemoveAsset(9);
  EXPECT_EQ(project.Menus().RootId(), project.GetCurrentMenu());
}

// Parses the text and returns its root element as a plain node, the type LoadFromXML takes. COM
// must be initialised by the caller. The result is null when parsing fails, so callers check it
// before use.
com::Ptr<IXMLDOMNode> MenuElement(const wchar_t* xml) {
  com::Ptr<IXMLDOMDocument> doc;
  com::Bstr text(xml);
  EXPECT_EQ(S_OK, LoadXmlText(text.Get(), &doc));
  com::Ptr<IXMLDOMElement> root;
  if (doc) doc->get_documentElement(root.Put());
  com::Ptr<IXMLDOMNode> node;
  if (root) node.QueryFrom(root.Get(), IID_IXMLDOMNode);
  return node;
}

TEST_F(ProjectTest, PagesReadFromAFileTable) {
  // The image that the case "a child page of an image" refers to. Asset 17 of the accepted case is
  // deliberately in no media list: a link to an unknown asset is kept.
  AddImage(project, 3, modeltest::SolidPicture(4, 4, 0));
  // Declared before the loop so that it outlives the XML pointers, which must be released before
  // COM is shut down.
  com::Initializer com;
  // In the circle case the right links run 900, 901, 902 and back to 901, so a walk along them
  // would never end. The parent case has the same two pages a sound file could have, only in the
  // wrong order.
  struct Case {
    const char* name;
    const wchar_t* xml;
    bool accepted;
  } cases[] = {
      {"a chain with a child",
       L"<menu><MenuInfo mid='900' right='901'/><MenuInfo mid='901' left='900'/>"
       L"<MenuInfo mid='902' parent='901'><RefAsset>17</RefAsset></MenuInfo></menu>",
       true},
      {"links in a circle",
       L"<menu><MenuInfo mid='900' right='901'/><MenuInfo mid='901' left='900' right='902'/>"
       L"<MenuInfo mid='902' left='901' right='901'/></menu>",
       false},
      {"links that do not pair up",
       L"<menu><MenuInfo mid='900' right='901'/><MenuInfo mid='901'/></menu>", false},
      {"no page without a left page",
       L"<menu><MenuInfo mid='900' left='901' right='901'/><MenuInfo mid='901' left='900' right='900'/></menu>",
       false},
      {"eleven top-level pages",
       L"<menu><MenuInfo mid='900'/><MenuInfo mid='901'/><MenuInfo mid='902'/><MenuInfo mid='903'/>"
       L"<MenuInfo mid='904'/><MenuInfo mid='905'/><MenuInfo mid='906'/><MenuInfo mid='907'/>"
       L"<MenuInfo mid='908'/><MenuInfo mid='909'/><MenuInfo mid='910'/></menu>",
       false},
      {"a child page of an image",
       L"<menu><MenuInfo mid='900'/><MenuInfo mid='902' parent='900'><RefAsset>3</RefAsset></MenuInfo></menu>", false},
      {"a child under a child",
       L"<menu><MenuInfo mid='900'/><MenuInfo mid='901' parent='900'/><MenuInfo mid='902' parent='901'/></menu>",
       false},
      {"a parent not read before", L"<menu><MenuInfo mid='902' parent='900'/><MenuInfo mid='900'/></menu>", false},
      {"a repeated id", L"<menu><MenuInfo mid='900'/><MenuInfo mid='900'/></menu>", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CMenuCollection menus;
    NoPageContent content;
    com::Ptr<IXMLDOMNode> element = MenuElement(c.xml);
    ASSERT_TRUE(element);
    EXPECT_EQ(c.accepted, menus.LoadFromXML(element.Get(), content));
    ASSERT_NE(nullptr, menus.GetFirstMenu());  // refused: reset to one root page
    if (c.accepted) {
      EXPECT_EQ(900, menus.RootId());
      EXPECT_EQ((std::vector<int32_t>{1, 2}), ChainNumbers(menus));
      EXPECT_EQ(17, menus.GetPage(902)->refAsset);
      EXPECT_EQ(menus.GetPage(901), menus.GetPage(902)->parent);
      // The id counter has to move past the highest id read, or a page added later could get the
      // id of a loaded one.
      EXPECT_GT(CMenuCollection::PeekNextPageId(), 902);
    } else {
      // Pages read before the fault was met must not stay, such as the first 900 of the repeated
      // id case.
      EXPECT_EQ(1u, menus.Pages().size());
    }
  }
}

TEST_F(ProjectTest, SavedPagesReadBack) {
  com::Initializer com;
  CMenuCollection& menus = project.Menus();
  CMenuPage* root = menus.GetFirstMenu();
  CMenuPage* second = menus.AddPageAfter(root);
  CMenuPage* child = menus.AddPage(second, 12);
  com::Ptr<IXMLDOMDocument> doc;
  com::Bstr text(L"<menu/>");
  ASSERT_EQ(S_OK, LoadXmlText(text.Get(), &doc));
  com::Ptr<IXMLDOMElement> element;
  ASSERT_EQ(S_OK, doc->get_documentElement(element.Put()));
  NoPageContent content;
  menus.SaveToXML(doc.Get(), element.Get(), content);
  com::Bstr saved;
  ASSERT_EQ(S_OK, doc->get_xml(saved.Put()));
  CMenuCollection copy;
  com::Ptr<IXMLDOMNode> node;
  node.QueryFrom(element.Get(), IID_IXMLDOMNode);
  ASSERT_TRUE(copy.LoadFromXML(node.Get(), content));
  // Both collections hold pages with the same ids but as separate objects, so pages are matched by
  // id and links are compared within the copy.
  EXPECT_EQ(root->Id(), copy.RootId());
  ASSERT_NE(nullptr, copy.GetPage(child->Id()));
  EXPECT_EQ(12, copy.GetPage(child->Id())->refAsset);
  EXPECT_EQ(copy.GetPage(second->Id()), copy.GetPage(child->Id())->parent);
  EXPECT_EQ(copy.GetPage(second->Id()), copy.GetFirstMenu()->right);
  std::wstring xml = saved.Str();
  // The order matters because loading refuses a child whose parent has not been read before it.
  EXPECT_LT(xml.find(L"mid=\"" + std::to_wstring(second->Id())), xml.find(L"parent="));  // top-level pages first
}

}  // namespace
