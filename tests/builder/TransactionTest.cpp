/*
 * Starts groups of worker processes, lets a job watch them as one transaction, and checks the
 * result, the duration, the exit codes, the log and the order of aborts. For each case the control
 * files are written first, then the workers are started and their process handles added to the
 * job, and Run blocks until the monitor is done. A second thread may request a stop meanwhile
 * through the shared build record. The command objects must outlive Run, since the exit codes are
 * read through their process handles afterwards.
 */
#include <gtest/gtest.h>

#include <memory>
#include <thread>

#include "AmbrelCmd.h"
#include "AmbrelJobItems.h"
#include "AmbrelJobShare.h"
#include "BuilderJob.h"
#include "BuilderTestKit.h"
#include "DVDInfo.h"
#include "TesselCmd.h"
#include "TestEnv.h"

namespace {

// Negative as HRESULTs, so OnObjectFinished treats both as failures. They are cast to DWORD where
// they are compared with process exit codes.
constexpr HRESULT kCancelled = (HRESULT)0x80004004;
// Expected both as the exit code of a worker that was terminated and as the result when a worker
// did not start or the wait failed.
constexpr HRESULT kTerminated = (HRESULT)0x8000FFFF;

// A job that starts the workers a case lists, watches them as one transaction and
// notes what the monitor called back. Like the title-set job it terminates the rest
// of the transaction when a worker fails.
class TestJob : public CBuilderJob {
public:
  explicit TestJob(CBuildContext& ctx) : CBuilderJob(ctx) {}
  // Only a negative code counts as a failure, so an exit with 5 or 7 lets the others go on. After
  // TerminateAll the returned code becomes the transaction's result, as with 0x80004004 from
  // Ambrel1.
  HRESULT OnObjectFinished(HRESULT code, JobTag tag) override {
    finished.push_back((int)tag);
    if (code < 0) {
      TerminateAll();
      return code;
    }
    return 0;
  }
  void AbortObject(JobTag tag) override { aborted.push_back((int)tag); }
  // The name passed here is the "T" in the expected log lines, alone or as in 'T:Tessel0'.
  HRESULT Run() override { return MonitorTransaction(L"T"); }
  bool SetOpBase(uint32_t) override { return true; }
  uint32_t GetOpCount() const override { return 1; }

  std::vector<int> finished, aborted;
};

struct Worker {
  const wchar_t* kind;  // "Tessel" (the final one) or "Ambrel"
  const char* control;  // stand-in commands
};

struct Case {
  const char* name;
  std::vector<Worker> workers;
  HRESULT result;
  // Holds codes just for workers that got a process: the case with the missing Ambrel lists two
  // workers but one code.
  std::vector<DWORD> exitCodes;  // per worker, in order
  std::vector<std::string> logLines;
  // The check puts "'T' " in front, so "timeout" here means "'T' timeout"; logLines are used as
  // they stand.
  std::vector<std::string> absentLines;
  // Tags in the order of the calls. A tag is the worker's index in the case, or 99 for the bogus
  // handle.
  std::vector<int> aborted;
  // The lower bounds sit a little under the nominal time: a stop after 1000 ms plus the 3000 ms
  // grace gives 4000, and the case asks for 3900. With "sleep 2500" the bound is 1800, since that
  // sleep begins before the monitor does.
  DWORD minMs, maxMs;  // duration of the monitor; the upper bounds are loose where
                       // only a test machine under load could reach them
  bool missingAmbrel = false;
  bool bogusHandle = false;
  int stopAfterMs = -1;
};

}  // namespace

