/*
 * Checks a project document from its root down and gives the reason for the first broken rule, or
 * an empty text when none is found. CheckRoot tests the simple settings as it meets them and puts
 * off the assets and the menu until the end, because CheckMenu needs the asset types that
 * CheckAssets collects. Buttons, backgrounds and the style are read into scratch objects by the
 * loading code's own functions, so a value those refuse is refused here too. Failures travel as
 * com::Error up to Check, which turns them into text.
 */
#include "ProjectFileCheck.h"

#include <map>
#include <set>
#include <vector>

#include "MenuBackground.h"
#include "MenuButton.h"
#include "MenuCollection.h"
#include "MenuPageXml.h"
#include "MenuStyle.h"
#include "ProjectFile.h"
#include "ProjectXml.h"

using namespace projxml;

namespace {

// The links of one page, with -1 for none. hasParent records that the attribute is present,
// whatever its value, and alone decides whether the page is a child.
struct PageLinks {
  int32_t id;
  bool hasParent;
  int32_t parent, left, right;
};

// An absent attribute gives -1 without a range check; one that is present must pass the range.
int32_t OptionalId(const dom::Node& node, const wchar_t* name, const IntRange& range) {
  std::wstring text;
  return node.Attribute(name, text) ? ReadInteger(text, range) : -1;
}

void CheckAssets(const dom::Node& assets, std::map<int32_t, std::wstring>& types) {
  types.clear();
  for (const dom::Node& info : ChildElements(assets)) {
    if (info.Name() != L"AssetInfo") continue;
    int32_t id = ReadInteger(info.RequiredAttribute(L"aid"), kAssetId);
    std::wstring type = info.RequiredAttribute(L"type");
    if (!types.emplace(id, type).second) Refuse(L"asset id " + IntText(id) + L" is used twice");
  }
}

// Button ids are unique over the whole menu, so the caller passes one set for all pages. Button
// numbers are unique only within one layout: two pages may both use the same number.
void CheckButtons(const dom::Node& layout, std::set<int32_t>& buttonIds) {
  std::set<int32_t> numbers;
  for (const dom::Node& element : ChildElements(layout)) {
    if (element.Name() != L"button") continue;
    int32_t id = ReadInteger(element.RequiredAttribute(L"bid"), kButtonId);
    int32_t number = ReadInteger(element.RequiredAttribute(L"bpos"), kButtonNumber);
    if (!buttonIds.insert(id).second) Refuse(L"button id " + IntText(id) + L" is used twice");
    if (!numbers.insert(number).second)
      Refuse(L"button number " + IntText(number) + L" is used twice on one page");
    // The scratch button is thrown away; only the errors raised while reading its fields matter.
    CMenuButton scratch(id, -1, number);
    CMenuPageXml::ReadButtonFields(scratch, element);
  }
}

void CheckMenu(const dom::Node& menu, const std::map<int32_t, std::wstring>& assetTypes) {
  std::vector<PageLinks> pages;
  std::map<int32_t, size_t> byId;
  std::set<int32_t> buttonIds;
  for (const dom::Node& info : ChildElements(menu)) {
    if (info.Name() != L"MenuInfo") continue;
    PageLinks page;
    page.id = ReadInteger(info.RequiredAttribute(L"mid"), kPageId);
    page.hasParent = info.HasAttribute(L"parent");
    page.parent = OptionalId(info, L"parent", kPageId);
    page.left = OptionalId(info, L"left", kPageId);
    page.right = OptionalId(info, L"right", kPageId);
    if (byId.count(page.id)) Refuse(L"menu page id " + IntText(page.id) + L" is used twice");
    if (page.hasParent) {
      // The page itself enters byId only at the end of its turn, so a page naming itself as parent
      // fails here as well. Neighbours may come later in the file and are therefore checked after
      // the loop.
      auto parent = byId.find(page.parent);
      if (parent == byId.end())
        Refuse(L"page " + IntText(page.id) + L" names page " + IntText(page.parent) +
               L" as its parent, which is not read before it");
      if (pages[parent->second].hasParent)
        Refuse(L"page " + IntText(page.id) + L" hangs under page " + IntText(page.parent) +
               L", which is no top-level page");
      if (page.left != -1 || page.right != -1) Refuse(L"child page " + IntText(page.id) + L" has neighbours");
    }
    for (const dom::Node& child : ChildElements(info)) {
      std::wstring name = child.Name();
      if (name == L"RefAsset") {
        int32_t asset = ReadInteger(child.Text(), kAssetRef);
        auto type = assetTypes.find(asset);
        // Only a known asset of another type is refused; an id that no asset carries passes.
        if (type != assetTypes.end() && type->second != L"video")
          Refuse(L"page " + IntText(page.id) + L" refers to asset " + IntText(asset) + L", which is no video");
      } else if (name == L"ButtonLayout") {
        CheckButtons(child, buttonIds);
      } else if (name == L"Background") {
        CMenuBackground scratch;
        CMenuPageXml().LoadBackground(scratch, child.Get());
      }
    }
    byId[page.id] = pages.size();
    pages.push_back(page);
  }

  // The top-level pages form one chain: every link pairs up with its opposite, one page
  // starts it, and walking right from there meets every top-level page once.
  const PageLinks* first = nullptr;
  size_t topPages = 0;
  for (const PageLinks& page : pages) {
    if (page.hasParent) continue;
    ++topPages;
    for (int side = 0; side < 2; ++side) {
      // Side 0 is the left link, which the neighbour must answer with its right link, and side 1
      // the reverse. If page 1 has right 2, page 2 must have left 1.
      int32_t other = side == 0 ? page.left : page.right;
      if (other == -1) continue;
      auto it = byId.find(other);
      if (it == byId.end())
        Refuse(L"page " + IntText(page.id) + L" names page " + IntText(other) + L" as its neighbour, which is missing");
      const PageLinks& neighbour = pages[it->second];
      if (neighbour.hasParent || (side == 0 ? neighbour.right : neighbour.left) != page.id)
        Refuse(L"the links between pages " + IntText(page.id) + L" and " + IntText(other) + L" do not pair up");
    }
    if (page.left == -1 && !first) first = &page;
  }
  // Reached when there are no top-level pages, and also when every one of them has a left
  // neighbour, as in a closed ring.
  if (!first) Refuse(L"there is no first menu page");
  if (topPages > size_t(CMenuCollection::kMaxTopPages)) Refuse(L"more than ten top-level pages");
  std::set<int32_t> chain;
  // The loop above has proved that every right link exists, so the byId lookup adds no entry. The
  // pages vector no longer grows, which keeps these pointers valid.
  for (const PageLinks* page = first; page; page = page->right == -1 ? nullptr : &pages[byId[page->right]]) {
    if (!chain.insert(page->id).second) Refuse(L"the page links run in a circle");
  }
  // Catches a separate ring: with 1 and 2 chained and 3 and 4 linked to each other in a circle,
  // the walk meets 2 pages of 4.
  if (chain.size() != topPages) Refuse(L"a top-level page lies outside the chain of the first page");
}

void CheckRoot(const dom::Node& root) {
  // Shared by all "AssetsOrder" elements, so an id repeated in a second one is refused too.
  std::set<int32_t> order;
  dom::Node assets, menu;
  for (const dom::Node& child : ChildElements(root)) {
    std::wstring name = child.Name();
    if (name == L"NeedBurn") {
      ReadInteger(child.Text(), kAnyInt32);
    } else if (name == L"CurMenuId") {
      ReadInteger(child.Text(), kPageRef);
    } else if (name == L"CurAssetId") {
      ReadInteger(child.Text(), kAssetRef);
    } else if (name == L"TemplateId") {
      ReadInteger(child.Text(), kTemplateRef);
    } else if (name == L"AssetsOrder") {
      std::vector<int32_t> ids;
      CProjectFile::ReadAssetsOrder(child.Text(), ids);
      for (int32_t id : ids)
        if (!order.insert(id).second) Refuse(L"asset " + IntText(id) + L" appears twice in the clip order");
    } else if (name == L"assets") {
      // Only remembered here, so the menu may stand before the assets in the file.
      assets = child;
    } else if (name == L"TemplateInfo") {
      CMenuStyle scratch;
      CProjectFile::ReadStyle(scratch, child);
    } else if (name == L"menu") {
      menu = child;
    }
  }
  // Every "assets" element replaces the one before; the last one is what stays.
  std::map<int32_t, std::wstring> assetTypes;
  if (assets) CheckAssets(assets, assetTypes);
  // A document without a menu element passes; the rule of a first page applies only where there is
  // one.
  if (menu) CheckMenu(menu, assetTypes);
}

}  // namespace

std::wstring CProjectFileCheck::Check(IXMLDOMDocument* doc) {
  if (!doc) return L"there is no document";
  try {
    com::Ptr<IXMLDOMNodeList> roots;
    com::CheckPtr(doc->getElementsByTagName(com::Bstr(L"DvdPrjInfo").Get(), roots.Put()), roots);
    com::Ptr<IXMLDOMNode> root;
    com::Check(roots->get_item(0, root.Put()));
    // An empty list gives a null node rather than an error, so the missing root is tested
    // separately.
    if (!root) return L"there is no 'DvdPrjInfo' element";
    CheckRoot(dom::Node(root));
  } catch (const com::Error& e) {
    // The order matters: E_POINTER without text is taken as a missing attribute, then any text is
    // passed on, and only a bare error code is left for the message below.
    if (e.Code() == E_POINTER && e.Text().empty()) return L"a required attribute is missing";
    if (!e.Text().empty()) return e.Text();
    wchar_t text[64];
    _snwprintf(text, 64, L"the XML reader failed, 0x%08X", unsigned(e.Code()));
    // _snwprintf writes no terminator when the text fills the buffer.
    text[63] = 0;
    return text;
  }
  return std::wstring();
}
