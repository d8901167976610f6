#include <gtest/gtest.h>

#include <functional>
#include <thread>

#include "AmbrelCmd.h"
#include "AmbrelJobItems.h"
#include "AmbrelJobShare.h"
#include "BuildRun.h"
#include "BuilderTestKit.h"
#include "DVDInfo.h"
#include "ProgressShare.h"
#include "TesselCmd.h"

namespace {

constexpr HRESULT kCancelled = (HRESULT)0x80004004;

struct Trace {
  std::vector<std::string> events;  // "op<first>", "run<i>", "end<i>"
};

// The destructor writes an event as well, so the trace shows when RunBuild lets go of a job and
// not just when it ran. "end2" without "run2" means that the third job was dropped unrun.
class FakeJob : public CBuilderJob {
public:
  FakeJob(CBuildContext& ctx, Trace& trace, int index, uint32_t ops, std::function<HRESULT(FakeJob&)> run)
      : CBuilderJob(ctx), m_trace(trace), m_index(index), m_ops(ops), m_run(std::move(run)) {}
  ~FakeJob() override { m_trace.events.push_back("end" + std::to_string(m_index)); }
  HRESULT Run() override {
    m_trace.events.push_back("run" + std::to_string(m_index));
    return m_run(*this);
  }
  // Records the number and publishes nothing, so no "op<n>" item appears in the block for a fake
  // job. A test that needs such an item has to write it itself.
  bool SetOpBase(uint32_t first) override {
    m_trace.events.push_back("op" + std::to_string(first));
    return true;
  }
  uint32_t GetOpCount() const override { return m_ops; }
  using CBuilderJob::AddObject;
  using CBuilderJob::MonitorTransaction;

private:
  Trace& m_trace;
  int m_index;
  uint32_t m_ops;
  std::function<HRESULT(FakeJob&)> m_run;
};

struct JobEntry {
  uint32_t ops;
  std::function<HRESULT(FakeJob&)> run;
};

class FakeMgr : public CAuthorMgr {
public:
  FakeMgr(CBuildContext& ctx, Trace& trace, HRESULT init, std::vector<JobEntry> jobs)
      : CAuthorMgr(ctx, L"FakeMgr", true), m_trace(trace), m_init(init), m_jobs(std::move(jobs)) {}
  HRESULT Initialize() override { return m_init; }
  // Gives each job the first operation number after those of the job before it, and returns the
  // next free one. Operation counts 2, 2, 1 starting from 0 give bases 0, 2, 4 and the result 5,
  // which is where the burn job's operations then begin.
  uint32_t CreateJobs(JobList& jobs, uint32_t first) override {
    m_trace.events.push_back("create");
    for (size_t i = 0; i < m_jobs.size(); ++i) {
      auto job = std::make_unique<FakeJob>(m_ctx, m_trace, (int)i, m_jobs[i].ops, m_jobs[i].run);
      job->SetOpBase(first);
      first += job->GetOpCount();
      jobs.push_back(std::move(job));
    }
    return first;
  }

private:
  Trace& m_trace;
  HRESULT m_init;
  std::vector<JobEntry> m_jobs;
};

std::function<HRESULT(FakeJob&)> Returns(HRESULT hr) {
  return [hr](FakeJob&) { return hr; };
}

// Asks only whether the chunk exists; the size and address that FindChunk fills in are dropped.
bool HasItem(CSMLayer& block, const wchar_t* name) {
  uint32_t size;
  void* address;
  return block.FindChunk(name, size, address);
}

}  // namespace

