// Authoring scripts -> the completed model that reaches the build drivers, or Tessel's
// numbered errors with their log lines.
#include <gtest/gtest.h>

#include <string>

#include "RecordingBuildDriver.h"
#include "ScriptDispatch.h"
#include "StreamName.h"
#include "TestEnv.h"
#include "TesselTestSupport.h"

namespace {

// Runs a whole script: "model || model" (with " !! lines" for any reported line), or
// "FAIL: lines" for a refused script, or "FATAL: lines" when the run would have ended.
std::string RunScript(const std::wstring& script, std::vector<std::string>* tables = nullptr) {
  // The capture has to exist before ParseScript runs, since the reported lines are read back from
  // it for the result.
  tesseltest::ErrorCapture errors;
  // The records are static and outlive a call. Without this, the models of the previous script
  // would stand in front of this one's.
  tesseltest::ClearRecords();
  int result;
  // Some errors come back as a result code and others throw TesselFatalExit. The two prefixes keep
  // them apart, so an expected text also fixes the way in which an error leaves the parser.
  try {
    result = ParseScript(script);
  } catch (const TesselFatalExit&) {
    return "FATAL: " + errors.Joined();
  }
  // A refused script gives its error lines alone. Models recorded before the error are left out,
  // and the caller's tables are not touched.
  if (result != 0) return "FAIL: " + errors.Joined();
  std::string out;
  // Models are joined in the order in which the drivers were called, so a script with a title set
  // followed by a video manager gives the VTS record first.
  for (const std::string& m : tesseltest::RecordedModels()) out += (out.empty() ? "" : " || ") + m;
  // Lines reported during a run that still succeeded are appended, so an unexpected message makes
  // an accepted row fail as well.
  if (!errors.Lines().empty()) out += " !! " + errors.Joined();
  // Copied, because the next call clears the static vector.
  if (tables) *tables = tesseltest::RecordedTables();
  return out;
}

// As Builder wraps a script item's body.
std::wstring Wrap(const std::wstring& body) { return L"<dvd dest=\"C:\\out\\\">\n" + body + L"</dvd>"; }

// The result has to begin with the ten characters of the opening titleset tag. Rows that need
// menus ahead of the titles write that tag themselves and append Titles(...).substr(10), which
// continues with the titles element and closes the title set.
std::wstring Titles(const std::wstring& inner) {
  return L"<titleset>\n<titles>\n<video format=\"pal\" aspect=\"4:3\"/>\n" + inner + L"</titles>\n</titleset>\n";
}
std::wstring Pgc(const std::wstring& inner) { return L"<pgc>\n" + inner + L"</pgc>\n"; }
// The attributes follow the file name directly, so the caller's text has to bring its own leading
// blank. The entity is read as a plain ampersand, which makes the name &5, a descriptor. Since
// each of these vobs names the same input, several of them in one script still count as one
// source.
std::wstring Vob(const std::wstring& attributes = L"") { return L"<vob file=\"&amp;5\"" + attributes + L"/>\n"; }

// Scripts the way the title-set and video-manager script writers produce them.
const wchar_t kVmgmWideSplash[] =
    L"<vmgm>\n<fpc>jump vmgm menu 2;\n</fpc>\n<menus>\n"
    L"<video format=\"ntsc\" aspect=\"16:9\" widescreen=\"nopanscan\"/>\n"
    L"<pgc>\n<pre>s8=1024;</pre>\n<vob file=\"&amp;7\" pause=\"inf\"/>\n"
    L"<button name=\"1\">jump titleset 1 menu entry ptt;</button>\n"
    L"<button name=\"2\">jump titleset 2 menu entry ptt;</button>\n"
    L"<post>jump program 1;</post>\n"
    L"<subpicture>\n<stream id=\"0\" mode=\"widescreen\"/>\n<stream id=\"1\" mode=\"letterbox\"/>\n</subpicture>\n"
    L"</pgc>\n"
    L"<pgc>\n<vob file=\"&amp;9\"/>\n<post>jump menu 1;</post>\n</pgc>\n"
    L"</menus>\n</vmgm>\n";

// Each page has an endless pause and a button to the other page: 11 jumps to menu 2 and 12 back to
// menu 1. The other button leads into a title set, 1 from the first page and 2 from the second.
// Button names are not positions here, and the record has to keep them as written.
const wchar_t kVmgmPalTwoPages[] =
    L"<vmgm>\n<fpc>jump vmgm menu 1;\n</fpc>\n<menus>\n<video format=\"pal\" aspect=\"4:3\" />\n"
    L"<pgc>\n<pre>s8=1024;</pre>\n<vob file=\"&amp;7\" pause=\"inf\"/>\n"
    L"<button name=\"1\">jump titleset 1 menu entry ptt;</button>\n"
    L"<button name=\"11\">jump menu 2;</button>\n"
    L"<post>jump program 1;</post>\n<subpicture>\n<stream id=\"0\" mode=\"normal\"/>\n</subpicture>\n</pgc>\n"
    L"<pgc>\n<pre>s8=1024;</pre>\n<vob file=\"&amp;8\" pause=\"inf\"/>\n"
    L"<button name=\"2\">jump titleset 2 menu entry ptt;</button>\n"
    L"<button name=\"12\">jump menu 1;</button>\n"
    L"<post>jump program 1;</post>\n<subpicture>\n<stream id=\"0\" mode=\"normal\"/>\n</subpicture>\n</pgc>\n"
    L"</menus>\n</vmgm>\n";

// The root chain has no video and hands over to menu 1 of the video manager, so the title's post
// command, which calls the root entry, ends up there. The chapter buttons stand in the order 2, 1,
// 3, and the last two share chapter 2, which shows that order and names are kept. The chapter
// times 0 and 90 seconds give the cells 0-90 and 90-end.
const wchar_t kVtsWideChapters[] =
    L"<titleset>\n<menus>\n<video format=\"ntsc\" aspect=\"16:9\" widescreen=\"nopanscan\"/>\n"
    L"<pgc entry=\"root\">\n<pre>jump vmgm menu 1;</pre>\n</pgc>\n"
    L"<pgc entry=\"ptt\">\n<vob file=\"&amp;5\" pause=\"inf\"/>\n"
    L"<button name=\"2\">jump title 1 chapter 1;</button>\n"
    L"<button name=\"1\">jump title 1 chapter 2;</button>\n"
    L"<button name=\"3\">jump title 1 chapter 2;</button>\n"
    L"<post>jump program 1;</post>\n"
    L"<subpicture>\n<stream id=\"0\" mode=\"widescreen\"/>\n<stream id=\"1\" mode=\"letterbox\"/>\n</subpicture>\n"
    L"</pgc>\n</menus>\n"
    L"<titles>\n<video format=\"ntsc\" aspect=\"4:3\"/>\n<pgc>\n"
    L"<vob file=\"&amp;6\" chapters=\"00:00:00,00:01:30\"/>\n<post>call menu entry root;</post>\n</pgc>\n</titles>\n"
    L"</titleset>\n";

// With time 0 alone in the chapter list there is a single cell, 0-end, and both buttons lead to
// chapter 1. The root chain goes to menu 3 of the video manager.
const wchar_t kVtsPalOneChapter[] =
    L"<titleset>\n<menus>\n<video format=\"pal\" aspect=\"4:3\" />\n"
    L"<pgc entry=\"root\">\n<pre>jump vmgm menu 3;</pre>\n</pgc>\n"
    L"<pgc entry=\"ptt\">\n<vob file=\"&amp;5\" pause=\"inf\"/>\n"
    L"<button name=\"1\">jump title 1 chapter 1;</button>\n<button name=\"2\">jump title 1 chapter 1;</button>\n"
    L"<post>jump program 1;</post>\n<subpicture>\n<stream id=\"0\" mode=\"normal\"/>\n</subpicture>\n"
    L"</pgc>\n</menus>\n"
    L"<titles>\n<video format=\"pal\" aspect=\"4:3\"/>\n<pgc>\n"
    L"<vob file=\"&amp;6\" chapters=\"00:00:00\"/>\n<post>call menu entry root;</post>\n</pgc>\n</titles>\n"
    L"</titleset>\n";

// A title passes on to the next through the video manager: the post command calls menu 2, and in
// kNoMenuVmgm that chain is a bare jump to title 2. The detour is needed because a command in one
// title set cannot name a title of another.
const wchar_t kNoMenuVtsWide[] =
    L"<titleset>\n<titles>\n<video format=\"pal\" aspect=\"16:9\"/>\n<pgc>\n<vob file=\"&amp;5\"/>\n"
    L"<post>call vmgm menu 2;</post>\n</pgc>\n</titles>\n</titleset>\n";
// No title follows this one, so its post command is exit instead of a call into the video manager.
const wchar_t kNoMenuVtsLast[] =
    L"<titleset>\n<titles>\n<video format=\"ntsc\" aspect=\"4:3\"/>\n<pgc>\n<vob file=\"&amp;4\"/>\n"
    L"<post>exit;</post>\n</pgc>\n</titles>\n</titleset>\n";
// Chain n does nothing but jump to title n, so the menu number that a title calls is the number of
// the title that plays next. With no video element and no vob, the record shows video=- and
// sources=0.
const wchar_t kNoMenuVmgm[] =
    L"<vmgm>\n<fpc>jump vmgm menu 1;</fpc>\n<menus>\n<pgc><pre>jump title 1;</pre></pgc>\n"
    L"<pgc><pre>jump title 2;</pre></pgc>\n<pgc><pre>jump title 3;</pre></pgc>\n</menus>\n</vmgm>";

struct ScriptCase {
  const char* name;
  // Held as a string object because many rows are put together at run time from the helpers above.
  std::wstring script;
  const char* expect;
};

// The expected texts are whole records, so a change to the wording of the Describe functions in
// the recording driver has to be carried over to these rows and to those of the element test.
TEST(Script, BuilderScriptsAreAccepted) {
  // A target is written as numbers. The first is 0 for the current domain, 1 for the video manager
  // and n + 1 for title set n. The second is a menu number, 120 plus an entry number or 128 plus a
  // title number. The third is the chapter, 65536 plus a program or 131072 plus a cell. So
  // titleset 1 menu entry ptt is (2,127,0), title 1 chapter 2 is (0,129,2) and program 1 is
  // (0,0,65537). A pause of inf becomes 255.
  const ScriptCase cases[] = {
      {"video manager, NTSC 16:9 with splash", Wrap(kVmgmWideSplash),
       "VMGM dest=C:\\out\\ fpc:jump(1,2,0) menus[en: 1{title} pre:set(136,v1024) vob(&7 0-endc/255) "
       "btn(1:jump(2,127,0)) btn(2:jump(3,127,0)) post:jump(0,0,65537) sp0=00808100 ; "
       "2 vob(&9 0-endc) post:jump(0,1,0)] video=ntsc/16:9/nopanscan sources=2"},
      {"video manager, PAL 4:3, two pages", Wrap(kVmgmPalTwoPages),
       "VMGM dest=C:\\out\\ fpc:jump(1,1,0) menus[en: 1{title} pre:set(136,v1024) vob(&7 0-endc/255) "
       "btn(1:jump(2,127,0)) btn(11:jump(0,2,0)) post:jump(0,0,65537) sp0=80000000 ; "
       "2 pre:set(136,v1024) vob(&8 0-endc/255) btn(2:jump(3,127,0)) btn(12:jump(0,1,0)) post:jump(0,0,65537) "
       "sp0=80000000] video=pal/4:3 sources=2"},
      {"title set, NTSC 16:9 menu, 4:3 title, two chapters", Wrap(kVtsWideChapters),
       "VTS dest=C:\\out\\ menus[en: 1{root} pre:jump(1,1,0) ; 2{ptt} vob(&5 0-endc/255) btn(2:jump(0,129,1)) "
       "btn(1:jump(0,129,2)) btn(3:jump(0,129,2)) post:jump(0,0,65537) sp0=00808100] "
       "menuvideo=ntsc/16:9/nopanscan titles[1 vob(&6 0-90c 90-endc) post:call(0,123,0,0)] video=ntsc/4:3 "
       "sources=1+1"},
      {"title set, PAL 4:3, one chapter", Wrap(kVtsPalOneChapter),
       "VTS dest=C:\\out\\ menus[en: 1{root} pre:jump(1,3,0) ; 2{ptt} vob(&5 0-endc/255) btn(1:jump(0,129,1)) "
       "btn(2:jump(0,129,1)) post:jump(0,0,65537) sp0=80000000] menuvideo=pal/4:3 "
       "titles[1 vob(&6 0-endc) post:call(0,123,0,0)] video=pal/4:3 sources=1+1"},
      {"no menus: a title that calls the next", Wrap(kNoMenuVtsWide),
       "VTS dest=C:\\out\\ titles[1 vob(&5 0-endc) post:call(1,2,0,0)] video=pal/16:9 sources=0+1"},
      {"no menus: the last title", Wrap(kNoMenuVtsLast),
       "VTS dest=C:\\out\\ titles[1 vob(&4 0-endc) post:exit] video=ntsc/4:3 sources=0+1"},
      {"no menus: video manager", Wrap(kNoMenuVmgm),
       "VMGM dest=C:\\out\\ fpc:jump(1,1,0) menus[en: 1{title} pre:jump(0,129,0) ; 2 pre:jump(0,130,0) ; "
       "3 pre:jump(0,131,0)] video=- sources=0"},
  };
  // EXPECT lets the remaining rows run after a mismatch, and the row's name tells which script
  // differed.
  for (const ScriptCase& c : cases) EXPECT_EQ(RunScript(c.script), c.expect) << c.name;
}

TEST(Script, BuilderScriptsCompileToTheirCommandTables) {
  std::vector<std::string> tables;
  // The returned text is not looked at, as the test above covers it for the same scripts. If the
  // script were refused, the vector would keep its old content and the comparison that follows
  // would fail.
  RunScript(Wrap(kVmgmWideSplash), &tables);
  // Comparing whole vectors fixes count and order too: first-play commands, then one line per
  // chain. The script's numbers can be found in the bytes. The jump to menu 2 has 02 in the fourth
  // byte, the two buttons have title sets 01 and 02 in the fifth and entry 7 in the low half of
  // 87, and 1024 appears as 04 00.
  EXPECT_EQ(tables, (std::vector<std::string>{
                        "FPC: 30 06 00 02 00 C0 00 00",
                        "VMGM 1: pre 56 00 00 00 04 00 00 00; post 20 06 00 00 00 00 00 01; "
                        "button 1 30 06 00 01 01 87 00 00; button 2 30 06 00 01 02 87 00 00",
                        "VMGM 2: pre -; post 30 06 00 01 00 C0 00 00",
                    }));
  RunScript(Wrap(kVtsWideChapters), &tables);
  // A jump to a chapter has the chapter in the fourth byte and the title in the sixth, so buttons
  // 2, 1 and 3 show chapters 01, 02 and 02. The call in the last line has 08 where a jump to a
  // menu has 06, and 83 carries entry 3 for root. A dash marks a command that the script does not
  // have.
  EXPECT_EQ(tables, (std::vector<std::string>{
                        "VTSM 1: pre 30 06 00 01 00 C0 00 00; post -",
                        "VTSM 2: pre -; post 20 06 00 00 00 00 00 01; button 2 30 05 00 01 00 01 00 00; "
                        "button 1 30 05 00 02 00 01 00 00; button 3 30 05 00 02 00 01 00 00",
                        "VTS 1: pre -; post 30 08 00 00 01 83 00 00",
                    }));
  RunScript(Wrap(kNoMenuVtsWide), &tables);
  // Menu 2 stands in the fourth byte, as in a jump. The script names no cell to resume at, and the
  // fifth byte then holds 01.
  EXPECT_EQ(tables, (std::vector<std::string>{"VTS 1: pre -; post 30 08 00 02 01 C0 00 00"}));
  RunScript(Wrap(kNoMenuVmgm), &tables);
  // The title number is the sixth byte and runs from 01 to 03 with the chains. The first-play line
  // leads to the first of them.
  EXPECT_EQ(tables, (std::vector<std::string>{
                        "FPC: 30 06 00 01 00 C0 00 00", "VMGM 1: pre 30 02 00 00 00 01 00 00; post -",
                        "VMGM 2: pre 30 02 00 00 00 02 00 00; post -", "VMGM 3: pre 30 02 00 00 00 03 00 00; post -"}));
}

// The depth counts dvd itself, so Deep(30) is dvd with 29 nested elements. Their name is unknown,
// and Deep(29) fails on it with 153. Deep(30) holds the same unknown name but has to report 163,
// which means that the depth limit is met before names are judged.
std::wstring Deep(int depth) {
  std::wstring s = L"<dvd dest=\"x\">";
  // Starts at 1 because dvd is the first level. The closing loop has the same bounds, which keeps
  // the text well formed, so the two rows differ in depth alone.
  for (int i = 1; i < depth; ++i) s += L"<a>";
  for (int i = 1; i < depth; ++i) s += L"</a>";
  return s + L"</dvd>";
}

// The parentheses hold the error's values joined by dots, as in foo.dvd for an attribute and its
// element, or 0.Normal for a stream and its mode. Each refused row has to hold no mistake that is
// found earlier than the one it names, or that one would be reported instead. A title set without
// titles ends the run with 39, so rows about a later check on a title set bring titles along.
TEST(Script, ElementsAttributesAndValues) {
  // Accepted rows show defaults. A menu unit without a language is en, and languages are stored in
  // lower case. If no chain of a unit names an entry, the first gets title in the video manager,
  // or root and ptt in a title set. Without a post command the last cell gets an endless pause,
  // shown as /255; with one it keeps its own. An unnamed button is called after its position, so
  // the third is 3 even when the second is x. A jump pad without menus adds an empty en unit and
  // reports 18.
  const ScriptCase cases[] = {
      // document structure
      {"root is not dvd", L"<foo/>", "FAIL: Tessel - detected 153 (foo)"},
      {"dvd never closes", L"<dvd dest=\"x\"><vmgm></dvd>", "FAIL: Tessel - detected 150 ()"},
      {"garbage after dvd", L"<dvd dest=\"x\"><vmgm/></dvd><junk/>", "VMGM dest=x video=- sources=0"},
      {"element at the wrong level", L"<dvd><pgc/></dvd>", "FAIL: Tessel - detected 153 (pgc)"},
      {"unknown attribute", L"<dvd dest=\"x\" foo=\"1\"></dvd>", "FAIL: Tessel - detected 152 (foo.dvd)"},
      {"text inside pgc", Wrap(Titles(L"<pgc>exit;" + Vob() + L"</pgc>\n")), "FAIL: Tessel - detected 154 ()"},
      {"nesting beyond the stack", Deep(30), "FAIL: Tessel - detected 163 (30)"},
      {"nesting within the stack", Deep(29), "FAIL: Tessel - detected 153 (a)"},
      // counts and order (script errors)
      {"second vmgm", Wrap(L"<vmgm/><vmgm/>"), "FAIL: Tessel - detected 46 ()"},
      {"fpc in a title set", Wrap(L"<titleset><fpc>exit;</fpc></titleset>"), "FAIL: Tessel - detected 47 ()"},
      {"second fpc", Wrap(L"<vmgm><fpc>exit;</fpc><fpc>exit;</fpc></vmgm>"), "FAIL: Tessel - detected 48 ()"},
      {"second titles", Wrap(L"<titleset><titles/><titles/></titleset>"), "FAIL: Tessel - detected 49 ()"},
      {"titles in vmgm", Wrap(L"<vmgm><titles/></vmgm>"), "FAIL: Tessel - detected 50 ()"},
      {"second video", Wrap(L"<titleset><titles><video/><video/></titles></titleset>"),
       "FAIL: Tessel - detected 51 ()"},
      {"ninth audio", Wrap(L"<titleset><titles>" + std::wstring(L"<audio/>") + L"<audio/><audio/><audio/><audio/>"
                           L"<audio/><audio/><audio/><audio/></titles></titleset>"),
       "FAIL: Tessel - detected 52 ()"},
      {"subpicture after a pgc", Wrap(L"<titleset><menus><pgc/><subpicture/></menus></titleset>"),
       "FAIL: Tessel - detected 53 ()"},
      {"subpicture lang inside pgc", Wrap(L"<titleset><menus><pgc><subpicture lang=\"de\"/></pgc></menus></titleset>"),
       "FAIL: Tessel - detected 56 ()"},
      {"stream id outside 0..31", Wrap(L"<titleset><titles><subpicture><stream id=\"32\" mode=\"normal\"/>"
                                       L"</subpicture></titles></titleset>"),
       "FAIL: Tessel - detected 57 (32)"},
      {"stream without mode", Wrap(L"<titleset><titles><subpicture><stream id=\"1\"/></subpicture></titles></titleset>"),
       "FAIL: Tessel - detected 58 ()"},
      {"no dest", L"<dvd>" + Titles(Pgc(Vob())) + L"</dvd>", "FAIL: Tessel - detected 45 ()"},
      // errors that end the run
      {"title set without titles", Wrap(L"<titleset/>"), "FATAL: Tessel - detected 39 ()"},
      {"vob without file", Wrap(Titles(L"<pgc><vob/></pgc>")), "FATAL: Tessel - detected 30 ()"},
      {"37 buttons", Wrap(L"<titleset><menus><pgc>" + [] {
         std::wstring b;
         // 37 is one more than the 36 buttons a DVD menu can hold, so it is the smallest count
         // that has to be refused.
         for (int i = 0; i < 37; ++i) b += L"<button>exit;</button>";
         return b;
       }() + L"</pgc></menus></titleset>"),
       "FATAL: Tessel - detected 31 ()"},
      {"menu language of three letters", Wrap(L"<titleset><menus lang=\"eng\"/></titleset>"),
       "FATAL: Tessel - detected 32 (eng)"},
      {"jumppad then allgprm", L"<dvd dest=\"x\" jumppad=\"yes\" allgprm=\"yes\"/>", "FATAL: Tessel - detected 34 ()"},
      {"allgprm then jumppad", L"<dvd dest=\"x\" allgprm=\"on\" jumppad=\"1\"/>", "FATAL: Tessel - detected 33 ()"},
      {"jumppad value", L"<dvd jumppad=\"maybe\"/>", "FATAL: Tessel - detected 43 (maybe)"},
      {"allgprm value", L"<dvd allgprm=\"2\"/>", "FATAL: Tessel - detected 44 (2)"},
      {"jumppad off, allgprm on", Wrap(L"<vmgm/>").replace(4, 0, L" jumppad=\"no\" allgprm=\"YES\""),
       "VMGM dest=C:\\out\\ video=- sources=0"},
      {"invalid video value", Wrap(L"<titleset><titles><video format=\"secam\"/></titles></titleset>"),
       "FATAL: Tessel - detected 3 (secam)"},
      {"resolution without x", Wrap(L"<titleset><titles><video resolution=\"720\"/></titles></titleset>"),
       "FATAL: Tessel - detected 3 (720)"},
      {"nine channels", Wrap(L"<titleset><titles><audio channels=\"9\"/></titles></titleset>"),
       "FATAL: Tessel - detected 4 (9)"},
      {"audio language of three letters", Wrap(L"<titleset><titles><audio lang=\"deu\"/></titles></titleset>"),
       "FATAL: Tessel - detected 4 (deu)"},
      {"subpicture language", Wrap(L"<titleset><titles><subpicture/><subpicture lang=\"x\"/></titles></titleset>"),
       "FATAL: Tessel - detected 5 (x.1)"},
      {"unknown stream mode", Wrap(L"<titleset><titles><subpicture><stream id=\"0\" mode=\"diagonal\"/>"
                                   L"</subpicture></titles></titleset>"),
       "FATAL: Tessel - detected 6 (diagonal)"},
      {"stream mode set to two ids", Wrap(L"<titleset><titles><subpicture><stream id=\"0\" mode=\"normal\"/>"
                                          L"<stream id=\"1\" mode=\"Normal\"/></subpicture></titles></titleset>"),
       "FATAL: Tessel - detected 7 (0.Normal)"},
      {"unknown stream mode in a pgc", Wrap(L"<titleset><menus><pgc><subpicture><stream id=\"0\" mode=\"x\"/>"
                                            L"</subpicture></pgc></menus></titleset>"),
       "FATAL: Tessel - detected 26 (x)"},
      {"entry twice", Wrap(L"<titleset><menus><pgc entry=\"root root\"/></menus></titleset>"),
       "FATAL: Tessel - detected 28 (root)"},
      {"entry with comma and blank", Wrap(L"<titleset><menus><pgc entry=\"root, ptt\"/></menus></titleset>"),
       "FATAL: Tessel - detected 29 ()"},
      {"entry text is only ever an argument", Wrap(L"<titleset><menus><pgc entry=\"%s%n%d\"/></menus></titleset>"),
       "FATAL: Tessel - detected 29 (%s%n%d)"},
      {"entry used by two chains", Wrap(L"<titleset><menus><pgc entry=\"root\"/><pgc entry=\"root\"/></menus>" +
                                        Titles(Pgc(Vob())).substr(10)),
       "FATAL: Tessel - detected 22 (root.2)"},
      {"entry not allowed in the domain", Wrap(L"<titleset><menus><pgc entry=\"title\"/></menus>" +
                                               Titles(Pgc(Vob())).substr(10)),
       "FATAL: Tessel - detected 23 (title.VTSM)"},
      {"malformed time before a colon", Wrap(Titles(Pgc(Vob(L" chapters=\"1x:30\"")))),
       "FATAL: Tessel - detected 41 (1x:30)"},
      {"malformed time after the last colon", Wrap(Titles(Pgc(Vob(L" chapters=\"1:30.5.2\"")))),
       "FATAL: Tessel - detected 40 (1:30.5.2)"},
      {"negative time", Wrap(Titles(Pgc(L"<vob file=\"a\"><cell start=\"-5\"/></vob>"))),
       "FATAL: Tessel - detected 40 (-5)"},
      {"cell chapter value", Wrap(Titles(Pgc(L"<vob file=\"a\"><cell chapter=\"maybe\"/></vob>"))),
       "FATAL: Tessel - detected 59 (maybe)"},
      {"cell program value", Wrap(Titles(Pgc(L"<vob file=\"a\"><cell program=\"2\"/></vob>"))),
       "FATAL: Tessel - detected 60 (2)"},
      {"pause beyond a byte", Wrap(Titles(Pgc(Vob(L" pause=\"300\"")))), "FATAL: Tessel - detected 162 (pause.300)"},
      {"negative pause", Wrap(Titles(L"<pgc pause=\"-1\">" + Vob() + L"</pgc>")),
       "FATAL: Tessel - detected 162 (pause.-1)"},
      {"a stream name that runs a command", Wrap(Titles(Pgc(L"<vob file=\"|cmd /c del x\"/>"))),
       "FATAL: Tessel - detected 160 (|cmd /c del x)"},
      {"a trailing bar", Wrap(Titles(Pgc(L"<vob file=\"dir|\"/>"))), "FATAL: Tessel - detected 160 (dir|)"},
      {"descriptor with trailing text", Wrap(Titles(Pgc(L"<vob file=\"&amp;5x\"/>"))),
       "FATAL: Tessel - detected 161 (&5x)"},
      {"descriptor without digits", Wrap(Titles(Pgc(L"<vob file=\"&amp;\"/>"))), "FATAL: Tessel - detected 161 (&)"},
      {"palette that cannot be opened", Wrap(Titles(L"<pgc palette=\"Z:\\nowhere\\pal.txt\">" + Vob() + L"</pgc>")),
       "FATAL: Tessel - detected 42 (Z:\\nowhere\\pal.txt)"},
      {"a command that does not parse", Wrap(Titles(Pgc(Vob() + L"<post>jump menu</post>"))),
       "FATAL: Tessel - detected 93 (syntax error, unexpected end of file, expecting chapter or ';'.) / "
       "Tessel - detected 94 (jump menu)"},
      // values and defaults that are accepted
      {"descriptors, standard input and paths",
       Wrap(Titles(Pgc(L"<vob file=\"&amp;12\"/><vob file=\"-\"/><vob file=\"C:\\clips\\a b.mpg\"/>"))),
       "VTS dest=C:\\out\\ titles[1 vob(&12 0-endc) vob(- 0-endc) vob(C:\\clips\\a b.mpg 0-endc/255)] video=pal/4:3 "
       "sources=0+3"},
      {"pauses", Wrap(Titles(L"<pgc pause=\"inf\">" + Vob(L" pause=\"INF\"") + L"<post>exit;</post></pgc>" +
                             L"<pgc pause=\"12abc\">" + Vob(L" pause=\"7\"") + L"<post>exit;</post></pgc>")),
       "VTS dest=C:\\out\\ titles[1 still=255 vob(&5 0-endc) post:exit ; 2 still=12 vob(&5 0-endc/7) post:exit] "
       "video=pal/4:3 sources=0+1"},
      {"entries root,ptt and a unit without entries",
       Wrap(L"<titleset><menus><pgc entry=\"root,ptt\"/></menus><menus lang=\"DE\"><pgc/><pgc/></menus>" +
            Titles(Pgc(Vob())).substr(10)),
       "VTS dest=C:\\out\\ menus[en: 1{root,ptt}] menus[de: 1{root,ptt} ; 2] menuvideo=- "
       "titles[1 vob(&5 0-endc/255)] video=pal/4:3 sources=0+1"},
      {"chapters 1:30 and an empty list",
       Wrap(Titles(Pgc(Vob(L" chapters=\"1:30\"") + L"<post>exit;</post>") + Pgc(Vob(L" chapters=\"\"")))),
       "VTS dest=C:\\out\\ titles[1 vob(&5 0-90c 90-endc) post:exit ; 2 vob(&5 0-endc/255)] video=pal/4:3 "
       "sources=0+1 !! Tessel - detected 25 (1) / Tessel - detected 25 (2)"},
      {"chapters in order, repeated and going back",
       Wrap(Titles(Pgc(Vob(L" chapters=\"0,10.5,10.5,5,1:00:00\" pause=\"3\"") + L"<post>exit;</post>"))),
       "VTS dest=C:\\out\\ titles[1 vob(&5 0-10.5c 10.5-3600c 3600-endc/3) post:exit] video=pal/4:3 sources=0+1"},
      {"plain vobs after a vob with chapters",
       Wrap(Titles(Pgc(Vob() + Vob() + Vob(L" chapters=\"0,5\"") + Vob() + L"<post>exit;</post>"))),
       "VTS dest=C:\\out\\ titles[1 vob(&5 0-endc) vob(&5 0-endc) vob(&5 0-5c 5-endc) vob(&5 0-end) post:exit] "
       "video=pal/4:3 sources=0+1"},
      {"cells with defaults, marks and commands",
       Wrap(Titles(Pgc(L"<vob file=\"a.mpg\"><cell end=\"10\"/><cell end=\"20\" chapter=\"on\" program=\"yes\">"
                       L"jump cell 1;</cell><cell program=\"1\"/><cell start=\"25\" end=\"1:00\"/></vob>"))),
       "VTS dest=C:\\out\\ titles[1 vob(a.mpg 0-10c 10-20c[jump(0,0,131073)] 20-endp 25-60/255)] video=pal/4:3 "
       "sources=0+1 !! Tessel - detected 25 (1)"},
      {"resolution 352x240 gives NTSC", Wrap(L"<titleset><titles><video resolution=\"352x240\"/>" +
                                             Pgc(Vob()) + L"</titles></titleset>"),
       "VTS dest=C:\\out\\ titles[1 vob(&5 0-endc/255)] video=ntsc/352xhalf sources=0+1"},
      {"resolution 720x576 gives PAL", Wrap(L"<titleset><titles><video resolution=\"720x576\" aspect=\"16:9\" "
                                            L"caption=\"field1\"/><audio format=\"AC3\" channels=\"2\" lang=\"DE\"/>" +
                                            Pgc(Vob()) + L"</titles></titleset>"),
       "VTS dest=C:\\out\\ titles[1 vob(&5 0-endc/255)] video=pal/16:9/720xfull/cc1/audio(ac3 2ch de) sources=0+1"},
      {"resolution 704xfull and a second menus that differs",
       Wrap(L"<titleset><menus><video format=\"ntsc\" resolution=\"704xHIGH\"/></menus><menus>"
            L"<video format=\"pal\"/></menus>" + Titles(Pgc(Vob())).substr(10)),
       "VTS dest=C:\\out\\ menus[en: ] menus[en: ] menuvideo=ntsc/704xfull titles[1 vob(&5 0-endc/255)] "
       "video=pal/4:3 sources=0+1 !! Tessel - detected 1 (tv format.ntsc.pal)"},
      {"two menu units that give one audio and one subpicture stream two languages",
       Wrap(L"<titleset><menus><audio format=\"ac3\" lang=\"de\"/><subpicture lang=\"en\"/></menus>"
            L"<menus lang=\"fr\"><audio lang=\"FR\"/><subpicture lang=\"nl\"/></menus>" +
            Titles(Pgc(Vob())).substr(10)),
       "VTS dest=C:\\out\\ menus[en: ] menus[fr: ] menuvideo=audio(ac3 de)/sp0(en) titles[1 vob(&5 0-endc/255)] "
       "video=pal/4:3 sources=0+1 !! Tessel - detected 1 (audio language.de.fr) / "
       "Tessel - detected 1 (subpicture language.en.nl)"},
      {"subpicture streams with languages and modes",
       Wrap(L"<titleset><titles><subpicture lang=\"EN\"><stream id=\"3\" mode=\"WideScreen\"/></subpicture>"
            L"<subpicture/>" + Pgc(L"<subpicture><stream id=\"5\" mode=\"letterbox\"/></subpicture>" + Vob()) +
            L"</titles></titleset>"),
       "VTS dest=C:\\out\\ titles[1 vob(&5 0-endc/255) sp0=00008500] video=sp0(en widescreen=3)/sp1() sources=0+1"},
      {"button names default to their position",
       Wrap(L"<titleset><menus><pgc><button>jump title 1;</button><button name=\"x\"/><button>  </button></pgc>"
            L"</menus>" + Titles(Pgc(Vob())).substr(10)),
       "VTS dest=C:\\out\\ menus[en: 1{root,ptt} btn(1:jump(0,129,0)) btn(x:nop) btn(3:nop)] menuvideo=- "
       "titles[1 vob(&5 0-endc/255)] video=pal/4:3 sources=0+1"},
      {"a pre of blanks and a text in pieces",
       Wrap(Titles(Pgc(L"<pre>  </pre>" + Vob() + L"<post>g0 = g1 &amp; 3;\n  g2 = 1 &lt; 2;</post>"))),
       "FATAL: Tessel - detected 93 (syntax error, unexpected '<'.<) / "
       "Tessel - detected 94 (g0 = g1 & 3;\n  g2 = 1 < 2;)"},
      {"a text in pieces joins", Wrap(Titles(Pgc(L"<pre>  </pre>" + Vob() + L"<post>g0 = g1 &amp; 3;\n exit;</post>"))),
       "VTS dest=C:\\out\\ titles[1 pre:nop vob(&5 0-endc) post:set(0,and(v-255,v3));exit] video=pal/4:3 "
       "sources=0+1"},
      {"a destination outside the ANSI code page", L"<dvd dest=\"C:\\\x0424\x0438\x043B\x044C\x043C\x044B\\\x6620\x753B\">" +
                                                       Titles(Pgc(Vob())) + L"</dvd>",
       "VTS dest=C:\\\xD0\xA4\xD0\xB8\xD0\xBB\xD1\x8C\xD0\xBC\xD1\x8B\\\xE6\x98\xA0\xE7\x94\xBB "
       "titles[1 vob(&5 0-endc/255)] video=pal/4:3 sources=0+1"},
      {"jump pad without menus", L"<dvd dest=\"x\" jumppad=\"1\">" + Titles(Pgc(Vob())) + L"<vmgm/></dvd>",
       "VTS dest=x jumppad menus[en: ] menuvideo=- titles[1 vob(&5 0-endc/255)] video=pal/4:3 sources=0+1 || "
       "VMGM dest=x menus[en: ] video=- sources=0 !! Tessel - detected 18 () / Tessel - detected 18 ()"},
  };
  // Chapter times become cuts between cells. The list 1:30 gives 0-90 and 90-end: a cell from 0 is
  // put in front, and message 25 names the chain. In 0,10.5,10.5,5,1:00:00 the repeated time and
  // the step back are dropped, which leaves cuts at 10.5 and 3600, and the pause goes to the last
  // cell. A cell without a start begins where the one before it ended, so after ends at 10 and 20
  // the third runs 20-end. Where two menu units disagree, the first value stays and message 1
  // gives both.
  for (const ScriptCase& c : cases) EXPECT_EQ(RunScript(c.script), c.expect) << c.name;
}

// The path travels inside the script text, so the palette is found only if the Cyrillic letters of
// the folder survive the whole way from the parser to the opening of the file.
TEST(Script, PaletteFromAFileUnderANonLatinFolder) {
  std::wstring dir = orvtest::MakeScratchDir(L"\x041F\x0430\x043B\x0438\x0442\x0440\x0430");
  std::wstring path = dir + L"pal.txt";
  // ASSERT stops here when the file cannot be written. Otherwise the run would end with error 42
  // for a palette that cannot be opened, and the real cause would be hidden.
  ASSERT_TRUE(orvtest::WriteWholeFile(path, "ff0000 00ff00\n0000ff ffffff 000000"));
  // Two chains without buttons read one input, so the second shares the first's palette.
  std::wstring script = Wrap(Titles(L"<pgc palette=\"" + path + L"\">" + Vob() + L"<post>exit;</post></pgc>" +
                                    Pgc(Vob() + L"<post>exit;</post>")));
  // The first colour, ff0000, is stored as luma, Cr and Cb: pure red gives 82, 240 and 90, in hex
  // 52, F0 and 5A. The second chain names no palette and has to show the same value. Both chains
  // read &5, so the source count stays at one.
  EXPECT_EQ(RunScript(script), "VTS dest=C:\\out\\ titles[1 vob(&5 0-endc) post:exit pal0=52F05A ; "
                         "2 vob(&5 0-endc) post:exit pal0=52F05A] video=pal/4:3 sources=0+1");
}

}  // namespace
