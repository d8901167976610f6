/*
 * Checks how the build starts its worker programs: where the program path comes from, which
 * command line and job item a worker gets, what becomes of pipe descriptors, and whether a stream
 * passes through three workers intact. Tests that expect workers to run write the build record
 * first, run the commands against a bkit::WorkerFolder, wait for the processes, and then compare
 * the records left in that folder with the expected text. Failed starts are checked through this
 * program's own log lines. Records are looked up by worker name and key, so the key given to
 * Execute and the one given to Read have to match.
 */
#include <gtest/gtest.h>
#include <io.h>

#include "AmbrelCmd.h"
#include "AmbrelJobItems.h"
#include "AmbrelJobShare.h"
#include "BuilderTestKit.h"
#include "DVDInfo.h"
#include "LorimCmd.h"
#include "PipeBuilder.h"
#include "PyrixCmd.h"
#include "ScriptItem.h"
#include "TesselCmd.h"
#include "TestEnv.h"

namespace {

std::string U8(const std::wstring& w) { return orvtest::ToUtf8(w); }

// Hands a fixed text to ExecuteScript. GetScript returns a pointer into m_body, so it stays valid
// only as long as the object does.
class TextScript : public CScriptItem {
public:
  explicit TextScript(std::wstring body) : m_body(std::move(body)) {}
  const wchar_t* GetScript() override { return m_body.c_str(); }

private:
  std::wstring m_body;
};

// Gives a worker 20 seconds to end. A failing ASSERT leaves just this helper: the calling test is
// marked as failed but runs on.
void WaitEnd(const CWorkerCmd& cmd) {
  ASSERT_NE(cmd.GetProcess(), nullptr);
  ASSERT_EQ(WaitForSingleObject(cmd.GetProcess(), 20000), WAIT_OBJECT_0);
}

// Asks about the number, not about a particular file: a descriptor reused by a later open reads as
// open again.
bool IsOpen(int fd) { return _get_osfhandle(fd) != -1; }

// Fills the job with a menu whose output goes to fd. The sound becomes the first input and the
// image the second, which CommandLinesAndItems reads back as in1 and in2.
void MenuJob(int fd, CAmbrelJobShare& job) {
  CDVDInfo info;
  CDVDMenuInfo menu(1);
  menu.backSound = L"C:\\defs.dat";
  menu.backImage = L"C:\\page.bmp";
  ambreljob::MakeMenuBackground(info, menu, fd, job);
}

}  // namespace

TEST(WorkerCmd, ProgramPathComesFromBuildersOwnFolder) {
  const struct {
    std::wstring module;
    bool ok;
    // With nullptr and ok set, the expected path is worked out from module below; with ok false
    // the path has to come back empty.
    const wchar_t* expected;
  } cases[] = {
      {L"C:\\Apps\\builder.exe", true, L"C:\\Apps\\Tessel.exe"},
      {L"\\\\server\\share\\Orvelantrix\\builder.exe", true, L"\\\\server\\share\\Orvelantrix\\Tessel.exe"},
      {L"C:\\" + std::wstring(480, L'a') + L"\\builder.exe", true, nullptr},  // 495 characters still fit
      {L"C:\\" + std::wstring(485, L'a') + L"\\builder.exe", false, nullptr},  // 500 do not
      {L"builder.exe", false, nullptr},                                         // no folder
      {L"", false, nullptr},                                                    // not readable
  };
  bkit::TestBuild build;
  for (const auto& c : cases) {
    CBuildContext ctx(build.block, build.record);
    std::wstring module = c.module;
    // Stands in for the system call that reads the module path: it copies at most units
    // characters, adds the terminator only if there is room, and reports a cut-off path by
    // returning units with ERROR_INSUFFICIENT_BUFFER. An empty module returns 0, the failure case.
    ctx.readModulePath = [module](wchar_t* buffer, DWORD units) -> DWORD {
      size_t n = module.size() < units ? module.size() : units;
      wmemcpy(buffer, module.data(), n);
      if (n < units) buffer[n] = 0;
      if (module.size() >= units) SetLastError(ERROR_INSUFFICIENT_BUFFER);
      return (DWORD)n;
    };
    CTesselCmd tessel(ctx);
    std::wstring path;
    EXPECT_EQ(tessel.GetExePath(path), c.ok) << U8(c.module);
    if (c.expected) {
      EXPECT_EQ(path, c.expected);
    }
    if (c.ok && !c.expected) {
      // 11 is the length of builder.exe, so the 495-character path keeps its first 484 characters,
      // backslash included, and gets Tessel.exe appended.
      EXPECT_EQ(path, c.module.substr(0, c.module.size() - 11) + L"Tessel.exe");
    }
    if (!c.ok) {
      EXPECT_EQ(path, L"");
    }
  }
  auto log = bkit::OwnLogLines();
  EXPECT_TRUE(bkit::HasLine(log, "CTesselCmd::GetExePath - module path does not fit in 500 characters"));
  EXPECT_TRUE(bkit::HasLine(log, "CTesselCmd::GetExePath - module path 'builder.exe' names no folder"));
  EXPECT_TRUE(bkit::HasLine(log, "CTesselCmd::GetExePath - failed to read the module path"));
}

