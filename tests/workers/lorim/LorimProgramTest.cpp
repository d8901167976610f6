// Lorim.exe as Builder runs it: entry codes, one process and a chain of two.
#include <gtest/gtest.h>

#include "CcTestStream.h"
#include "LorimChain.h"
#include "LorimShare.h"
#include "MenuPacks.h"
#include "SMLayer.h"
#include "TestEnv.h"

using namespace lorimtest;

namespace {

std::wstring LorimExe() { return orvtest::BinDir() + L"Lorim.exe"; }

// 60 packs 500,000 ticks apart from SCR 500,000; the first carries the video PTS 90000.
// A record starting there is due at (90000 - 13500) * 300 = 22,950,000: before pack 45.
std::string Stream() {
  std::string s;
  for (int k = 0; k < 60; ++k)
    s += Pack(500000 * (k + 1), 0xE0, k == 0 ? VideoPayload(90000, 40) : VideoPayloadWithoutPts(40));
  return s;
}
const int64_t kDue = 22950000;

std::string Group(const std::vector<TestButton>& buttons) {
  return CcStream(BuilderStyleMenu(720, 576, buttons));
}

}  // namespace

TEST(LorimProgram, EntryFailures) {
  CSMLayer block;
  ASSERT_EQ(block.Create(), 0u);
  std::wstring name = block.Name();
  struct Case {
    const char* what;
    std::wstring args;
    DWORD code;
  } cases[] = {
      {"no word", L"", 0x80040200},
      {"blanks only", L"   ", 0x80040200},
      {"no such block", L"no-such-block-3f1c lorim_1_0", 0x80040202},
      {"no item word", name, 0x80040203},
      {"no such item", name + L" lorim_9_9", 0x80040203},
  };
  for (const Case& c : cases) EXPECT_EQ(orvtest::RunProgram(LorimExe(), c.args), c.code) << c.what;
}

TEST(LorimProgram, OneGroup) {
  std::string in = Stream();
  ChainResult r = RunLorimChain(LorimExe(), in, {Group({RectButton("1", 100, 50, 200, 90)})});
  ASSERT_TRUE(r.started);
  ASSERT_EQ(r.exitCodes, std::vector<DWORD>{0});
  std::vector<PackView> out = SplitPacks(r.output);
  ASSERT_EQ(out.size(), 62u);
  EXPECT_TRUE(r.output.substr(0, 45 * 2048) == in.substr(0, 45 * 2048));
  EXPECT_TRUE(out[45].IsButtonInfo());
  EXPECT_EQ(out[45].scr, kDue);
  EXPECT_EQ(out[46].Substream(), 0x20);
  // Pack 45 (SCR 23,000,000) comes too soon after the two added packs and is raised.
  EXPECT_EQ(out[47].scr, kDue + 2 * kPackTicks);
  EXPECT_TRUE(out[47].bytes.substr(14) == in.substr(45 * 2048 + 14, 2048 - 14));
  EXPECT_TRUE(r.output.substr(48 * 2048) == in.substr(46 * 2048));
}

TEST(LorimProgram, ChainOfTwoGroups) {
  std::string in = Stream();
  ChainResult r = RunLorimChain(LorimExe(), in,
                                {Group({RectButton("1", 100, 50, 200, 90)}), Group({RectButton("2", 100, 300, 200, 340)})});
  ASSERT_TRUE(r.started);
  ASSERT_EQ(r.exitCodes, (std::vector<DWORD>{0, 0}));
  std::vector<PackView> out = SplitPacks(r.output);
  ASSERT_EQ(out.size(), 64u);
  std::vector<int> substreams;
  for (const PackView& p : out) {
    if (p.IsButtonInfo()) substreams.push_back(p.bytes[20 + 14]);
    if (p.firstStream == 0xBD) substreams.push_back(p.Substream());
  }
  // Both records are due at the same time: the second process meets the first one's
  // button-information pack as the first pack that reached it and puts its own before.
  EXPECT_EQ(substreams, (std::vector<int>{0x21, 0x21, 0x20, 0x20}));
  EXPECT_TRUE(out[45].IsButtonInfo());
  for (size_t k = 1; k < out.size(); ++k) EXPECT_GE(out[k].scr, out[k - 1].scr + kPackTicks) << k;
}

TEST(LorimProgram, CcStreamThatCannotBeReadCopiesNothing) {
  struct Case {
    const char* what;
    std::string cc;
  } cases[] = {
      {"malformed", "N\x01\x00\x00\x00garbage"},
      {"no descriptor", ""},
  };
  for (const Case& c : cases) {
    ChainResult r = RunLorimChain(LorimExe(), Stream(), {c.cc});
    ASSERT_TRUE(r.started) << c.what;
    EXPECT_EQ(r.exitCodes, std::vector<DWORD>{0xFFFFFFFF}) << c.what;
    EXPECT_TRUE(r.output.empty()) << c.what;
  }
}

TEST(LorimProgram, FatalErrorEndsWithItsCode) {
  // A rectangle reaching outside the frame.
  std::string cc = Group({RectButton("1", 700, 50, 800, 90)});
  ChainResult r = RunLorimChain(LorimExe(), Stream(), {cc});
  EXPECT_EQ(r.exitCodes, std::vector<DWORD>{0x80040271});
}
