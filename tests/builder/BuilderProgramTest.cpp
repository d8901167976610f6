// builder.exe itself, copied with stand-in workers into a test folder: its exit codes,
// the build record it reads, the burn job's Pyrix start and the whole progress.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>

#include "BuilderTestKit.h"
#include "ComUtil.h"
#include "DVDInfo.h"
#include "ProgressShare.h"
#include "TestEnv.h"

namespace {

std::string U8(const std::wstring& w) { return orvtest::ToUtf8(w); }

// Looks in the test's own block, which stays open after builder.exe has ended, so items left by
// the build can still be checked.
bool HasItem(CSMLayer& block, const wchar_t* name) {
  uint32_t size;
  void* address;
  return block.FindChunk(name, size, address);
}

}  // namespace

// The exit code tells how far the start got: 1 without a usable command line, 2 when the block
// cannot be opened, 3 when it holds no build record. Only the first word of the command line names
// the block.
TEST(BuilderProgram, StartUpExitCodes) {
  bkit::WorkerFolder folder(L"startup", true);
  bkit::TestBuild withRecord;
  ASSERT_TRUE(withRecord.WriteRecord());
  bkit::TestBuild withoutRecord;  // a block that holds no "builder.xml"
  const struct {
    const char* name;
    std::wstring args;
    DWORD code;
    // Null for the run that succeeds, where there is no failure line to look for.
    const char* line;
  } cases[] = {
      {"no command line", L"", 1, "Builder - failed to parse command line."},
      {"blanks only", L"    ", 1, "Builder - failed to parse command line."},
      {"no such block", L"{00000000-1111-2222-3333-444444444444}", 2, "Builder - failed to activate shared object."},
      {"a block without the build record", withoutRecord.Name(), 3, "Builder - main object was not found."},
      {"further words are ignored", withRecord.Name() + L" extra words", 0, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    bkit::Run run = bkit::RunAndWait(folder.BuilderExe(), c.args);
    EXPECT_EQ(run.exitCode, c.code);
    if (c.line) {
      EXPECT_TRUE(bkit::HasLine(bkit::LogLines(L"builder", run.pid), c.line)) << c.line;
    }
  }
  // Checked once for all five runs, since they share the folder.
  EXPECT_TRUE(folder.RecordFiles().empty());
}

// Every case must fail while the manager initializes, before any progress item is published or any
// worker is started.
TEST(BuilderProgram, UnusableDescriptionEndsTheBuildBeforeAnything) {
  const struct {
    const char* name;
    std::wstring description;
    // Decides which manager reads the description, as the class name in the expected log line
    // shows: CDefAuthorMgr with menus, CNoMenu_AuthorMgr without.
    bool menus;
    const char* line;
  } cases[] = {
      {"not XML", L"<dvd><menuList>", true, "CDefAuthorMgr::Initialize - failed to load authoring info."},
      {"no dvd element", L"<project/>", false, "CNoMenu_AuthorMgr::Initialize - failed to load authoring info."},
      {"a clip without its id", L"<dvd><clipList><clipInfo/></clipList></dvd>", true,
       "CDefAuthorMgr::Initialize - failed to load authoring info."},
      {"no root menu",
       L"<dvd><menuList><menuInfo mid=\"1\" leftId=\"1\"><buttonGroup mode=\"normal\"><buttonInfo bid=\"0\">"
       L"<behavior auto=\"0\"><enter><showMenu>1</showMenu></enter></behavior></buttonInfo></buttonGroup>"
       L"</menuInfo></menuList></dvd>",
       true,
       "CDefAuthorMgr::Initialize - invalid authoring info: no root menu"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    bkit::WorkerFolder folder(L"bad_description", true);
    bkit::TestBuild build;
    build.record.SetDVDDescription(c.description.c_str());
    build.record.hasMenus = c.menus;
    // With a drive set there would be a burn to do, so the empty folder also shows that a failed
    // description keeps Pyrix from starting.
    build.record.SetBurnDrive(L"E:");
    ASSERT_TRUE(build.WriteRecord());
    bkit::Run run = bkit::RunAndWait(folder.BuilderExe(), build.Name());
    EXPECT_EQ(run.exitCode, 0x80004005u);
    EXPECT_FALSE(HasItem(build.block, L"wholeProg"));
    EXPECT_FALSE(HasItem(build.block, L"op0"));
    // Gives a worker started by mistake time to write its record file; without the pause the next
    // check could pass too early.
    Sleep(200);
    EXPECT_TRUE(folder.RecordFiles().empty()) << "a worker was started";
    EXPECT_TRUE(bkit::HasLine(bkit::LogLines(L"builder", run.pid), c.line)) << c.line;
  }
}

TEST(BuilderProgram, BurnBuildStartsPyrixAndPublishesWholeProgress) {
  bkit::WorkerFolder folder(L"burn", true);
  // Pyrix moves through its two operations (erase, then burn) and fails at the end
  // with a code of its own, which becomes the build's result.
  folder.Control(L"Pyrix",
                 "setop 0\nprogress op0 100 50\nsleep 600\nprogress op0 100 100\nsleep 600\n"
                 "setop 1\nprogress op1 200 100\nsleep 600\nprogress op1 200 200\nsleep 800\nexit 0x8004022A\n");
  bkit::TestBuild build;
  // A burn alone: the record carries no description, so the burn job is the only one.
  build.record.SetBurnDrive(L"E:");
  build.record.eraseFirst = true;
  ASSERT_TRUE(build.WriteRecord());

  // Belongs to the sampler thread until the join; the checks below read it only after that.
  std::vector<int64_t> samples;
  std::atomic<bool> done{false};
  // Polls for the item, because builder.exe publishes it some time after its start, then notes
  // each change of position. Looking every 20 ms is frequent enough for the steps, which the
  // control file holds for 600 ms or more.
  std::thread sampler([&] {
    CProgressShare whole(L"wholeProg");
    while (!done && !build.block.ReadObject(whole)) Sleep(10);
    while (!done) {
      if (samples.empty() || samples.back() != whole.GetPosition()) samples.push_back(whole.GetPosition());
      Sleep(20);
    }
    // One more reading after the end, in case the position moved between the last poll and the
    // exit. It is added without a comparison, so it may repeat the sample before it.
    samples.push_back(whole.GetPosition());
  });
  bkit::Run run = bkit::RunAndWait(folder.BuilderExe(), build.Name());
  // Must be set before the join, since both loops of the sampler run until they see it.
  done = true;
  sampler.join();

  EXPECT_EQ(run.exitCode, 0x8004022Au);
  // The burn job is the only one, so its operations start at 0 and the record is Pyrix.0.rec.
  bkit::WorkerRecord pyrix = folder.Read(L"Pyrix", L"0");
  ASSERT_TRUE(pyrix.exists);
  EXPECT_EQ(pyrix.Get("cmdline"), "\"" + U8(folder.Path()) + "Pyrix.exe\" " + U8(build.Name()) + " 0");
  EXPECT_EQ(pyrix.Get("record"), "found");
  EXPECT_EQ(folder.RecordFiles().size(), 1u);

  const struct {
    const wchar_t* item;
    const wchar_t* caption;
  } items[] = {{L"op0", L"Erasing E:"}, {L"op1", L"Burning to E:"}};
  for (const auto& i : items) {
    CProgressShare p(i.item);
    ASSERT_TRUE(build.block.ReadObject(p));
    EXPECT_STREQ(p.GetCaption(), i.caption);
    EXPECT_EQ(p.GetMode(), 2u);
    EXPECT_FALSE(p.IsPausable());
  }
  CProgressShare whole(L"wholeProg");
  ASSERT_TRUE(build.block.ReadObject(whole));
  // Each operation fills half of the 1000, whatever its own total: op0 at 50 of 100 gives 250, and
  // op1 at 100 of 200 gives 500 + 250 = 750.
  EXPECT_EQ(whole.GetTotal(), 1000);
  // 250 (half of the erase), 500, 750, 1000 (all of the burn), never going back.
  ASSERT_FALSE(samples.empty());
  // The whole progress reaches its end although Pyrix returns a failure code, because both
  // operations had reported their full totals before it exited.
  EXPECT_EQ(samples.back(), 1000);
  // Equal neighbours are allowed because of the sampler's unconditional last reading.
  for (size_t i = 1; i < samples.size(); ++i) EXPECT_GE(samples[i], samples[i - 1]);
  for (int64_t step : {250, 500, 750})
    EXPECT_NE(std::find(samples.begin(), samples.end(), step), samples.end()) << step;
}

// Leaves just Pyrix out of the folder, so the build gets as far as starting the burn. The path in
// the log line shows that the program is looked for beside builder.exe.
TEST(BuilderProgram, MissingPyrixFailsTheBurn) {
  bkit::WorkerFolder folder(L"no_pyrix", true, {L"Pyrix"});
  bkit::TestBuild build;
  build.record.SetBurnDrive(L"E:");
  ASSERT_TRUE(build.WriteRecord());
  bkit::Run run = bkit::RunAndWait(folder.BuilderExe(), build.Name());
  EXPECT_EQ(run.exitCode, 0x80040212u);
  EXPECT_TRUE(bkit::HasLine(bkit::LogLines(L"builder", run.pid),
                            "CPyrixCmd::Execute - failed to execute '" + U8(folder.Path()) + "Pyrix.exe'"));
}
