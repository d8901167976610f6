// The authoring script's vocabulary: the element and attribute tables and their
// handlers, which fill the authoring model and start the authoring at the end tags.
#include <stdlib.h>
#include <string.h>

#include <cmath>

#include "AttributeSetters.h"
#include "AuthorChecks.h"
#include "BuildDriver.h"
#include "CommandParser.h"
#include "ScriptDispatch.h"
#include "ScriptValues.h"
#include "StreamName.h"
#include "TesselErrors.h"

// Working state shared by the handlers. A start handler resets the fields of its element,
// attribute handlers fill them, and the end handler turns them into model objects. Objects under
// construction are kept here until their end tag moves them to their parent.
struct ScriptContext {
  AuthorState state;
  ScriptTextState text;

  // the titles or menus element being declared
  PgcList* list = nullptr;
  // Borrowed, like list and unit: all three point into objects owned by state and are cleared when
  // the titles or menus element ends.
  DomainAttributes* attributes = nullptr;
  MenuLanguageUnit* unit = nullptr;
  bool unitLangGiven = false;
  std::string unitLang;
  bool videoSeen = false;
  int audioCount = 0;
  int subpictureCount = 0;
  bool pgcSeen = false;  // the declaration phase has ended

  // the element under construction
  std::unique_ptr<ProgramChain> chain;
  // Set at the end of a vob, so it influences only the vobs that follow in the same chain.
  bool chainHadCuts = false;  // an earlier vob of the chain had chapters or cells
  int audioIndex = -1;
  int subpictureIndex = -1;
  bool subpictureInPgc = false;
  int streamId = -1;
  bool streamIdGiven = false, streamModeGiven = false;
  std::string streamMode;
  std::string buttonName;
  bool buttonNameGiven = false;
  VobSegment vob;
  bool vobFileGiven = false;
  bool vobChaptersGiven = false;
  std::vector<int64_t> vobChapters;
  int vobPause = 0;
  CellSpec cell;
  bool cellChapter = false, cellProgram = false;

  // Null means that no text other than blanks was found in the element.
  const std::string* Text() const { return text.haveText ? &text.text : nullptr; }
  // Depends on allGprm, which is settled by then: the attributes of dvd are handled before any of
  // its children.
  CommandTree Commands() const { return CompileCommandText(Text(), state.allGprm); }
};

