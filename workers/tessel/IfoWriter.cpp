/*
 * Turns the authored chains, menus and stream data into the IFO navigation files of a DVD-Video
 * disc, one pair per title set and one for the video manager. Each chain becomes a PgcImage
 * holding its commands, cells and stream controls, and the table writers serialise these images.
 * The tables are then appended to a file image at whole sectors, and the header in sector 0 is
 * filled in last, because it records where each table landed. The manager reads title counts,
 * sizes and attributes from state.vtsTable, so that table must be complete before WriteVmgIfoFiles
 * runs. Button commands are split between the button itself and its chain's post commands, so
 * CompileButtonCommands and BuildCommands must keep to the same convention. Failures are reported
 * where they are found and passed up as nonzero codes.
 */
#include "IfoWriter.h"

#include <errno.h>
#include <fcntl.h>
#include <io.h>
#include <string.h>
#include <sys/stat.h>

#include <algorithm>

#include "AuthorChecks.h"
#include "BackErrors.h"
#include "CellAssign.h"
#include "DvdTime.h"
#include "IfoTables.h"
#include "StreamName.h"

namespace {

const size_t kSearchTableArea = 32768;  // part-of-title and cell address tables
const size_t kUnboundedArea = 0x7FFFFFFF;
const uint32_t kFreeEntryOnDisc = 0x00108080;
// Checked twice: against the titles of one title set and against the titles of the whole disc.
const int kMaxTitles = 99;
const int kMaxEntryChainInstructions = 128;

const CommandBytes kHighlightFirstButton = {0x56, 0, 0, 0, 0x04, 0, 0, 0};
// Longer button commands are dispatched through two registers. The button puts its number in
// register 15 (0x0F) and enters the post commands; these copy it to register 14 (0x0E) and clear
// 15, so that a later entry without a button press does not see an old number. The instruction
// bytes in BuildCommands and CompileButtonCommands use the same register numbers and must change
// together with these.
const CommandBytes kCopyButtonRegister = {0x61, 0, 0, 0x0E, 0, 0x0F, 0, 0};
const CommandBytes kClearButtonRegister = {0x71, 0, 0, 0x0F, 0, 0, 0, 0};
const CommandBytes kExit = {0x30, 0x01, 0, 0, 0, 0, 0, 0};
const CommandBytes kNop = {0, 0, 0, 0, 0, 0, 0, 0};

// Returns 0 when no entry bit is set, which callers take to mean that the chain is not an entry at
// all.
int LowestEntry(uint8_t bits) {
  for (int e = kEntryFirst; e <= kEntryLast; ++e)
    if (bits & (1u << e)) return e;
  return 0;
}

// Reports and hands back the same code, so that a caller can fail with a single return statement.
int TableFull(const char* table, size_t size) {
  ReportError(kErrTableFull, "%s, %u bytes", table, (unsigned)size);
  return kErrTableFull;
}

// Cell continuity of a chain: where the next source cell picks up from the last one.
struct CellWalk {
  const SourceVob* vob = nullptr;
  int cellId = 0;
  // Describes the last script cell that covered any source cells; BuildChainImage updates it after
  // that cell's final source cell.
  bool previousStillOrCommand = false;
  bool first = true;
};

// Compares a source cell with the one before it in the walk, then makes it the new reference.
// cellId is the VOB id times 256 plus the cell number, so the low byte is the cell within its VOB.
// The first cell of a chain gets no flags. Both VOBs must have at least one VOBU, because a change
// of VOB reads the last one and the first one.
uint8_t CellFlags(CellWalk& walk, const SourceVob& vob, int cellId, bool startOfScriptCell) {
  uint8_t flags = 0;
  if (!walk.first) {
    bool continuous = false;
    if (walk.vob == &vob) {
      continuous = cellId == walk.cellId + 1;
      // A gap is a warning, not an error: the cell is still written, just without the seamless
      // flag.
      if (!continuous) ReportError(kWarnCellNotAdjacent, "%s, %s", vob.fileName.c_str(), vob.fileName.c_str());
    } else {
      const VobuEntry& last = walk.vob->vobus.back();
      const VobuEntry& next = vob.vobus.front();
      // Crossing into another VOB is continuous only from the last cell of the old one to cell 1
      // of the new one, and only if the video timestamps meet exactly.
      continuous = (cellId & 0xFF) == 1 && (walk.cellId & 0xFF) == walk.vob->cellCount &&
                   last.videoEnd == next.videoStart;
      if (!continuous)
        ReportError(kWarnCellVobChange, "%s, %s", walk.vob->fileName.c_str(), vob.fileName.c_str());
    }
    // A still or a command at the end of the previous script cell interrupts playback, so the join
    // after it is not marked seamless. Joins inside one script cell are not affected.
    bool seamless = continuous && !(startOfScriptCell && walk.previousStillOrCommand);
    if (seamless) flags |= 0x08;
    // Marks a clock discontinuity. Cell 3 of VOB 1 is 259 and cell 1 of VOB 2 is 513, so a change
    // of VOB sets this even where the join is seamless.
    if (cellId != walk.cellId + 1) flags |= 0x02;
  }
  walk.first = false;
  walk.vob = &vob;
  walk.cellId = cellId;
  return flags;
}

// Chain indexes count from 0 in the code but from 1 in messages, hence the added one.
int CompileFailure(int code, int domain, size_t chain, const char* button = nullptr) {
  if (button) ReportError(code, "%s, %u, %s", DomainName(domain), (unsigned)(chain + 1), button);
  else ReportError(code, "%s, %u", DomainName(domain), (unsigned)(chain + 1));
  return code;
}

// The pre, post and cell command areas of one chain.
int BuildCommands(const AuthorState& state, const PgcList& list, ProgramChain& chain, size_t index,
                  int domain, bool jumpPad, int jumpPadEntry, PgcImage& img) {
  CompileContext context;
  context.state = &state;
  context.domainList = &list;
  context.owner = &chain;
  context.domain = domain;

  InstructionList pre;
  // The jump pad goes in front of the chain's own pre commands, so it gets to act before they do.
  if (jumpPad) BuildJumpPadCode(domain, jumpPadEntry, state, pre, &list);
  if (chain.pre) {
    if (!CompileCommands(pre, 0, context, chain.pre.get())) return CompileFailure(kErrPreCompile, domain, index);
  } else if (!chain.buttons.empty()) {
    pre.push_back(kHighlightFirstButton);
  }

  InstructionList post;
  // When the author has claimed all general registers, none is left to carry the button number, so
  // no dispatcher is built. CompileButtonCommands refuses longer button commands in that case.
  const bool dispatch = !chain.buttons.empty() && !state.allGprm;
  if (dispatch) {
    post.push_back(kCopyButtonRegister);
    post.push_back(kClearButtonRegister);
    // Reserves one slot per button right after the copy and clear; button b owns post[2 + b]. A
    // slot left as a no-op falls through to the ordinary post commands.
    post.insert(post.end(), chain.buttons.size(), kNop);
  }
  if (chain.post) {
    if (!CompileCommands(post, 0, context, chain.post.get())) return CompileFailure(kErrPostCompile, domain, index);
  } else {
    // Besides ending the chain, the exit keeps control from running on into the button blocks
    // appended below.
    post.push_back(kExit);
  }
  if (dispatch) {
    bool anyBlock = false;
    for (size_t b = 0; b < chain.buttons.size(); ++b) {
      const ButtonSpec& button = chain.buttons[b];
      // Compiled on its own first, just to learn its length; the copy that runs is compiled into
      // post further down.
      InstructionList alone;
      if (!CompileCommands(alone, 0, context, button.command.get()))
        return CompileFailure(kErrButtonCompile, domain, index, button.name.c_str());
      // One instruction sits in the button itself; a button without any runs the post
      // commands, so only longer ones need a block here.
      if (alone.size() <= 1) continue;
      size_t line = post.size() + 1;
      if (!CompileCommands(post, 0, context, button.command.get()))
        return CompileFailure(kErrButtonCompile, domain, index, button.name.c_str());
      // If register 14 holds this button's number, jump to its block. The number is b + 1, the
      // same value that CompileButtonCommands stores in the button.
      post[2 + b] = MakeInstruction(0x00, 0xA1, 0x00, 0x0E, 0x00, (uint8_t)(b + 1), 0x00, (uint8_t)line);
      anyBlock = true;
    }
    // With no block to reach, nothing reads the copied number. The two instructions are
    // overwritten rather than erased, so everything after them keeps its position.
    if (!anyBlock) post[0] = post[1] = kNop;
    // Runs after the slots are filled, so that it works on the finished jumps.
    RunPeephole(post, 0, 0);
  }

  InstructionList cells;
  for (VobSegment& seg : chain.vobs)
    for (CellSpec& cell : seg.cells) {
      if (!cell.command) continue;
      InstructionList one;
      if (!CompileCommands(one, 0, context, cell.command.get())) return CompileFailure(kErrCellCompile, domain, index);
      // A cell refers to its command by a single number, so there is no way to give it a sequence.
      if (one.size() > 1) return CompileFailure(kErrCellCommandLong, domain, index);
      if (one.size() == 1) cells.push_back(one[0]);
    }

  // The image is filled before the limits are checked because CommandTableSize measures the image,
  // not the lists.
  img.pre.assign(pre.begin(), pre.end());
  img.post.assign(post.begin(), post.end());
  img.cell.assign(cells.begin(), cells.end());
  if (CommandTableSize(img) > kMaxCommandTable) {
    ReportError(kErrCommandTableLong, "%s, %u, %u bytes", DomainName(domain), (unsigned)(index + 1),
                (unsigned)CommandTableSize(img));
    return kErrCommandTableLong;
  }
  if (pre.size() + post.size() + cells.size() > 255) return TableFull("command table", CommandTableSize(img));
  return 0;
}

int BuildChainImage(const AuthorState& state, const PgcList& list, const DomainAttributes& attrs,
                    ProgramChain& chain, size_t index, int domain, bool jumpPad, int jumpPadEntry,
                    PgcImage& img) {
  // The image must arrive empty: cells and programs are appended to it, and their numbers come
  // from its current size.
  if (int err = BuildCommands(state, list, chain, index, domain, jumpPad, jumpPadEntry, img)) return err;
  const int tps = DomainTicksPerSecond(attrs);

  // Cells, in chain order, one entry per source cell of every script cell.
  CellWalk walk;
  int64_t total = 0;
  int cellCommand = 0;
  for (VobSegment& seg : chain.vobs) {
    const SourceVob& src = *seg.source;
    for (CellSpec& cell : seg.cells) {
      // Counted before the test for an empty cell, because BuildCommands stores the command of
      // such a cell too. Counting later would shift the command numbers of all cells after it.
      if (cell.command) ++cellCommand;
      int covered = cell.endSourceCell - cell.firstSourceCell;
      if (covered <= 0) continue;
      // A marked cell starts a program, recorded as the number of its first cell, counting from 1.
      // If a marked script cell covers three source cells and another marked one follows, the map
      // is 1, 4.
      if (cell.mark != 0) img.programMap.push_back((uint8_t)(img.playback.size() + 1));
      for (int n = cell.firstSourceCell; n < cell.endSourceCell; ++n) {
        size_t first = 0, last = 0;
        SourceCellVobus(src, n, &first, &last);
        CellPlayback p;
        p.flags = CellFlags(walk, src, src.vobId * 256 + n, n == cell.firstSourceCell);
        // The still and the command belong to the end of the script cell, so only its last source
        // cell carries them; otherwise they would take effect in the middle.
        if (n == cell.endSourceCell - 1) {
          p.still = (uint8_t)cell.still;
          p.command = cell.command ? (uint8_t)cellCommand : 0;
        }
        int64_t ticks = src.vobus[last].end - src.vobus[first].start;
        total += ticks;
        p.playbackTime = TicksToPlaybackTime(ticks, tps);
        p.firstSector = src.vobus[first].sector;
        // This is where the last VOBU begins; lastSector is where that VOBU ends.
        p.lastVobuSector = src.vobus[last].sector;
        p.lastSector = src.vobus[last].lastSector;
        img.playback.push_back(p);
        CellPosition pos;
        pos.vobId = (uint16_t)src.vobId;
        pos.cell = (uint8_t)n;
        img.positions.push_back(pos);
      }
      walk.previousStillOrCommand = cell.still != 0 || cell.command != nullptr;
    }
  }
  // Must come before the counts are narrowed to a byte. It covers the programs as well, since each
  // program has at least one cell.
  if (img.playback.size() > 255) return TableFull("cells of a program chain", img.playback.size());
  img.programs = (uint8_t)img.programMap.size();
  img.cells = (uint8_t)img.playback.size();
  // Converted from the summed ticks rather than by adding up the cell times, so rounding in the
  // single cells does not accumulate.
  img.playbackTime = TicksToPlaybackTime(total, tps);

  // Substreams count from 1, and 0 or less means the stream is absent and its control word is left
  // alone. Substream 3 gives 0x82 in the high byte, so 0x8200.
  for (size_t a = 0; a < attrs.audio.size() && a < 8; ++a)
    if (attrs.audio[a].substream > 0) img.audioControl[a] = (uint16_t)((0x80 + attrs.audio[a].substream - 1) << 8);
  for (int k = 0; k < attrs.subpictureCount && k < kMaxSubpictureStreams; ++k) {
    uint32_t v = 0;
    bool any = false;
    for (int m = 0; m < kDisplayModes; ++m) {
      // Bit 7 of the authored byte says the stream is set for this display mode, and the low bits
      // hold its number. The modes are packed from the top byte down, with the top bit of the word
      // marking the stream as available: 0x80, 0x81, 0, 0 becomes 0x80010000.
      uint8_t s = chain.streams[k][m];
      if (s & 0x80) any = true;
      v |= (uint32_t)(s & 0x7F) << (24 - 8 * m);
    }
    if (any) v |= 0x80000000u;
    img.subpictureControl[k] = v;
  }
  img.still = (uint8_t)chain.stillTime;
  for (int i = 0; i < 16; ++i) {
    // A chain without a palette is treated as one whose entries are all free.
    uint32_t c = chain.palette ? chain.palette->colours[i] : kPaletteFreeEntry;
    img.palette[i] = c == kPaletteFreeEntry ? kFreeEntryOnDisc : c;
  }
  return 0;
}

// The program-chain table of one menu language unit: its chains, then the small chains
// that make an entry reachable when its chain is already listed under a lower entry.
int BuildMenuPgcit(const AuthorState& state, PgcList& list, const DomainAttributes& attrs, int domain,
                   std::vector<PgcitEntry>& out) {
  // The jump pad belongs to one entry per domain: the last one in a title set's menus, the first
  // one in the video manager's.
  const int padEntry = domain == kDomainVtsm ? kEntryLast : kEntryFirst;
  // Authored chains come first and in list order, so chain i is number i + 1 in the table. The
  // links written below rely on that.
  for (size_t i = 0; i < list.chains.size(); ++i) {
    ProgramChain& chain = *list.chains[i];
    int lowest = LowestEntry(chain.entries);
    PgcitEntry entry;
    // The category has room for one entry number, so a chain is listed under its lowest one; entry
    // 3 gives 0x83.
    entry.category = lowest ? (uint8_t)(0x80 + lowest) : 0;
    bool pad = state.jumpPad && lowest == padEntry;
    if (int err = BuildChainImage(state, list, attrs, chain, i, domain, pad, padEntry, entry.pgc)) return err;
    out.push_back(std::move(entry));
  }
  const int tps = DomainTicksPerSecond(attrs);
  // Suppose chain 2 serves entries 3 and 5. It is already listed as 0x83, so entry 5 gets a small
  // chain with category 0x85 whose pre commands link to chain 2. An entry that no chain carries is
  // passed over unless the jump pad is on.
  for (int e = kEntryFirst; e <= kEntryLast; ++e) {
    if (!(list.entryFlags & (1u << e))) continue;
    size_t carrier = list.chains.size();
    for (size_t i = 0; i < list.chains.size(); ++i)
      if (list.chains[i]->entries & (1u << e)) {
        carrier = i;
        break;
      }
    bool carried = carrier < list.chains.size();
    if (carried && LowestEntry(list.chains[carrier]->entries) == e) continue;
    if (!carried && !state.jumpPad) continue;
    PgcitEntry entry;
    entry.category = (uint8_t)(0x80 + e);
    InstructionList code;
    if (e == padEntry) BuildJumpPadCode(domain, e, state, code, &list);
    // Comes after any jump pad code, since nothing behind a link would run.
    if (carried) code.push_back(MakeInstruction(0x20, 0x04, 0, 0, 0, 0, 0, (uint8_t)(carrier + 1)));
    if (code.size() > (size_t)kMaxEntryChainInstructions) {
      ReportError(kErrEntryChainTooLong, "%s, %s", DomainName(domain), EntryName(e));
      return kErrEntryChainTooLong;
    }
    entry.pgc.pre.assign(code.begin(), code.end());
    entry.pgc.playbackTime = TicksToPlaybackTime(0, tps);
    for (uint32_t& c : entry.pgc.palette) c = kFreeEntryOnDisc;
    out.push_back(std::move(entry));
  }
  return 0;
}

// The menu program-chain table of a domain: one language unit per menu unit. A title
// set's unit tells which entries it has; the video manager's says only that its title
// menu exists.
int BuildMenuPgciUt(const AuthorState& state, MenuSet& menus, int domain, TableWriter& out) {
  std::vector<PgciLanguageUnit> units;
  for (const std::unique_ptr<MenuLanguageUnit>& u : menus.units) {
    PgciLanguageUnit unit;
    unit.lang[0] = u->lang[0];
    unit.lang[1] = u->lang[1];
    unit.existence = domain == kDomainVtsm ? u->list.entryFlags : 0x80;
    if (int err = BuildMenuPgcit(state, u->list, menus.attributes, domain, unit.pgcit)) return err;
    units.push_back(std::move(unit));
  }
  if (!WritePgciUt(out, units)) return TableFull(domain == kDomainVtsm ? "VTSM_PGCI_UT" : "VMGM_PGCI_UT", out.size());
  return 0;
}

// Copies the domain's attributes into the form the header writer takes, cutting the streams down
// to what the target block can hold.
AttributeInfo AttributesOf(const DomainAttributes& d, bool menu) {
  AttributeInfo info;
  info.mpegFormat = d.video[kVideoMpeg];
  info.tvSystem = d.video[kVideoTvSystem];
  info.aspect = d.video[kVideoAspect];
  info.widescreen = d.video[kVideoWidescreen];
  info.caption = d.video[kVideoCaption];
  info.resolution = d.video[kVideoResolution];
  // A menu block has room for one audio and one subpicture stream.
  size_t audioRoom = menu ? 1 : 8, subRoom = menu ? 1 : 32;
  for (size_t a = 0; a < d.audio.size() && a < audioRoom; ++a) {
    AttributeInfo::Audio x;
    const AudioAttributes& s = d.audio[a].attr;
    x.format = s.format;
    x.quant = s.quant;
    x.surround = s.surround;
    x.channels = s.channels;
    x.sampleRate = s.sampleRate;
    x.langKind = s.langKind;
    x.lang[0] = s.lang[0];
    x.lang[1] = s.lang[1];
    info.audio.push_back(x);
  }
  for (int k = 0; k < d.subpictureCount && (size_t)k < subRoom; ++k) {
    AttributeInfo::Subpicture x;
    // Streams beyond the described ones are still added, with default attributes, so that the
    // number written agrees with subpictureCount.
    if ((size_t)k < d.subpictures.size()) {
      x.langKind = d.subpictures[k].langKind;
      x.lang[0] = d.subpictures[k].lang[0];
      x.lang[1] = d.subpictures[k].lang[1];
    }
    info.subpictures.push_back(x);
  }
  return info;
}

// Cell address table and VOBU address map of a domain.
int BuildAddressTables(const DomainAttributes& domain, TableWriter& cadt, TableWriter& admap) {
  std::vector<CellAddress> cells;
  std::vector<uint32_t> sectors;
  int vobs = 0;
  for (const std::unique_ptr<SourceVob>& owned : domain.sources) {
    const SourceVob& src = *owned;
    // Sources without VOBUs have no sectors to list, and they are left out of the VOB count too.
    if (src.vobus.empty()) continue;
    ++vobs;
    // Cells count from 1 within their VOB, and each is listed whether or not a chain plays it.
    for (int n = 1; n <= src.cellCount; ++n) {
      size_t first = 0, last = 0;
      SourceCellVobus(src, n, &first, &last);
      CellAddress a;
      a.vobId = (uint16_t)src.vobId;
      a.cellId = (uint8_t)n;
      a.firstSector = src.vobus[first].sector;
      a.lastSector = src.vobus[last].lastSector;
      cells.push_back(a);
    }
    for (const VobuEntry& e : src.vobus) sectors.push_back(e.sector);
  }
  if (!WriteCAdt(cadt, vobs, cells)) return TableFull("C_ADT", 8 + 12 * cells.size());
  if (!WriteVobuAdmap(admap, sectors)) return TableFull("VOBU_ADMAP", 4 + 4 * sectors.size());
  return 0;
}

bool DomainHasVobus(const DomainAttributes& domain) {
  for (const std::unique_ptr<SourceVob>& s : domain.sources)
    if (!s->vobus.empty()) return true;
  return false;
}

}  // namespace