// The current folder holds runnable workers while the module path names no folder. Had a bare
// Pyrix.exe been passed on to the system's search, it would have been found here and started.
TEST(WorkerCmd, NeverStartsAWorkerFromTheCurrentFolder) {
  bkit::WorkerFolder here(L"cwd_workers", false);
  bkit::TestBuild build;
  ASSERT_TRUE(build.WriteRecord());
  wchar_t saved[MAX_PATH];
  GetCurrentDirectoryW(MAX_PATH, saved);
  SetCurrentDirectoryW(here.Path().c_str());
  CBuildContext ctx(build.block, build.record);
  ctx.readModulePath = [](wchar_t* buffer, DWORD) -> DWORD {
    wcscpy(buffer, L"builder.exe");
    // The length of builder.exe without its terminator, as the system call reports it.
    return 11;
  };
  CPyrixCmd pyrix(ctx);
  EXPECT_FALSE(pyrix.Execute(0));
  CTesselCmd tessel(ctx);
  tessel.Execute(L"<dvd/>", L"tessel_0");
  // Restored before the checks, so that later tests do not run in the worker folder.
  SetCurrentDirectoryW(saved);
  EXPECT_EQ(pyrix.GetProcess(), nullptr);
  EXPECT_EQ(tessel.GetProcess(), nullptr);
  // Leaves a wrongly started worker time to write its record; without the pause the empty folder
  // would prove little.
  Sleep(300);
  EXPECT_TRUE(here.RecordFiles().empty());
  EXPECT_TRUE(bkit::HasLine(bkit::OwnLogLines(), "CPyrixCmd::Execute - failed to execute 'Pyrix.exe'"));
}

