// dvdcheck: an independent check of a VIDEO_TS folder.
//
//   dvdcheck FOLDER [EXPECTATION...] [-f FILE]
//
// The folder is read by libdvdread and played by libdvdnav in a child process, whose output
// (the readers' own complaints included) is collected by the parent: any "CHECK_VALUE
// failed", "Zero check failed" or "Invalid IFO" line counts as a failure, as does a child
// that crashes. The parent itself checks the files: AUDIO_TS present, sizes in whole
// sectors, VOBs below 1 GiB, each IFO equal to its BUP.
//
// Expectations (one per argument, or one per line of FILE; '#' starts a comment):
//   titlesets N            number of title sets
//   titles N               number of titles of the disc
//   title T chapters C [seconds S] [tolerance D] [vts V] [cells K]
//   vts V video ntsc|pal 4:3|16:9 [audio N] [menus yes|no]
//   vmgmenus N             number of video-manager menu chains
//   path TOKEN...          what libdvdnav plays from first play: T<t>C<c> for a chapter,
//                          VMGM or VTSM for a menu, press<N> for a button activated,
//                          MENU for a menu still left waiting, STOP at the end
//   press N                at each menu still with buttons, activate the next listed button
//   probe X Y N            at the first menu still: the button libdvdnav finds at X,Y
//                          (0 = none)
//   button N at X0 Y0 X1 Y1 [tolerance D]
//                          at the first menu still: button N's highlight rectangle as
//                          the navigation pack gives it (the first button group, the one
//                          libdvdnav uses), each edge within D pixels (default 2)
//   buttons N apart        at the first menu still: N buttons, no two of whose highlight
//                          rectangles share a pixel
//   jumps                  jump to every chapter of every title and check where play starts
// Exit code 0 when everything matched, 1 otherwise.
#include <dirent.h>
#include <dvdnav/dvdnav.h>
#include <dvdread/dvd_reader.h>
#include <dvdread/ifo_read.h>
#include <dvdread/ifo_types.h>
#include <dvdread/nav_read.h>
#include <dvdread/nav_types.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Each process keeps its own count. The child hands its result over through its exit code, and the
// parent then adds one for a child that failed.
int gFailures = 0;

// Reports and counts but does not stop anything, so the caller must return or continue when it
// cannot go on. The flush pushes the line out at once, so it survives if the child crashes later.
void Fail(const char* format, ...) {
  va_list args;
  va_start(args, format);
  printf("FAIL: ");
  vprintf(format, args);
  printf("\n");
  va_end(args);
  fflush(stdout);
  ++gFailures;
}

// Not flushed here, so code that leaves by _exit has to flush stdout first or these lines are
// lost.
void Note(const char* format, ...) {
  va_list args;
  va_start(args, format);
  printf("dvdcheck: ");
  vprintf(format, args);
  printf("\n");
  va_end(args);
}

// A value of -1 means the disc's figure is not compared. The tolerance is in seconds and applies
// on both sides.
struct TitleExpect {
  int chapters = -1, vts = -1, cells = -1;
  double seconds = -1, tolerance = 0.5;
};
// An empty format turns the video comparison off, and -1 does the same for the two numbers. menus
// holds 0 or 1 once given.
struct VtsExpect {
  std::string format, aspect;
  int audio = -1, menus = -1;
};
// The maps are keyed by title and title-set numbers counted from 1. havePath tells "no path line
// given" from a path line without tokens, which expects an empty path.
struct Expectations {
  int titlesets = -1, titles = -1, vmgMenus = -1;
  std::map<int, TitleExpect> title;
  std::map<int, VtsExpect> vts;
  bool havePath = false;
  std::vector<std::string> path;
  // Used up in order over the whole playback, one for each menu still with buttons. Several press
  // lines add to the same list.
  std::vector<int> presses;
  struct Probe {
    int x, y, button;
  };
  std::vector<Probe> probes;
  struct ButtonAt {
    int button, x0, y0, x1, y1, tolerance = 2;
  };
  std::vector<ButtonAt> buttonsAt;
  int buttonsApart = -1;
  bool jumps = false;
};

