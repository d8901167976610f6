/*
 * Owns the menu pages in a map by id and keeps the links between them consistent. Neighbours and
 * parents are plain pointers into that map, so a page must be unlinked, and its children removed,
 * before it is erased. CreatePage checks the rules and StorePage inserts without checks. Loading
 * creates the pages first, resolves their links by id afterwards, and then has CheckStructure
 * judge the result; a refusal ends in a fresh single root page.
 */
#include "MenuCollection.h"

#include <cwchar>
#include <set>
#include <string>

#include "MediaAsset.h"
#include "MenuStyle.h"
#include "Nollex.h"
#include "ProjectProperties.h"
#include "XmlDom.h"

namespace {

// One counter for the whole program: page ids are never reused within a run.
int32_t g_nextPageId = 1;

// Only a known asset of another type counts. With -1, no open project or an id the project does
// not know, the answer is false and the reference is accepted.
bool IsNonVideoAsset(int32_t assetId) {
  if (assetId == -1) return false;
  CProjectProperties* project = CProjectProperties::Current();
  CMediaAsset* asset = project ? project->GetAsset(assetId) : nullptr;
  return asset && asset->GetType() != kAssetTypeVideo;
}

com::Ptr<IXMLDOMElement> AppendElement(IXMLDOMDocument* doc, IXMLDOMElement* parent, const wchar_t* name) {
  com::Ptr<IXMLDOMElement> element;
  com::CheckPtr(doc->createElement(com::Bstr(name).Get(), element.Put()), element);
  com::Ptr<IXMLDOMNode> added;
  com::Check(parent->appendChild(element.Get(), added.Put()));
  return element;
}

void SetIntAttribute(IXMLDOMElement* element, const wchar_t* name, int32_t value) {
  com::Variant v(std::to_wstring(value).c_str());
  com::Check(element->setAttribute(com::Bstr(name).Get(), v.Get()));
}

int32_t Decimal(const std::wstring& text) {
  // wcstol stops at the first character that is no digit, so "12x" gives 12 and text without a
  // number gives 0. A long has 32 bits on Windows, so the cast loses nothing.
  return int32_t(std::wcstol(text.c_str(), nullptr, 10));
}

}  // namespace

int32_t CMenuCollection::PeekNextPageId() {
  return g_nextPageId;
}

CMenuCollection::CMenuCollection() {
  Reset();
}

CMenuCollection::~CMenuCollection() = default;

// Leaves no root, so GetFirstMenu returns null until Reset or a load supplies one.
void CMenuCollection::Clear() {
  pages_.clear();
  rootId_ = -1;
}

void CMenuCollection::Reset() {
  Clear();
  // StorePage is called directly because CreatePage would apply the default style.
  CMenuPage* root = StorePage(nullptr, -1, g_nextPageId);
  rootId_ = root->Id();
}

CMenuPage* CMenuCollection::GetPage(int32_t id) const {
  auto it = pages_.find(id);
  return it == pages_.end() ? nullptr : it->second.get();
}

CMenuPage* CMenuCollection::StorePage(CMenuPage* parent, int32_t refAsset, int32_t id) {
  auto page = std::make_unique<CMenuPage>(id, parent, refAsset, this);
  CMenuPage* p = page.get();
  // A page already stored under this id would be destroyed here, so callers pass an unused one.
  pages_[id] = std::move(page);
  // Moves the counter past ids read from a file, so AddPage cannot meet them again. INT32_MAX is
  // left out because the addition would overflow.
  if (id >= g_nextPageId && id < INT32_MAX) g_nextPageId = id + 1;
  return p;
}

CMenuPage* CMenuCollection::CreatePage(CMenuPage* parent, int32_t refAsset, int32_t id) {
  const wchar_t* refusal = nullptr;
  // The tests run in order and the first that fails gives the logged reason. Comparing the stored
  // page with the parent pointer catches a page of another collection that happens to have the
  // same id. The limit of ten concerns top-level pages; child pages are not counted.
  if (GetPage(id))
    refusal = L"the id is taken";
  else if (parent && (parent->IsChild() || GetPage(parent->Id()) != parent))
    refusal = L"its parent is no top-level page";
  else if (!parent && CountTopPages() >= kMaxTopPages)
    refusal = L"ten top-level pages exist";
  else if (IsNonVideoAsset(refAsset))
    refusal = L"its asset is not a video";
  if (refusal) {
    LogMsgW(L"CMenuCollection::CreatePage - page %d refused: %s\n", int(id), refusal);
    return nullptr;
  }
  CMenuPage* page = StorePage(parent, refAsset, id);
  const CMenuStyle& style = CMenuStyle::Instance();
  // A new page takes the style without regard to the inherit flags, which ApplyDefaultStyle does
  // respect.
  page->buttons.SetButtonColors(style.selectionColor, style.activationColor);
  page->background.type = style.backgroundType;
  page->background.assetId = style.pictureAssetId;
  page->background.fillColor = style.fillColor;
  return page;
}