TEST(WorkerCmd, CommandLinesAndItems) {
  bkit::WorkerFolder folder(L"cmd_lines", false);
  bkit::TestBuild build;
  ASSERT_TRUE(build.WriteRecord());
  auto ctx = folder.Context(build);
  const std::string block = U8(build.Name());
  const std::string dir = U8(folder.Path());

  CAmbrelCmd ambrel(*ctx);
  CAmbrelJobShare job(L"ambrel_4_1");
  // Descriptor 5 need not be open: the job merely carries the number, which comes back as rpipe:5
  // in the record.
  MenuJob(5, job);
  ambrel.Execute(job, 4);
  CTesselCmd tessel(*ctx);
  TextScript body(L"<vmgm>\n</vmgm>\n");
  // The destination holds the characters that XML reserves, plus a closing backslash. The script
  // read back below shows them escaped inside the dvd element, with the backslash left as it is.
  tessel.ExecuteScript(body, L"C:\\A&B <x> \"q\"\\", L"tessel_3");
  CLorimCmd lorim(*ctx);
  lorim.SetArgs(1, std::make_unique<LorimArg>(-1), std::make_unique<LorimArg>(-1), std::make_unique<LorimArg>(-1));
  lorim.Execute(L"lorim_2_0");
  CPyrixCmd pyrix(*ctx);
  EXPECT_TRUE(pyrix.Execute(5));
  // The records are read after the workers have ended, so they are complete. The list type is
  // spelled out because pointers to four different classes give no common type to deduce.
  for (const CWorkerCmd* cmd : std::initializer_list<const CWorkerCmd*>{&ambrel, &tessel, &lorim, &pyrix})
    WaitEnd(*cmd);

  const struct {
    const wchar_t *worker, *key;
    std::string cmdline;
  } cases[] = {
      {L"Ambrel", L"ambrel_4_1", "\"" + dir + "Ambrel.exe\" " + block + " ambrel_4_1 op4"},
      {L"Tessel", L"tessel_3", "\"" + dir + "Tessel.exe\" " + block + " tessel_3"},
      {L"Lorim", L"lorim_2_0", "\"" + dir + "Lorim.exe\" " + block + " lorim_2_0"},
      {L"Pyrix", L"5", "\"" + dir + "Pyrix.exe\" " + block + " 5"},
  };
  for (const auto& c : cases) {
    bkit::WorkerRecord r = folder.Read(c.worker, c.key);
    ASSERT_TRUE(r.exists) << U8(c.worker);
    EXPECT_EQ(r.Get("cmdline"), c.cmdline);
    EXPECT_EQ(r.Get("record"), "found");
    // Pyrix gets just a number on its command line, not the key of an item, so no item is expected
    // for it.
    if (std::wstring(c.worker) != L"Pyrix") {
      EXPECT_EQ(r.Get("item"), "found") << U8(c.worker);
    }
    EXPECT_EQ(r.Get("exit"), "0x00000000");
  }
  EXPECT_EQ(folder.Read(L"Ambrel", L"ambrel_4_1").All("job"),
            (std::vector<std::string>{"out kind=3 path=rpipe:5 opts=1(2) 2(2) 7(300)", "in1 kind=2 path=C:\\defs.dat opts=",
                                      "in2 kind=2 path=C:\\page.bmp opts=9(image2) 10(bmp) 8(1)"}));
  EXPECT_EQ(folder.Read(L"Lorim", L"lorim_2_0").Get("lorim"), "1 -1 -1 -1");
  std::string script;
  ASSERT_TRUE(orvtest::ReadWholeFile(folder.Path() + L"Tessel.tessel_3.script", script));
  EXPECT_EQ(script, "<dvd dest=\"C:\\A&amp;B &lt;x&gt; &quot;q&quot;\\\">\n<vmgm>\n</vmgm>\n</dvd>");
}

// Execute has to close the three descriptors on both paths. A write end left open in this process
// would keep the reader of that pipe waiting for more data.
TEST(WorkerCmd, LorimClosesItsDescriptorsWhetherItStartsOrNot) {
  for (bool present : {true, false}) {
    SCOPED_TRACE(present ? "Lorim present" : "Lorim missing");
    bkit::WorkerFolder folder(L"lorim_fds", false, present ? std::vector<std::wstring>{} : std::vector<std::wstring>{L"Lorim"});
    bkit::TestBuild build;
    ASSERT_TRUE(build.WriteRecord());
    auto ctx = folder.Context(build);
    CPipeBuilder a, b;
    ASSERT_TRUE(a.CreatePipe());
    ASSERT_TRUE(b.CreatePipe());
    int cc = a.TakeReadEnd(), in = b.TakeReadEnd(), out = a.TakeWriteEnd();
    CLorimCmd lorim(*ctx);
    lorim.SetArgs(0, std::make_unique<LorimArg>(cc), std::make_unique<LorimArg>(in), std::make_unique<LorimArg>(out));
    lorim.Execute(L"lorim_0_0");
    // Checked right after Execute, before reading files or logs could open something under the
    // same numbers.
    EXPECT_FALSE(IsOpen(cc));
    EXPECT_FALSE(IsOpen(in));
    EXPECT_FALSE(IsOpen(out));
    EXPECT_EQ(lorim.GetProcess() != nullptr, present);
    if (present) {
      WaitEnd(lorim);
      // The worker reports the same numbers that were set here, so descriptors keep their values
      // across the process start.
      EXPECT_EQ(folder.Read(L"Lorim", L"lorim_0_0").Get("lorim"),
                "0 " + std::to_string(cc) + " " + std::to_string(in) + " " + std::to_string(out));
    } else {
      EXPECT_TRUE(bkit::HasLine(bkit::OwnLogLines(),
                                "CLorimCmd::Execute - failed to execute '" + U8(folder.Path()) + "Lorim.exe'"));
    }
  }
}

