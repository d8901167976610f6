/*
 * Takes a build from the command line to its exit code. BuilderMain attaches the block and reads
 * the record, then RunBuild lets the manager plan the jobs, numbers the burn after them and runs
 * the list in order. Operation numbers run through all the jobs, so the total must be complete
 * before progress starts.
 */
#include "BuildRun.h"

#include <string>
#include <vector>

#include "BuildContext.h"
#include "BuilderJobBurn.h"
#include "BuilderShare.h"
#include "DefAuthorMgr.h"
#include "NoMenuAuthorMgr.h"
#include "Nollex.h"
#include "SMLayer.h"
#include "SplitCommandLine.h"

std::unique_ptr<CAuthorMgr> CreateAuthorMgr(CBuildContext& context) {
  if (context.record.hasMenus) return std::make_unique<CDefAuthorMgr>(context);
  return std::make_unique<CNoMenu_AuthorMgr>(context);
}

uint32_t AddBurnJob(CBuildContext& context, JobList& jobs, uint32_t total) {
  if (!context.record.HasBurnTarget()) return total;
  auto job = std::make_unique<CBuilderJobBurn>(context);
  // The running total is also the next free operation: if the planned jobs took 0 to 4, an erasing
  // burn gets 5 and 6 and the total becomes 7.
  job->SetOpBase(total);
  total += job->GetOpCount();
  jobs.push_back(std::move(job));
  return total;
}

HRESULT RunBuild(CBuildContext& context) { return RunBuild(context, CreateAuthorMgr(context)); }

HRESULT RunBuild(CBuildContext& context, std::unique_ptr<CAuthorMgr> manager) {
  const wchar_t* folder = context.record.GetOutputFolder();
  LogMsgW(L"Builder - build into '%s', %s\n", folder ? folder : L"", context.record.hasMenus ? L"with menus" : L"without menus");
  HRESULT result = manager->Initialize();
  // Leaving here is possible without StopProgress because progress has not been started yet.
  if (result < 0) return result;
  JobList jobs;
  uint32_t total = manager->CreateJobs(jobs, 0);
  total = AddBurnJob(context, jobs, total);
  context.record.StartProgress((int32_t)total, &context.block);
  // Each job is destroyed at its turn even when an earlier failure kept it from running. The
  // manager outlives them all, which matters because jobs may point into its description.
  for (auto& job : jobs) {
    if (result >= 0) result = job->Run();
    job.reset();
  }
  context.record.StopProgress();
  return result;
}

int BuilderMain(const wchar_t* commandLine) {
  std::vector<std::wstring> words;
  if (SplitCommandLine(words, commandLine ? commandLine : L"") == 0) {
    LogMsgW(L"Builder - failed to parse command line.");
    return 1;
  }
  // One block and one record for the whole process; the block stays attached until
  // the process ends, and Orvelantrix, which made it, closes it.
  static CSMLayer block;
  static CBuilderShare record;
  if (!block.Attach(words[0].c_str())) {
    LogMsgW(L"Builder - failed to activate shared object.");
    return 2;
  }
  record.SetName(L"builder.xml");
  if (!block.ReadObject(record)) {
    LogMsgW(L"Builder - main object was not found.");
    return 3;
  }
  CBuildContext context(block, record);
  return (int)RunBuild(context);
}