// Takes one whole expectation as text, so on the command line an expectation of several words must
// be quoted as one argument. Blank and comment-only lines return true; an unknown first word
// returns false, on which main gives up.
bool ParseLine(const std::string& text, Expectations& e) {
  std::string line = text.substr(0, text.find('#'));
  std::istringstream in(line);
  std::string word;
  if (!(in >> word)) return true;
  if (word == "titlesets") return bool(in >> e.titlesets);
  if (word == "titles") return bool(in >> e.titles);
  if (word == "vmgmenus") return bool(in >> e.vmgMenus);
  if (word == "title") {
    int t;
    if (!(in >> t)) return false;
    // Creates the entry with its "not checked" defaults on first use. A second line for the same
    // title changes only the keys it names.
    TitleExpect& x = e.title[t];
    std::string key;
    while (in >> key) {
      if (key == "chapters") in >> x.chapters;
      else if (key == "seconds") in >> x.seconds;
      else if (key == "tolerance") in >> x.tolerance;
      else if (key == "vts") in >> x.vts;
      else if (key == "cells") in >> x.cells;
      else return false;
    }
    // A line that is used up leaves both fail and eof set and is accepted. In "title 1 chapters x"
    // the number fails at the x, before the end of the line, so the result is false.
    return !in.fail() || in.eof();
  }
  if (word == "vts") {
    int v;
    if (!(in >> v)) return false;
    VtsExpect& x = e.vts[v];
    std::string key;
    while (in >> key) {
      if (key == "video") in >> x.format >> x.aspect;
      else if (key == "audio") in >> x.audio;
      else if (key == "menus") {
        std::string yes;
        in >> yes;
        x.menus = yes == "yes";
      } else return false;
    }
    return true;
  }
  if (word == "path") {
    e.havePath = true;
    // The tokens are kept as plain text and later compared exactly, so they must be spelled as
    // Where and Play write them. Further path lines append.
    std::string token;
    while (in >> token) e.path.push_back(token);
    return true;
  }
  if (word == "press") {
    int b;
    while (in >> b) e.presses.push_back(b);
    return true;
  }
  if (word == "probe") {
    Expectations::Probe p;
    if (!(in >> p.x >> p.y >> p.button)) return false;
    e.probes.push_back(p);
    return true;
  }
  if (word == "button") {
    Expectations::ButtonAt b;
    std::string at;
    if (!(in >> b.button >> at >> b.x0 >> b.y0 >> b.x1 >> b.y1) || at != "at") return false;
    std::string key;
    // Without a further word the extraction fails harmlessly and the default tolerance stays.
    if (in >> key) {
      if (key != "tolerance" || !(in >> b.tolerance)) return false;
    }
    e.buttonsAt.push_back(b);
    return true;
  }
  if (word == "buttons") {
    std::string apart;
    if (!(in >> e.buttonsApart >> apart) || apart != "apart") return false;
    return true;
  }
  if (word == "jumps") {
    e.jumps = true;
    return true;
  }
  return false;
}

// ---- files -------------------------------------------------------------------------

bool ReadFile(const std::string& path, std::string& out) {
  // Binary mode keeps the bytes as they are, which the comparison of IFO and BUP relies on. If the
  // file cannot be opened, out is left untouched.
  std::ifstream f(path, std::ios::binary);
  if (!f) return false;
  std::ostringstream s;
  s << f.rdbuf();
  out = s.str();
  return true;
}