// Builds the time search map of a title: one VOBU sector for every unit seconds of chain time. The
// source cells are first laid end to end on one time line, then the map times are looked up on it
// in rising order. A chain without cells gives unit 1 and no entries, and the lookup is not
// called.
TimeMap BuildTimeMap(const ProgramChain& chain, int tps) {
  struct Piece {
    const SourceVob* vob;
    size_t first, last;
    int64_t chainStart, length;
  };
  std::vector<Piece> pieces;
  int64_t total = 0;
  for (const VobSegment& seg : chain.vobs)
    for (const CellSpec& cell : seg.cells)
      for (int n = cell.firstSourceCell; n < cell.endSourceCell; ++n) {
        Piece p;
        p.vob = seg.source;
        SourceCellVobus(*seg.source, n, &p.first, &p.last);
        p.chainStart = total;
        p.length = p.vob->vobus[p.last].end - p.vob->vobus[p.first].start;
        total += p.length;
        pieces.push_back(p);
      }
  TimeMap map;
  // The last whole second that lies before the end. A chain of exactly 10 seconds gives 9, so no
  // entry points at the end itself.
  int64_t s = total > 0 ? (total - 1) / tps : 0;
  // Rounds up to the smallest step that keeps the map within 2040 entries. Two hours give s =
  // 7199, a unit of 4 seconds and 1799 entries.
  int64_t unit = s == 0 ? 1 : (s + 2039) / 2040;
  int64_t n = s / unit;
  map.unit = (uint8_t)unit;
  size_t piece = 0, vobu = pieces.empty() ? 0 : pieces[0].first;
  // Where chain time t plays, as (piece, VOBU); both only move forward as t grows.
  auto locate = [&](int64_t t, size_t* pieceOut, size_t* vobuOut) {
    while (piece + 1 < pieces.size() && pieces[piece + 1].chainStart <= t) {
      ++piece;
      vobu = pieces[piece].first;
    }
    const Piece& p = pieces[piece];
    const std::vector<VobuEntry>& v = p.vob->vobus;
    // Converts chain time to the VOB's own clock, which need not start at zero for this cell.
    int64_t at = v[p.first].start + (t - p.chainStart);
    while (vobu < p.last && v[vobu + 1].start <= at) ++vobu;
    *pieceOut = piece;
    *vobuOut = vobu;
    return t < total;
  };
  for (int64_t k = 0; k < n; ++k) {
    size_t pk = 0, vk = 0;
    // Entry k stands for time (k + 1) * unit; time zero has no entry.
    locate((k + 1) * unit * tps, &pk, &vk);
    uint32_t entry = pieces[pk].vob->vobus[vk].sector;
    // Looking ahead to the next entry moves the shared cursor, so its position is kept and put
    // back afterwards.
    size_t savedPiece = piece, savedVobu = vobu;
    size_t pn = 0, vn = 0;
    bool exists = k + 1 < n && locate((k + 2) * unit * tps, &pn, &vn);
    piece = savedPiece;
    vobu = savedVobu;
    // The top bit marks a break after this entry: the next one lies in another source cell, or
    // there is no next one.
    if (!exists || pn != pk) entry |= 0x80000000u;
    map.entries.push_back(entry);
  }
  return map;
}