CMenuPage* CMenuCollection::AddPage(CMenuPage* parent, int32_t refAsset) {
  return CreatePage(parent, refAsset, g_nextPageId);
}

CMenuPage* CMenuCollection::AddPageAfter(CMenuPage* page) {
  // Testing the limit here makes a full chain a silent null; CreatePage would log it.
  if (!page || page->IsChild() || CountTopPages() >= kMaxTopPages) return nullptr;
  CMenuPage* added = CreatePage(nullptr, -1, g_nextPageId);
  if (!added) return nullptr;
  added->left = page;
  // The old right neighbour must be read before page->right is overwritten. Inserting N after A in
  // the chain A, B gives A, N, B, with all four links set.
  added->right = page->right;
  if (page->right) page->right->left = added;
  page->right = added;
  RenumberChain();
  return added;
}

void CMenuCollection::RemoveAssetReferences(int32_t assetId) {
  // Collects the surviving top-level pages in id order. Whether an empty one may go depends on how
  // many remain, so that is decided after this loop.
  std::vector<CMenuPage*> kept;
  for (auto it = pages_.begin(); it != pages_.end();) {
    CMenuPage* page = it->second.get();
    page->buttons.RemoveButtonsForAsset(assetId);
    if (page->IsChild() && page->buttons.Empty()) {
      it = pages_.erase(it);
      continue;
    }
    // The remaining buttons get links computed from their positions, with the removed ones out of
    // the picture.
    page->buttons.ComputeNavigation();
    if (!page->IsChild()) kept.push_back(page);
    ++it;
  }
  for (;;) {
    // The last top-level page stays even when it is empty. If pages 1, 2 and 3 are all empty, 1
    // and 2 go and 3 becomes the root.
    if (kept.size() <= 1) break;
    auto empty = kept.begin();
    while (empty != kept.end() && !(*empty)->buttons.Empty()) ++empty;
    if (empty == kept.end()) break;
    CMenuPage* page = *empty;
    // Joins the neighbours to each other first; otherwise they would keep pointers to a deleted
    // page.
    if (page->left) page->left->right = page->right;
    if (page->right) page->right->left = page->left;
    if (page->Id() == rootId_) rootId_ = -1;
    kept.erase(empty);
    // Children of a page that goes lose their parent: they go with it.
    for (auto it = pages_.begin(); it != pages_.end();) {
      if (it->second->parent == page)
        it = pages_.erase(it);
      else
        ++it;
    }
    // The page goes after its children, since the loop above still compares their parent with it.
    pages_.erase(page->Id());
  }
  if (rootId_ == -1) FindFirstMenu();
  RenumberChain();
}

// Takes the page with the lowest id that is top-level and has no left neighbour. The left links
// must therefore be in place before the call; if no page fits, rootId_ stays as it was.
void CMenuCollection::FindFirstMenu() {
  for (const auto& [id, page] : pages_) {
    if (!page->IsChild() && !page->left) {
      rootId_ = id;
      return;
    }
  }
}

int CMenuCollection::CountTopPages() const {
  int n = 0;
  for (const auto& entry : pages_)
    if (!entry.second->IsChild()) ++n;
  return n;
}

// Lists pages that have at least one button, in ascending id order.
void CMenuCollection::GetMenuIds(std::vector<int32_t>& ids) const {
  ids.clear();
  for (const auto& [id, page] : pages_)
    if (!page->buttons.Empty()) ids.push_back(id);
}

void CMenuCollection::ApplyDefaultStyle() {
  for (auto& entry : pages_) entry.second->ApplyDefaultStyle();
}

void CMenuCollection::RenumberChain() {
  // Bounded by the page count: links that run in a circle are not followed for ever.
  size_t steps = 0;
  int32_t number = 1;
  for (CMenuPage* page = GetFirstMenu(); page && steps < pages_.size(); page = page->right, ++steps)
    page->pageNumber = number++;
}