// The data path of a menu: Ambrel encodes into a pipe that Lorim reads, Lorim writes
// into a pipe that Tessel reads. Each write end lives only in its writer, so every
// reader sees the end of its input when the writer before it ends.
TEST(WorkerCmd, PipesCarryTheStreamAndEndWithTheirWriter) {
  bkit::WorkerFolder folder(L"pipes", false);
  bkit::TestBuild build;
  ASSERT_TRUE(build.WriteRecord());
  auto ctx = folder.Context(build);
  // The scripts for the workers: Ambrel writes 300000 bytes, Lorim copies its input to its output,
  // and Tessel reads the descriptor named in its script.
  folder.Control(L"Ambrel", "write $out 300000\n");
  folder.Control(L"Lorim", "copy $in $lout\n");
  folder.Control(L"Tessel", "read $s0\n");

  CPipeBuilder toTessel, toLorim;
  ASSERT_TRUE(toTessel.CreatePipe());
  ASSERT_TRUE(toLorim.CreatePipe());

  int tesselIn = toTessel.DupReadEnd();
  // The script names the pipe as an ampersand and the descriptor number, escaped for XML:
  // descriptor 7 is written as &amp;7 and reads as &7 once decoded.
  TextScript body(L"<vob file=\"&amp;" + std::to_wstring(tesselIn) + L"\"/>\n");
  CTesselCmd tessel(*ctx);
  tessel.ExecuteScript(body, L"C:\\Out\\", L"tessel_0");
  CPipeBuilder::CloseFd(tesselIn);

  CLorimCmd lorim(*ctx);
  int lorimIn = toLorim.DupReadEnd();
  int lorimOut = toTessel.DupWriteEnd();
  // No closing calls follow for these two, since Execute closes Lorim's descriptors itself.
  lorim.SetArgs(0, std::make_unique<LorimArg>(-1), std::make_unique<LorimArg>(lorimIn),
                std::make_unique<LorimArg>(lorimOut));
  lorim.Execute(L"lorim_0_0");

  int ambrelOut = toLorim.DupWriteEnd();
  CAmbrelJobShare job(L"ambrel_0_0");
  MenuJob(ambrelOut, job);
  CAmbrelCmd ambrel(*ctx);
  ambrel.Execute(job, 0);
  // Needed for the end of the stream: while a write end stays open here, Lorim's read does not
  // end, Tessel waits in turn, and both waits below run into their time limit.
  CPipeBuilder::CloseFd(ambrelOut);

  WaitEnd(ambrel);
  WaitEnd(lorim);
  WaitEnd(tessel);
  std::string wrote = folder.Read(L"Ambrel", L"ambrel_0_0").Get("did");
  std::string copied = folder.Read(L"Lorim", L"lorim_0_0").Get("did");
  std::string read = folder.Read(L"Tessel", L"tessel_0").Get("did");
  ASSERT_NE(wrote.find("wrote=300000 hash="), std::string::npos) << wrote;
  // Takes everything after hash= (5 characters) to the end of the text. Finding the same hash in
  // the other two records shows that the bytes arrived unchanged, not just in the right number.
  std::string hash = wrote.substr(wrote.find("hash=") + 5);
  EXPECT_NE(copied.find("bytes=300000 hash=" + hash), std::string::npos) << copied;
  EXPECT_NE(read.find("bytes=300000 hash=" + hash), std::string::npos) << read;
}
