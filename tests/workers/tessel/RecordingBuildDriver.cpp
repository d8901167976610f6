/*
 * Takes the place of the build drivers for tests: AuthorTitleset and AuthorVmgm turn the model
 * they are handed into text and write no files. Each first describes the model as the script left
 * it, then fills in the cell counts, and last compiles the commands of each chain into a line of
 * hex bytes. The text gathers in two static vectors that grow from call to call until ClearRecords
 * empties them. Both drivers return 0, so a script that gets this far is accepted.
 */
#include "RecordingBuildDriver.h"

#include <stdio.h>

#include "BuildDriver.h"
#include "CommandCompiler.h"
#include "TesselTestSupport.h"

namespace tesseltest {

// The static is built on first use and handed out by reference, so the driver appends to the very
// vector that the tests read and clear.
std::vector<std::string>& RecordedModels() {
  static std::vector<std::string> records;
  return records;
}
std::vector<std::string>& RecordedTables() {
  static std::vector<std::string> records;
  return records;
}
void ClearRecords() {
  RecordedModels().clear();
  RecordedTables().clear();
}

namespace {

// Ticks run at 90 kHz. The end marker is caught first because it is not a time. %g drops trailing
// zeros: 945000 gives 10.5 and 8100000 gives 90.
std::string Time(int64_t ticks) {
  if (ticks == kEndOfVob) return "end";
  char buf[32];
  snprintf(buf, sizeof(buf), "%g", ticks / 90000.0);
  return buf;
}

// Bit number and entry number are the same, and the loop runs over the numbers, so the names come
// out in numeric order whatever order the script used.
std::string Entries(uint8_t bits) {
  std::string out;
  for (int e = kEntryFirst; e <= kEntryLast; ++e)
    if (bits & (1u << e)) out += (out.empty() ? "" : ",") + std::string(EntryName(e));
  return out;
}

std::string Tree(const CommandTree& tree) { return tree ? DescribeTree(tree.get()) : "-"; }

// The counts that cell assignment gives when every script cell is one source cell.
void CountCells(ProgramChain& chain) {
  // Starting from 0 keeps a second call from adding to the first. Mark 1 is a chapter and counts
  // as a program too, mark 2 is a program alone: cells marked 1, 1, 2 and 0 give 4 cells, 3
  // programs and 2 chapters.
  chain.cells = chain.programs = chain.chapters = 0;
  for (const VobSegment& vob : chain.vobs)
    for (const CellSpec& cell : vob.cells) {
      ++chain.cells;
      if (cell.mark) ++chain.programs;
      if (cell.mark == 1) ++chain.chapters;
    }
}

// Keeps three outcomes without bytes apart: a dash for no command, refused when the compiler
// fails, and none when it succeeds but emits nothing.
std::string Compiled(const CommandTree& tree, const CompileContext& context) {
  if (!tree) return "-";
  InstructionList list;
  if (!CompileCommands(list, 0, context, tree.get())) return "refused";
  return list.empty() ? "none" : Hex(list);
}

void RecordTables(const AuthorState& state, const PgcList& list, const char* name) {
  for (size_t i = 0; i < list.chains.size(); ++i) {
    const ProgramChain& chain = *list.chains[i];
    // Built anew for each chain, since the owner changes while state, list and domain stay.
    // CountCells has to run before this, so that the owner carries its counts.
    CompileContext context;
    context.state = &state;
    context.domainList = &list;
    context.owner = &chain;
    context.domain = list.kind;
    std::string out = std::string(name) + " " + std::to_string(i + 1) + ": pre " + Compiled(chain.pre, context) +
                      "; post " + Compiled(chain.post, context);
    for (const ButtonSpec& b : chain.buttons) out += "; button " + b.name + " " + Compiled(b.command, context);
    RecordedTables().push_back(out);
  }
}

}  // namespace

std::string DescribeVideo(const DomainAttributes& a) {
  // These tables are indexed by the attribute's value, with an empty text for 0, not set, which
  // add skips. A new attribute value needs its entry here in the same place.
  static const char* const tv[] = {"", "ntsc", "pal"};
  static const char* const aspect[] = {"", "4:3", "16:9"};
  static const char* const wide[] = {"", "noletterbox", "nopanscan", "crop"};
  static const char* const res[] = {"", "720xfull", "704xfull", "352xfull", "352xhalf"};
  std::string out;
  auto add = [&out](const char* s) {
    if (*s) out += (out.empty() ? "" : "/") + std::string(s);
  };
  add(tv[a.video[kVideoTvSystem]]);
  add(aspect[a.video[kVideoAspect]]);
  add(wide[a.video[kVideoWidescreen]]);
  add(res[a.video[kVideoResolution]]);
  if (a.video[kVideoCaption]) add(("cc" + std::to_string(a.video[kVideoCaption])).c_str());
  for (const AudioStream& s : a.audio) {
    std::string d = "audio(";
    static const char* const fmt[] = {"-", "ac3", "mp2", "pcm", "dts"};
    d += fmt[s.attr.format];
    if (s.attr.channels) d += " " + std::to_string(s.attr.channels) + "ch";
    if (s.attr.langKind) d += std::string(" ") + s.attr.lang[0] + s.attr.lang[1];
    add((d + ")").c_str());
  }
  for (size_t i = 0; i < a.subpictures.size(); ++i) {
    const SubpictureStream& s = a.subpictures[i];
    std::string d = "sp" + std::to_string(i) + "(";
    // Starting from a string makes the second letter append; two plain chars would be added as
    // integers.
    if (s.langKind) d += std::string(1, s.lang[0]) + s.lang[1];
    // A set mode is stored as 0x80 plus the stream number and 0 means not set, so stream 0 can be
    // told from no stream: 0x83 prints as 3.
    for (int m = 0; m < kDisplayModes; ++m)
      if (s.modes[m]) d += std::string(" ") + DisplayModeName(m) + "=" + std::to_string(s.modes[m] - 0x80);
    add((d + ")").c_str());
  }
  return out.empty() ? "-" : out;
}

std::string DescribeChain(const ProgramChain& c, int index) {
  std::string out = std::to_string(index);
  if (c.entries) out += "{" + Entries(c.entries) + "}";
  if (c.stillTime) out += " still=" + std::to_string(c.stillTime);
  if (c.pre) out += " pre:" + Tree(c.pre);
  for (const VobSegment& v : c.vobs) {
    out += " vob(" + v.fileName;
    for (const CellSpec& cell : v.cells) {
      out += " " + Time(cell.start) + "-" + Time(cell.end);
      if (cell.mark == 1) out += "c";
      if (cell.mark == 2) out += "p";
      if (cell.still) out += "/" + std::to_string(cell.still);
      if (cell.command) out += "[" + Tree(cell.command) + "]";
    }
    out += ")";
  }
  for (const ButtonSpec& b : c.buttons) out += " btn(" + b.name + ":" + Tree(b.command) + ")";
  if (c.post) out += " post:" + Tree(c.post);
  // A stream with no mode set is left out. Otherwise its four mode bytes are printed in order, so
  // letterbox alone on stream 5 gives sp5=00008500.
  for (int i = 0; i < kMaxSubpictureStreams; ++i) {
    bool any = false;
    for (int m = 0; m < kDisplayModes; ++m) any = any || c.streams[i][m];
    if (!any) continue;
    char buf[40];
    snprintf(buf, sizeof(buf), " sp%d=%02X%02X%02X%02X", i, c.streams[i][0], c.streams[i][1], c.streams[i][2],
             c.streams[i][3]);
    out += buf;
  }
  if (c.palette && c.palette->colours[0] != kPaletteFreeEntry) {
    char buf[24];
    snprintf(buf, sizeof(buf), " pal0=%06X", c.palette->colours[0]);
    out += buf;
  }
  return out;
}

std::string DescribeList(const PgcList& list) {
  std::string out;
  for (size_t i = 0; i < list.chains.size(); ++i)
    out += (i ? " ; " : "") + DescribeChain(*list.chains[i], (int)i + 1);
  return out;
}

}  // namespace tesseltest

