// The menu pages of the project: a chain of at most ten top-level pages (the root first,
// linked left and right) and, under a clip button of a top-level page, one child page
// per clip for its chapter buttons. The collection owns its pages, hands them out by id
// and stores them inside the project file's menu element.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "ComUtil.h"
#include "MenuPage.h"
#include "MsXmlGuids.h"

// What a page's "ButtonLayout" and "Background" elements hold is the project file's
// business; the collection reads and writes the pages and their links around it.
class IMenuPageContentXml {
 public:
  virtual ~IMenuPageContentXml() = default;
  // XML failures raise com::Error, which the project file's reader catches.
  virtual void SaveButtonLayout(const CMenuButtonList& buttons, IXMLDOMDocument* doc, IXMLDOMElement* element) = 0;
  virtual void SaveBackground(const CMenuBackground& background, IXMLDOMDocument* doc, IXMLDOMElement* element) = 0;
  virtual void LoadButtonLayout(CMenuButtonList& buttons, IXMLDOMNode* element) = 0;
  virtual void LoadBackground(CMenuBackground& background, IXMLDOMNode* element) = 0;
};

class CMenuCollection {
 public:
  static constexpr int kMaxTopPages = 10;

  // One root page (no default style).
  CMenuCollection();
  ~CMenuCollection();
  CMenuCollection(const CMenuCollection&) = delete;
  CMenuCollection& operator=(const CMenuCollection&) = delete;

  void Clear();
  // Clear, then one new root page with the next id (no default style).
  void Reset();

  CMenuPage* GetFirstMenu() const { return GetPage(rootId_); }
  CMenuPage* GetPage(int32_t id) const;
  int32_t RootId() const { return rootId_; }

  // A page under the given id with the default style. Refused (null, logged) when the id
  // is taken, the parent is not a top-level page of this collection, ten top-level pages
  // exist already, or the referenced asset is a project asset that is not a video.
  CMenuPage* CreatePage(CMenuPage* parent, int32_t refAsset, int32_t id);
  CMenuPage* AddPage(CMenuPage* parent, int32_t refAsset);
  // A new top-level page right of a top-level page; null for a child page or when ten
  // top-level pages exist.
  CMenuPage* AddPageAfter(CMenuPage* page);
  // Removes every button that plays the asset; child pages left empty go, and so do
  // empty top-level pages while another top-level page remains.
  void RemoveAssetReferences(int32_t assetId);

  void FindFirstMenu();
  int CountTopPages() const;
  void GetMenuIds(std::vector<int32_t>& ids) const;
  void ApplyDefaultStyle();
  // Page numbers 1, 2, ... from the root along the right links.
  void RenumberChain();
  // Whether a page shows its page number: a top-level page among several.
  bool ShowsPageNumber(const CMenuPage& page) const { return !page.IsChild() && CountTopPages() > 1; }

  // One "MenuInfo" per page, the top-level pages first.
  void SaveToXML(IXMLDOMDocument* doc, IXMLDOMElement* parent, IMenuPageContentXml& content) const;
  // Replaces every page with those of the element. A tree that breaks the chain's rules
  // (links that do not pair up or run in a circle, more than ten top-level pages, a
  // child under a child, a reference to an asset that is not a video, a repeated id, no
  // root, a child whose parent was not read before it) is refused with a log line: the
  // collection is reset and the result is false. XML failures raise com::Error.
  bool LoadFromXML(IXMLDOMNode* parent, IMenuPageContentXml& content);

  const std::map<int32_t, std::unique_ptr<CMenuPage>>& Pages() const { return pages_; }
  static int32_t PeekNextPageId();

 private:
  CMenuPage* StorePage(CMenuPage* parent, int32_t refAsset, int32_t id);
  // Empty when the pages keep the rules; else what is wrong.
  const wchar_t* CheckStructure() const;

  int32_t rootId_ = -1;
  std::map<int32_t, std::unique_ptr<CMenuPage>> pages_;
};
