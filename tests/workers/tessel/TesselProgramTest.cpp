// Tessel.exe end to end: a real shared block holds the "tessel_%d" item; the program's
// full exit code and its log lines are checked. The program under test is Tessel's entry
// with the stand-in build drivers (TesselFront.exe), so a good script ends with 0 where
// the product's drivers would write files; the back end's tests run Tessel.exe itself.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "Nollex.h"
#include "SMLayer.h"
#include "TestEnv.h"
#include "TesselShare.h"

namespace {

// The path is put together by plain concatenation, so TestBinDir has to end in a separator.
std::wstring Tessel() { return orvtest::TestBinDir() + L"TesselFront.exe"; }

// The program's log file (named after it) lies beside this program's own.
std::wstring TesselLog() {
  // Adding 1 to rfind keeps the backslash: "C:\bin\Own.log" becomes "C:\bin\TesselFront.log". With
  // no backslash, npos + 1 wraps to 0 and the bare file name is left.
  std::wstring own = LogGetLogPathW();
  return own.substr(0, own.rfind(L'\\') + 1) + L"TesselFront.log";
}

// Bytes in the log right now; RunScript takes this as its mark before a run, because the file
// keeps growing across runs.
size_t LogSize() {
  std::string log;
  orvtest::ReadWholeFile(TesselLog(), log);
  return log.size();
}

std::string LogSince(size_t mark) {
  std::string log;
  orvtest::ReadWholeFile(TesselLog(), log);
  // A mark equal to the size means nothing was written. The comparison also keeps substr from
  // throwing when the log has become shorter than the mark.
  return mark < log.size() ? log.substr(mark) : std::string();
}

// gtest builds a new fixture object for each test, so each test has its own block and its item
// numbers restart at 3.
class TesselProgram : public ::testing::Test {
 protected:
  // Create returns 0 on success. A fatal failure here makes gtest skip the test body, but TearDown
  // still runs.
  void SetUp() override { ASSERT_EQ(block_.Create(), 0u); }
  void TearDown() override { block_.Close(); }

  std::wstring BlockName() const {
    wchar_t name[CSMLayer::kNameUnits];
    return block_.GetName(name);
  }
  void WriteItem(const std::wstring& name, const std::wstring& script) {
    CTesselShare item;
    item.SetName(name.c_str());
    item.SetScript(script.c_str());
    // ASSERT leaves only this helper, not its caller: a failed write marks the test failed, yet
    // RunScript still starts the program.
    ASSERT_TRUE(block_.WriteObject(item));
  }
  // Runs Tessel on a fresh item; the full exit code and the log lines it wrote.
  DWORD RunScript(const std::wstring& script, std::string* log) {
    // Each call takes the next number, so several scripts in one test never share an item name
    // within the block.
    std::wstring item = L"tessel_" + std::to_wstring(next_++);
    WriteItem(item, script);
    // The mark must be taken before the program starts. The log file is common to all these tests,
    // so runs in parallel would mix their lines.
    size_t mark = LogSize();
    DWORD code = orvtest::RunProgram(Tessel(), BlockName() + L" " + item);
    if (log) *log = LogSince(mark);
    return code;
  }

