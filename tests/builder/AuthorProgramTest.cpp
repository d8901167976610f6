// builder.exe driven as Orvelantrix drives it (shared block, build record with the
// description's XML text, the record's event and the progress items watched while it
// runs), with stand-in workers that keep what they were given: the Tessel scripts and
// the CC streams are compared byte for byte with the golden files of each disc, and
// the failures that must stop a build before any worker starts are checked.
//
// ORV_UPDATE_GOLDEN=1 writes the golden files instead of comparing them.
#include <gtest/gtest.h>

#include <stdio.h>

#include <algorithm>
#include <atomic>
#include <map>
#include <thread>

#include "BuilderTestKit.h"
#include "CcStreamDump.h"
#include "DiscRecipe.h"
#include "ProgressShare.h"
#include "TestEnv.h"

namespace {

constexpr int64_t kSecond = 10000000;

std::string U8(const std::wstring& w) { return orvtest::ToUtf8(w); }

// A root chain of `pages` pages (mids 1, 2, ...) with `perPage` clip buttons each, and
// per clip a chapter page (mid 100 + clip) with chapter buttons at 0, 5 and 5 s.
disc::Disc MenuDisc(int pages, int perPage, uint32_t tvType, uint32_t videoSystem) {
  disc::Disc d;
  d.tvType = tvType;
  d.videoSystem = videoSystem;
  d.menuSound = L"C:\\Apps\\defs.dat";
  int clip = 1;
  std::vector<disc::Page> chapterPages;
  for (int p = 1; p <= pages; ++p) {
    disc::Page page;
    page.mid = p;
    page.leftId = p > 1 ? p - 1 : -1;
    page.rightId = p < pages ? p + 1 : -1;
    page.backImage = L"C:\\Temp\\dtf" + std::to_wstring(p) + L".tmp";
    page.buttons = disc::Row(perPage, 0, 120, 180, 130);
    for (auto& b : page.buttons) {
      disc::Clip c;
      c.cid = 40 + clip;
      c.path = L"C:\\Clips\\clip" + std::to_wstring(clip) + L".mp4";
      c.aspect = clip % 2 ? 2 : 3;
      if (clip == 2) c.lbTop = c.lbBottom = 60;
      c.interlaced = clip == 3;
      c.fieldOrder = clip == 3 ? 1 : 0;
      d.clips.push_back(c);
      b.showMenu = 100 + clip;
      disc::Page chapters;
      chapters.mid = 100 + clip;
      chapters.parentId = p;
      chapters.refClipId = c.cid;
      chapters.backImage = L"C:\\Temp\\dtf" + std::to_wstring(100 + clip) + L".tmp";
      chapters.buttons = disc::Row(3, 0, 300, 150, 100);
      chapters.buttons[0].start = 5 * kSecond;
      chapters.buttons[1].start = 0;
      chapters.buttons[2].start = 5 * kSecond + kSecond / 2;
      chapterPages.push_back(chapters);
      ++clip;
    }
    d.pages.push_back(page);
  }
  d.pages.insert(d.pages.end(), chapterPages.begin(), chapterPages.end());
  return d;
}

struct GoldenCase {
  const char* name;
  disc::Disc disc;
  bool menus;
};

std::vector<GoldenCase> GoldenCases() {
  disc::Disc ntsc = MenuDisc(1, 2, 3, 1);
  ntsc.splashImage = L"C:\\Temp\\splash.bmp";
  disc::Disc linked = MenuDisc(3, 2, 2, 2);
  // A real button of the middle page that has the id a page link would take.
  linked.pages[1].buttons[1].bid = 11;
  linked.pages[1].buttons[0].right = 11;
  linked.pages[1].buttons[1].left = 0;
  linked.pages[1].buttons[1].up = linked.pages[1].buttons[1].down = linked.pages[1].buttons[1].right = 11;
  // And a button that reaches outside the frame.
  linked.pages[0].buttons[1].x1 = 760;
  linked.pages[0].buttons[1].y0 = -8;
  return {
      {"menus_pal43_one_page", MenuDisc(1, 2, 2, 2), true},
      {"menus_pal43_three_pages", linked, true},
      {"menus_ntsc169_splash", ntsc, true},
      {"nomenu_three_clips", MenuDisc(1, 3, 2, 2), false},
  };
}

// Watches a running build the way Orvelantrix's monitor does: the record's event
// (signalled at every change of the current operation), a 250 ms wait otherwise.
struct BuildWatch {
  std::vector<int32_t> ops;
  std::function<void(int32_t)> onOp;