TEST(Transaction, MonitorCases) {
  const Case cases[] = {
      {"one final process that exits with 0", {{L"Tessel", "exit 0"}}, 0, {0}, {"'T:Tessel0' finished with 0x00000000"},
       {"timeout"}, {}, 0, 10000},
      {"final 5 is the result, another's 7 is not", {{L"Tessel", "sleep 500\nexit 5"}, {L"Ambrel", "exit 7"}}, 5,
       {5, 7}, {"monitoring 'T' finished with code 0x00000005"}, {"timeout"}, {}, 0, 10000},
      {"a process still running 2000 ms after the final one is terminated",
       {{L"Tessel", "exit 0"}, {L"Ambrel", "sleep 8000\nexit 0"}}, 0, {0, (DWORD)kTerminated},
       {"'T' timeout, terminating objects..."}, {}, {1}, 1900, 7000},
      {"a worker's negative code aborts the rest",
       {{L"Tessel", "hang"}, {L"Ambrel", "sleep 300\nexit 0x80004004"}, {L"Ambrel", "hang"}}, kCancelled,
       {(DWORD)kTerminated, (DWORD)kCancelled, (DWORD)kTerminated},
       {"'T:Ambrel1' finished with 0x80004004", "aborting 'T:Tessel0'", "aborting 'T:Ambrel2'"}, {}, {0, 2}, 0, 10000},
      {"a failing final process ends it too", {{L"Tessel", "exit 0x80040271"}, {L"Ambrel", "hang"}},
       (HRESULT)0x80040271, {0x80040271, (DWORD)kTerminated}, {"aborting 'T:Ambrel1'"}, {}, {1}, 0, 10000},
      {"a worker that did not start fails the transaction and ends the others",
       {{L"Tessel", "hang"}, {L"Ambrel", "exit 0"}}, kTerminated, {(DWORD)kTerminated},
       {"CBuilderJob::AddObject - 'Ambrel1' has no process, the transaction fails",
        "'T' lacks a worker that did not start, terminating objects..."},
       {}, {1, 0}, 0, 10000, true},
      {"an unexpected wait result ends the others", {{L"Tessel", "hang"}}, kTerminated, {(DWORD)kTerminated},
       {"'T' unexpected wait result -1, err: 6, returning..."}, {}, {0, 99}, 0, 10000, false, true},
      // The stop word: Ambrel, which watches it, gets 3000 ms to end by itself; Tessel,
      // which does not, is terminated once no watcher is left.
      {"an encode that ends by itself within the grace",
       {{L"Tessel", "hang"}, {L"Ambrel", "waitstop 0x80004004"}}, kCancelled, {(DWORD)kTerminated, (DWORD)kCancelled},
       {"'T' stop requested, the workers that watch it get 3000 ms to end...",
        "'T:Ambrel1' ended by itself with 0x80004004", "terminating 'T:Tessel0'"},
       {}, {1, 0}, 900, 3500, false, false, 1000},
      {"an encode that ignores the stop word is terminated after the grace",
       {{L"Tessel", "hang"}, {L"Ambrel", "hang"}}, kCancelled, {(DWORD)kTerminated, (DWORD)kTerminated},
       {"'T' stop requested, the workers that watch it get 3000 ms to end...",
        "terminating 'T:Ambrel1', still running after the grace", "terminating 'T:Tessel0'"},
       {}, {0, 1}, 3900, 6500, false, false, 1000},
      {"the last of two encodes to end ends the grace",
       {{L"Tessel", "hang"}, {L"Ambrel", "waitstop 5"}, {L"Ambrel", "sleep 2500\nexit 0x80004004"}}, kCancelled,
       {(DWORD)kTerminated, 5, (DWORD)kCancelled},
       {"'T:Ambrel1' ended by itself with 0x00000005", "'T:Ambrel2' ended by itself with 0x80004004"},
       {}, {1, 2, 0}, 1800, 3800, false, false, 1000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    bkit::WorkerFolder folder(L"transaction", false, c.missingAmbrel ? std::vector<std::wstring>{L"Ambrel"}
                                                                      : std::vector<std::wstring>{});
    bkit::TestBuild build;
    // The record has to exist before the workers start: "waitstop" sees a stop only if it found
    // the record.
    ASSERT_TRUE(build.WriteRecord());
    auto ctx = folder.Context(build);
    // The log grows over all cases, so its length now marks where this case's lines begin.
    size_t logBefore = bkit::OwnLogLines().size();
    TestJob job(*ctx);
    std::vector<std::unique_ptr<CWorkerCmd>> commands;
    for (size_t i = 0; i < c.workers.size(); ++i) {
      const Worker& w = c.workers[i];
      std::wstring name = std::wstring(w.kind) + std::to_wstring(i);
      if (std::wstring(w.kind) == L"Tessel") {
        // Written before Execute, because the worker reads its control file soon after it starts.
        // The item name is part of the file name, which gives two Ambrels separate commands.
        folder.Control(L"Tessel", w.control, L"tessel_" + std::to_wstring(i));
        auto tessel = std::make_unique<CTesselCmd>(*ctx);
        tessel->Execute(L"<dvd/>", L"tessel_" + std::to_wstring(i));
        // The last argument marks the final process: its exit code is the result, and its end
        // starts the 2000 ms limit for the rest.
        job.AddObject(tessel->GetProcess(), name.c_str(), i, true);
        commands.push_back(std::move(tessel));
      } else {
        std::wstring item = L"ambrel_0_" + std::to_wstring(i);
        folder.Control(L"Ambrel", w.control, item);
        CDVDInfo info;
        CAmbrelJobShare share(item.c_str());
        ambreljob::MakeMenuBackground(info, CDVDMenuInfo(1), -1, share);
        auto ambrel = std::make_unique<CAmbrelCmd>(*ctx);
        ambrel->Execute(share, 0);
        // The fifth argument marks a worker that watches the stop word and so gets the grace;
        // Tessel is added without it.
        job.AddObject(ambrel->GetProcess(), name.c_str(), i, false, true);
        commands.push_back(std::move(ambrel));
      }
    }
    // A handle that makes the wait itself fail, hence the expected result -1 with error 6, which
    // is the invalid handle error.
    if (c.bogusHandle) job.AddObject((HANDLE)(uintptr_t)0x7FFFF0, L"bogus", 99, false);
    std::thread stopper;
    if (c.stopAfterMs >= 0) {
      // Let every stand-in get going first, so that the stop meets running processes.
      for (size_t i = 0; i < c.workers.size(); ++i)
        folder.WaitFor(c.workers[i].kind,
                       (std::wstring(c.workers[i].kind) == L"Tessel" ? L"tessel_" : L"ambrel_0_") + std::to_wstring(i),
                       "did");
      stopper = std::thread([&] {
        Sleep(c.stopAfterMs);
        build.record.RequestStop();
      });
    }
    ULONGLONG t0 = GetTickCount64();
    HRESULT result = job.Run();
    DWORD ms = (DWORD)(GetTickCount64() - t0);
    // Joined before the build record and the thread object go out of scope; destroying a thread
    // that is still joinable would end the test program.
    if (stopper.joinable()) stopper.join();

    EXPECT_EQ((unsigned)result, (unsigned)c.result);
    EXPECT_GE(ms, c.minMs);
    EXPECT_LE(ms, c.maxMs);
    EXPECT_EQ(job.GetObjectCount(), 0u);
    EXPECT_EQ(job.aborted, c.aborted);
    size_t k = 0;
    for (const auto& cmd : commands) {
      // Workers without a process are skipped without advancing k, which keeps k in step with
      // exitCodes.
      if (!cmd->GetProcess()) continue;
      ASSERT_LT(k, c.exitCodes.size());
      // Termination is asynchronous, so the exit code is valid only once the handle is signalled;
      // before that the call would report a process still active.
      ASSERT_EQ(WaitForSingleObject(cmd->GetProcess(), 5000), WAIT_OBJECT_0);
      DWORD code = 0;
      GetExitCodeProcess(cmd->GetProcess(), &code);
      EXPECT_EQ(code, c.exitCodes[k]) << "worker " << k;
      ++k;
    }
    EXPECT_EQ(k, c.exitCodes.size());
    auto all = bkit::OwnLogLines();
    // The min keeps the start within range if the log has become shorter since it was counted.
    std::vector<std::string> log(all.begin() + std::min(logBefore, all.size()), all.end());
    for (const auto& line : c.logLines) EXPECT_TRUE(bkit::HasLine(log, line)) << line;
    for (const auto& line : c.absentLines) EXPECT_FALSE(bkit::HasLine(log, "'T' " + line)) << line;
    // Comes after the waits above, as Windows does not delete the program file of a running
    // process.
    orvtest::RemoveTree(folder.Path().substr(0, folder.Path().size() - 1));
  }
}
