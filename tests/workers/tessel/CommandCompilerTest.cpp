// Command texts -> DVD-Video instruction bytes, or the compiler's numbered refusal.
#include <gtest/gtest.h>

#include <string>

#include "CommandCompiler.h"
#include "CommandParser.h"
#include "TesselTestSupport.h"

namespace {

// Single bits, to be joined with |. The first two switch modes on; the last two take away
// something the context would otherwise have, to reach the refusals for its absence.
enum Flags { kJumpPad = 1, kAllGprm = 2, kNoOwner = 4, kNoDomainList = 8 };

// A title set with titles 1 (5 chapters) and 2 (2 chapters), one menu unit of three chains
// (root, ptt, plain), and an owning chain of 3 chapters, 4 programs and 6 cells.
struct Model {
  // The state owns the titles and menus, and menus points into it, so a context built from a Model
  // must not outlive it.
  AuthorState state;
  PgcList* menus = nullptr;
  ProgramChain owner;

  explicit Model(int flags) {
    state.jumpPad = (flags & kJumpPad) != 0;
    state.allGprm = (flags & kAllGprm) != 0;
    state.titles = NewTitlesList();
    // The counts are what the refusals quote: title 2 has 2 chapters, so "jump title 2 chapter 3;"
    // reports 3.2.2, the chapter asked for, the title and its limit.
    for (int chapters : {5, 2}) {
      state.titles->chains.push_back(std::make_unique<ProgramChain>());
      state.titles->chains.back()->chapters = chapters;
    }
    state.titlesetMenus = NewMenuSet(kDomainVtsm);
    menus = &AddLanguageUnit(*state.titlesetMenus).list;
    // Entry names resolve to a chain's position in this list, so "jump menu entry ptt;" compiles
    // to the same bytes as "jump menu 2;". The third chain has no entry and can be reached only by
    // number.
    for (uint8_t entries : {kEntryRoot, kEntryPtt, (uint8_t)0}) {
      menus->chains.push_back(std::make_unique<ProgramChain>());
      menus->chains.back()->entries = entries;
    }
    // Three different limits, so a check against the wrong one shows: cell 6 exists while chapter
    // 4 does not.
    owner.chapters = 3, owner.programs = 4, owner.cells = 6;
  }
};

// Compiles a text; the instruction bytes, or the reported lines (" / "), with "FATAL"
// appended when the run would have ended.
std::string Compile(int domain, int flags, const std::string& text, std::string* warnings = nullptr) {
  Model model(flags);
  // Must exist before parsing, as it collects the messages of both the parser and the compiler.
  tesseltest::ErrorCapture errors;
  CommandTree tree;
  if (!ParseCommandText(text, model.state.allGprm, tree)) return "parse failed: " + errors.Joined();
  CompileContext context;
  context.state = &model.state;
  context.domain = domain;
  context.domainList = (flags & kNoDomainList) ? nullptr : model.menus;
  context.owner = (flags & kNoOwner) ? nullptr : &model.owner;
  InstructionList list;
  try {
    std::optional<size_t> end = CompileCommands(list, 0, context, tree.get());
    // An empty result is a refusal; the reason is in the messages collected so far.
    if (!end) return errors.Joined();
    // The list started empty, so the end returned must be its whole length.
    EXPECT_EQ(*end, list.size());
  } catch (const TesselFatalExit&) {
    // Running out of temporary registers ends the run by an exception instead of a refusal, and
    // the suffix keeps the two apart.
    return errors.Joined() + " / FATAL";
  }
  // Messages that came with a successful compile. They reach only a caller that asks for them, so
  // a table case does not notice a warning.
  if (warnings) *warnings = errors.Joined();
  return tesseltest::Hex(list);
}

// The expected text is either instructions in hex, parted by " | ", or the messages of a refusal.
// An empty text stands for a compile that gives no instructions, as for "g0 = g0;".
struct CompileCase {
  int domain;
  int flags;
  const char* text;
  const char* expect;
};

// The domain decides what a text may do: "jump vmgm menu 1;" is refused with 68 in T but compiles
// in M, and "jump title 3;" is checked against the two titles in T but not in V.
const int T = kDomainVts, M = kDomainVtsm, V = kDomainVmgm;

const CompileCase kCases[] = {
    // plain statements
    {T, 0, "exit;", "30 01 00 00 00 00 00 00"},
    {T, 0, "resume;", "20 01 00 00 00 00 00 10"},
    {M, 0, "break;", "00 02 00 00 00 00 00 00"},
    // jumps
    {M, 0, "jump menu 2;", "20 04 00 00 00 00 00 02"},
    {M, 0, "jump menu 4;", "Tessel - detected 79 (4.3)"},
    {M, 0, "jump menu entry ptt;", "20 04 00 00 00 00 00 02"},
    {M, 0, "jump menu entry angle;", "Tessel - detected 78 (angle)"},
    {M, 0, "jump menu;", "Tessel - detected 78 (menu)"},
    {M, kNoDomainList, "jump menu 1;", "Tessel - detected 77 ()"},
    {M, 0, "jump menu 1 chapter 2;", "Tessel - detected 69 ()"},
    {M, 0, "jump titleset 1;", "Tessel - detected 70 ()"},
    {M, 0, "jump;", "Tessel - detected 71 ()"},
    {T, 0, "jump title 1 chapter 3;", "30 05 00 03 00 01 00 00"},
    {T, 0, "jump title 2 chapter 3;", "Tessel - detected 81 (3.2.2)"},
    {M, 0, "jump title 2;", "30 03 00 00 00 02 00 00"},
    {T, 0, "jump title 3;", "Tessel - detected 80 (3.2)"},
    {V, 0, "jump title 3;", "30 02 00 00 00 03 00 00"},
    {M, 0, "jump vmgm menu 1;", "30 06 00 01 00 C0 00 00"},
    {T, 0, "jump vmgm menu 1;", "Tessel - detected 68 ()"},
    {T, 0, "jump vmgm;", "Tessel - detected 68 ()"},
    {M, 0, "jump vmgm;", "30 06 00 00 00 42 00 00"},
    {M, 0, "jump vmgm menu entry title;", "30 06 00 00 00 42 00 00"},
    {V, 0, "jump vmgm menu 2;", "30 06 00 02 00 C0 00 00"},
    {V, 0, "jump menu entry root;", "30 06 00 01 00 C0 00 00"},
    {T, 0, "jump fpc;", "Tessel - detected 68 ()"},
    {M, 0, "jump fpc;", "Tessel - detected 72 ()"},
    {M, 0, "jump vmgm fpc;", "30 06 00 00 00 00 00 00"},
    {V, 0, "jump fpc;", "30 06 00 00 00 00 00 00"},
    {M, 0, "jump titleset 2 menu entry ptt;", "30 06 00 01 02 87 00 00"},
    {M, 0, "jump titleset 2 menu;", "30 06 00 01 02 83 00 00"},
    {T, 0, "jump chapter 2;", "20 05 00 00 00 00 00 02"},
    {T, 0, "jump chapter 4;", "Tessel - detected 76 (chapter.4.3)"},
    {M, 0, "jump chapter 1;", "Tessel - detected 75 ()"},
    {M, 0, "jump program 4;", "20 06 00 00 00 00 00 04"},
    {M, 0, "jump cell 7;", "Tessel - detected 76 (cell.7.6)"},
    {M, kNoOwner, "jump cell 1;", "Tessel - detected 74 ()"},
    // jumps that only the jump pad can make
    {M, 0, "jump titleset 1 title 1;", "Tessel - detected 73 ()"},
    {M, kJumpPad, "jump titleset 1 title 1;",
     "71 00 00 0F 81 02 00 00 | 71 00 00 0E 00 00 00 00 | 30 06 00 00 00 42 00 00"},
    {T, kJumpPad, "jump titleset 2 menu 3;", "Tessel - detected 68 ()"},
    {T, kJumpPad, "jump titleset 2 title 1;",
     "71 00 00 0F 81 03 00 00 | 71 00 00 0E 00 00 00 00 | 30 08 00 00 00 42 00 00"},
    {M, kJumpPad, "jump vmgm title 4 chapter 2;",
     "71 00 00 0F 84 01 00 00 | 71 00 00 0E 00 02 00 00 | 30 06 00 00 00 42 00 00"},
    // calls
    {T, 0, "call vmgm menu 1;", "30 08 00 01 01 C0 00 00"},
    {T, 0, "call vmgm menu entry title resume 3;", "30 08 00 00 03 42 00 00"},
    {T, 0, "call menu entry root;", "30 08 00 00 01 83 00 00"},
    {T, 0, "call menu;", "30 08 00 00 01 87 00 00"},
    {T, 0, "call menu entry audio;", "Tessel - detected 88 (audio)"},
    {M, 0, "call vmgm menu 1;", "Tessel - detected 82 ()"},
    {T, 0, "call title 1;", "Tessel - detected 83 ()"},
    {T, 0, "call menu entry root chapter 2;", "Tessel - detected 84 ()"},
    {T, 0, "call fpc;", "Tessel - detected 85 ()"},
    {T, 0, "call vmgm fpc resume 2;", "30 08 00 00 02 00 00 00"},
    {T, 0, "call titleset 2 menu;", "Tessel - detected 86 ()"},
    {T, kJumpPad, "call titleset 2 menu;",
     "71 00 00 0F 78 03 00 00 | 71 00 00 0E 00 00 00 00 | 30 08 00 00 01 42 00 00"},
    {T, 0, "call menu 2;", "Tessel - detected 87 ()"},
    {T, kJumpPad, "call menu 2 resume 4;", "71 00 00 0F 02 00 00 00 | 30 08 00 00 04 87 00 00"},
    // sets and arithmetic
    {T, 0, "g0 = 5;", "71 00 00 00 00 05 00 00"},
    {T, 0, "g0 = g0;", ""},
    {T, 0, "g0 = s1;", "61 00 00 00 00 81 00 00"},
    {T, 0, "g0 = 1 + g0;", "73 00 00 00 00 01 00 00"},
    {T, 0, "g0 = g1 - g0;", "61 00 00 0D 00 01 00 00 | 64 00 00 0D 00 00 00 00 | 61 00 00 00 00 0D 00 00"},
    {T, 0, "g0 = g1 + g2 * g3;", "61 00 00 00 00 02 00 00 | 65 00 00 00 00 03 00 00 | 63 00 00 00 00 01 00 00"},
    {T, 0, "g0 = g1 - g2 * g3;",
     "61 00 00 00 00 01 00 00 | 61 00 00 0D 00 02 00 00 | 65 00 00 0D 00 03 00 00 | 64 00 00 00 00 0D 00 00"},
    {T, 0, "g0 = 2 * (g1 + g2);", "61 00 00 00 00 01 00 00 | 63 00 00 00 00 02 00 00 | 75 00 00 00 00 02 00 00"},
    {T, 0, "g4 = g1 / 3 % g2 & 255 | 16 ^ g3;",
     "61 00 00 04 00 01 00 00 | 76 00 00 04 00 03 00 00 | 67 00 00 04 00 02 00 00 | 79 00 00 04 00 FF 00 00 | "
     "7A 00 00 04 00 10 00 00 | 6B 00 00 04 00 03 00 00"},
    {T, 0, "g0 += s2;", "61 00 00 0D 00 82 00 00 | 63 00 00 00 00 0D 00 00"},
    {T, 0, "g0 = g1 - (g2 - (g3 - (g4 - g5)));",
     "61 00 00 00 00 01 00 00 | 61 00 00 0D 00 02 00 00 | 61 00 00 0E 00 03 00 00 | 61 00 00 0F 00 04 00 00 | "
     "64 00 00 0F 00 05 00 00 | 64 00 00 0E 00 0F 00 00 | 71 00 00 0F 00 00 00 00 | 64 00 00 0D 00 0E 00 00 | "
     "64 00 00 00 00 0D 00 00"},
    {T, 0, "g0 = g1 - (g2 - (g3 - (g4 - (g5 - g6))));", "Tessel - detected 61 () / FATAL"},
    {T, kAllGprm, "g0 = g1 - g2 * g3;", "Tessel - detected 61 () / FATAL"},
    {T, kAllGprm, "g13 = g14 + 1;", "61 00 00 0D 00 0E 00 00 | 73 00 00 0D 00 01 00 00"},
    {T, 0, "g0 = random(6);", "78 00 00 00 00 06 00 00"},
    {T, 0, "g0 = random(g1 + 1);", "61 00 00 00 00 01 00 00 | 73 00 00 00 00 01 00 00 | 68 00 00 00 00 00 00 00"},
    {T, 0, "counter g2 = 100;", "53 00 00 64 00 82 00 00"},
    {T, 0, "counter g2 = s1;", "43 00 00 81 00 82 00 00"},
    {T, 0, "counter g2 = g1 + 1;", "61 00 00 0D 00 01 00 00 | 73 00 00 0D 00 01 00 00 | 43 00 00 0D 00 82 00 00"},
    {T, kAllGprm, "counter g2 = g1 + 1;", "Tessel - detected 61 () / FATAL"},
    {T, 0, "audio = 1;", "51 00 00 81 00 00 00 00"},
    {T, 0, "subtitle = g2;", "41 00 00 00 82 00 00 00"},
    {T, 0, "angle = s3;", "61 00 00 0D 00 83 00 00 | 41 00 00 00 00 8D 00 00"},
    {T, 0, "audio = 200;", "Tessel - detected 165 (stream.200)"},
    {M, 0, "s8 = 1024;", "56 00 00 00 04 00 00 00"},
    {M, 0, "button = g1;", "46 00 00 00 00 01 00 00"},
    {M, 0, "button = g1 + 1;", "61 00 00 0D 00 01 00 00 | 73 00 00 0D 00 01 00 00 | 46 00 00 00 00 0D 00 00"},
    {M, 0, "region = 1;", "Tessel - detected 64 (20)"},
    {M, 0, "s0 = 1;", "Tessel - detected 64 (0)"},
    // conditions (the if-layout, compares against constants and registers, else)
    {T, 0, "if (g0 == g1) exit;", "30 21 00 00 00 00 00 01"},
    {T, 0, "if (g0 == 1) exit;", "00 B1 00 00 00 01 00 03 | 30 01 00 00 00 00 00 00 | 00 00 00 00 00 00 00 00"},
    {T, 0, "if (5 >= g0) exit;", "00 D1 00 00 00 05 00 03 | 30 01 00 00 00 00 00 00 | 00 00 00 00 00 00 00 00"},
    {T, 0, "if (3 < 4) exit;",
     "71 00 00 0D 00 04 00 00 | 00 E1 00 0D 00 03 00 04 | 30 01 00 00 00 00 00 00 | 00 00 00 00 00 00 00 00"},
    {T, 0, "if (g0 == g1) g2 = 1; else g2 = 2;",
     "00 31 00 00 00 01 00 04 | 71 00 00 02 00 01 00 00 | 00 01 00 00 00 00 00 05 | 71 00 00 02 00 02 00 00 | "
     "00 00 00 00 00 00 00 00"},
    {T, 0, "if (g0 == 1 && g1 == 2) exit;",
     "00 B1 00 00 00 01 00 04 | 00 B1 00 01 00 02 00 04 | 30 01 00 00 00 00 00 00 | 00 00 00 00 00 00 00 00"},
    {T, 0, "if (g0 == 1 || g1 == g2) exit;",
     "00 A1 00 00 00 01 00 03 | 00 31 00 01 00 02 00 04 | 30 01 00 00 00 00 00 00 | 00 00 00 00 00 00 00 00"},
    {T, 0, "if (!(g0 == g1)) exit;", "30 31 00 00 00 00 00 01"},
    {T, 0, "if (g0 + 1 == g1) exit;", "61 00 00 0D 00 00 00 00 | 73 00 00 0D 00 01 00 00 | 30 21 00 00 00 00 0D 01"},
    {T, 0, "if (g0 != g1) g2 = 7; g3 = 1;", "71 30 00 02 00 07 00 01 | 71 00 00 03 00 01 00 00"},
    {T, 0, "if (g0 gt 2) g2 = 7; g3 = 1;", "71 D0 00 02 00 07 00 02 | 71 00 00 03 00 01 00 00"},
    {M, 0, "if (g0 == g1) jump menu 2; else exit;",
     "20 24 00 00 00 01 00 02 | 30 01 00 00 00 00 00 00"},
    {T, kAllGprm, "if (g0 + 1 == g1) exit;", "Tessel - detected 61 () / FATAL"},
    // labels and gotos
    {T, 0, "goto a; a: exit;", "00 01 00 00 00 00 00 02 | 30 01 00 00 00 00 00 00"},
    {T, 0, "a: g0 += 1; goto a;", "73 00 00 00 00 01 00 00 | 00 01 00 00 00 00 00 01"},
    {T, 0, "goto b;", "Tessel - detected 92 (b)"},
    {T, 0, "a: A: exit;", "Tessel - detected 65 (A)"},
    // peephole: instructions after a transfer (3), no-operations (2), stream sets (4),
    // button into a link (5), set with a link (6)
    {T, 0, "exit; g0 = 1;", "30 01 00 00 00 00 00 00"},
    {T, 0, "goto a; g0 = 1; a: exit;", "00 01 00 00 00 00 00 02 | 30 01 00 00 00 00 00 00"},
    {T, 0, "g0 = 1; a:", "71 00 00 00 00 01 00 00"},
    {T, 0, "goto a; g0 = 1; a:", "00 01 00 00 00 00 00 02 | 00 00 00 00 00 00 00 00"},
    {T, 0, "audio = 1; subtitle = 2; angle = 3;", "51 00 00 81 82 83 00 00"},
    {T, 0, "audio = 1; subtitle = g1;", "51 00 00 81 00 00 00 00 | 41 00 00 00 81 00 00 00"},
    {M, 0, "s8 = 1024; jump program 1;", "20 06 00 00 00 00 04 01"},
    {M, 0, "s8 = 1024; jump menu 2;", "56 04 00 00 04 00 00 02"},
    {M, 0, "g1 = 5; jump cell 2;", "71 07 00 01 00 05 00 02"},
    {M, 0, "if (g0 == 1) goto b; g1 = 5; b: jump cell 2;", "71 B0 00 01 00 05 00 01 | 20 07 00 00 00 00 00 02"},
    {M, 0, "if (g0 == 1) { g2 = 1; goto b; } g1 = 5; b: jump cell 2;",
     "00 B1 00 00 00 01 00 04 | 71 00 00 02 00 01 00 00 | 00 01 00 00 00 00 00 05 | 71 00 00 01 00 05 00 00 | "
     "20 07 00 00 00 00 00 02"},
};

TEST(CommandCompiler, TextsGiveInstructionsOrRefusals) {
  // A mismatch does not stop the loop, and the text printed with it identifies the case.
  for (const CompileCase& c : kCases) EXPECT_EQ(Compile(c.domain, c.flags, c.text), c.expect) << "text: " << c.text;
}

TEST(CommandCompiler, ButtonValueNotAMultipleOf1024WarnsOnce) {
  std::string warnings;
  // The condition's temporaries make the layout run twice; the warning still comes once.
  EXPECT_EQ(Compile(kDomainVtsm, 0, "if (g0 + 1 == 2) s8 = 100;", &warnings),
            "61 00 00 0D 00 00 00 00 | 73 00 00 0D 00 01 00 00 | 00 B1 00 0D 00 02 00 05 | "
            "56 00 00 00 00 64 00 00 | 00 00 00 00 00 00 00 00");
  EXPECT_EQ(warnings, "Tessel - detected 96 (100)");
}

TEST(CommandCompiler, LabelAndGotoLimits) {
  std::string labels, gotos;
  // 201 labels, all with different names, so the count is refused and not a repeated name.
  for (int i = 0; i <= 200; ++i) labels += "l" + std::to_string(i) + ": ";
  EXPECT_EQ(Compile(kDomainVts, 0, labels + "exit;"), "Tessel - detected 66 ()");
  // Every goto aims at the same label, so only the number of gotos grows.
  for (int i = 0; i <= 200; ++i) gotos += "goto a; ";
  EXPECT_EQ(Compile(kDomainVts, 0, "a: " + gotos), "Tessel - detected 67 ()");
  // A goto line must fit its byte.
  std::string many;
  for (int i = 0; i < 300; ++i) many += "g0 += 1; ";
  EXPECT_EQ(Compile(kDomainVts, 0, many + "a: goto a;"), "Tessel - detected 165 (line.301)");
}

TEST(CommandCompiler, LineNumbersCountFromTheListStartAndGotosFollowRemovals) {
  Model model(0);
  tesseltest::ErrorCapture errors;
  CompileContext context;
  context.state = &model.state;
  context.domain = kDomainVts;
  context.owner = &model.owner;
  // Two instructions already in the list (say, a dispatch area) before the new code.
  InstructionList list = {MakeInstruction(0x71, 0, 0, 0x0E), MakeInstruction(0x00, 0xA1, 0, 0x0E, 0, 1, 0, 5)};
  CommandTree tree;
  ASSERT_TRUE(ParseCommandText("goto x; g1 = 1; x: exit;", false, tree));
  ASSERT_TRUE(CompileCommands(list, 0, context, tree.get()));
  // The unreachable set went; the new goto and the earlier slot now point one line up.
  EXPECT_EQ(tesseltest::Hex(list),
            "71 00 00 0E 00 00 00 00 | 00 A1 00 0E 00 01 00 04 | 00 01 00 00 00 00 00 04 | 30 01 00 00 00 00 00 00");
}

TEST(CommandCompiler, RefusalLeavesTheListAsItWas) {
  Model model(0);
  tesseltest::ErrorCapture errors;
  CompileContext context;
  context.state = &model.state;
  context.domain = kDomainVts;
  InstructionList list = {MakeInstruction(0x30, 0x01)};
  CommandTree tree;
  // The set compiles before the jump is refused, as there is no title 9, so code already produced
  // has to be taken out again.
  ASSERT_TRUE(ParseCommandText("g0 = 1; jump title 9;", false, tree));
  EXPECT_FALSE(CompileCommands(list, 0, context, tree.get()));
  // The earlier instruction is still there and nothing was added.
  EXPECT_EQ(list.size(), 1u);
}

TEST(CommandCompiler, JumpPadCode) {
  Model model(kJumpPad);
  // One title with one chapter keeps the expected dispatch code short.
  model.state.titles->chains.resize(1);
  model.state.titles->chains[0]->chapters = 1;
  InstructionList ptt;
  // Two instructions to fetch the request, five for the menus and two each for the title and its
  // chapter make 11.
  EXPECT_EQ(BuildJumpPadCode(kDomainVtsm, 7, model.state, ptt, model.menus), 11u);
  // The request moves from g15 to g14 and g15 is cleared, so it cannot be served twice. Then g14
  // is compared with 7B00 and 7F00 for the chains with the root and ptt entries, and with 0100,
  // 0200 and 0300 for the three chains by number. "call menu 2" leaves exactly such a 0200. Titles
  // follow with the number in the high byte and the chapter in the low one: 8100 is title 1, 8101
  // its first chapter. These values go through g13, since the jump compares two registers.
  EXPECT_EQ(tesseltest::Hex(ptt),
            "61 00 00 0E 00 0F 00 00 | 71 00 00 0F 00 00 00 00 | 20 A4 00 0E 7B 00 00 01 | 20 A4 00 0E 7F 00 00 02 | "
            "20 A4 00 0E 01 00 00 01 | 20 A4 00 0E 02 00 00 02 | 20 A4 00 0E 03 00 00 03 | "
            "71 00 00 0D 81 00 00 00 | 30 23 00 00 00 01 0E 0D | 71 00 00 0D 81 01 00 00 | 30 25 00 01 00 01 0E 0D");
  // Two title sets of two and one titles in the video manager's title menu.
  model.state.vtsTable.resize(2);
  // The third title of the disc is thus the first one of set 2, which the code below has to work
  // out.
  model.state.vtsTable[0].titles = 2;
  model.state.vtsTable[1].titles = 1;
  InstructionList vmgm;
  BuildJumpPadCode(kDomainVmgm, 2, model.state, vmgm, nullptr);
  // The first three lines turn disc-wide titles into a title and a set: 8301, title 3, becomes
  // 8103, title 1 with a low byte of set number plus one. The next four trade low bytes with g14,
  // which holds the chapter: 8103 and 2 end as 8102 in g15 and 3 in g14. Comparing g14 with 2 and
  // 3 then picks the set whose ptt menu receives g15. The last line clears a request that matched
  // no set.
  EXPECT_EQ(tesseltest::Hex(vmgm),
            "71 A0 0F 0F 81 02 81 01 | 71 A0 0F 0F 82 02 82 01 | 71 A0 0F 0F 81 03 83 01 | 63 00 00 0E 00 0F 00 00 | "
            "79 00 00 0F 00 FF 00 00 | 64 00 00 0E 00 0F 00 00 | 62 00 00 0E 00 0F 00 00 | "
            "71 00 00 0D 00 02 00 00 | 30 26 00 01 01 87 0E 0D | 71 00 00 0D 00 03 00 00 | 30 26 00 01 02 87 0E 0D | "
            "71 00 00 0F 00 00 00 00");
  // Nothing without the jump-pad mode.
  model.state.jumpPad = false;
  // The title sets are still filled in, so only the mode can account for the empty result.
  InstructionList none;
  EXPECT_EQ(BuildJumpPadCode(kDomainVmgm, 2, model.state, none, nullptr), 0u);
  EXPECT_TRUE(none.empty());
}

}  // namespace