namespace {

// Assembles tables into a file image, each at whole sectors.
struct FileImage {
  std::vector<uint8_t> bytes;
  // Returns the sector where the table starts. Padding on both sides keeps the image at whole
  // sectors: with 2048-byte sectors, a table of 5000 bytes takes three, and the next one starts on
  // the fourth.
  uint32_t Append(const TableWriter& table) {
    uint32_t sector = SectorsOf(bytes.size());
    bytes.resize((size_t)sector * kSector, 0);
    bytes.insert(bytes.end(), table.bytes().begin(), table.bytes().end());
    bytes.resize((size_t)SectorsOf(bytes.size()) * kSector, 0);
    return sector;
  }
};

// The backup has the same bytes as the IFO and is not attempted if the IFO fails.
int WriteTwice(const std::string& ifo, const std::string& bup, const std::vector<uint8_t>& bytes) {
  if (int err = WriteWholeFile(ifo, bytes)) return err;
  return WriteWholeFile(bup, bytes);
}

}  // namespace

int DomainTicksPerSecond(const DomainAttributes& domain) {
  int rate = domain.video[kVideoFrameRate];
  // 90090 is 90000 times 1.001: thirty frames at 30000/1001 per second last exactly 90090 ticks.
  // Rate code 0 is handled the same way.
  return (rate == 0 || rate == 1 || rate == 4 || rate == 7) ? 90090 : 90000;
}