  bkit::Run Run(bkit::TestBuild& build, const std::wstring& exe, DWORD timeoutMs = 60000) {
    std::atomic<bool> done{false};
    std::thread monitor([&] {
      while (!done) {
        WaitForSingleObject(build.record.GetEvent(), 250);
        int32_t op = build.record.GetCurrentOp();
        if (op != -1 && (ops.empty() || ops.back() != op)) {
          ops.push_back(op);
          if (onOp) onOp(op);
        }
      }
    });
    bkit::Run run = bkit::RunAndWait(exe, build.Name(), timeoutMs);
    done = true;
    monitor.join();
    return run;
  }
};

// The standard controls: Ambrel writes a stream, each Lorim keeps its CC stream and
// passes its input on, each Tessel reads all of its streams.
void ControlWorkers(bkit::WorkerFolder& folder) {
  folder.Control(L"Ambrel", "write $out 30000\n");
  folder.Control(L"Lorim", "save $cc cc\ncopy $in $lout\n");
}

void ControlTessel(bkit::WorkerFolder& folder, const std::wstring& item, int streams) {
  std::string control;
  for (int i = 0; i < streams; ++i) control += "read $s" + std::to_string(i) + "\n";
  folder.Control(L"Tessel", control, item);
}

std::wstring GoldenDir(const char* name) {
  return orvtest::SourceDir() + L"tests\\builder\\golden\\" + orvtest::FromUtf8(name) + L"\\";
}

bool Updating() {
  wchar_t v[8] = {};
  return GetEnvironmentVariableW(L"ORV_UPDATE_GOLDEN", v, 8) && v[0] == L'1';
}

void CheckGolden(const std::wstring& dir, const std::wstring& file, const std::string& actual) {
  if (Updating()) {
    CreateDirectoryW(dir.c_str(), nullptr);
    ASSERT_TRUE(orvtest::WriteWholeFile(dir + file, actual));
    return;
  }
  std::string expected;
  ASSERT_TRUE(orvtest::ReadWholeFile(dir + file, expected)) << "no golden file " << U8(dir + file);
  EXPECT_TRUE(expected == actual) << U8(file) << " differs from its golden file; actual:\n" << actual;
}

std::vector<std::wstring> FilesLike(const std::wstring& folder, const std::wstring& pattern) {
  std::vector<std::wstring> names;
  WIN32_FIND_DATAW fd;
  HANDLE h = FindFirstFileW((folder + pattern).c_str(), &fd);
  if (h == INVALID_HANDLE_VALUE) return names;
  do names.push_back(fd.cFileName);
  while (FindNextFileW(h, &fd));
  FindClose(h);
  std::sort(names.begin(), names.end());
  return names;
}

// "Tessel.tessel_0.rec" -> "tessel_0"
std::wstring ItemOf(const std::wstring& recordFile) {
  size_t a = recordFile.find(L'.'), b = recordFile.rfind(L'.');
  return recordFile.substr(a + 1, b - a - 1);
}

// The stand-in `exe` that had the id is gone. Under load the system hands a freed id to
// the next process soon, so a live process of that id that runs another program counts
// as gone too. A worker that has closed its pipes may still be ending when the build
// ends: with the whole suite on one Wine server that takes seconds, so its end is
// awaited for a good while; one left running fails all the same.
bool ProcessGone(DWORD pid, const std::wstring& exe) {
  HANDLE h = OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid);
  if (!h) return true;
  wchar_t image[MAX_PATH] = {};
  DWORD size = MAX_PATH;
  bool same = QueryFullProcessImageNameW(h, 0, image, &size) && _wcsicmp(image, exe.c_str()) == 0;
  bool gone = !same || WaitForSingleObject(h, 20000) == WAIT_OBJECT_0;
  CloseHandle(h);
  return gone;
}

// Every worker the build started has ended.
void ExpectNoWorkerLeft(const bkit::WorkerFolder& folder) {
  for (const std::wstring& rec : folder.RecordFiles()) {
    std::wstring worker = rec.substr(0, rec.find(L'.'));
    bkit::WorkerRecord r = folder.Read(worker, ItemOf(rec));
    EXPECT_TRUE(ProcessGone((DWORD)std::stoul(r.Get("started")), folder.Path() + worker + L".exe"))
        << U8(rec) << " still runs";
  }
}

}  // namespace

