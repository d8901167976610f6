// The output folder before a build: creation on request, the space question, and the
// removal of an earlier build's DVD-Video files from VIDEO_TS, with the prompt answering.
#include "DVDFolder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "ComUtil.h"
#include "ScriptedPrompt.h"
#include "TestEnv.h"
#include "UIResManager.h"

namespace {

using orvtest::FileExists;
using orvtest::MakeScratchDir;
using orvtest::WriteWholeFile;

// The strings the folder shows, with the arguments the program formats them with.
void LoadFolderStrings() {
  // The strings go into the single UIResManager instance, so one load serves each later test in
  // the process. If an assertion below fails, the function returns with the flag still false, and
  // the next SetUp tries again.
  static bool loaded = false;
  if (loaded) return;
  std::wstring dir = MakeScratchDir(L"folder_skin");
  std::string skin =
      "<UIResInfo><UIResStrings>"
      "<str nID=\"30\">Error</str>"
      "<str nID=\"38\">Remove %d entries?</str>"
      "<str nID=\"39\">Question</str>"
      "<str nID=\"40\">File %s: %s</str>"
      "<str nID=\"41\">Folder %s: %s</str>"
      "<str nID=\"42\">Cannot clear</str>"
      "<str nID=\"43\">Create %s?</str>"
      "<str nID=\"44\">Cannot create %s: %s</str>"
      "<str nID=\"69\">Free %g GB, needed %g GB</str>"
      "<str nID=\"70\">Space</str>"
      "</UIResStrings></UIResInfo>";
  ASSERT_TRUE(WriteWholeFile(dir + L"UIResInfo.xml", skin));
  com::Initializer com;
  ASSERT_EQ(S_OK, UIResManager::Instance().LoadSkinInfo((dir + L"UIResInfo.xml").c_str()));
  loaded = true;
}

// Gives each test its own scratch root, so files left by one test cannot change what another one
// lists or counts.
class DVDFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    LoadFolderStrings();
    // The process id keeps parallel runs apart and the counter keeps tests within one run apart,
    // as in "dvdfolder_1234_0". The returned path ends in a backslash, which the tests rely on
    // when they append names.
    root_ = MakeScratchDir(L"dvdfolder_" + std::to_wstring(GetCurrentProcessId()) + L"_" +
                           std::to_wstring(counter_++));
  }
  std::wstring MakeVts() {
    std::wstring vts = root_ + L"VIDEO_TS\\";
    CreateDirectoryW(vts.c_str(), nullptr);
    return vts;
  }
  // Writes a one-byte file. A failed assertion here marks the test as failed but only leaves this
  // helper, not the calling test.
  static void Touch(const std::wstring& path) { ASSERT_TRUE(WriteWholeFile(path, "x")); }
  // True for files and folders alike, because attributes can be read for both.
  static bool Exists(const std::wstring& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

  std::wstring root_;
  static int counter_;
};
int DVDFolderTest::counter_ = 0;

TEST_F(DVDFolderTest, MissingFolderIsCreatedOnlyWhenTheUserAgrees) {
  struct Case {
    int answer;
    bool result;
    bool created;
  } const cases[] = {{IDYES, true, true}, {IDNO, false, false}, {IDCANCEL, false, false}};
  for (const Case& c : cases) {
    // The answer's number is part of the path, so a folder created for IDYES cannot make the IDNO
    // case look created. The levels above "out" are missing too, which means that creation has to
    // make the whole chain.
    std::wstring folder = root_ + L"new" + std::to_wstring(c.answer) + L"\\deeper\\out\\";
    ScriptedPrompt prompt({c.answer});
    CDVDFolder dvd(&prompt);
    // With 0 as the last argument no space question appears, so the creation question is the only
    // one to answer.
    EXPECT_EQ(c.result, dvd.PrepareDvdFolder(nullptr, folder, 0)) << c.answer;
    EXPECT_EQ(c.created, Exists(folder)) << c.answer;
    // One question; there is no VIDEO_TS yet, so nothing is listed and it is not made.
    ASSERT_EQ(1u, prompt.shown.size());
    EXPECT_EQ(L"Create " + folder + L"?", prompt.shown[0].text);
    EXPECT_EQ(L"Question", prompt.shown[0].caption);
    EXPECT_EQ(UINT(MB_YESNO | MB_ICONQUESTION), prompt.shown[0].type);
    EXPECT_FALSE(Exists(folder + L"VIDEO_TS"));
  }
}