bool MenuSetHasMenus(const MenuSet& menus, bool jumpPad) {
  // The jump pad needs menu chains to live in, so it counts as having menus even if none were
  // authored. Otherwise the first language unit decides.
  return jumpPad || (!menus.units.empty() && !menus.units[0]->list.chains.empty());
}

uint32_t DomainSectors(const DomainAttributes& domain) {
  uint32_t sectors = 0;
  // The last source with any VOBUs sets the result, which relies on the sources being in file
  // order. A domain without VOBUs gives 0.
  for (const std::unique_ptr<SourceVob>& s : domain.sources)
    if (!s->vobus.empty()) sectors = s->vobus.back().lastSector + 1;
  return sectors;
}

int WriteWholeFile(const std::string& name, const std::vector<uint8_t>& bytes) {
  // Binary mode matters here: text mode would expand each 0x0A byte and shift everything after it.
  int fd = _wopen(Utf8ToWide(name).c_str(), _O_WRONLY | _O_CREAT | _O_TRUNC | _O_BINARY, _S_IREAD | _S_IWRITE);
  if (fd < 0) {
    ReportError(kErrInfoWrite, "%s, %s", name.c_str(), strerror(errno));
    return kErrInfoWrite;
  }
  size_t done = 0;
  while (done < bytes.size()) {
    int n = _write(fd, bytes.data() + done, (unsigned)std::min<size_t>(bytes.size() - done, 1 << 20));
    // Zero bytes written also counts as failure, or the loop would never end. The partly written
    // file stays on disk.
    if (n <= 0) {
      ReportError(kErrInfoWrite, "%s, %s", name.c_str(), n < 0 ? strerror(errno) : "short write");
      _close(fd);
      return kErrInfoWrite;
    }
    done += (size_t)n;
  }
  // A write error may surface only on closing, so the result is checked before reporting success.
  if (_close(fd) != 0) {
    ReportError(kErrInfoWrite, "%s, %s", name.c_str(), strerror(errno));
    return kErrInfoWrite;
  }
  return 0;
}