// Each case gets its own block, context and trace, so no progress item or event carries over to
// the next. The events show that all jobs are created before the first one runs, that a finished
// job is released before the next starts, and that a failure result releases the rest unrun.
TEST(BuildRun, JobOrderResultsAndProgress) {
  const struct {
    const char* name;
    HRESULT init;
    std::vector<JobEntry> jobs;
    HRESULT result;
    std::vector<std::string> events;
    // Whether "wholeProg" is in the block after the build. It is there even when the manager
    // creates no jobs, but not when Initialize fails.
    bool wholeProgress;
  } cases[] = {
      {"the second of three jobs fails", 0,
       {{2, Returns(0)}, {2, Returns((HRESULT)0x80040213)}, {1, Returns(0)}}, (HRESULT)0x80040213,
       {"create", "op0", "op2", "op4", "run0", "end0", "run1", "end1", "end2"}, true},
      {"every job succeeds: the last one's result", 0, {{2, Returns(0)}, {1, Returns(7)}}, 7,
       {"create", "op0", "op2", "run0", "end0", "run1", "end1"}, true},
      {"a failing first job skips all", 0, {{1, Returns(kCancelled)}, {1, Returns(0)}}, kCancelled,
       {"create", "op0", "op1", "run0", "end0", "end1"}, true},
      {"no jobs: the manager's result", 0, {}, 0, {"create"}, true},
      {"the manager fails: nothing planned, no whole progress", E_FAIL, {{1, Returns(0)}}, E_FAIL, {}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    bkit::TestBuild build;
    ASSERT_TRUE(build.WriteRecord());
    CBuildContext ctx(build.block, build.record);
    Trace trace;
    HRESULT result = RunBuild(ctx, std::make_unique<FakeMgr>(ctx, trace, c.init, c.jobs));
    EXPECT_EQ((unsigned)result, (unsigned)c.result);
    EXPECT_EQ(trace.events, c.events);
    EXPECT_EQ(HasItem(build.block, L"wholeProg"), c.wholeProgress);
  }
}

TEST(BuildRun, WholeProgressThreadIsStoppedAfterTheBuild) {
  bkit::TestBuild build;
  ASSERT_TRUE(build.WriteRecord());
  CBuildContext ctx(build.block, build.record);
  // The fake job publishes no item, so the test writes "op0" itself to have something that it can
  // move later.
  CProgressShare op0(L"op0", 1);
  ASSERT_TRUE(build.block.WriteObject(op0));
  Trace trace;
  HRESULT result = RunBuild(ctx, std::make_unique<FakeMgr>(ctx, trace, 0, std::vector<JobEntry>{{1, Returns(0)}}));
  EXPECT_EQ(result, 0);
  CProgressShare whole(L"wholeProg");
  ASSERT_TRUE(build.block.ReadObject(whole));
  // Both readings come from the same object without another ReadObject, so the test relies on that
  // object showing the block's current contents.
  int64_t before = whole.GetPosition();
  // Makes operation 0 current and half done (5 of 10) after the build is over. A progress thread
  // that was still running would pick this up during the sleep and move the whole position.
  build.record.SetCurrentOp(0);
  op0.SetTotal(10);
  op0.SetPosition(5);
  Sleep(700);
  EXPECT_EQ(whole.GetPosition(), before);
}

// The three fake jobs use operations 0 to 4 (2 + 2 + 1), so the burn job starts at 5. With
// eraseFirst set it has two operations, the erase as 5 and the burn as 6, and the missing "op7"
// shows that there is no third.
TEST(BuildRun, BurnJobComesLastWithItsOperations) {
  bkit::WorkerFolder folder(L"burn_ops", false);
  folder.Control(L"Pyrix", "exit 0\n");
  bkit::TestBuild build;
  build.record.SetBurnDrive(L"E:");
  build.record.eraseFirst = true;
  ASSERT_TRUE(build.WriteRecord());
  auto ctx = folder.Context(build);
  Trace trace;
  HRESULT result = RunBuild(*ctx, std::make_unique<FakeMgr>(*ctx, trace, 0,
                                                            std::vector<JobEntry>{{2, Returns(0)}, {2, Returns(0)},
                                                                                 {1, Returns(0)}}));
  EXPECT_EQ(result, 0);
  // The record is looked up by the first operation number, here Pyrix.5.rec; the same number is
  // the program's second argument.
  bkit::WorkerRecord pyrix = folder.Read(L"Pyrix", L"5");
  ASSERT_TRUE(pyrix.exists);
  EXPECT_EQ(pyrix.Get("arg2"), "5");
  const struct {
    const wchar_t* item;
    const wchar_t* caption;
  } items[] = {{L"op5", L"Erasing E:"}, {L"op6", L"Burning to E:"}};
  for (const auto& i : items) {
    CProgressShare p(i.item);
    ASSERT_TRUE(build.block.ReadObject(p));
    EXPECT_STREQ(p.GetCaption(), i.caption);
    EXPECT_EQ(p.GetMode(), 2u);
    EXPECT_EQ(p.GetTotal(), 0);
    EXPECT_FALSE(p.IsPausable());
  }
  EXPECT_FALSE(HasItem(build.block, L"op7"));
}

// A worker that hangs (a Tessel stuck on a broken stream) must not keep a cancelled
// build alive: the stop word ends the transaction, the job and the build.
TEST(BuildRun, StopWordEndsAHungTransactionSoon) {
  bkit::WorkerFolder folder(L"hung", false);
  folder.Control(L"Tessel", "hang\n");
  folder.Control(L"Ambrel", "hang\n");
  bkit::TestBuild build;
  ASSERT_TRUE(build.WriteRecord());
  auto ctx = folder.Context(build);
  // Keeps the commands alive after the job that started them is gone, so that their process
  // handles can still be waited on and asked for exit codes at the end of the test.
  std::vector<std::unique_ptr<CWorkerCmd>> commands;
  auto hungJob = [&](FakeJob& job) -> HRESULT {
    auto tessel = std::make_unique<CTesselCmd>(*ctx);
    tessel->Execute(L"<dvd/>", L"tessel_0");
    job.AddObject(tessel->GetProcess(), L"VTS:Tessel", 0, true);
    CDVDInfo info;
    CAmbrelJobShare share(L"ambrel_0_0");
    ambreljob::MakeMenuBackground(info, CDVDMenuInfo(1), -1, share);
    auto ambrel = std::make_unique<CAmbrelCmd>(*ctx);
    ambrel->Execute(share, 0);
    job.AddObject(ambrel->GetProcess(), L"VTS:Menu", 1, false);
    commands.push_back(std::move(tessel));
    commands.push_back(std::move(ambrel));
    HRESULT hr = job.MonitorTransaction(L"VTS");
    // The job itself turns a requested stop into kCancelled, whatever the monitor returned, and
    // RunBuild passes that on as the build's result.
    return build.record.IsStopRequested() ? kCancelled : hr;
  };
  ULONGLONG stoppedAt = 0;
  // Asks for the stop only once both workers have written "did", so that both processes are really
  // running by then. The results of WaitFor are not used: if a worker stays silent, the stop still
  // comes after the time-outs and the build is not left waiting.
  std::thread stopper([&] {
    folder.WaitFor(L"Tessel", L"tessel_0", "did");
    folder.WaitFor(L"Ambrel", L"ambrel_0_0", "did");
    Sleep(500);
    stoppedAt = GetTickCount64();
    build.record.RequestStop();
  });
  Trace trace;
  HRESULT result = RunBuild(*ctx, std::make_unique<FakeMgr>(*ctx, trace, 0,
                                                            std::vector<JobEntry>{{2, hungJob}, {1, Returns(0)}}));
  // Taken before the join, so the thread's own end is not counted. stoppedAt is read only after
  // the join, when the thread can no longer write it.
  ULONGLONG endedAt = GetTickCount64();
  stopper.join();
  EXPECT_EQ((unsigned)result, (unsigned)kCancelled);
  // The monitor looks every 100 ms, then ends both hung workers: under a second on a quiet
  // machine, 2 s seen under load; without the stop word the build would never end.
  EXPECT_LT(endedAt - stoppedAt, 3000u);
  EXPECT_EQ(trace.events, (std::vector<std::string>{"create", "op0", "op2", "run0", "end0", "end1"}));
  for (const auto& cmd : commands) {
    ASSERT_EQ(WaitForSingleObject(cmd->GetProcess(), 5000), WAIT_OBJECT_0);
    DWORD code = 0;
    GetExitCodeProcess(cmd->GetProcess(), &code);
    EXPECT_EQ(code, 0x8000FFFFu);
  }
}