TEST(AuthorProgram, ScriptsAndCcStreamsMatchTheirGoldenFiles) {
  for (const GoldenCase& c : GoldenCases()) {
    SCOPED_TRACE(c.name);
    bkit::WorkerFolder folder(orvtest::FromUtf8(c.name), true);
    ControlWorkers(folder);
    // Title sets read a menu and a title; the video manager reads every page (and the
    // splash); without menus a title set reads one title and the video manager nothing.
    int titleSets = 0, pages = 0;
    for (const auto& p : c.disc.pages) (p.parentId == -1 ? pages : titleSets)++;
    if (c.menus) {
      for (int i = 0; i < titleSets; ++i) ControlTessel(folder, L"tessel_" + std::to_wstring(2 * i), 2);
      ControlTessel(folder, L"tessel_" + std::to_wstring(2 * titleSets), pages + (c.disc.splashImage.empty() ? 0 : 1));
    } else {
      for (size_t i = 0; i < c.disc.clips.size(); ++i) ControlTessel(folder, L"tessel_" + std::to_wstring(i), 1);
    }
    bkit::TestBuild build;
    build.record.SetDVDDescription(disc::Xml(c.disc).c_str());
    build.record.hasMenus = c.menus;
    ASSERT_TRUE(build.WriteRecord());
    BuildWatch watch;
    bkit::Run run = watch.Run(build, folder.BuilderExe());
    EXPECT_EQ(run.exitCode, 0u);

    const std::wstring golden = GoldenDir(c.name);
    std::string workers;
    for (const std::wstring& rec : FilesLike(folder.Path(), L"*.rec")) {
      std::wstring worker = rec.substr(0, rec.find(L'.'));
      std::wstring item = ItemOf(rec);
      bkit::WorkerRecord r = folder.Read(worker, item);
      EXPECT_EQ(r.Get("exit"), "0x00000000") << U8(rec);
      EXPECT_EQ(r.Get("item"), "found") << U8(rec);
      workers += U8(worker) + " " + U8(item) + " " + r.Get("arg3") + "\n";
      // Descriptor numbers of the menu chains depend on when the CC writer threads let
      // go of theirs, so only whether each is there is kept.
      for (std::string line : r.All("job")) {
        size_t at = line.find("rpipe:");
        if (at != std::string::npos) line.replace(at + 6, line.find(' ', at) - at - 6, "fd");
        workers += "  job " + line + "\n";
      }
      for (const std::string& line : r.All("lorim")) {
        int stream, cc, in, out;
        if (sscanf(line.c_str(), "%d %d %d %d", &stream, &cc, &in, &out) != 4) continue;
        workers += "  lorim stream " + std::to_string(stream) + (cc >= 0 ? " cc" : " no-cc") +
                   (in >= 0 ? " in" : " no-in") + (out >= 0 ? " out\n" : " no-out\n");
      }
      for (const std::string& line : r.All("did"))
        if (line.compare(0, 4, "read") == 0) workers += "  " + line + "\n";
    }
    CheckGolden(golden, L"workers.txt", workers);
    for (const std::wstring& script : FilesLike(folder.Path(), L"Tessel.*.script")) {
      std::string text;
      ASSERT_TRUE(orvtest::ReadWholeFile(folder.Path() + script, text));
      CheckGolden(golden, ItemOf(script) + L".xml", text);
    }
    std::vector<std::wstring> streams = FilesLike(folder.Path(), L"Lorim.*.cc");
    EXPECT_EQ(streams.empty(), !c.menus);
    for (const std::wstring& stream : streams) {
      std::string bytes;
      ASSERT_TRUE(orvtest::ReadWholeFile(folder.Path() + stream, bytes));
      CheckGolden(golden, ItemOf(stream) + L".cc.txt", ccdump::DumpBytes(bytes));
    }
    // The operations were reached in order, each once.
    ASSERT_FALSE(watch.ops.empty());
    EXPECT_EQ(watch.ops.front(), 0);
    for (size_t i = 1; i < watch.ops.size(); ++i) EXPECT_GT(watch.ops[i], watch.ops[i - 1]);
    CProgressShare whole(L"wholeProg");
    ASSERT_TRUE(build.block.ReadObject(whole));
    ExpectNoWorkerLeft(folder);
  }
}