// Produces the eight command bytes stored in each button of a chain. A single instruction goes in
// directly; anything else is routed through the dispatcher that BuildCommands places in the post
// commands. The results point to the chain's ButtonSpec objects, so the chain must outlive them.
int CompileButtonCommands(const AuthorState& state, const PgcList& list, const ProgramChain& chain,
                          size_t chainIndex, std::vector<NavButton>& out) {
  CompileContext context;
  context.state = &state;
  context.domainList = &list;
  context.owner = &chain;
  context.domain = list.kind;
  out.clear();
  for (size_t b = 0; b < chain.buttons.size(); ++b) {
    const ButtonSpec& button = chain.buttons[b];
    InstructionList code;
    if (!CompileCommands(code, 0, context, button.command.get()))
      return CompileFailure(kErrButtonCompile, list.kind, chainIndex, button.name.c_str());
    NavButton nav;
    nav.def = &button;
    if (code.size() == 1) {
      memcpy(nav.command, code[0].data(), 8);
    } else if (state.allGprm) {
      // Without a spare register a sequence cannot be dispatched and is refused. A button without
      // commands passes and keeps its default bytes.
      if (!code.empty()) {
        ReportError(kErrButtonNeedsBlock, "%s", button.name.c_str());
        return kErrButtonNeedsBlock;
      }
    } else {
      // Sets register 15 to the button's number and goes on to the post commands in the same
      // instruction. A button without commands also takes this path; its slot there is a no-op, so
      // the ordinary post commands run.
      const uint8_t dispatch[8] = {0x71, 0x01, 0x00, 0x0F, 0x00, (uint8_t)(b + 1), 0x00, 0x0D};
      memcpy(nav.command, dispatch, 8);
    }
    out.push_back(nav);
  }
  return 0;
}