namespace {

// Script errors that stop the reading (45 to 58).
void StopScript(int code) {
  // Only raises the flag and returns, so a handler must leave by itself afterwards; the dispatcher
  // then sees the flag and ends the walk.
  ReportError(code, nullptr);
  SetScriptErrorFlag();
}
void StopScript(int code, const std::string& details) {
  ReportError(code, "%s", details.c_str());
  SetScriptErrorFlag();
}

// Stream numbering restarts with each titles or menus element, although the attributes it refers
// to may already hold streams from an earlier menus element.
void StartDeclarations(ScriptContext& c) {
  c.videoSeen = false;
  c.audioCount = 0;
  c.subpictureCount = 0;
  c.pgcSeen = false;
}

// Writes out only when the value has exactly two characters: "EN" gives "en", while "eng" is
// refused. The casts keep tolower away from negative char values.
bool TwoLetters(const std::string& value, char out[2]) {
  if (value.size() != 2) return false;
  out[0] = (char)tolower((unsigned char)value[0]);
  out[1] = (char)tolower((unsigned char)value[1]);
  return true;
}

// ---- dvd ------------------------------------------------------------------------------
void DvdEnd(ScriptContext& c) {
  AuthorState& s = c.state;
  // Title sets were authored at their own end tags, so only the manager is left to do here, and
  // without a vmgm element there is nothing to do.
  if (!s.vmgmSeen) return;
  PrepareVmgm(s, *s.vmgmMenus);
  if (AuthorVmgm(s, s.fpc.get(), *s.vmgmMenus) != 0) TesselFatal();
}
void DvdDest(ScriptContext& c, const std::string& v) {
  c.state.dest = v;
  c.state.haveDest = true;
}
void DvdJumpPad(ScriptContext& c, const std::string& v) {
  int b = ParseBool(v);
  if (b < 0) ReportFatal(43, "%s", v.c_str());
  // A "no" leaves the setting as it was and skips the conflict test. This option and allgprm
  // exclude each other, and each handler tests for the other, so the order of the two attributes
  // does not matter.
  if (b == 0) return;
  if (c.state.allGprm) ReportFatal(33, nullptr);
  c.state.jumpPad = true;
}
void DvdAllGprm(ScriptContext& c, const std::string& v) {
  int b = ParseBool(v);
  if (b < 0) ReportFatal(44, "%s", v.c_str());
  if (b == 0) return;
  if (c.state.jumpPad) ReportFatal(34, nullptr);
  c.state.allGprm = true;
}

// ---- titleset, vmgm, fpc ----------------------------------------------------------------
void TitlesetStart(ScriptContext& c) {
  c.state.titlesetMenus = NewMenuSet(kDomainVtsm);
  // Stays null until a titles element appears, which is how the end handler notices a title set
  // without one.
  c.state.titles.reset();
  c.state.inTitleset = true;
}
void TitlesetEnd(ScriptContext& c) {
  AuthorState& s = c.state;
  s.inTitleset = false;
  if (!s.haveDest) return StopScript(45);
  if (ScriptErrorFlag()) return;
  if (!s.titles) ReportFatal(39, nullptr);
  PrepareTitleset(s, *s.titlesetMenus, *s.titles);
  if (AuthorTitleset(s, *s.titlesetMenus, *s.titles) != 0) TesselFatal();
  // Both are released once authored; the titles pointer must be null again anyway, or the next
  // titles element would be taken for a duplicate.
  s.titlesetMenus.reset();
  s.titles.reset();
}
void VmgmStart(ScriptContext& c) {
  // vmgmSeen stays set for the whole script and so catches a second vmgm, whereas inVmgm is
  // cleared at the end tag and only tells the children where they are.
  if (c.state.vmgmSeen) return StopScript(46);
  c.state.vmgmSeen = true;
  c.state.inVmgm = true;
  c.state.vmgmMenus = NewMenuSet(kDomainVmgm);
}
void VmgmEnd(ScriptContext& c) {
  // The manager is not authored yet: title sets may still follow, and DvdEnd does it after the
  // last of them.
  c.state.inVmgm = false;
  if (!c.state.haveDest) StopScript(45);
}
void FpcStart(ScriptContext& c) {
  // Children of titleset and vmgm share level 2 in the element table, so the table alone cannot
  // keep fpc out of a title set; the handler has to. TitlesStart does the reverse for vmgm.
  if (!c.state.inVmgm) return StopScript(47);
  if (c.state.fpc) return StopScript(48);
  c.text.collect = true;
}
void FpcEnd(ScriptContext& c) {
  // Created only at the end tag, so the duplicate test in FpcStart sees a chain only when an
  // earlier fpc was completed.
  c.state.fpc = std::make_unique<ProgramChain>();
  c.state.fpc->pre = c.Commands();
}

// ---- titles, menus and their declarations --------------------------------------------------
void TitlesStart(ScriptContext& c) {
  if (c.state.titles) return StopScript(49);
  if (c.state.inVmgm) return StopScript(50);
  c.state.titles = NewTitlesList();
  c.list = c.state.titles.get();
  c.attributes = c.list->attributes;
  c.unit = nullptr;
  StartDeclarations(c);
}
// Forgets the borrowed pointers; the list itself stays in the authoring state until its title set
// or the manager is authored.
void ListEnd(ScriptContext& c) {
  c.list = nullptr;
  c.attributes = nullptr;
  c.unit = nullptr;
}
void MenusStart(ScriptContext& c) {
  // inVmgm picks the owner, since the same element name and level serve both kinds of menus.
  MenuSet& set = c.state.inVmgm ? *c.state.vmgmMenus : *c.state.titlesetMenus;
  c.unit = &AddLanguageUnit(set);
  c.list = &c.unit->list;
  // Taken from the set and not from the language unit, so all menus elements of one set describe
  // the same streams.
  c.attributes = &set.attributes;
  c.unitLangGiven = false;
  StartDeclarations(c);
}
void MenusLang(ScriptContext& c, const std::string& v) {
  c.unitLang = v;
  c.unitLangGiven = true;
}
void MenusEnd(ScriptContext& c) {
  // The language is checked and stored only here; without a lang attribute the unit keeps the
  // value it was created with.
  if (c.unitLangGiven && !TwoLetters(c.unitLang, c.unit->lang)) ReportFatal(32, "%s", c.unitLang.c_str());
  ListEnd(c);
}

void VideoStart(ScriptContext& c) {
  if (c.videoSeen) return StopScript(51);
  c.videoSeen = true;
}
void VideoKeywordValue(ScriptContext& c, int kind, const std::string& v) {
  int value = VideoKeyword(kind, v);
  // Zero from the keyword lookup means that the word is not in the list, so valid values start at
  // 1.
  if (!value) ReportFatal(3, "%s", v.c_str());
  SetVideoAttribute(*c.attributes, kind, value);
}
void VideoFormat(ScriptContext& c, const std::string& v) { VideoKeywordValue(c, kVideoTvSystem, v); }
void VideoAspect(ScriptContext& c, const std::string& v) { VideoKeywordValue(c, kVideoAspect, v); }
void VideoWidescreen(ScriptContext& c, const std::string& v) { VideoKeywordValue(c, kVideoWidescreen, v); }
void VideoCaption(ScriptContext& c, const std::string& v) {
  int value = VideoKeyword(kVideoCaption, v);
  if (!value) ReportFatal(3, "%s", v.c_str());
  // Keyword 1 is stored as 1, and every other accepted keyword as 2.
  SetVideoAttribute(*c.attributes, kVideoCaption, value == 1 ? 1 : 2);
}
void VideoResolution(ScriptContext& c, const std::string& v) {
  Resolution r;
  if (!ParseResolution(v, r)) ReportFatal(3, "%s", v.c_str());
  SetVideoAttribute(*c.attributes, kVideoResolution, r.resolutionClass);
  // Without a TV system so far, the height decides: 480 divides by 5 and gives 1; 576 does not,
  // but divides by 9 and gives 2. The test for 5 comes first, so 720, which divides by both, gives
  // 1. Other heights leave it unset.
  if (c.attributes->video[kVideoTvSystem] == 0) {
    if (r.height % 5 == 0)
      c.attributes->video[kVideoTvSystem] = 1;
    else if (r.height % 9 == 0)
      c.attributes->video[kVideoTvSystem] = 2;
  }
}

void AudioStart(ScriptContext& c) {
  if (c.audioCount >= kMaxAudioStreams) return StopScript(52);
  c.audioIndex = c.audioCount++;
  // Grows but never shrinks or clears: a second menus element counts from 0 again and finds the
  // streams of the first one, so its values are applied to the same entries.
  if ((int)c.attributes->audio.size() <= c.audioIndex) c.attributes->audio.resize(c.audioIndex + 1);
}
AudioStream& CurrentAudio(ScriptContext& c) { return c.attributes->audio[c.audioIndex]; }
void AudioKeywordValue(ScriptContext& c, int kind, const std::string& v) {
  int value = AudioKeyword(kind, v);
  if (!value) ReportFatal(4, "%s", v.c_str());
  SetAudioAttribute(CurrentAudio(c), kind, value);
}
void AudioFormat(ScriptContext& c, const std::string& v) { AudioKeywordValue(c, kAudioFormat, v); }
void AudioQuant(ScriptContext& c, const std::string& v) { AudioKeywordValue(c, kAudioQuant, v); }
void AudioDolby(ScriptContext& c, const std::string& v) { AudioKeywordValue(c, kAudioSurround, v); }
void AudioSampleRate(ScriptContext& c, const std::string& v) { AudioKeywordValue(c, kAudioSampleRate, v); }
void AudioChannels(ScriptContext& c, const std::string& v) {
  // One character N stands for "Nch"; a count outside 1 to 8 is not in the list.
  int value = AudioKeyword(kAudioChannels, v.size() == 1 ? v + "ch" : v);
  if (!value) ReportFatal(4, "%s", v.c_str());
  SetAudioAttribute(CurrentAudio(c), kAudioChannels, value);
}
void AudioLang(ScriptContext& c, const std::string& v) {
  // Any case is accepted, because TwoLetters stores the code in lower case.
  char lang[2];
  if (!TwoLetters(v, lang)) ReportFatal(4, "%s", v.c_str());
  SetAudioLanguage(CurrentAudio(c), lang);
}

void SubpictureStart(ScriptContext& c) {
  // Declarations must precede the first pgc of the list; from PgcStart on, pgcSeen refuses them.
  if (c.pgcSeen) return StopScript(53);
  if (c.subpictureCount >= kMaxSubpictureStreams) return StopScript(54);
  c.subpictureIndex = c.subpictureCount++;
  c.subpictureInPgc = false;
  if ((int)c.attributes->subpictures.size() <= c.subpictureIndex)
    c.attributes->subpictures.resize(c.subpictureIndex + 1);
}
void PgcSubpictureStart(ScriptContext& c) {
  if (c.chain->subpictureCount >= kMaxSubpictureStreams) return StopScript(55);
  // Counted per chain, apart from the declared streams, so the first subpicture in each pgc has
  // index 0.
  c.subpictureIndex = c.chain->subpictureCount++;
  c.subpictureInPgc = true;
}
void SubpictureLang(ScriptContext& c, const std::string& v) {
  // The attribute table is keyed by element name without the level, so lang also reaches this
  // handler for a subpicture inside a pgc, where only stream modes can be set.
  if (c.subpictureInPgc) return StopScript(56);
  char lang[2];
  if (!TwoLetters(v, lang)) ReportFatal(5, "%s.%d", v.c_str(), c.subpictureIndex);
  SetSubpictureLanguage(c.attributes->subpictures[c.subpictureIndex], lang);
}

void StreamStart(ScriptContext& c) {
  // Attributes may come in either order, so id and mode are only noted and are combined at the end
  // tag.
  c.streamIdGiven = c.streamModeGiven = false;
  c.streamId = -1;
}
void StreamIdValue(ScriptContext& c, const std::string& v) {
  // Digits only, and two at most, which keeps atoi within range: "7" and "31" pass, "32" fails the
  // range test, and "+5", "007" and an empty value become -1.
  bool digits = !v.empty() && v.size() <= 2;
  for (char ch : v) digits = digits && ch >= '0' && ch <= '9';
  int id = digits ? atoi(v.c_str()) : -1;
  if (id < 0 || id > 31) return StopScript(57, v);
  c.streamId = id;
  c.streamIdGiven = true;
}
void StreamModeValue(ScriptContext& c, const std::string& v) {
  c.streamMode = v;
  c.streamModeGiven = true;
}
void StreamEnd(ScriptContext& c) {
  if (!c.streamIdGiven || !c.streamModeGiven) return StopScript(58);
  int mode = DisplayModeKeyword(c.streamMode);
  if (mode < 0) ReportFatal(c.subpictureInPgc ? 26 : 6, "%s", c.streamMode.c_str());
  // The index refers to the chain's own table inside a pgc, and to the declared streams otherwise;
  // the error numbers are chosen by the same flag.
  uint8_t* modes = c.subpictureInPgc ? c.chain->streams[c.subpictureIndex]
                                     : c.attributes->subpictures[c.subpictureIndex].modes;
  if (SetStreamMode(modes, mode, c.streamId))
    ReportFatal(c.subpictureInPgc ? 27 : 7, "%d.%s", c.subpictureIndex, c.streamMode.c_str());
}

// ---- pgc and its children ---------------------------------------------------------------
void PgcStart(ScriptContext& c) {
  c.chain = std::make_unique<ProgramChain>();
  c.chainHadCuts = false;
  // Ends the declaration phase for subpictures of the enclosing list.
  c.pgcSeen = true;
}
void PgcEntry(ScriptContext& c, const std::string& v) {
  for (const std::string& item : SplitList(v)) {
    int entry = EntryNumber(item);
    if (entry < 0) ReportFatal(29, "%s", item.c_str());
    // Entries are a bit set: entry number 3 sets 0x08. A bit that is already set means the entry
    // was named twice, in this attribute value or before it.
    uint8_t bit = (uint8_t)(1u << entry);
    if (c.chain->entries & bit) ReportFatal(28, "%s", item.c_str());
    c.chain->entries |= bit;
  }
}
void PgcPalette(ScriptContext& c, const std::string& v) {
  CheckStreamName(v);
  ReadPaletteFile(v, *c.chain);
}
void PgcPause(ScriptContext& c, const std::string& v) { c.chain->stillTime = ParsePause(v); }
void PgcEnd(ScriptContext& c) {
  c.chain->list = c.list;
  // The list takes ownership, which leaves chain null until the next PgcStart.
  c.list->chains.push_back(std::move(c.chain));
}

void CollectText(ScriptContext& c) { c.text.collect = true; }
void PreEnd(ScriptContext& c) { c.chain->pre = c.Commands(); }
void PostEnd(ScriptContext& c) { c.chain->post = c.Commands(); }

void ButtonStart(ScriptContext& c) {
  c.buttonNameGiven = false;
  c.text.collect = true;
}
void ButtonName(ScriptContext& c, const std::string& v) {
  c.buttonName = v;
  c.buttonNameGiven = true;
}
void ButtonEnd(ScriptContext& c) {
  ProgramChain& chain = *c.chain;
  // Tested before adding, so a chain can hold kMaxButtons buttons but not one more.
  if ((int)chain.buttons.size() >= kMaxButtons) ReportFatal(31, nullptr);
  ButtonSpec button;
  // Unnamed buttons are called by their position, counting named ones too: after two buttons of
  // any name, the next unnamed one is "3".
  button.name = c.buttonNameGiven ? c.buttonName : std::to_string(chain.buttons.size() + 1);
  button.command = c.Commands();
  chain.buttons.push_back(std::move(button));
}

void VobStart(ScriptContext& c) {
  c.vob = VobSegment();
  c.vobFileGiven = c.vobChaptersGiven = false;
  c.vobChapters.clear();
  c.vobPause = 0;
}
void VobFile(ScriptContext& c, const std::string& v) {
  CheckStreamName(v);
  c.vob.fileName = v;
  c.vobFileGiven = true;
}
void VobChapters(ScriptContext& c, const std::string& v) {
  c.vobChaptersGiven = true;
  // Filled in script order without sorting; VobEnd deals with times that do not increase.
  c.vobChapters.clear();
  for (const std::string& item : SplitList(v)) c.vobChapters.push_back(ParseTime(item));
}
void VobPause(ScriptContext& c, const std::string& v) { c.vobPause = ParsePause(v); }
void VobEnd(ScriptContext& c) {
  if (!c.vobFileGiven) ReportFatal(30, nullptr);
  VobSegment& vob = c.vob;
  // Cells given as child elements win: the chapters list and the vob's pause are turned into cells
  // only when there are none.
  bool hadCells = !vob.cells.empty();
  if (!hadCells) {
    if (c.vobChaptersGiven) {
      int64_t start = 0;
      bool mark = false;
      // Cuts the vob at each chapter time. With 0 and 300, the 0 only marks the first cell as a
      // chapter, then 300 closes cell 0 to 300 with mark 1. With 300 alone, that first cell gets
      // mark 0, as no chapter starts there. A repeated time adds no empty cell, and a time before
      // the current start is ignored.
      for (int64_t t : c.vobChapters) {
        if (t > start) {
          CellSpec cell;
          cell.start = start, cell.end = t, cell.mark = mark ? 1 : 0;
          vob.cells.push_back(std::move(cell));
          mark = true;
          start = t;
        } else if (t == start) {
          mark = true;
        }
      }
      CellSpec last;
      // The remainder after the last cut runs to the vob's end, and it alone carries the pause, so
      // playback halts after the whole vob and not at each chapter.
      last.start = start, last.end = kEndOfVob, last.mark = mark ? 1 : 0, last.still = c.vobPause;
      vob.cells.push_back(std::move(last));
    } else {
      CellSpec whole;
      // A plain vob begins a chapter of its own as long as no earlier vob of the chain was cut by
      // hand. Three plain vobs give three chapters; a plain vob after one with chapters or cells
      // gets mark 0.
      whole.mark = c.chainHadCuts ? 0 : 1;
      whole.still = c.vobPause;
      vob.cells.push_back(std::move(whole));
    }
  }
  // Must follow the choice above, which asks about earlier vobs only.
  if (hadCells || c.vobChaptersGiven) c.chainHadCuts = true;
  vob.hadChapters = c.vobChaptersGiven;
  // Moves the segment out; VobStart assigns a fresh one before the next use.
  c.chain->vobs.push_back(std::move(vob));
}

void CellStart(ScriptContext& c) {
  c.cell = CellSpec();
  // Cells follow one another by default: after a cell ending at 300, the next starts at 300 unless
  // its start attribute replaces this value.
  c.cell.start = c.vob.cells.empty() ? 0 : c.vob.cells.back().end;
  c.cellChapter = c.cellProgram = false;
  c.text.collect = true;
}
void CellStartTime(ScriptContext& c, const std::string& v) { c.cell.start = ParseTime(v); }
void CellEndTime(ScriptContext& c, const std::string& v) { c.cell.end = ParseTime(v); }
void CellChapter(ScriptContext& c, const std::string& v) {
  int b = ParseBool(v);
  if (b < 0) ReportFatal(59, "%s", v.c_str());
  if (b) c.cellChapter = true;
}
void CellProgram(ScriptContext& c, const std::string& v) {
  int b = ParseBool(v);
  if (b < 0) ReportFatal(60, "%s", v.c_str());
  if (b) c.cellProgram = true;
}
void CellPause(ScriptContext& c, const std::string& v) { c.cell.still = ParsePause(v); }
void CellEnd(ScriptContext& c) {
  // Chapter outranks program, so a cell with both gets mark 1; program alone gives 2 and neither
  // gives 0.
  c.cell.mark = c.cellChapter ? 1 : c.cellProgram ? 2 : 0;
  // A cell without text keeps its default command, unlike a button, whose text is compiled in any
  // case.
  if (c.text.haveText) c.cell.command = c.Commands();
  c.vob.cells.push_back(std::move(c.cell));
}

// The vocabulary; the order is the order of lookup (subpicture has a row per level).
const ScriptElementRow kElements[] = {
    {"dvd", 0, 1, nullptr, DvdEnd},
    {"titleset", 1, 2, TitlesetStart, TitlesetEnd},
    {"vmgm", 1, 2, VmgmStart, VmgmEnd},
    {"fpc", 2, 7, FpcStart, FpcEnd},
    {"titles", 2, 3, TitlesStart, ListEnd},
    {"menus", 2, 3, MenusStart, MenusEnd},
    {"video", 3, 7, VideoStart, nullptr},
    {"audio", 3, 7, AudioStart, nullptr},
    {"subpicture", 3, 6, SubpictureStart, nullptr},
    {"pgc", 3, 4, PgcStart, PgcEnd},
    {"pre", 4, 7, CollectText, PreEnd},
    {"post", 4, 7, CollectText, PostEnd},
    {"button", 4, 7, ButtonStart, ButtonEnd},
    {"vob", 4, 5, VobStart, VobEnd},
    {"subpicture", 4, 6, PgcSubpictureStart, nullptr},
    {"cell", 5, 7, CellStart, CellEnd},
    {"stream", 6, 7, StreamStart, StreamEnd},
};

// Looked up by element and attribute name together, and an attribute without a row here stops the
// reading. The two subpicture rows of the element table therefore share one lang handler.
const ScriptAttributeRow kAttributes[] = {
    {"dvd", "dest", DvdDest},
    {"dvd", "jumppad", DvdJumpPad},
    {"dvd", "allgprm", DvdAllGprm},
    {"menus", "lang", MenusLang},
    {"video", "format", VideoFormat},
    {"video", "aspect", VideoAspect},
    {"video", "resolution", VideoResolution},
    {"video", "widescreen", VideoWidescreen},
    {"video", "caption", VideoCaption},
    {"audio", "format", AudioFormat},
    {"audio", "quant", AudioQuant},
    {"audio", "dolby", AudioDolby},
    {"audio", "lang", AudioLang},
    {"audio", "channels", AudioChannels},
    {"audio", "samplerate", AudioSampleRate},
    {"subpicture", "lang", SubpictureLang},
    {"stream", "id", StreamIdValue},
    {"stream", "mode", StreamModeValue},
    {"pgc", "entry", PgcEntry},
    {"pgc", "palette", PgcPalette},
    {"pgc", "pause", PgcPause},
    {"vob", "file", VobFile},
    {"vob", "chapters", VobChapters},
    {"vob", "pause", VobPause},
    {"cell", "start", CellStartTime},
    {"cell", "end", CellEndTime},
    {"cell", "chapter", CellChapter},
    {"cell", "program", CellProgram},
    {"cell", "pause", CellPause},
    {"button", "name", ButtonName},
};

}  // namespace

int ParseScript(const std::wstring& script) {
  // The flag lives outside the context, so one left over from an earlier script would stop this
  // one at its first handler.
  ClearScriptErrorFlag();
  std::unique_ptr<ScriptNodeList> list = ReadScriptSax(script);
  // Tested before any handler runs, so nothing is authored from a script nested too deeply. A null
  // list is passed on, and DispatchScript reports it.
  if (list && list->tooDeep) {
    ReportError(kErrNestingDepth, "%d", list->tooDeep);
    SetScriptErrorFlag();
    return 1;
  }
  auto context = std::make_unique<ScriptContext>();
  // The text state is the one inside the context, so a handler that sets collect there is seen by
  // the dispatcher, and text gathered by the dispatcher is seen by the end handlers.
  return DispatchScript(list.get(), kElements, sizeof(kElements) / sizeof(kElements[0]), kAttributes,
                        sizeof(kAttributes) / sizeof(kAttributes[0]), *context, context->text);
}