  CSMLayer block_;
  int next_ = 3;
};

// A valid title set: the two menu buttons jump to chapters 1 and 2, which match the two chapter
// times of the title. "&amp;5" reaches Tessel as "&5" once the XML is parsed.
const wchar_t kTitleSet[] =
    L"<titleset>\n<menus>\n<video format=\"pal\" aspect=\"4:3\" />\n"
    L"<pgc entry=\"root\">\n<pre>jump vmgm menu 1;</pre>\n</pgc>\n"
    L"<pgc entry=\"ptt\">\n<vob file=\"&amp;5\" pause=\"inf\"/>\n"
    L"<button name=\"1\">jump title 1 chapter 1;</button>\n<button name=\"2\">jump title 1 chapter 2;</button>\n"
    L"<post>jump program 1;</post>\n<subpicture>\n<stream id=\"0\" mode=\"normal\"/>\n</subpicture>\n"
    L"</pgc>\n</menus>\n"
    L"<titles>\n<video format=\"pal\" aspect=\"4:3\"/>\n<pgc>\n"
    L"<vob file=\"&amp;6\" chapters=\"00:00:00,00:00:30\"/>\n<post>call menu entry root;</post>\n</pgc>\n</titles>\n"
    L"</titleset>\n";

// Both strings go in unescaped, so dest must not hold a quote, an ampersand or "<".
std::wstring Wrap(const std::wstring& dest, const std::wstring& body) {
  return L"<dvd dest=\"" + dest + L"\">\n" + body + L"</dvd>";
}

TEST_F(TesselProgram, GoodScriptEndsWithZero) {
  std::string log;
  EXPECT_EQ(RunScript(Wrap(L"C:\\out\\", kTitleSet), &log), 0u);
  // The exit code alone is not enough; a numbered error must not have been logged either.
  EXPECT_EQ(log.find("Tessel - detected"), std::string::npos) << log;
}

TEST_F(TesselProgram, NonLatinDestinationAndPalettePath) {
  // Cyrillic and Han characters together, written as escapes so that the source stays ASCII. The
  // folder serves twice, as the destination and as the palette's location, so both paths are
  // exercised.
  std::wstring dir = orvtest::MakeScratchDir(L"\x0414\x0438\x0441\x043A \x6620\x753B");
  ASSERT_TRUE(orvtest::WriteWholeFile(dir + L"\x0446\x0432\x0435\x0442.txt", "102030 405060"));
  std::wstring body = L"<titleset>\n<titles>\n<video format=\"ntsc\" aspect=\"16:9\"/>\n<pgc palette=\"" + dir +
                      L"\x0446\x0432\x0435\x0442.txt\">\n<vob file=\"&amp;5\"/>\n<post>exit;</post>\n</pgc>\n"
                      L"</titles>\n</titleset>\n";
  std::string log;
  EXPECT_EQ(RunScript(Wrap(dir, body), &log), 0u);
  EXPECT_EQ(log.find("Tessel - detected"), std::string::npos) << log;
}

// The name only labels a failed check; line is searched for as a substring, so whatever else the
// log holds around it doesn't matter.
struct BadCase {
  const char* name;
  std::wstring script;
  const char* line;
};

TEST_F(TesselProgram, BadScriptsEndWithTheFailureCodeAndTheirNumberedError) {
  // Each expected line is the error number followed by the offending text in parentheses:
  // pause="300" is above 255 and gives 162 with "pause.300". The malformed XML gives 150 with
  // empty parentheses.
  const BadCase cases[] = {
      {"pause beyond a byte", Wrap(L"C:\\out\\", L"<titleset><titles><pgc><vob file=\"a\" pause=\"300\"/></pgc>"
                                                 L"</titles></titleset>"),
       "Tessel - detected 162 (pause.300)"},
      {"a stream that would run a command",
       Wrap(L"C:\\out\\", L"<titleset><titles><pgc><vob file=\"|cmd /c echo\"/></pgc></titles></titleset>"),
       "Tessel - detected 160 (|cmd /c echo)"},
      {"root is not dvd", L"<foo/>", "Tessel - detected 153 (foo)"},
      {"not well-formed", L"<dvd dest=\"x\"><vmgm></dvd>", "Tessel - detected 150 ()"},
      {"a command that does not parse", Wrap(L"x", L"<vmgm><fpc>jump title;</fpc></vmgm>"),
       "Tessel - detected 94 (jump title;)"},
  };
  for (const BadCase& c : cases) {
    std::string log;
    DWORD code = RunScript(c.script, &log);
    // All the refusals share one exit code, so only the log line tells which rule was broken.
    EXPECT_EQ(code, 0x80040271u) << c.name;
    EXPECT_NE(log.find(c.line), std::string::npos) << c.name << "\n" << log;
  }
  // A refused script (not a fatal error) ends with the parse line too.
  std::string log;
  EXPECT_EQ(RunScript(L"<foo/>", &log), 0x80040271u);
  EXPECT_NE(log.find("Tessel - failed to parse script"), std::string::npos) << log;
}

// Only tessel_1 is written, so asking for tessel_2 fails just like leaving the item name out. The
// last run shows that a quoted block name is accepted and that item names match regardless of
// case.
TEST_F(TesselProgram, CommandLineAndItemFailures) {
  WriteItem(L"tessel_1", Wrap(L"x", L"<vmgm/>"));
  EXPECT_EQ(orvtest::RunProgram(Tessel(), L""), 0x80040200u);
  EXPECT_EQ(orvtest::RunProgram(Tessel(), L"no-such-block tessel_1"), 0x80040202u);
  EXPECT_EQ(orvtest::RunProgram(Tessel(), BlockName()), 0x80040203u);
  EXPECT_EQ(orvtest::RunProgram(Tessel(), BlockName() + L" tessel_2"), 0x80040203u);
  EXPECT_EQ(orvtest::RunProgram(Tessel(), L"\"" + BlockName() + L"\" TESSEL_1"), 0u);
}

}  // namespace