int BuildNavDomainPlan(const AuthorState& state, DomainAttributes& domain, const std::string& base,
                       int mode, NavDomainPlan& plan) {
  // Audio slots are rebuilt from scratch but VOB plans are appended, so the plan should come in
  // without any. It keeps pointers to the domain's sources.
  plan.baseName = base;
  plan.mode = mode;
  plan.ticksPerSecond = DomainTicksPerSecond(domain);
  plan.audioSlots.clear();
  static const int kSlotBase[5] = {0, 0, 8, 16, 24};  // by audio format: ac3, mp2, pcm, dts
  for (const AudioStream& a : domain.audio) {
    int format = a.attr.format;
    // Gives -1 for an absent stream or a format outside 1 to 4. Format 3 with substream 2 gives 16
    // + 1 = 17.
    plan.audioSlots.push_back(a.substream > 0 && format >= 1 && format <= 4 ? kSlotBase[format] + a.substream - 1 : -1);
  }
  const unsigned allowed = AllowedDisplayModes(domain);
  for (const std::unique_ptr<SourceVob>& owned : domain.sources) {
    NavVobPlan vp;
    vp.vob = owned.get();
    const ProgramChain* owner = owned->owner;
    // Takes the substream of the first display mode that has one set, or -1. A source without an
    // owning chain gets -1 throughout.
    for (int k = 0; k < domain.subpictureCount && k < kMaxSubpictureStreams; ++k) {
      int sub = -1;
      if (owner)
        for (int m = 0; m < kDisplayModes && sub < 0; ++m)
          if (owner->streams[k][m] & 0x80) sub = owner->streams[k][m] & 0x1F;
      vp.subpictureSubstreams.push_back(sub);
    }
    if (owner && !owner->buttons.empty()) {
      const PgcList& list = *owner->list;
      // Needed only to name the chain in an error message.
      size_t index = 0;
      for (size_t i = 0; i < list.chains.size(); ++i)
        if (list.chains[i].get() == owner) index = i;
      if (int err = CompileButtonCommands(state, list, *owner, index, vp.buttons)) return err;
      // One button group per allowed display mode, three at most, each tied to the substream that
      // subpicture stream 0 uses in that mode.
      for (int m = 0; m < kDisplayModes && vp.groupCount < 3; ++m) {
        if (!(allowed & (1u << m))) continue;
        vp.groupMode[vp.groupCount] = m;
        uint8_t s = owner->streams[0][m];
        vp.groupSubstream[vp.groupCount] = (s & 0x80) ? (s & 0x1F) : -1;
        ++vp.groupCount;
      }
    }
    plan.vobs.push_back(vp);
  }
  return 0;
}

