// One build from the build record: the author manager plans the jobs, the burn job
// comes last, the jobs run one after another while a thread publishes the whole
// build's progress, and the first failing job ends the build.
#pragma once

#include <windows.h>

#include <stdint.h>

#include <memory>

#include "AuthorMgr.h"
#include "BuilderJob.h"

class CBuildContext;

// CDefAuthorMgr when the build record's menu flag is set, else CNoMenu_AuthorMgr.
std::unique_ptr<CAuthorMgr> CreateAuthorMgr(CBuildContext& context);
// Appends the burn job when the record names a burn target; the new operation total.
uint32_t AddBurnJob(CBuildContext& context, JobList& jobs, uint32_t total);
// The build's result: the first negative job result, else the last job's, else the
// manager's Initialize result.
HRESULT RunBuild(CBuildContext& context);
HRESULT RunBuild(CBuildContext& context, std::unique_ptr<CAuthorMgr> manager);

// The program: the command line (without the program path) names the shared block.
// Exit codes 1 (no word), 2 (no such block), 3 (no build record), else RunBuild's.
int BuilderMain(const wchar_t* commandLine);