TEST_F(DVDFolderTest, FolderThatIsNoFullPathIsRefused) {
  // Clearing "VIDEO_TS\" below any of these would work in the current folder or a
  // drive's root.
  const wchar_t* const folders[] = {L"", L"\\", L"relative\\out\\", L"VIDEO", L"C:", L"C:out\\", L"\\rooted\\",
                                    L"\\\\?\\C:\\x\\", L"\\\\server"};
  for (const wchar_t* folder : folders) {
    // Three Yes answers are ready, so a folder that got as far as a question would be agreed to.
    // Exactly one box, an error, shows that the refusal comes before any question.
    ScriptedPrompt prompt({IDYES, IDYES, IDYES});
    CDVDFolder dvd(&prompt);
    EXPECT_FALSE(dvd.PrepareDvdFolder(nullptr, folder, 0)) << folder;
    ASSERT_EQ(1u, prompt.shown.size()) << folder;
    EXPECT_EQ(L"Error", prompt.shown[0].caption);
    EXPECT_EQ(UINT(MB_OK | MB_ICONERROR), prompt.shown[0].type);
    EXPECT_FALSE(CDVDFolder::IsFullPath(folder)) << folder;
  }
  // Accepted are a drive letter with colon and a slash of either kind, and a server with a share,
  // with or without a closing backslash. A server alone is in the refused list above.
  const wchar_t* const full[] = {L"C:\\", L"z:\\out\\", L"C:/out", L"\\\\server\\share\\", L"\\\\server\\share"};
  for (const wchar_t* folder : full) EXPECT_TRUE(CDVDFolder::IsFullPath(folder)) << folder;
}

TEST_F(DVDFolderTest, FolderWithoutBackslashGetsOne) {
  std::wstring vts = MakeVts();
  Touch(vts + L"VIDEO_TS.IFO");
  ScriptedPrompt prompt({IDYES});
  CDVDFolder dvd(&prompt);
  // Cuts the closing backslash. If it were not put back, "VIDEO_TS" would be glued to the folder's
  // own name and the IFO file would stay.
  std::wstring folder = root_.substr(0, root_.size() - 1);
  EXPECT_TRUE(dvd.PrepareDvdFolder(nullptr, folder, 0));
  EXPECT_FALSE(Exists(vts + L"VIDEO_TS.IFO"));
}

TEST_F(DVDFolderTest, OnlyDvdVideoEntriesAreRemoved) {
  std::wstring vts = MakeVts();
  // The last extension decides, in any letter case: "archive.vob.txt" counts as txt, and "IFO"
  // without a dot has no extension. Folders go by the same rule, so X.VOB is removed with its
  // contents while "keep" stays.
  struct Entry {
    const wchar_t* name;
    bool folder;
    bool removed;
  } const entries[] = {
      {L"VIDEO_TS.IFO", false, true}, {L"vts_01_0.bup", false, true}, {L"VTS_01_1.Vob", false, true},
      {L"notes.txt", false, false},   {L"IFO", false, false},         {L"archive.vob.txt", false, false},
      {L"X.VOB", true, true},         {L"keep", true, false},
  };
  for (const Entry& e : entries) {
    if (e.folder) {
      // CreateDirectoryW makes one level at a time, so the outer folder has to come first. The
      // nested folder and files mean that removal must empty the tree before the folder itself can
      // go.
      CreateDirectoryW((vts + e.name).c_str(), nullptr);
      CreateDirectoryW((vts + e.name + L"\\inner").c_str(), nullptr);
      Touch(vts + e.name + L"\\inner\\data.bin");
      Touch(vts + e.name + L"\\a.txt");
    } else {
      Touch(vts + e.name);
    }
  }
  ScriptedPrompt prompt({IDYES});
  CDVDFolder dvd(&prompt);
  EXPECT_TRUE(dvd.PrepareDvdFolder(nullptr, root_, 0));
  for (const Entry& e : entries) EXPECT_EQ(!e.removed, Exists(vts + e.name)) << e.name;
  ASSERT_EQ(1u, prompt.shown.size());
  const std::wstring& text = prompt.shown[0].text;
  // Four entries are three files and the folder X.VOB; what lies inside the folder is not counted.
  EXPECT_EQ(0u, text.find(L"Remove 4 entries?")) << text;
  EXPECT_NE(std::wstring::npos, text.find(L"X.VOB       [Directory]")) << text;
  EXPECT_EQ(std::wstring::npos, text.find(L"notes.txt")) << text;
  EXPECT_EQ(std::wstring::npos, text.find(L"...")) << text;
  EXPECT_EQ(L"Question", prompt.shown[0].caption);
  EXPECT_EQ(UINT(MB_YESNO | MB_ICONEXCLAMATION), prompt.shown[0].type);
}