int WriteVtsIfoFiles(const AuthorState& state, MenuSet& menus, PgcList& titles, const std::string& base) {
  const bool hasMenus = MenuSetHasMenus(menus, state.jumpPad);
  DomainAttributes& ta = *titles.attributes;
  DomainAttributes& ma = menus.attributes;
  if (titles.chains.size() > (size_t)kMaxTitles) {
    ReportError(kErrTooManyTitles, "%u", (unsigned)titles.chains.size());
    return kErrTooManyTitles;
  }

  // Part-of-title search: chapters as (chain, program).
  std::vector<std::vector<PttEntry>> ptt;
  for (size_t i = 0; i < titles.chains.size(); ++i) {
    std::vector<PttEntry> chapters;
    int program = 0;
    for (const VobSegment& seg : titles.chains[i]->vobs)
      for (const CellSpec& cell : seg.cells) {
        // Must skip the same cells as BuildChainImage, or chapters would point at the wrong
        // programs. Any nonzero mark starts a program, but only mark 1 is a chapter: marks 1, 2, 1
        // give programs 1 to 3 with chapters at 1 and 3.
        if (cell.endSourceCell <= cell.firstSourceCell || cell.mark == 0) continue;
        ++program;
        if (cell.mark == 1) chapters.push_back(PttEntry{(uint16_t)(i + 1), (uint16_t)program});
      }
    ptt.push_back(chapters);
  }
  TableWriter pttTable(kSearchTableArea);
  if (!WritePttSrpt(pttTable, ptt)) return TableFull("VTS_PTT_SRPT", pttTable.size());

  std::vector<PgcitEntry> titleChains;
  for (size_t i = 0; i < titles.chains.size(); ++i) {
    PgcitEntry entry;
    // The limit of 99 titles checked above keeps this within a byte, at most 0xE3.
    entry.category = (uint8_t)(0x80 + i + 1);
    if (int err = BuildChainImage(state, titles, ta, *titles.chains[i], i, kDomainVts, false, 0, entry.pgc)) return err;
    titleChains.push_back(std::move(entry));
  }
  TableWriter pgcit(kUnboundedArea);
  if (!WritePgcit(pgcit, titleChains)) return TableFull("VTS_PGCIT", pgcit.size());

  TableWriter pgciUt(kUnboundedArea);
  if (hasMenus)
    if (int err = BuildMenuPgciUt(state, menus, kDomainVtsm, pgciUt)) return err;

  std::vector<TimeMap> maps;
  for (const std::unique_ptr<ProgramChain>& chain : titles.chains) maps.push_back(BuildTimeMap(*chain, DomainTicksPerSecond(ta)));
  TableWriter tmap(kUnboundedArea);
  if (!WriteTmapti(tmap, maps)) return TableFull("VTS_TMAPTI", tmap.size());

  // Menus can exist without any video, for instance when only the jump pad asks for them; the
  // address tables are then left out.
  const bool menuVobs = hasMenus && DomainHasVobus(ma);
  TableWriter menuCAdt(kSearchTableArea), menuAdmap(kUnboundedArea);
  if (menuVobs)
    if (int err = BuildAddressTables(ma, menuCAdt, menuAdmap)) return err;
  TableWriter titleCAdt(kSearchTableArea), titleAdmap(kUnboundedArea);
  if (int err = BuildAddressTables(ta, titleCAdt, titleAdmap)) return err;

  VtsiLayout layout;
  FileImage image;
  // Keeps sector 0 free for the header, so the first table lands in sector 1.
  image.bytes.assign(kSector, 0);
  layout.pttSrpt = image.Append(pttTable);
  layout.pgcit = image.Append(pgcit);
  if (hasMenus) layout.pgciUt = image.Append(pgciUt);
  layout.tmapti = image.Append(tmap);
  if (menuVobs) {
    layout.menuCAdt = image.Append(menuCAdt);
    layout.menuAdmap = image.Append(menuAdmap);
  }
  layout.titleCAdt = image.Append(titleCAdt);
  layout.titleAdmap = image.Append(titleAdmap);
  // Taken after the last table has been appended, since it is the size of the whole file.
  layout.ifoSectors = SectorsOf(image.bytes.size());
  layout.menuVobSectors = menuVobs ? DomainSectors(ma) : 0;
  layout.titleVobSectors = DomainSectors(ta);
  layout.menuAttributesSet = hasMenus;
  WriteAttributeBlock(layout.menuAttributes, sizeof layout.menuAttributes, AttributesOf(ma, true));
  WriteAttributeBlock(layout.titleAttributes, sizeof layout.titleAttributes, AttributesOf(ta, false));
  WriteVtsiMat(image.bytes.data(), layout);
  return WriteTwice(base + "_0.IFO", base + "_0.BUP", image.bytes);
}

