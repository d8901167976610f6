// The author manager of a build with menus: one title-set job per title-set menu, in
// the order of the description's menu list, then the video-manager job. Before the
// jobs exist, the pages of the root chain are linked to each other by page-link
// buttons, which every later reader of the description sees.
#pragma once

#include <stdint.h>

#include "AuthorMgr.h"

class CDVDMenuInfo;

class CDefAuthorMgr : public CAuthorMgr {
public:
  // The ids a page-link button takes when no button of its page has them.
  static constexpr int32_t kNextPageBid = 12;
  static constexpr int32_t kPreviousPageBid = 11;
  // A disc holds title sets 1 to 99.
  static constexpr size_t kMaxTitleSets = 99;

  explicit CDefAuthorMgr(CBuildContext& context) : CAuthorMgr(context, L"CDefAuthorMgr", true) {}
  // Also refuses a description with more title-set menus than a disc has title sets.
  HRESULT Initialize() override;
  uint32_t CreateJobs(JobList& jobs, uint32_t firstOperation) override;

  // Adds to every group of the page a button that shows the target menu and makes the
  // page's edge buttons move to it. Its id is 12 toward the next page, 11 toward the
  // previous one, or, when a button of the page has that id already, the smallest id
  // no button of the page has.
  static void AddPageLinkButton(CDVDMenuInfo& page, int32_t targetMid, bool towardNext);
};