TEST_F(DVDFolderTest, NothingToRemoveAsksNothing) {
  std::wstring vts = MakeVts();
  Touch(vts + L"notes.txt");
  // No answers are scripted, and the empty list of shown boxes proves that none was needed.
  // Foreign files alone do not stop a build.
  ScriptedPrompt prompt;
  CDVDFolder dvd(&prompt);
  EXPECT_TRUE(dvd.PrepareDvdFolder(nullptr, root_, 0));
  EXPECT_TRUE(prompt.shown.empty());
  EXPECT_TRUE(Exists(vts + L"notes.txt"));
}

TEST_F(DVDFolderTest, DecliningKeepsEverything) {
  std::wstring vts = MakeVts();
  Touch(vts + L"VTS_01_1.VOB");
  ScriptedPrompt prompt({IDNO});
  CDVDFolder dvd(&prompt);
  // False tells the caller not to go on, as the old files are still there.
  EXPECT_FALSE(dvd.PrepareDvdFolder(nullptr, root_, 0));
  EXPECT_TRUE(Exists(vts + L"VTS_01_1.VOB"));
  // No prompt at all answers No as well.
  CDVDFolder alone(nullptr);
  EXPECT_FALSE(alone.PrepareDvdFolder(nullptr, root_, 0));
  EXPECT_TRUE(Exists(vts + L"VTS_01_1.VOB"));
}

TEST_F(DVDFolderTest, QuestionListsFifteenNamesThenDots) {
  std::wstring vts = MakeVts();
  std::vector<std::wstring> names;
  for (int i = 0; i < 20; ++i) {
    wchar_t name[32];
    // The two-digit number makes name order equal to creation order, from VTS_01_1.VOB to
    // VTS_20_1.VOB. With unpadded numbers 10 would sort before 2 and the line comparison below
    // would fail.
    _snwprintf(name, 32, L"VTS_%02d_1.VOB", i + 1);
    names.push_back(name);
    Touch(vts + name);
  }
  ScriptedPrompt prompt({IDYES});
  CDVDFolder dvd(&prompt);
  // Takes the VIDEO_TS path itself, whereas PrepareDvdFolder takes the folder above it.
  EXPECT_TRUE(dvd.TryClearDvdFolder(nullptr, vts));
  ASSERT_EQ(1u, prompt.shown.size());
  const std::wstring& text = prompt.shown[0].text;
  std::wstring head = L"Remove 20 entries?";
  ASSERT_EQ(0u, text.find(head)) << text;
  // Fifteen names, one per line, in listing order (which for these names is sorted),
  // then "..." after the fifteenth name's line break.
  std::wstring rest = text.substr(head.size());
  std::vector<std::wstring> lines;
  // Splits at line breaks and also keeps the piece after the last one. The first name follows the
  // question with no break between, so the text splits into fifteen names plus "...", which makes
  // 16 pieces.
  for (size_t start = 0;;) {
    size_t end = rest.find(L'\n', start);
    lines.push_back(rest.substr(start, end == std::wstring::npos ? std::wstring::npos : end - start));
    if (end == std::wstring::npos) break;
    start = end + 1;
  }
  ASSERT_EQ(16u, lines.size()) << text;
  for (size_t i = 0; i < 15; ++i) EXPECT_EQ(names[i], lines[i]);
  EXPECT_EQ(L"...", lines[15]);
  // All twenty files are gone, including the five that the question did not name.
  for (const std::wstring& name : names) EXPECT_FALSE(Exists(vts + name)) << name;
}

