// The author manager of a build with menus: one title-set job per title-set menu, in
// the order of the description's menu list, then the video-manager job.
#pragma once

#include "AuthorMgr.h"

class CDefAuthorMgr : public CAuthorMgr {
public:
  explicit CDefAuthorMgr(CBuildContext& context) : CAuthorMgr(context, L"CDefAuthorMgr", true) {}
  uint32_t CreateJobs(JobList& jobs, uint32_t firstOperation) override;
};