using namespace tesseltest;

int AuthorTitleset(AuthorState& state, MenuSet& menus, PgcList& titles) {
  std::string out = "VTS dest=" + state.dest;
  if (state.jumpPad) out += " jumppad";
  for (const auto& unit : menus.units)
    out += std::string(" menus[") + unit->lang[0] + unit->lang[1] + ": " + DescribeList(unit->list) + "]";
  if (!menus.units.empty()) out += " menuvideo=" + DescribeVideo(menus.attributes);
  out += " titles[" + DescribeList(titles) + "] video=" + DescribeVideo(*titles.attributes);
  // Menu sources stand before the plus and title sources after it. A file used by several vobs
  // adds one.
  out += " sources=" + std::to_string(menus.attributes.sources.size()) + "+" +
         std::to_string(titles.attributes->sources.size());
  RecordedModels().push_back(out);

  // Counting comes after the description and before the tables, because the compiler is given
  // these chains.
  for (auto& chain : titles.chains) CountCells(*chain);
  for (auto& unit : menus.units)
    for (auto& chain : unit->list.chains) CountCells(*chain);
  for (const auto& unit : menus.units) RecordTables(state, unit->list, "VTSM");
  RecordTables(state, titles, "VTS");
  return 0;
}

int AuthorVmgm(AuthorState& state, ProgramChain* fpc, MenuSet& menus) {
  std::string out = "VMGM dest=" + state.dest;
  if (fpc) out += " fpc:" + DescribeTree(fpc->pre.get());
  for (const auto& unit : menus.units)
    out += std::string(" menus[") + unit->lang[0] + unit->lang[1] + ": " + DescribeList(unit->list) + "]";
  out += " video=" + DescribeVideo(menus.attributes) + " sources=" + std::to_string(menus.attributes.sources.size());
  RecordedModels().push_back(out);

  for (auto& unit : menus.units)
    for (auto& chain : unit->list.chains) CountCells(*chain);
  // The first-play commands sit in the pre of a chain that belongs to no list, so the context has
  // no owner, and its list is that of the first menu unit or null without menus.
  if (fpc) {
    CompileContext context;
    context.state = &state;
    context.domainList = menus.units.empty() ? nullptr : &menus.units.front()->list;
    context.domain = kDomainVmgm;
    RecordedTables().push_back("FPC: " + Compiled(fpc->pre, context));
  }
  for (const auto& unit : menus.units) RecordTables(state, unit->list, "VMGM");
  return 0;
}
