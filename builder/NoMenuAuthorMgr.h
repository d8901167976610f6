// The author manager of a build from the "No menu" template: one title set per clip
// and a video manager that chains them.
#pragma once

#include "AuthorMgr.h"

class CNoMenu_AuthorMgr : public CAuthorMgr {
public:
  explicit CNoMenu_AuthorMgr(CBuildContext& context) : CAuthorMgr(context, L"CNoMenu_AuthorMgr", false) {}
  uint32_t CreateJobs(JobList& jobs, uint32_t firstOperation) override;
};
