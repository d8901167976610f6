// Command texts -> command trees, or the parser's numbered errors with their log lines.
#include <gtest/gtest.h>

#include <string>

#include "CommandParser.h"
#include "TesselTestSupport.h"

namespace {

// Accepted and refused texts share one expected string. The loop below compares it with the tree's
// description when the parser accepts the text and with the captured error lines when it refuses
// it, so a row also settles which of the two must happen.
struct ParseCase {
  const char* text;
  // Moves the limit on g registers. With false, g13 is refused with error 110; with true, the same
  // text gives set(13,v1) and g16 is refused with error 109.
  bool allGprm;
  const char* expect;  // DescribeTree of the result, or the error lines joined by " / "
};

// Trees: v<N> is a value (registers negative: gN = N-256, sN = N-128), set(target,expr),
// jump(domain,target,chapter), call(domain,target,chapter,resume).
const ParseCase kCases[] = {
    // jumps and calls
    {"jump title 1 chapter 3;", false, "jump(0,129,3)"},
    {"jump vmgm menu 2;", false, "jump(1,2,0)"},
    {"jump titleset 2 menu entry ptt;", false, "jump(3,127,0)"},
    {"jump titleset 1 menu;", false, "jump(2,120,0)"},
    {"jump fpc;", false, "jump(0,121,0)"},
    {"jump cell 3;", false, "jump(0,0,131075)"},
    {"jump program 2;", false, "jump(0,0,65538)"},
    {"jump chapter 4;", false, "jump(0,0,4)"},
    {"jump;", false, "jump(0,0,0)"},
    {"call menu entry root resume 5;", false, "call(0,123,0,5)"},
    {"call vmgm menu entry title;", false, "call(1,122,0,0)"},
    // sets, numbers, registers
    {"s8=1024;", false, "set(136,v1024)"},
    {"button = 3k;", false, "set(136,v3072)"},
    {"g3 += 2 * g4;", false, "set(3,add(v-253,mul(v2,v-252)))"},
    {"g0 = 0x1F; g1 = \"en\";", false, "set(0,v31);set(1,v25966)"},
    {"counter g2 = g1; region = s23;", false, "set(34,v-255);set(148,v-105)"},
    {"audio = 1; subtitle -= g2; angle ^= s3;", false,
     "set(129,v1);set(130,sub(v-126,v-254));set(131,xor(v-125,v-125))"},
    {"g13 = 1;", true, "set(13,v1)"},
    // precedence: | or xor ^  <  & and  <  + -  <  * / %, all left-associative
    {"g1 = random(5) + g2 & 3 | 1 xor 2;", false, "set(1,xor(or(and(add(random(v5),v-254),v3),v1),v2))"},
    {"g1 = 8 - 2 - 1 * 3 % 2;", false, "set(1,sub(sub(v8,v2),rem(mul(v1,v3),v2)))"},
    {"g1 = g2 and 3 or g3;", false, "set(1,or(and(v-254,v3),v-253))"},
    // conditions: the words and/or join conditions after a comparison
    {"if (g0 == 1) if (g1 == 2) exit; else break;", false,
     "if(eq(v-256,v1)){if(eq(v-255,v2)){exit}else{break}}"},
    {"if (g0 == 1 and g1 < 2 or !(g2 != 3)) goto x; x:", false,
     "if(lor(land(eq(v-256,v1),lt(v-255,v2)),not(ne(v-254,v3)))){goto(x)};label(x)"},
    {"if ((g0 + 1) * 2 >= 4) exit;", false, "if(ge(mul(add(v-256,v1),v2),v4)){exit}"},
    {"if (g0 and 1 eq 1) { exit; resume; } else g1 = 2;", false,
     "if(eq(and(v-256,v1),v1)){exit;resume}else{set(1,v2)}"},
    {"if (not g0 gt g1 && g2 le 3 || g3 ne 0) break;", false,
     "if(lor(land(not(gt(v-256,v-255)),le(v-254,v3)),ne(v-253,v0))){break}"},
    {"{ label_1: goto label_1; }", false, "label(label_1);goto(label_1)"},
    // out-of-range numbers and registers: the numbered error, then the syntax error
    {"g13 = 1;", false, "Tessel - detected 110 (g13) / Tessel - detected 93 (syntax error, unexpected invalid token.g13)"},
    {"g16 = 1;", true, "Tessel - detected 109 (g16) / Tessel - detected 93 (syntax error, unexpected invalid token.g16)"},
    {"s24 = 1;", false, "Tessel - detected 111 (s24) / Tessel - detected 93 (syntax error, unexpected invalid token.s24)"},
    {"g0 = 65536;", false,
     "Tessel - detected 107 (65536) / Tessel - detected 93 (syntax error, unexpected invalid token.65536)"},
    {"g0 = 64k;", false, "Tessel - detected 108 (64k) / Tessel - detected 93 (syntax error, unexpected invalid token.64k)"},
    {"g0 = 0x10000;", false,
     "Tessel - detected 106 (0x10000) / Tessel - detected 93 (syntax error, unexpected invalid token.0x10000)"},
    // numbers that do not fit their field are refused, not wrapped
    {"jump menu 0;", false, "Tessel - detected 165 (menu.0)"},
    {"jump menu 120;", false, "Tessel - detected 165 (menu.120)"},
    {"jump titleset 0 menu;", false, "Tessel - detected 165 (titleset.0)"},
    {"jump title 300;", false, "Tessel - detected 165 (title.300)"},
    {"call vmgm menu 1 resume 256;", false, "Tessel - detected 165 (resume.256)"},
    // syntax errors with the parser's message and the current token
    {";", false, "Tessel - detected 93 (syntax error, unexpected ';'.;)"},
    {"goto ;", false, "Tessel - detected 93 (syntax error, unexpected ';', expecting identifier.;)"},
    {"exit", false, "Tessel - detected 93 (syntax error, unexpected end of file, expecting ';'.)"},
    {"jump title 1 exit;", false, "Tessel - detected 93 (syntax error, unexpected exit, expecting chapter or ';'.exit)"},
    {"call vmgm menu 1 chapter 2 exit;", false,
     "Tessel - detected 93 (syntax error, unexpected exit, expecting resume or ';'.exit)"},
    {"if g0 == 1 exit;", false, "Tessel - detected 93 (syntax error, unexpected g-register, expecting '('.g0)"},
    {"if (g0) exit;", false, "Tessel - detected 93 (syntax error, unexpected ')'.))"},
    {"g0 == 1;", false, "Tessel - detected 93 (syntax error, unexpected ==.==)"},
    {"counter s1 = 2;", false, "Tessel - detected 93 (syntax error, unexpected s-register, expecting g-register.s1)"},
    {"next: exit;", false, "Tessel - detected 93 (syntax error, unexpected next.next)"},
    {"exit;\r", false, "Tessel - detected 93 (syntax error, unexpected invalid token.\r)"},
    {"", false, "Tessel - detected 93 (syntax error, unexpected end of file.)"},
};

// The rows are independent calls of ParseCommandText. A mismatch does not stop the loop, so one
// run lists all the rows that differ.
TEST(CommandParser, TextsGiveTreesOrNumberedErrors) {
  for (const ParseCase& c : kCases) {
    // Capture and tree are created anew for each row, so neither error lines nor a tree from one
    // text can carry over into the next.
    tesseltest::ErrorCapture errors;
    CommandTree tree;
    bool ok = ParseCommandText(c.text, c.allGprm, tree);
    // The return value picks what is compared. A text accepted by mistake shows its tree against
    // the expected error lines, which tells what the parser made of it.
    std::string got = ok ? DescribeTree(tree.get()) : errors.Joined();
    EXPECT_EQ(got, c.expect) << "text: " << c.text;
    // The return value and the tree must agree: success has to deliver a tree, and a refused text
    // must leave the pointer null, even when commands before the error were already parsed.
    EXPECT_EQ(ok, tree != nullptr);
  }
}

// Nesting depth is limited by the parser's stack, and running out of it must end as an ordinary
// numbered error with a false return.
TEST(CommandParser, DeepNestingIsMemoryExhaustedNotACrash) {
  tesseltest::ErrorCapture errors;
  // The brackets are balanced and the command is complete, so depth is the only thing that can
  // make this text fail.
  std::string text = "g0 = " + std::string(5000, '(') + "1" + std::string(5000, ')') + ";";
  CommandTree tree;
  EXPECT_FALSE(ParseCommandText(text, false, tree));
  // The log argument is the message, a dot and the current token. Here that token is "(", so the
  // parser gave up while still reading opening brackets, before it reached the 1.
  EXPECT_EQ(errors.Joined(), "Tessel - detected 93 (memory exhausted.()");
  // Nesting that is merely deep still parses.
  errors.Clear();
  // The same form with 200 levels instead of 5000. A change to the parser's depth limit has to
  // keep it above what this text needs.
  text = "g0 = " + std::string(200, '(') + "1" + std::string(200, ')') + ";";
  EXPECT_TRUE(ParseCommandText(text, false, tree));
}

// CompileCommandText differs from ParseCommandText in how it reports: it returns the tree itself,
// and a failed parse leaves it as a TesselFatalExit exception instead of a false return.
TEST(CommandParser, ElementEndEntryEndsTheRunOnAFailedParse) {
  tesseltest::ErrorCapture errors;
  // A null text pointer is valid input and gives a real node with kOpNop, so the caller gets a
  // tree to work with rather than null.
  CommandTree tree = CompileCommandText(nullptr, false);  // an element without text
  ASSERT_TRUE(tree);
  EXPECT_EQ(tree->op, kOpNop);

  // The second command lacks its ';', so the parser fails at the end of the text, after a newline
  // and a complete first command.
  std::string bad = "jump menu;\njump";
  EXPECT_THROW(CompileCommandText(&bad, false), TesselFatalExit);
  // Two lines are due, the parser's own error first and then number 94. The assertion also guards
  // the index used next.
  ASSERT_EQ(errors.Lines().size(), 2u);
  // Error 94 carries the whole element text with its newline unchanged, not just the token where
  // parsing stopped.
  EXPECT_EQ(errors.Lines()[1], "Tessel - detected 94 (jump menu;\njump)");

  // A text full of format directives is only ever an argument of the log line.
  errors.Clear();
  std::string hostile = "%s%n%x%s";
  EXPECT_THROW(CompileCommandText(&hostile, false), TesselFatalExit);
  // The line with the text comes last, after the parser's own errors, so back() finds it however
  // many lines precede it. The directives must appear in it character for character.
  EXPECT_EQ(errors.Lines().back(), "Tessel - detected 94 (%s%n%x%s)");
}

}  // namespace