// Uses only file-system calls and runs in the parent before the fork, so its findings are printed
// even if the disc crashes the readers.
void CheckFiles(const std::string& folder) {
  struct stat st;
  std::string videoTs = folder + "/VIDEO_TS";
  if (stat(videoTs.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) Fail("no VIDEO_TS folder");
  std::string audioTs = folder + "/AUDIO_TS";
  if (stat(audioTs.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) Fail("no AUDIO_TS folder");
  DIR* dir = opendir(videoTs.c_str());
  if (!dir) return;
  std::vector<std::string> names;
  // Skipping names that start with a dot drops "." and ".." too. readdir promises no order, so the
  // names are sorted to keep the output the same from run to run.
  while (dirent* d = readdir(dir))
    if (d->d_name[0] != '.') names.push_back(d->d_name);
  closedir(dir);
  std::sort(names.begin(), names.end());
  for (const std::string& name : names) {
    std::string path = videoTs + "/" + name;
    if (stat(path.c_str(), &st) != 0) continue;
    Note("file %s %lld", name.c_str(), (long long)st.st_size);
    if (st.st_size % 2048 != 0) Fail("%s: size %lld is not whole sectors", name.c_str(), (long long)st.st_size);
    // The length test keeps the subtraction from wrapping on short names. For "VTS_01_1.VOB", 12
    // characters long, substr(8) gives ".VOB". The match is case-sensitive.
    if (name.size() > 4 && name.substr(name.size() - 4) == ".VOB" && st.st_size >= (1LL << 30))
      Fail("%s: %lld bytes, not below 1 GiB", name.c_str(), (long long)st.st_size);
    // The pairing starts from the IFO: VTS_01_0.IFO is compared byte for byte with VTS_01_0.BUP,
    // and a missing BUP is reported separately from a different one.
    if (name.size() > 4 && name.substr(name.size() - 4) == ".IFO") {
      std::string bup = name.substr(0, name.size() - 4) + ".BUP", a, b;
      if (!ReadFile(path, a)) Fail("%s cannot be read", name.c_str());
      else if (!ReadFile(videoTs + "/" + bup, b)) Fail("%s has no %s", name.c_str(), bup.c_str());
      else if (a != b) Fail("%s differs from %s", name.c_str(), bup.c_str());
    }
  }
}

// ---- information files and VOBUs --------------------------------------------------------

double PlaybackSeconds(const dvd_time_t& t) {
  // The time fields are binary-coded decimal, one digit in each half byte: 0x59 gives 5 * 10 + 9 =
  // 59.
  auto bcd = [](uint8_t v) { return (v >> 4) * 10 + (v & 15); };
  // The top two bits of frame_u hold the frame rate and the low six bits the frame count. 0xD5 has
  // both top bits set, so it means 0x15 = 15 frames at 29.97 per second, about 0.5 s.
  double fps = (t.frame_u & 0xC0) == 0xC0 ? 30000.0 / 1001.0 : 25.0;
  return bcd(t.hour) * 3600.0 + bcd(t.minute) * 60.0 + bcd(t.second) + bcd(t.frame_u & 0x3F) / fps;
}

// Sector numbers count from the start of the VOB area, and last belongs to the cell.
struct Cell {
  int vob, cell;
  uint32_t first, last;
};

// Checks every VOBU of one domain's VOB area against its address map and cell table.
void CheckVobus(dvd_reader_t* dvd, int vtsN, dvd_read_domain_t domain, const char* what,
                const vobu_admap_t* admap, const c_adt_t* cadt) {
  if (!admap || !cadt) {
    Fail("%s: no VOBU address map or cell table", what);
    return;
  }
  dvd_file_t* file = DVDOpenFile(dvd, vtsN, domain);
  if (!file) {
    Fail("%s: VOB cannot be opened", what);
    return;
  }
  // libdvdread gives this size in 2048-byte blocks, the same unit as the sector numbers in the
  // tables.
  const ssize_t blocks = DVDFileSize(file);
  // last_byte is the offset of the table's final byte, so adding 1 gives its length. With the
  // 4-byte header, a last_byte of 43 means 44 - 4 = 40 bytes, or 10 entries.
  size_t count = (admap->last_byte + 1 - VOBU_ADMAP_SIZE) / 4;
  std::vector<uint32_t> v(admap->vobu_start_sectors, admap->vobu_start_sectors + count);
  std::vector<Cell> cells;
  // The same sum with an 8-byte header and 12-byte entries: a last_byte of 31 gives 24 / 12 = 2
  // cells.
  size_t cellCount = (cadt->last_byte + 1 - C_ADT_SIZE) / sizeof(cell_adr_t);
  for (size_t i = 0; i < cellCount; ++i)
    cells.push_back(Cell{cadt->cell_adr_table[i].vob_id, cadt->cell_adr_table[i].cell_id,
                         cadt->cell_adr_table[i].start_sector, cadt->cell_adr_table[i].last_sector});
  Note("%s: %zu VOBUs, %zu cells, %zd sectors", what, count, cells.size(), blocks);
  if (count == 0) {
    Fail("%s: empty VOBU address map", what);
    DVDCloseFile(file);
    return;
  }
  // Strictly rising order is more than a format rule here: isVobu searches the map by halving, and
  // the later checks subtract neighbouring entries as unsigned numbers.
  for (size_t i = 1; i < count; ++i)
    if (v[i] <= v[i - 1]) Fail("%s: address map not increasing at %zu", what, i);
  // Returns a pointer into cells, and the VOBU loop compares such pointers to tell whether two
  // VOBUs share a cell. So cells must not be reordered or resized from here on, and the sorting
  // below works on a copy.
  auto cellOf = [&](uint32_t sector) -> const Cell* {
    for (const Cell& c : cells)
      if (sector >= c.first && sector <= c.last) return &c;
    return nullptr;
  };
  auto isVobu = [&](uint32_t sector) { return std::binary_search(v.begin(), v.end(), sector); };
  // Cells: start on a VOBU, end just before a VOBU (or the end of the area), no overlap.
  std::vector<Cell> sorted = cells;
  // Once sorted by first sector, comparing each cell with its successor is enough to find whether
  // there is an overlap.
  std::sort(sorted.begin(), sorted.end(), [](const Cell& a, const Cell& b) { return a.first < b.first; });
  for (size_t c = 0; c < sorted.size(); ++c) {
    if (!isVobu(sorted[c].first)) Fail("%s: cell %d/%d starts at %u, not a VOBU", what, sorted[c].vob, sorted[c].cell, sorted[c].first);
    // A cell ending at sector 99 needs a VOBU at 100, or an area of exactly 100 sectors.
    uint32_t after = sorted[c].last + 1;
    if (after != (uint32_t)blocks && !isVobu(after))
      Fail("%s: cell %d/%d ends at %u, not before a VOBU", what, sorted[c].vob, sorted[c].cell, sorted[c].last);
    if (c + 1 < sorted.size() && sorted[c + 1].first <= sorted[c].last)
      Fail("%s: cells %d/%d and %d/%d overlap", what, sorted[c].vob, sorted[c].cell, sorted[c + 1].vob, sorted[c + 1].cell);
  }
  // The last cell has to reach the end of the area, so sectors left over behind it are reported.
  if (!sorted.empty() && sorted.back().last + 1 != (uint32_t)blocks)
    Fail("%s: last cell ends at %u, the area has %zd sectors", what, sorted.back().last, blocks);

  // The PCI data is kept for all VOBUs because each one's start time is compared with the end time
  // of the one before. An entry whose sector could not be read stays zeroed.
  std::vector<pci_t> pcis(count);
  std::vector<dsi_t> dsis(count);
  unsigned char buf[DVD_VIDEO_LB_LEN];
  int reported = 0;
  // Prints at most 20 messages per call, so one systematic error does not flood the output. By the
  // time messages are dropped the failure has been counted.
  auto bad = [&](size_t i, const char* why) {
    if (reported++ < 20) Fail("%s: VOBU %zu at %u: %s", what, i, v[i], why);
  };
  for (size_t i = 0; i < count; ++i) {
    if (DVDReadBlocks(file, v[i], 1, buf) != 1) {
      bad(i, "cannot be read");
      continue;
    }
    static const unsigned char kPs2[4] = {0, 0, 1, 0xBF};
    static const unsigned char kPack[4] = {0, 0, 1, 0xBA};
    static const unsigned char kSys[4] = {0, 0, 1, 0xBB};
    // The top two bits of the byte after the start code tell the kinds of pack apart: MPEG-2 has
    // 01 there, so 0x44 passes, while an MPEG-1 value such as 0x21 does not.
    if (memcmp(buf, kPack, 4) != 0 || (buf[4] & 0xC0) != 0x40) bad(i, "no MPEG-2 pack header");
    if (memcmp(buf + 14, kSys, 4) != 0) bad(i, "no system header at 14");
    // The pack header takes 14 bytes and the system header 24, which puts the PCI packet at 38.
    // Its own header is 6 bytes, so the substream number is at 44 and the data starts at 45. The
    // DSI packet is laid out alike from 1024, with its substream number at 1030.
    if (memcmp(buf + 38, kPs2, 4) != 0 || buf[44] != 0) bad(i, "no PCI packet at 38");
    if (memcmp(buf + 1024, kPs2, 4) != 0 || buf[1030] != 1) bad(i, "no DSI packet at 1024");
    navRead_PCI(&pcis[i], buf + 45);  // PCI data after its packet header and substream
    navRead_DSI(&dsis[i], buf + DSI_START_BYTE);
    const pci_t& pci = pcis[i];
    const dsi_t& dsi = dsis[i];
    if (pci.pci_gi.nv_pck_lbn != v[i]) bad(i, "PCI sector differs");
    if (dsi.dsi_gi.nv_pck_lbn != v[i]) bad(i, "DSI sector differs");
    // The last VOBU runs to the end of the area. vobu_ea counts from the VOBU's own first sector:
    // at 100 with the next at 150 it must be 49.
    uint32_t next = i + 1 < count ? v[i + 1] : (uint32_t)blocks;
    if (dsi.dsi_gi.vobu_ea != next - v[i] - 1) bad(i, "VOBU end address differs from the map");
    if (pci.pci_gi.vobu_s_ptm >= pci.pci_gi.vobu_e_ptm) bad(i, "VOBU ends before it starts");
    const Cell* cell = cellOf(v[i]);
    // The link and continuity checks below compare with this VOBU's cell, so they are skipped
    // without one.
    if (!cell) {
      bad(i, "in no cell");
      continue;
    }
    if (dsi.dsi_gi.vobu_vob_idn != cell->vob || dsi.dsi_gi.vobu_c_idn != cell->cell)
      bad(i, "DSI cell identity differs from the cell table");
    bool nextSame = i + 1 < count && cellOf(v[i + 1]) == cell;
    bool prevSame = i > 0 && cellOf(v[i - 1]) == cell;
    uint32_t nv = dsi.vobu_sri.next_vobu, pv = dsi.vobu_sri.prev_vobu;
    // The low 30 bits are the distance in sectors and the upper bits are flags, so they are masked
    // off: from 100 to 150 the link is 50. At the edge of a cell the whole field must equal the
    // end mark instead.
    if (nextSame ? (nv & 0x3FFFFFFF) != v[i + 1] - v[i] : nv != SRI_END_OF_CELL) bad(i, "next VOBU link wrong");
    if (prevSame ? (pv & 0x3FFFFFFF) != v[i] - v[i - 1] : pv != SRI_END_OF_CELL) bad(i, "previous VOBU link wrong");
    // Each of these search links either holds the end mark or leads to the start of a VOBU in the
    // same cell. A backward distance larger than v[i] wraps to a huge sector number, which the map
    // does not contain, so it is reported too.
    for (int s = 0; s < 19; ++s) {
      uint32_t f = dsi.vobu_sri.fwda[s], b = dsi.vobu_sri.bwda[s];
      if (f != SRI_END_OF_CELL && (!isVobu(v[i] + (f & 0x3FFFFFFF)) || cellOf(v[i] + (f & 0x3FFFFFFF)) != cell))
        bad(i, "forward link outside the cell's VOBUs");
      if (b != SRI_END_OF_CELL && (!isVobu(v[i] - (b & 0x3FFFFFFF)) || cellOf(v[i] - (b & 0x3FFFFFFF)) != cell))
        bad(i, "backward link outside the cell's VOBUs");
    }
    // Time has to run on without a gap only inside a cell. The first VOBU of a cell is not
    // compared with the one before it.
    if (prevSame && pcis[i - 1].pci_gi.vobu_e_ptm != pci.pci_gi.vobu_s_ptm)
      bad(i, "start differs from the previous VOBU's end");
  }
  DVDCloseFile(file);
}

// A program chain names each cell twice: cell_position gives its identity and cell_playback its
// sectors. The identity is looked up in the cell table and the sectors must agree. A chain or
// table that is absent is passed over silently.
void CheckPgcCells(const char* what, const pgc_t* pgc, const c_adt_t* cadt) {
  if (!pgc || !cadt) return;
  size_t cellCount = (cadt->last_byte + 1 - C_ADT_SIZE) / sizeof(cell_adr_t);
  for (int c = 0; c < pgc->nr_of_cells; ++c) {
    const cell_playback_t& p = pgc->cell_playback[c];
    const cell_position_t& pos = pgc->cell_position[c];
    bool found = false;
    for (size_t i = 0; i < cellCount; ++i) {
      const cell_adr_t& a = cadt->cell_adr_table[i];
      // There is no stop at the first match, so if the table lists an identity twice, both entries
      // are compared.
      if (a.vob_id != pos.vob_id_nr || a.cell_id != pos.cell_nr) continue;
      found = true;
      if (a.start_sector != p.first_sector || a.last_sector != p.last_sector)
        Fail("%s cell %d: sectors %u-%u, cell table %u-%u", what, c + 1, p.first_sector, p.last_sector, a.start_sector, a.last_sector);
      if (p.last_vobu_start_sector < p.first_sector || p.last_vobu_start_sector > p.last_sector)
        Fail("%s cell %d: last VOBU outside the cell", what, c + 1);
    }
    if (!found) Fail("%s cell %d: vob %d cell %d not in the cell table", what, c + 1, pos.vob_id_nr, pos.cell_nr);
  }
}

// Counts chains over all language units together: two languages with three chains each give 6.
// Without a menu table the count stays as it was, so "vmgmenus 0" matches a disc with no manager
// menus. chains may be null when the caller needs no count.
void CheckMenus(const char* what, const pgci_ut_t* ut, const c_adt_t* cadt, int* chains) {
  if (!ut) return;
  for (int u = 0; u < ut->nr_of_lus; ++u) {
    const pgcit_t* pgcit = ut->lu[u].pgcit;
    for (int p = 0; p < pgcit->nr_of_pgci_srp; ++p) {
      char name[64];
      snprintf(name, sizeof name, "%s lu %d pgc %d", what, u + 1, p + 1);
      CheckPgcCells(name, pgcit->pgci_srp[p].pgc, cadt);
      if (chains) ++*chains;
    }
  }
}

// Runs in the child. The manager file comes first because it gives the number of title sets and
// the title table. Problems inside one title set or title are reported and the loop goes on with
// the next.
void ReadDisc(const std::string& folder, const Expectations& e) {
  dvd_reader_t* dvd = DVDOpen(folder.c_str());
  if (!dvd) {
    Fail("DVDOpen failed");
    return;
  }
  ifo_handle_t* vmg = ifoOpen(dvd, 0);
  if (!vmg) {
    Fail("VIDEO_TS.IFO cannot be read");
    DVDClose(dvd);
    return;
  }
  int sets = vmg->vmgi_mat->vmg_nr_of_title_sets;
  int titles = vmg->tt_srpt ? vmg->tt_srpt->nr_of_srpts : 0;
  Note("title sets %d, titles %d", sets, titles);
  if (e.titlesets >= 0 && sets != e.titlesets) Fail("title sets: %d, expected %d", sets, e.titlesets);
  if (e.titles >= 0 && titles != e.titles) Fail("titles: %d, expected %d", titles, e.titles);
  int vmgChains = 0;
  CheckMenus("VMGM", vmg->pgci_ut, vmg->menu_c_adt, &vmgChains);
  if (e.vmgMenus >= 0 && vmgChains != e.vmgMenus) Fail("VMGM chains: %d, expected %d", vmgChains, e.vmgMenus);
  // A start sector of 0 means there is no menu VOB, so there is nothing to open. The same test
  // decides on the menus of each title set.
  if (vmg->vmgi_mat->vmgm_vobs) CheckVobus(dvd, 0, DVD_READ_MENU_VOBS, "VMGM", vmg->menu_vobu_admap, vmg->menu_c_adt);

  // Indexed by title-set number. Slot 0 and sets that fail to open stay null, which the title loop
  // and the closing loop both test for.
  std::vector<ifo_handle_t*> vts(sets + 1, nullptr);
  for (int n = 1; n <= sets; ++n) {
    vts[n] = ifoOpen(dvd, n);
    if (!vts[n]) {
      Fail("VTS_%02d_0.IFO cannot be read", n);
      continue;
    }
    const vtsi_mat_t* m = vts[n]->vtsi_mat;
    const char* format = m->vts_video_attr.video_format ? "pal" : "ntsc";
    const char* aspect = m->vts_video_attr.display_aspect_ratio == 3 ? "16:9" : "4:3";
    // Reduced to 0 or 1 so that it can be compared directly with the parsed yes or no.
    int menus = m->vtsm_vobs != 0;
    Note("vts %d: video %s %s mpeg%d, audio %d, subpictures %d, menus %s", n, format, aspect,
         m->vts_video_attr.mpeg_version + 1, m->nr_of_vts_audio_streams, m->nr_of_vts_subp_streams,
         menus ? "yes" : "no");
    auto x = e.vts.find(n);
    if (x != e.vts.end()) {
      if (!x->second.format.empty() && (x->second.format != format || x->second.aspect != aspect))
        Fail("vts %d video %s %s, expected %s %s", n, format, aspect, x->second.format.c_str(), x->second.aspect.c_str());
      if (x->second.audio >= 0 && x->second.audio != m->nr_of_vts_audio_streams)
        Fail("vts %d audio streams %d, expected %d", n, m->nr_of_vts_audio_streams, x->second.audio);
      if (x->second.menus >= 0 && x->second.menus != menus) Fail("vts %d menus %d, expected %d", n, menus, x->second.menus);
    }
    char what[32];
    snprintf(what, sizeof what, "VTS %d", n);
    CheckVobus(dvd, n, DVD_READ_TITLE_VOBS, what, vts[n]->vts_vobu_admap, vts[n]->vts_c_adt);
    if (menus) {
      snprintf(what, sizeof what, "VTSM %d", n);
      CheckVobus(dvd, n, DVD_READ_MENU_VOBS, what, vts[n]->menu_vobu_admap, vts[n]->menu_c_adt);
      CheckMenus(what, vts[n]->pgci_ut, vts[n]->menu_c_adt, nullptr);
    }
    if (vts[n]->vts_pgcit)
      for (int p = 0; p < vts[n]->vts_pgcit->nr_of_pgci_srp; ++p) {
        snprintf(what, sizeof what, "VTS %d pgc %d", n, p + 1);
        CheckPgcCells(what, vts[n]->vts_pgcit->pgci_srp[p].pgc, vts[n]->vts_c_adt);
      }
  }

  for (int t = 1; t <= titles; ++t) {
    const title_info_t& ti = vmg->tt_srpt->title[t - 1];
    // Guards the index before use. A title set number of 0 lands on the empty slot 0 and is
    // reported as not found.
    ifo_handle_t* v = ti.title_set_nr <= sets ? vts[ti.title_set_nr] : nullptr;
    if (!v || !v->vts_ptt_srpt || ti.vts_ttn > v->vts_ptt_srpt->nr_of_srpts) {
      Fail("title %d: title set %d title %d not found", t, ti.title_set_nr, ti.vts_ttn);
      continue;
    }
    const ttu_t& ttu = v->vts_ptt_srpt->title[ti.vts_ttn - 1];
    if (ttu.nr_of_ptts != ti.nr_of_ptts) Fail("title %d: %d chapters in VMG, %d in VTS", t, ti.nr_of_ptts, ttu.nr_of_ptts);
    // Cells and playing time are taken from the one program chain in which chapter 1 starts. Chain
    // numbers count from 1, hence the - 1 in the lookup.
    int pgcn = ttu.ptt[0].pgcn;
    const pgc_t* pgc = v->vts_pgcit->pgci_srp[pgcn - 1].pgc;
    double seconds = PlaybackSeconds(pgc->playback_time);
    Note("title %d: vts %d, chapters %d, cells %d, %.2f s", t, ti.title_set_nr, ti.nr_of_ptts, pgc->nr_of_cells, seconds);
    auto x = e.title.find(t);
    if (x == e.title.end()) continue;
    const TitleExpect& te = x->second;
    if (te.chapters >= 0 && te.chapters != ti.nr_of_ptts) Fail("title %d: %d chapters, expected %d", t, ti.nr_of_ptts, te.chapters);
    if (te.vts >= 0 && te.vts != ti.title_set_nr) Fail("title %d: in vts %d, expected %d", t, ti.title_set_nr, te.vts);
    if (te.cells >= 0 && te.cells != pgc->nr_of_cells) Fail("title %d: %d cells, expected %d", t, pgc->nr_of_cells, te.cells);
    // Both limits are accepted: 60 seconds with the default tolerance allows 59.5 to 60.5.
    if (te.seconds >= 0 && (seconds < te.seconds - te.tolerance || seconds > te.seconds + te.tolerance))
      Fail("title %d: %.2f s, expected %.2f s", t, seconds, te.seconds);
  }
  // The information files are closed before the reader they were opened from.
  for (ifo_handle_t* v : vts)
    if (v) ifoClose(v);
  ifoClose(vmg);
  DVDClose(dvd);
}

// ---- playing ------------------------------------------------------------------------

std::string Where(dvdnav_t* nav) {
  // Gives the current position in the spelling of the path expectation. FP stands for a position
  // in none of the three domains asked about. A title or part that libdvdnav does not fill in
  // stays 0.
  int32_t part = 0;
  char text[48];
  if (dvdnav_is_domain_vts(nav)) {
    int32_t t = 0;
    dvdnav_current_title_info(nav, &t, &part);
    snprintf(text, sizeof text, "T%dC%d", t, part);
  } else if (dvdnav_is_domain_vmgm(nav)) {
    snprintf(text, sizeof text, "VMGM");
  } else if (dvdnav_is_domain_vtsm(nav)) {
    snprintf(text, sizeof text, "VTSM");
  } else {
    snprintf(text, sizeof text, "FP");
  }
  return text;
}

// Highlight rectangles include their last column and row.
void CheckButtonsApart(const hli_t& hli, int count) {
  const int n = int(hli.hl_gi.btn_ns);
  if (n != count) Fail("the first menu has %d buttons, expected %d", n, count);
  // The button table has 36 entries, but the count comes from the disc in a 6-bit field that can
  // hold more, so the loops stop at 36.
  for (int i = 0; i < n && i < 36; ++i)
    for (int j = i + 1; j < n && j < 36; ++j) {
      const btni_t& a = hli.btnit[i];
      const btni_t& b = hli.btnit[j];
      // Because the edges are part of the rectangle, equal edges count as shared. Columns 100-199
      // and 200-299 are apart; 100-200 and 200-299 share column 200 and overlap if their rows meet
      // as well.
      if (a.x_start <= b.x_end && b.x_start <= a.x_end && a.y_start <= b.y_end && b.y_start <= a.y_end)
        Fail("buttons %d (%d %d %d %d) and %d (%d %d %d %d) overlap", i + 1, int(a.x_start), int(a.y_start),
             int(a.x_end), int(a.y_end), j + 1, int(b.x_start), int(b.y_start), int(b.x_end), int(b.y_end));
    }
  Note("%d buttons apart checked", n);
}

// Acts as a player without a decoder: it pulls events from libdvdnav, records where playback goes,
// and answers stills and waits itself. The jump test then goes on with the same open disc.
void Play(const std::string& folder, const Expectations& e) {
  dvdnav_t* nav = nullptr;
  if (dvdnav_open(&nav, folder.c_str()) != DVDNAV_STATUS_OK) {
    Fail("dvdnav_open failed");
    return;
  }
  dvdnav_set_readahead_flag(nav, 0);
  std::vector<std::string> path;
  size_t pressed = 0;
  bool probed = false;
  long blocks = 0;
  bool done = false;
  static uint8_t buf[DVD_VIDEO_LB_LEN];
  // The limit ends the run on a disc that loops for ever; the path collected so far is then
  // compared as usual.
  for (long events = 0; !done && events < 20000000; ++events) {
    int32_t event = 0, len = 0;
    if (dvdnav_get_next_block(nav, buf, &event, &len) != DVDNAV_STATUS_OK) {
      Fail("dvdnav_get_next_block: %s", dvdnav_err_to_string(nav));
      break;
    }
    switch (event) {
      case DVDNAV_BLOCK_OK:
        ++blocks;
        break;
      case DVDNAV_CELL_CHANGE: {
        std::string where = Where(nav);
        // Cells within one chapter give a single token. After a press the last token is different,
        // so returning to the same menu is recorded again: VTSM press2 VTSM.
        if (path.empty() || path.back() != where) path.push_back(where);
        break;
      }
      case DVDNAV_STILL_FRAME: {
        pci_t* pci = dvdnav_get_current_nav_pci(nav);
        bool buttons = pci && pci->hli.hl_gi.hli_ss && pci->hli.hl_gi.btn_ns > 0;
        // Set at the first still that has buttons, so later menus are not probed. Stills without
        // buttons do not use it up.
        if (buttons && !probed) {
          probed = true;
          for (const Expectations::Probe& p : e.probes) {
            // Stays 0 when libdvdnav finds no button at the point, which is what a probe expecting
            // 0 compares with. The probe may move the selection, but a later press names its
            // button itself.
            int32_t found = 0;
            if (dvdnav_mouse_select(nav, pci, p.x, p.y) == DVDNAV_STATUS_OK) dvdnav_get_current_highlight(nav, &found);
            Note("probe %d,%d: button %d", p.x, p.y, found);
            if (found != p.button) Fail("probe %d,%d: button %d, expected %d", p.x, p.y, found, p.button);
          }
          for (const Expectations::ButtonAt& b : e.buttonsAt) {
            // Buttons are numbered from 1, and the number must be checked before it indexes the
            // table.
            if (b.button < 1 || b.button > int(pci->hli.hl_gi.btn_ns)) {
              Fail("button %d: the menu has %d buttons", b.button, int(pci->hli.hl_gi.btn_ns));
              continue;
            }
            const btni_t& at = pci->hli.btnit[b.button - 1];
            Note("button %d at %d %d %d %d", b.button, int(at.x_start), int(at.y_start), int(at.x_end),
                 int(at.y_end));
            auto near = [&](int got, int want) { return got >= want - b.tolerance && got <= want + b.tolerance; };
            if (!near(at.x_start, b.x0) || !near(at.y_start, b.y0) || !near(at.x_end, b.x1) || !near(at.y_end, b.y1))
              Fail("button %d at %d %d %d %d, expected %d %d %d %d within %d", b.button, int(at.x_start),
                   int(at.y_start), int(at.x_end), int(at.y_end), b.x0, b.y0, b.x1, b.y1, b.tolerance);
          }
          if (e.buttonsApart >= 0) CheckButtonsApart(pci->hli, e.buttonsApart);
        }
        if (buttons && pressed < e.presses.size()) {
          int b = e.presses[pressed++];
          path.push_back("press" + std::to_string(b));
          dvdnav_button_select_and_activate(nav, pci, b);
        } else if (buttons) {
          // With no press left, the menu would wait for a viewer, so playback ends here.
          path.push_back("MENU");
          done = true;
        } else {
          // A still without buttons is left at once, however long it is meant to last.
          dvdnav_still_skip(nav);
        }
        break;
      }
      // libdvdnav waits here for the player to empty its buffers. Nothing is buffered in this
      // tool, but the wait must be acknowledged or the same event keeps coming back.
      case DVDNAV_WAIT:
        dvdnav_wait_skip(nav);
        break;
      case DVDNAV_STOP:
        path.push_back("STOP");
        done = true;
        break;
      default:
        break;
    }
  }
  std::string joined;
  for (const std::string& p : path) joined += (joined.empty() ? "" : " ") + p;
  Note("path: %s (%ld blocks)", joined.c_str(), blocks);
  if (!probed && (!e.probes.empty() || !e.buttonsAt.empty())) Fail("no menu still with buttons to probe");
  // The whole list must match, including its length, so extra places visited at the end count as a
  // difference.
  if (e.havePath && path != e.path) {
    std::string want;
    for (const std::string& p : e.path) want += (want.empty() ? "" : " ") + p;
    Fail("path differs, expected: %s", want.c_str());
  }

  if (e.jumps) {
    int32_t titles = 0;
    dvdnav_get_number_of_titles(nav, &titles);
    for (int32_t t = 1; t <= titles; ++t) {
      int32_t parts = 0;
      dvdnav_get_number_of_parts(nav, t, &parts);
      for (int32_t c = 1; c <= parts; ++c) {
        if (dvdnav_part_play(nav, t, c) != DVDNAV_STATUS_OK) {
          Fail("jump to T%dC%d refused: %s", t, c, dvdnav_err_to_string(nav));
          continue;
        }
        std::string where;
        // Events such as cell changes can come before the first block, so the position is read
        // only when a block arrives. If none comes within 1000 events, where stays empty and the
        // jump fails.
        for (int k = 0; k < 1000; ++k) {
          int32_t event = 0, len = 0;
          if (dvdnav_get_next_block(nav, buf, &event, &len) != DVDNAV_STATUS_OK) break;
          if (event == DVDNAV_BLOCK_OK) {
            where = Where(nav);
            break;
          }
          if (event == DVDNAV_STILL_FRAME) dvdnav_still_skip(nav);
          if (event == DVDNAV_WAIT) dvdnav_wait_skip(nav);
        }
        char want[32];
        snprintf(want, sizeof want, "T%dC%d", t, c);
        Note("jump T%dC%d plays %s", t, c, where.c_str());
        if (where != want) Fail("jump to %s plays %s", want, where.c_str());
      }
    }
  }
  dvdnav_close(nav);
}

}  // namespace

int main(int argc, char** argv) {
  // Exit code 2 means the check could not be run: wrong usage, a bad expectation, an unreadable
  // expectation file or no pipe.
  if (argc < 2) {
    fprintf(stderr, "usage: dvdcheck FOLDER [EXPECTATION...] [-f FILE]\n");
    return 2;
  }
  std::string folder = argv[1];
  Expectations e;
  for (int i = 2; i < argc; ++i) {
    // A -f with nothing after it falls through to ParseLine, which rejects it as an unknown word.
    if (std::string(argv[i]) == "-f" && i + 1 < argc) {
      std::ifstream f(argv[++i]);
      if (!f) {
        fprintf(stderr, "dvdcheck: cannot read %s\n", argv[i]);
        return 2;
      }
      std::string line;
      while (std::getline(f, line))
        if (!ParseLine(line, e)) {
          fprintf(stderr, "dvdcheck: bad expectation: %s\n", line.c_str());
          return 2;
        }
    } else if (!ParseLine(argv[i], e)) {
      fprintf(stderr, "dvdcheck: bad expectation: %s\n", argv[i]);
      return 2;
    }
  }

  CheckFiles(folder);
  // Must come before the fork: the child inherits a copy of unflushed output and would print it a
  // second time.
  fflush(stdout);

  // The readers run in a child: they write their complaints to stdout and may crash on a
  // damaged file; the parent sees both.
  int fds[2];
  if (pipe(fds) != 0) return 2;
  pid_t child = fork();
  if (child == 0) {
    close(fds[0]);
    // Standard output and standard error both go into the pipe, so complaints are caught whichever
    // one the readers use.
    dup2(fds[1], 1);
    dup2(fds[1], 2);
    close(fds[1]);
    // Drops the count inherited from the parent, so the exit code speaks only for the child's own
    // checks.
    gFailures = 0;
    ReadDisc(folder, e);
    Play(folder, e);
    // _exit does not flush stdio, so this has to be done by hand. The count is reduced to 0 or 1
    // because an exit code keeps only 8 bits, and 256 failures would look like success.
    fflush(stdout);
    _exit(gFailures ? 1 : 0);
  }
  // The parent's copy of the write end must be closed, or the loop below would never see the end
  // of the pipe.
  close(fds[1]);
  FILE* in = fdopen(fds[0], "r");
  char line[4096];
  int complaints = 0;
  // Reading to the end before waitpid matters: a child blocked on a full pipe would never exit
  // while the parent waited for it.
  while (fgets(line, sizeof line, in)) {
    fputs(line, stdout);
    if (strstr(line, "CHECK_VALUE failed") || strstr(line, "Zero check failed") || strstr(line, "Invalid IFO"))
      ++complaints;
  }
  fclose(in);
  int status = 0;
  waitpid(child, &status, 0);
  if (complaints) Fail("%d reader complaint(s)", complaints);
  // The child has already printed its own FAIL lines, so a plain non-zero exit only raises the
  // count, without another message. A crash gets a message here because the child could not write
  // one.
  if (!WIFEXITED(status)) Fail("the reader process ended abnormally (signal %d)", WIFSIGNALED(status) ? WTERMSIG(status) : 0);
  else if (WEXITSTATUS(status) != 0) ++gFailures;
  printf("dvdcheck: %s\n", gFailures ? "FAILED" : "ok");
  return gFailures ? 1 : 0;
}