TEST(AuthorProgram, DescriptionsAWorkerWouldRefuseAreRefusedBeforeAnyWorker) {
  // Each of these used to fail only once encoding had begun (Lorim, Tessel) or after
  // the title sets were built (the video manager's script).
  disc::Disc chapterShowsMenu = MenuDisc(1, 1, 2, 2);
  chapterShowsMenu.pages[1].buttons[1].showMenu = 1;
  disc::Disc rootPlaysClip;
  rootPlaysClip.menuSound = L"C:\\Apps\\defs.dat";
  disc::Page page;
  page.mid = 1;
  page.refClipId = 7;
  page.buttons = disc::Row(1, 0, 100, 100, 100);
  rootPlaysClip.pages.push_back(page);
  disc::Disc manyChapters = MenuDisc(1, 1, 2, 2);
  manyChapters.pages[1].buttons = disc::Row(37, 0, 300, 15, 15);
  for (auto& b : manyChapters.pages[1].buttons) b.start = 0;
  // Two linked root pages: page 1 gets a next-page button, so 36 clip buttons are one
  // too many there, while page 2's 35 plus its previous-page button fit.
  disc::Disc linkedPages = MenuDisc(2, 1, 2, 2);
  linkedPages.pages[0].buttons = disc::Row(36, 0, 100, 15, 15);
  for (auto& b : linkedPages.pages[0].buttons) b.showMenu = 101;
  linkedPages.pages[1].buttons = disc::Row(35, 0, 100, 15, 15);
  for (auto& b : linkedPages.pages[1].buttons) b.showMenu = 102;
  disc::Disc lateChapter = MenuDisc(1, 1, 2, 2);
  lateChapter.pages[1].buttons[2].start = (100LL * 3600) * kSecond;
  const struct {
    const char* name;
    disc::Disc disc;
    const char* sentence;
  } cases[] = {
      {"a chapter button that shows a menu", chapterShowsMenu, "button 1 of menu 101, a chapter menu, plays no clip"},
      {"a root page's button that plays a clip", rootPlaysClip,
       "button 0 of menu 1, a page of the root menu, plays clip 7; a root page's buttons open a title's chapter menu"},
      {"37 buttons on a chapter page", manyChapters, "menu 101 has 37 buttons in button group 0, a menu holds at most 36"},
      {"36 buttons and a page link on a root page", linkedPages,
       "menu 1 has 36 buttons and 1 page link in button group 0, a menu holds at most 36"},
      {"a chapter start beyond 99:59:59", lateChapter,
       "button 2 of menu 101 starts its chapter at 100:00:00, beyond 99:59:59"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    bkit::WorkerFolder folder(L"refused_up_front", true);
    const std::wstring out = orvtest::MakeScratchDir(L"refused_up_front_out");
    bkit::TestBuild build;
    build.record.SetOutputFolder(out.c_str());
    build.record.SetDVDDescription(disc::Xml(c.disc).c_str());
    ASSERT_TRUE(build.WriteRecord());
    bkit::Run run = bkit::RunAndWait(folder.BuilderExe(), build.Name());
    EXPECT_EQ(run.exitCode, 0x80004005u);
    const std::string line = std::string("CDefAuthorMgr::Initialize - invalid authoring info: ") + c.sentence;
    EXPECT_TRUE(bkit::HasLine(bkit::LogLines(L"builder", run.pid), line)) << line;
    Sleep(200);
    EXPECT_TRUE(folder.RecordFiles().empty()) << "a worker was started";
    EXPECT_TRUE(FilesLike(out, L"*").size() <= 2) << "a file was written into the output folder";  // "." and ".."
  }
}

TEST(AuthorProgram, MoreThan99TitleSetsAreRefusedBeforeAnyJob) {
  disc::Disc many = MenuDisc(1, 1, 2, 2);
  for (int i = 2; i <= 100; ++i) {
    disc::Clip clip = many.clips[0];
    clip.cid = 40 + i;
    many.clips.push_back(clip);
    disc::Page p = many.pages[1];
    p.mid = 100 + i;
    p.refClipId = clip.cid;
    many.pages.push_back(p);
  }
  for (bool menus : {true, false}) {
    SCOPED_TRACE(menus ? "with menus" : "without menus");
    bkit::WorkerFolder folder(L"too_many", true);
    bkit::TestBuild build;
    build.record.SetDVDDescription(disc::Xml(many).c_str());
    build.record.hasMenus = menus;
    ASSERT_TRUE(build.WriteRecord());
    bkit::Run run = bkit::RunAndWait(folder.BuilderExe(), build.Name());
    EXPECT_EQ(run.exitCode, 0x80004005u);
    std::string line = std::string(menus ? "CDefAuthorMgr" : "CNoMenu_AuthorMgr") +
                       "::Initialize - 100 title sets asked for, a disc holds at most 99.";
    EXPECT_TRUE(bkit::HasLine(bkit::LogLines(L"builder", run.pid), line)) << line;
    uint32_t size;
    void* address;
    EXPECT_FALSE(build.block.FindChunk(L"wholeProg", size, address));
    EXPECT_FALSE(build.block.FindChunk(L"op0", size, address));
    Sleep(200);
    EXPECT_TRUE(folder.RecordFiles().empty());
  }
}

TEST(AuthorProgram, StopDuringATitleCancelsTheBuildAndLeavesNoHalfWrittenFiles) {
  const struct {
    const char* name;
    bool menus;
    const wchar_t* titleItem;  // the Ambrel run of the first title
    int32_t titleOp;
    int streams;
    const char* ambrel;  // what that encode does once it has written a little
    const char* line;    // what Builder logs about it
  } cases[] = {
      {"with menus", true, L"ambrel_0_1", 1, 2, "waitstop 0x80004004",
       "'VTS:VTS:Title' ended by itself with 0x80004004"},
      {"without menus", false, L"ambrel_0_0", 0, 1, "waitstop 0x80004004",
       "'VTS:VTS:Title' ended by itself with 0x80004004"},
      {"an encode that ignores the stop word", false, L"ambrel_0_0", 0, 1, "hang",
       "terminating 'VTS:VTS:Title', still running after the grace"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    bkit::WorkerFolder folder(L"cancel", true);
    ControlWorkers(folder);
    folder.Control(L"Ambrel", std::string("write $out 1000\n") + c.ambrel + "\n", c.titleItem);
    // Tessel writes part of the title set, then waits for its streams.
    std::string tessel = "file $dest\\VIDEO_TS\\VTS_01_0.IFO 2048\nfile $dest\\VIDEO_TS\\VTS_01_1.VOB 4096\n";
    for (int i = 0; i < c.streams; ++i) tessel += "read $s" + std::to_string(i) + "\n";
    folder.Control(L"Tessel", tessel, L"tessel_0");
    std::wstring out = orvtest::MakeScratchDir(L"cancel_out");
    CreateDirectoryW((out + L"VIDEO_TS").c_str(), nullptr);
    orvtest::WriteWholeFile(out + L"VIDEO_TS\\notes.txt", "kept");

    bkit::TestBuild build;
    build.record.SetOutputFolder(out.c_str());
    build.record.SetDVDDescription(disc::Xml(MenuDisc(1, 2, 2, 2)).c_str());
    build.record.hasMenus = c.menus;
    ASSERT_TRUE(build.WriteRecord());
    BuildWatch watch;
    watch.onOp = [&](int32_t op) {
      if (op != c.titleOp) return;
      folder.WaitFor(L"Ambrel", c.titleItem, "did");
      Sleep(300);
      build.record.RequestStop();
    };
    bkit::Run run = watch.Run(build, folder.BuilderExe());
    EXPECT_EQ(run.exitCode, 0x80004004u);
    // The title encode was running when the stop came: it ended itself with its own
    // code within the grace, or was terminated after it.
    bkit::WorkerRecord title = folder.Read(L"Ambrel", c.titleItem);
    EXPECT_TRUE(title.Has("did"));
    EXPECT_EQ(title.Get("exit"), std::string(c.ambrel) == "hang" ? "" : "0x80004004");
    EXPECT_TRUE(bkit::HasLine(bkit::LogLines(L"builder", run.pid), c.line)) << c.line;
    // The second title set was never started.
    EXPECT_FALSE(folder.Read(L"Tessel", c.menus ? L"tessel_2" : L"tessel_1").exists);
    ExpectNoWorkerLeft(folder);
    EXPECT_TRUE(FilesLike(out + L"VIDEO_TS\\", L"VTS_*").empty()) << "half-written files stay";
    EXPECT_TRUE(orvtest::FileExists(out + L"VIDEO_TS\\notes.txt"));
    EXPECT_TRUE(bkit::HasLine(bkit::LogLines(L"builder", run.pid), "cancel flag 1."));
  }
}