TEST_F(DVDFolderTest, ReadOnlyVobIsDeleted) {
  std::wstring vts = MakeVts();
  std::wstring vob = vts + L"VTS_01_1.VOB";
  Touch(vob);
  // DeleteFileW refuses a read-only file, so the attribute has to be cleared before deleting. The
  // second file checks the same inside a removed folder, where one leftover file would keep the
  // folder alive.
  ASSERT_TRUE(SetFileAttributesW(vob.c_str(), FILE_ATTRIBUTE_READONLY));
  std::wstring inner = vts + L"OLD.VOB\\";
  CreateDirectoryW(inner.c_str(), nullptr);
  Touch(inner + L"ro.bin");
  ASSERT_TRUE(SetFileAttributesW((inner + L"ro.bin").c_str(), FILE_ATTRIBUTE_READONLY));
  ScriptedPrompt prompt({IDYES});
  CDVDFolder dvd(&prompt);
  EXPECT_TRUE(dvd.TryClearDvdFolder(nullptr, vts));
  EXPECT_FALSE(Exists(vob));
  EXPECT_FALSE(Exists(inner));
}

// Links inside VIDEO_TS: folder_links.sh makes them natively (Wine cannot make them
// itself) and clears the folder with dvdfolder_clear.exe.

TEST_F(DVDFolderTest, SpaceQuestionDecides) {
  struct Case {
    int answer;
    bool result;
  } const cases[] = {{IDYES, true}, {IDNO, false}};
  for (const Case& c : cases) {
    ScriptedPrompt prompt({c.answer});
    CDVDFolder dvd(&prompt);
    // No volume has this much free space, so the question comes up on any machine.
    EXPECT_EQ(c.result, dvd.CheckSpace(nullptr, root_, UINT64_MAX)) << c.answer;
    ASSERT_EQ(1u, prompt.shown.size());
    EXPECT_EQ(L"Space", prompt.shown[0].caption);
    EXPECT_EQ(UINT(MB_YESNO | MB_ICONEXCLAMATION), prompt.shown[0].type);
    // Only the start is compared, because the free amount differs from machine to machine.
    EXPECT_EQ(0u, prompt.shown[0].text.find(L"Free ")) << prompt.shown[0].text;
  }
  ScriptedPrompt prompt;
  CDVDFolder dvd(&prompt);
  EXPECT_TRUE(dvd.CheckSpace(nullptr, root_, 0));
  // A volume that cannot be asked lets the build go on.
  EXPECT_TRUE(dvd.CheckSpace(nullptr, L"Q:\\no\\such\\volume\\", UINT64_MAX));
  EXPECT_TRUE(prompt.shown.empty());
}

TEST(DVDFolderGigabytes, ThousandsTimesAMillionth) {
  struct Case {
    uint64_t bytes;
    double gigabytes;
  } const cases[] = {
      {1500000000ull, 1.5}, {4000000000ull, 4.0}, {999ull, 0.0}, {4700000000ull, 4.7}, {0, 0.0},
  };
  // The unit is the decimal gigabyte: 1500000000 bytes are 1500000 thousands, and a millionth of
  // that is 1.5. Dividing by 2^30 would give about 1.4 and fail. The tolerance allows for
  // floating-point rounding.
  for (const Case& c : cases) EXPECT_NEAR(c.gigabytes, CDVDFolder::ToGigabytes(c.bytes), 1e-6) << c.bytes;
}

}  // namespace
