// The author manager of a build from the "No menu" template: one title set per clip,
// in clip-list order, and a video manager that plays them one after another.
#pragma once

#include "AuthorMgr.h"

class CNoMenu_AuthorMgr : public CAuthorMgr {
public:
  static constexpr size_t kMaxTitleSets = 99;

  explicit CNoMenu_AuthorMgr(CBuildContext& context) : CAuthorMgr(context, L"CNoMenu_AuthorMgr", false) {}
  // Also refuses more clips than a disc has title sets.
  HRESULT Initialize() override;
  uint32_t CreateJobs(JobList& jobs, uint32_t firstOperation) override;
};
