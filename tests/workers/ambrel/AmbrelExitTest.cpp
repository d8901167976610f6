// Ambrel.exe's exit codes, seen whole on the Windows side, for each way a run can end.
#include <gtest/gtest.h>

#include <string>

#include "BuilderShare.h"
#include "JobItems.h"
#include "SMLayer.h"
#include "TestEnv.h"
#include "TinyMedia.h"

namespace {

std::wstring Exe() { return orvtest::BinDir() + L"Ambrel.exe"; }

std::wstring NameOf(const CSMLayer& block) {
  wchar_t name[CSMLayer::kNameUnits];
  return block.GetName(name);
}

class AmbrelExit : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = orvtest::MakeScratchDir(L"exit");
    picture_ = dir_ + L"page \u00e9.bmp";
    sound_ = dir_ + L"sound.wav";
    ASSERT_TRUE(orvtest::WriteWholeFile(picture_, tinymedia::Bmp(96, 64)));
    ASSERT_TRUE(orvtest::WriteWholeFile(sound_, tinymedia::Wav(44100, 0.5)));
    ASSERT_EQ(block_.Create(), 0u);
    // bare_ is created but not given the build record, which is what the "no build record" case
    // depends on.
    ASSERT_EQ(bare_.Create(), 0u);
    ASSERT_TRUE(block_.WriteObject(build_));
  }
  MenuJob Menu(const std::wstring& output) {
    MenuJob m;
    m.output = output;
    m.frames = 12;
    m.image = picture_;
    m.sound = sound_;
    return m;
  }
  void Write(std::unique_ptr<CAmbrelJobShare> job) { ASSERT_TRUE(block_.WriteObject(*job)); }

  std::wstring dir_, picture_, sound_;
  CSMLayer block_, bare_;
  CBuilderShare build_{L"builder.xml"};
};

}  // namespace

// The jobs all sit in one block, and a run picks its own by the words of its command line: block
// name, job item, progress item.
TEST_F(AmbrelExit, EachFailureHasItsCode) {
  Write(MakeMenuJob(Menu(dir_ + L"out.vob"), L"ambrel_0_0"));

  // Aspect 5 has no argument form, so the run has to end before an output is opened; that is why
  // aspect.vob must not exist at the end.
  MenuJob badAspect = Menu(dir_ + L"aspect.vob");
  badAspect.aspect = 5;
  Write(MakeMenuJob(badAspect, L"ambrel_0_1"));

  MenuJob missing = Menu(dir_ + L"missing.vob");
  missing.image = dir_ + L"no such picture.bmp";
  Write(MakeMenuJob(missing, L"ambrel_0_2"));

  // The output named as a source file ("un"): it is opened for reading only, so the run
  // fails and the file keeps its bytes.
  std::wstring victim = dir_ + L"precious.vob";
  ASSERT_TRUE(orvtest::WriteWholeFile(victim, "do not overwrite"));
  std::unique_ptr<CAmbrelJobShare> overwrite = MakeMenuJob(Menu(victim), L"ambrel_0_3");
  // The kind has to change before Write, as the worker sees only what is stored in the block.
  overwrite->GetOutput()->kind = 2;
  Write(std::move(overwrite));

  std::wstring block = NameOf(block_), bare = NameOf(bare_);
  struct Case {
    const char* name;
    std::wstring args;
    DWORD code;
  } cases[] = {
      {"no words", L"", 0x80040200},
      {"no such block", L"NoSuchBlock ambrel_0_0 op0", 0x80040202},
      {"no build record", bare + L" ambrel_0_0 op0", 0x80040203},
      {"no job item word", block, 0x80040203},
      {"no such job item", block + L" ambrel_9_9 op0", 0x80040203},
      {"aspect without an argument form", block + L" ambrel_0_1 op0", 0x80040251},
      {"input cannot be opened", block + L" ambrel_0_2 op0", 0x80040253},
      {"output would overwrite a source", block + L" ambrel_0_3 op0", 0x80040253},
      {"success without a progress item", block + L" ambrel_0_0 op7", 0},
  };
  // No progress item is written to the block in this test, so the op7 case shows that a run can
  // succeed without one.
  for (const Case& c : cases) EXPECT_EQ(orvtest::RunProgram(Exe(), c.args, 120000), c.code) << c.name;

  // Code 0x80040253 is also expected for an input that cannot be opened, so the code alone does
  // not prove that the file was left alone; its bytes do.
  std::string bytes;
  ASSERT_TRUE(orvtest::ReadWholeFile(victim, bytes));
  EXPECT_EQ(bytes, "do not overwrite");
  ASSERT_TRUE(orvtest::ReadWholeFile(dir_ + L"out.vob", bytes));
  EXPECT_GT(bytes.size(), 0u);
  // DVD program streams are made of 2048-byte packs, so a remainder would mean that the last one
  // was cut off.
  EXPECT_EQ(bytes.size() % 2048, 0u);
  EXPECT_FALSE(orvtest::FileExists(dir_ + L"aspect.vob"));
}