int WriteVmgIfoFiles(const AuthorState& state, const ProgramChain* fpc, MenuSet& menus, const std::string& videoTs) {
  const bool hasMenus = MenuSetHasMenus(menus, state.jumpPad);
  DomainAttributes& ma = menus.attributes;
  const PgcList* firstList = menus.units.empty() ? nullptr : &menus.units[0]->list;

  // First-play chain: pre commands only.
  PgcImage fp;
  InstructionList code;
  if (fpc) {
    // This chain runs before any domain is playing, so anything beyond pre commands is refused
    // rather than dropped.
    if (fpc->post || !fpc->vobs.empty() || !fpc->buttons.empty() || fpc->entries) {
      ReportError(kErrFpcRefused, "%s", "first-play chain with post commands, vobs, buttons or entries");
      return kErrFpcRefused;
    }
    CompileContext context;
    context.state = &state;
    context.domainList = firstList;
    context.owner = nullptr;
    context.domain = kDomainVmgm;
    if (fpc->pre && !CompileCommands(code, 0, context, fpc->pre.get())) {
      ReportError(kErrFpcCompile, "%s", "fpc");
      return kErrFpcCompile;
    }
  } else if (hasMenus) {
    // Without an authored first-play chain, the disc starts in the manager's menu if there is one,
    // else in the menus of the first title set, else at title 1.
    code.push_back(MakeInstruction(0x30, 0x06, 0, 0, 0, 0x42, 0, 0));
  } else if (!state.vtsTable.empty() && state.vtsTable[0].hasMenus) {
    code.push_back(MakeInstruction(0x30, 0x06, 0, 0x01, 0x01, 0x83, 0, 0));
  } else {
    code.push_back(MakeInstruction(0x30, 0x02, 0, 0, 0, 0x01, 0, 0));
  }
  fp.pre.assign(code.begin(), code.end());
  fp.playbackTime = TicksToPlaybackTime(0, DomainTicksPerSecond(ma));
  for (uint32_t& c : fp.palette) c = kFreeEntryOnDisc;
  // The chain shares sector 0 with the header, starting at 0x400, and its fixed part takes 236
  // bytes. In a 2048-byte sector that leaves 788 bytes for its command table.
  if (0x400 + 236 + CommandTableSize(fp) > kSector) return TableFull("first-play chain", 236 + CommandTableSize(fp));
  TableWriter fpTable(kSector - 0x400);
  if (!WritePgc(fpTable, fp)) return TableFull("first-play chain", fpTable.size());

  // Titles of all title sets, in number order.
  std::vector<TitleInfo> titles;
  std::vector<VtsAttributes> atrt;
  const uint32_t menuSectors = DomainHasVobus(ma) ? DomainSectors(ma) : 0;
  std::vector<uint32_t> setStart;
  for (size_t j = 0; j < state.vtsTable.size(); ++j) {
    const VtsSummary& s = state.vtsTable[j];
    for (int t = 0; t < s.titles; ++t) {
      TitleInfo info;
      // A title without a recorded chapter count is listed with 0 chapters.
      info.chapters = (uint16_t)(t < (int)s.chapters.size() ? s.chapters[t] : 0);
      info.titleSet = (uint8_t)(j + 1);
      info.titleInSet = (uint8_t)(t + 1);
      titles.push_back(info);
    }
    VtsAttributes a;
    a.category = s.category;
    memcpy(a.attributes, s.attributes, sizeof a.attributes);
    atrt.push_back(a);
  }
  if (titles.size() > (size_t)kMaxTitles) {
    ReportError(kErrTooManyTitles, "%u", (unsigned)titles.size());
    return kErrTooManyTitles;
  }

  TableWriter pgciUt(kUnboundedArea);
  if (hasMenus)
    if (int err = BuildMenuPgciUt(state, menus, kDomainVmgm, pgciUt)) return err;
  TableWriter vtsAtrt(kUnboundedArea);
  if (!WriteVtsAtrt(vtsAtrt, atrt)) return TableFull("VTS_ATRT", vtsAtrt.size());
  const bool menuVobs = menuSectors > 0;
  TableWriter menuCAdt(kSearchTableArea), menuAdmap(kUnboundedArea);
  if (menuVobs)
    if (int err = BuildAddressTables(ma, menuCAdt, menuAdmap)) return err;

  // The title search table's sectors depend on the file's size, which it does not change:
  // lay out with a placeholder of the right size first.
  TableWriter ttSrpt(kUnboundedArea);
  WriteTtSrpt(ttSrpt, titles);
  VmgiLayout layout;
  FileImage image;
  image.bytes.assign(kSector, 0);
  layout.ttSrpt = image.Append(ttSrpt);
  if (hasMenus) layout.pgciUt = image.Append(pgciUt);
  layout.vtsAtrt = image.Append(vtsAtrt);
  if (menuVobs) {
    layout.menuCAdt = image.Append(menuCAdt);
    layout.menuAdmap = image.Append(menuAdmap);
  }
  layout.ifoSectors = SectorsOf(image.bytes.size());
  layout.menuVobSectors = menuSectors;
  layout.titleSets = (uint16_t)state.vtsTable.size();
  // 0x4EC is 0x400 plus the 236 fixed bytes, so this is the offset of the chain's last byte. A
  // command table of 16 bytes gives 0x4FB.
  layout.firstPlayEnd = 0x4EC + (uint32_t)CommandTableSize(fp) - 1;
  // The manager's IFO, menu video and backup come before the first title set. With 5 IFO sectors
  // and 100 menu sectors, that set starts at 110; if it takes 1000 sectors, the next starts at
  // 1110.
  uint32_t start = 2 * layout.ifoSectors + menuSectors;
  size_t k = 0;
  for (const VtsSummary& s : state.vtsTable) {
    // Walks the titles in the order in which they were collected above; the two loops must stay in
    // step, or titles would get another set's sector.
    for (int t = 0; t < s.titles; ++t) titles[k++].titleSetSector = start;
    start += s.sectors;
  }
  TableWriter finalTt(kUnboundedArea);
  if (!WriteTtSrpt(finalTt, titles)) return TableFull("TT_SRPT", finalTt.size());
  // Overwrites the placeholder in place. Both versions list the same number of titles, so the
  // sizes agree and the tables behind it are not touched.
  memcpy(&image.bytes[(size_t)layout.ttSrpt * kSector], finalTt.bytes().data(), finalTt.size());
  if (hasMenus && menuVobs) {
    layout.menuAttributesSet = true;
    WriteAttributeBlock(layout.menuAttributes, sizeof layout.menuAttributes, AttributesOf(ma, true));
  }
  WriteVmgiMat(image.bytes.data(), layout);
  // Copied in after the header has been written to the same sector; the size check above keeps it
  // from reaching the first table.
  memcpy(&image.bytes[0x400], fpTable.bytes().data(), fpTable.size());
  return WriteTwice(videoTs + "\\VIDEO_TS.IFO", videoTs + "\\VIDEO_TS.BUP", image.bytes);
}