const wchar_t* CMenuCollection::CheckStructure() const {
  CMenuPage* root = GetFirstMenu();
  if (!root || root->IsChild() || root->left) return L"no root page";
  std::set<const CMenuPage*> chain;
  for (const CMenuPage* page = root; page; page = page->right) {
    // A failed insert means the page was visited before, which also ends the walk on circular
    // links.
    if (page->IsChild() || !chain.insert(page).second) return L"the page links run in a circle";
    if (page->right && (page->right->left != page || GetPage(page->right->Id()) != page->right))
      return L"the page links do not pair up";
    if (chain.size() > size_t(kMaxTopPages)) return L"more than ten top-level pages";
  }
  // The walk saw only what hangs on the root. This pass finds top-level pages in a second,
  // separate chain and children whose parent is outside the chain.
  for (const auto& [id, page] : pages_) {
    if (!page->IsChild()) {
      if (!chain.count(page.get())) return L"a top-level page is outside the chain";
    } else if (page->left || page->right || !page->parent || !chain.count(page->parent)) {
      return L"a child page is not under a top-level page";
    }
    // CreatePage cannot catch this during a load, because pages are made there with asset -1 and
    // get their reference afterwards.
    if (IsNonVideoAsset(page->refAsset)) return L"a page refers to an asset that is not a video";
  }
  return nullptr;
}

void CMenuCollection::SaveToXML(IXMLDOMDocument* doc, IXMLDOMElement* parent, IMenuPageContentXml& content) const {
  // Top-level pages are written in the first pass and children in the second, because loading
  // refuses a child whose parent has not been read yet.
  for (int pass = 0; pass < 2; ++pass) {
    for (const auto& [id, page] : pages_) {
      if (page->IsChild() != (pass == 1)) continue;
      com::Ptr<IXMLDOMElement> info = AppendElement(doc, parent, L"MenuInfo");
      SetIntAttribute(info.Get(), L"mid", id);
      // Links are stored as page ids, and a missing attribute stands for no link.
      if (page->left) SetIntAttribute(info.Get(), L"left", page->left->Id());
      if (page->right) SetIntAttribute(info.Get(), L"right", page->right->Id());
      if (page->parent) SetIntAttribute(info.Get(), L"parent", page->parent->Id());
      if (page->refAsset != -1) {
        com::Ptr<IXMLDOMElement> ref = AppendElement(doc, info.Get(), L"RefAsset");
        com::Check(ref->put_text(com::Bstr(std::to_wstring(page->refAsset)).Get()));
      }
      content.SaveButtonLayout(page->buttons, doc, AppendElement(doc, info.Get(), L"ButtonLayout").Get());
      content.SaveBackground(page->background, doc, AppendElement(doc, info.Get(), L"Background").Get());
    }
  }
}

bool CMenuCollection::LoadFromXML(IXMLDOMNode* parent, IMenuPageContentXml& content) {
  Clear();
  struct Links {
    CMenuPage* page;
    int32_t left, right;
  };
  // A right neighbour usually comes later in the file, so link ids are kept here until every page
  // exists.
  std::vector<Links> links;
  const wchar_t* refusal = nullptr;
  for (const dom::Node& node : dom::Node(com::Ptr<IXMLDOMNode>(parent, true)).Children()) {
    if (!node.IsElement() || node.Name() != L"MenuInfo") continue;
    int32_t id = Decimal(node.RequiredAttribute(L"mid"));
    std::wstring text;
    CMenuPage* pageParent = nullptr;
    if (node.Attribute(L"parent", text) && !(pageParent = GetPage(Decimal(text)))) {
      refusal = L"a child page names no page read before it as its parent";
      break;
    }
    int32_t left = node.Attribute(L"left", text) ? Decimal(text) : -1;
    int32_t right = node.Attribute(L"right", text) ? Decimal(text) : -1;
    CMenuPage* page = CreatePage(pageParent, -1, id);
    if (!page) {
      refusal = L"a page could not be made";
      break;
    }
    page->refAsset = -1;
    for (const dom::Node& child : node.Children()) {
      if (!child.IsElement()) continue;
      std::wstring name = child.Name();
      if (name == L"RefAsset")
        page->refAsset = Decimal(child.Text());
      else if (name == L"ButtonLayout")
        content.LoadButtonLayout(page->buttons, child.Get());
      else if (name == L"Background")
        content.LoadBackground(page->background, child.Get());
    }
    links.push_back({page, left, right});
  }
  if (!refusal) {
    for (const Links& l : links) {
      // An id that was not read gives null, the same as no link.
      l.page->left = l.left == -1 ? nullptr : GetPage(l.left);
      l.page->right = l.right == -1 ? nullptr : GetPage(l.right);
    }
    // Needs the left links just set, and must come before the check, which starts from the root.
    FindFirstMenu();
    refusal = CheckStructure();
  }
  if (refusal) {
    LogMsgW(L"CMenuCollection::LoadFromXML - menu pages refused: %s\n", refusal);
    Reset();
    return false;
  }
  RenumberChain();
  return true;
}
