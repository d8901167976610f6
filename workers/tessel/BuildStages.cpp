/*
 * Picks the number for a new title set and reads finished title sets back for the video manager.
 * The two functions share no state. ReadVtsIfoForVmg loads the information file into memory,
 * checks its sizes and offsets before using them, derives the chapter counts and last compares the
 * VOB files on disk with the header. The summary is appended only after the final check, so a
 * failure leaves the table as it was.
 */
#include "BuildStages.h"

#include <errno.h>
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>

#include "BackErrors.h"
#include "ByteCursor.h"
#include "IfoTables.h"
#include "StreamName.h"

namespace {

const int kMaxVtsNumber = 99;

bool FileReadable(const std::string& path) {
  FILE* f = _wfopen(Utf8ToWide(path).c_str(), L"rb");
  if (!f) return false;
  fclose(f);
  return true;
}

int Invalid(const std::string& path, const char* what) {
  ReportError(kErrVtsIfoInvalid, "%s, %s", path.c_str(), what);
  return kErrVtsIfoInvalid;
}

}  // namespace

// Gaps are filled: with sets 01 and 03 present the result is 2. Callers must test for 100, which
// means that no number is left.
int FindFreeVtsNumber(const std::string& folder) {
  for (int n = 1; n <= kMaxVtsNumber; ++n) {
    char name[32];
    _snprintf(name, sizeof name, "\\VIDEO_TS\\VTS_%02d_0.IFO", n);
    name[sizeof name - 1] = 0;
    if (!FileReadable(folder + name)) return n;
  }
  return kMaxVtsNumber + 1;
}

int ReadVtsIfoForVmg(const std::string& path, std::vector<VtsSummary>& table) {
  FILE* f = _wfopen(Utf8ToWide(path).c_str(), L"rb");
  if (!f) {
    ReportError(kErrVtsIfoOpen, "%s, %s", path.c_str(), strerror(errno));
    return kErrVtsIfoOpen;
  }
  if (table.size() >= (size_t)kMaxTitleSets) {
    fclose(f);
    ReportError(kErrTooManyTitleSets, "%u", (unsigned)table.size());
    return kErrTooManyTitleSets;
  }
  std::vector<uint8_t> bytes;
  uint8_t block[65536];
  size_t n;
  while ((n = fread(block, 1, sizeof block, f)) > 0 && bytes.size() < (64u << 20))
    bytes.insert(bytes.end(), block, block + n);
  fclose(f);

  // What this build relies on is checked before it is used: the file is a whole title-set
  // information file and its part-of-title table lies inside it.
  if (bytes.size() < 2 * kSector || bytes.size() % kSector) return Invalid(path, "size");
  if (memcmp(bytes.data(), "DVDVIDEO-VTS", 12) != 0) return Invalid(path, "identifier");
  const uint32_t ifoSectors = (uint32_t)(bytes.size() / kSector);
  ByteReader mat(bytes.data(), kSector);
  mat.Seek(0x0C);
  uint32_t lastSector = mat.U32();
  mat.Seek(0x1C);
  uint32_t ifoLast = mat.U32();
  mat.Seek(0x22);
  uint32_t category = mat.U32();
  mat.Seek(0xC0);
  uint32_t menuVob = mat.U32();
  mat.Seek(0xC8);
  uint32_t pttSector = mat.U32();
  // The header stores the last sector counted from zero, so a 10-sector file must hold 9 here. The
  // title set contains the information twice (IFO and BUP), hence a last sector of at least 19 in
  // that case.
  if (ifoLast + 1 != ifoSectors) return Invalid(path, "information file size");
  if (lastSector < 2 * ifoSectors - 1) return Invalid(path, "title-set size");
  if (pttSector == 0 || pttSector >= ifoSectors) return Invalid(path, "part-of-title table sector");

  ByteReader ptt(bytes.data() + (size_t)pttSector * kSector, bytes.size() - (size_t)pttSector * kSector);
  uint32_t titles = ptt.U16();
  ptt.Skip(2);
  uint32_t end = ptt.U32() + 1;
  if (!ptt.ok() || titles < 1 || titles > 99) return Invalid(path, "number of titles");
  if (end < 8 + 4 * titles || end > ptt.remaining() + 8) return Invalid(path, "part-of-title table size");
  std::vector<uint32_t> offsets;
  for (uint32_t i = 0; i < titles; ++i) offsets.push_back(ptt.U32());
  // The table's end serves as one more start offset, so the last title needs no special case.
  // Offsets count from the table's start, 4 bytes per chapter: 16 and 28 with end 36 give two
  // titles with 3 and 2 chapters.
  offsets.push_back(end);
  VtsSummary s;
  s.hasMenus = menuVob != 0;
  s.titles = (int)titles;
  s.sectors = lastSector + 1;
  s.category = category;
  for (uint32_t i = 0; i < titles; ++i) {
    if (offsets[i] < 8 + 4 * titles || offsets[i + 1] <= offsets[i] || (offsets[i + 1] - offsets[i]) % 4)
      return Invalid(path, "chapter offsets");
    uint32_t chapters = (offsets[i + 1] - offsets[i]) / 4;
    if (chapters > 99) return Invalid(path, "number of chapters");
    s.chapters.push_back((int)chapters);
  }
  memcpy(s.attributes, bytes.data() + 0x100, sizeof s.attributes);

  // The VOB files must hold what the information file says the title set holds.
  std::string base = path.substr(0, path.size() - 6);  // without "_0.IFO"
  uint64_t vobSectors = 0;
  for (int v = 0; v <= 9; ++v) {
    char suffix[16];
    _snprintf(suffix, sizeof suffix, "_%d.VOB", v);
    suffix[sizeof suffix - 1] = 0;
    struct _stat64 st;
    if (_wstat64(Utf8ToWide(base + suffix).c_str(), &st) == 0) vobSectors += (uint64_t)st.st_size / kSector;
  }
  // A VOB file that does not exist added nothing to the sum. With a 10-sector information file and
  // 1000 VOB sectors the header must say 1020.
  if (vobSectors + 2ull * ifoSectors != (uint64_t)s.sectors) return Invalid(path, "VOB files do not match the title-set size");
  table.push_back(s);
  return 0;
}

