// The two build drivers: a title set at the end of every <titleset>, the video manager at
// the end of <dvd>. Each runs its stages in a fixed order and stops at the first error,
// which it has logged; the caller ends the run.
#include "BuildDriver.h"

#include <windows.h>
#include <ctype.h>
#include <errno.h>
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>
#include <wchar.h>

#include <algorithm>
#include <string>
#include <vector>

#include "AuthorChecks.h"
#include "BackErrors.h"
#include "BuildStages.h"
#include "ByteCursor.h"
#include "CellAssign.h"
#include "DomainAttributeSink.h"
#include "IfoTables.h"
#include "IfoWriter.h"
#include "NavPack.h"
#include "PsImport.h"
#include "StreamName.h"
#include "VobWriter.h"

namespace {

// Turns the collected inputs of each domain into VOB and information files under VIDEO_TS. A
// domain with inputs is imported into its VOB, then has its cells assigned and its stream
// attributes merged; DomainAttributes carries the results from stage to stage, so these steps
// cannot be swapped. Nav packs are fixed in a later pass over the written VOB. The video manager
// learns about title sets from the IFO files in the output folder, not from memory, so those must
// be on disk before it runs.
const int kMaxVtsNumber = 99;

// A folder's entries (names in UTF-8), read once.
class FolderListing {
 public:
  // Keeps plain files and skips directories. An empty path lists the current folder, because the
  // pattern is then just "*"; "C:\out" becomes "C:\out\*". When the search cannot start, names()
  // stays empty and error() holds the system code.
  explicit FolderListing(const std::string& path) {
    std::wstring pattern = Utf8ToWide(path);
    if (!pattern.empty() && pattern.back() != L'/' && pattern.back() != L'\\') pattern += L'\\';
    pattern += L"*";
    WIN32_FIND_DATAW data;
    HANDLE h = FindFirstFileW(pattern.c_str(), &data);
    if (h == INVALID_HANDLE_VALUE) {
      error_ = GetLastError();
      return;
    }
    do {
      if (!(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) names_.push_back(WideToUtf8(data.cFileName));
    } while (FindNextFileW(h, &data));
    FindClose(h);
  }
  bool ok() const { return error_ == 0; }
  DWORD error() const { return error_; }
  const std::vector<std::string>& names() const { return names_; }

 private:
  std::vector<std::string> names_;
  DWORD error_ = 0;
};

bool StartsWithNoCase(const std::string& s, const char* prefix) {
  size_t n = strlen(prefix);
  return s.size() >= n && _strnicmp(s.c_str(), prefix, n) == 0;
}
bool EndsWithNoCase(const std::string& s, const char* suffix) {
  size_t n = strlen(suffix);
  // The length test comes first, since the unsigned subtraction would wrap for a name shorter than
  // the suffix.
  return s.size() >= n && _stricmp(s.c_str() + s.size() - n, suffix) == 0;
}

// Creates one level only, so callers make the parent first. The result is ignored, which lets an
// existing folder pass.
void MakeFolder(const std::string& path) { _wmkdir(Utf8ToWide(path).c_str()); }

// One writer and one importer serve all inputs, so the sources follow each other in a single
// domain output in list order. Finish runs only when every input has been imported.
int ImportDomain(DomainAttributes& domain, const std::string& base, int mode) {
  VobWriter out(base, mode);
  DomainAttributeSink sink(domain);
  PsImporter importer(out, sink);
  for (size_t i = 0; i < domain.sources.size(); ++i) {
    SourceVob& vob = *domain.sources[i];
    // Set before the import because VOBU cell ids build on it: source index 2 gets vob id 3, and
    // its cell 2 has id 3 * 256 + 2 = 770.
    vob.vobId = (int)i + 1;
    StreamFile in;
    std::string error;
    if (!in.Open(vob.fileName, false, error)) {
      ReportError(kErrInputOpen, "%s, %s", vob.fileName.c_str(), error.c_str());
      return kErrInputOpen;
    }
    // Unbuffered: every read goes to the pipe or file with the importer's large block.
    setvbuf(in.Get(), nullptr, _IONBF, 0);
    if (int err = importer.ImportVob(vob, in.Get())) return err;
  }
  return out.Finish();
}

bool HasSources(const DomainAttributes& domain) { return !domain.sources.empty(); }

// Needs the base and mode that ImportDomain was given, so that the plan refers to the same output.
int FixDomain(const AuthorState& state, DomainAttributes& domain, const std::string& base, int mode) {
  NavDomainPlan plan;
  if (int err = BuildNavDomainPlan(state, domain, base, mode, plan)) return err;
  return FixNavPacks(plan);
}

// Removes every file of title set `number`: a failed earlier run must not leave VOB data
// that the new information files would not describe.
int RemoveTitleSetFiles(const std::string& videoTs, int number) {
  char prefix[16];
  // The closing underscore keeps the match exact: number 7 gives "VTS_07_", which does not match
  // "VTS_070_0.IFO".
  _snprintf(prefix, sizeof prefix, "VTS_%02d_", number);
  // _snprintf leaves the buffer unterminated when the text fills it.
  prefix[sizeof prefix - 1] = 0;
  FolderListing listing(videoTs);
  for (const std::string& name : listing.names()) {
    if (!StartsWithNoCase(name, prefix)) continue;
    std::string path = videoTs + "\\" + name;
    if (_wunlink(Utf8ToWide(path).c_str()) != 0) {
      ReportError(kErrVtsRemove, "%s, %s", path.c_str(), strerror(errno));
      return kErrVtsRemove;
    }
  }
  return 0;
}

}  // namespace

// Menus may have no inputs, but the title domain is imported in every case. Returns 0 or the
// number of the error that stopped it.
int AuthorTitleset(AuthorState& state, MenuSet& menus, PgcList& titles) {
  const std::string dest = WindowsFolder(state.dest);
  MakeFolder(dest);
  MakeFolder(dest + "\\VIDEO_TS");
  MakeFolder(dest + "\\AUDIO_TS");

  int number = FindFreeVtsNumber(dest);
  if (number > kMaxVtsNumber) {
    ReportError(kErrVtsNumberFull, "%s", dest.c_str());
    return kErrVtsNumberFull;
  }
  char name[32];
  _snprintf(name, sizeof name, "\\VIDEO_TS\\VTS_%02d", number);
  name[sizeof name - 1] = 0;
  const std::string base = dest + name;
  // Must precede the imports, which write files under this same prefix; run later, it would delete
  // the new VOBs.
  if (int err = RemoveTitleSetFiles(dest + "\\VIDEO_TS", number)) return err;

  DomainAttributes& ma = menus.attributes;
  DomainAttributes& ta = *titles.attributes;
  if (HasSources(ma)) {
    if (int err = ImportDomain(ma, base, kImportTitleMenus)) return err;
    if (int err = AssignCells(ma)) return err;
    MergeStreamAttributes(ma, kDomainVtsm);
  }
  if (int err = ImportDomain(ta, base, kImportTitles)) return err;
  if (int err = AssignCells(ta)) return err;
  MergeStreamAttributes(ta, kDomainVts);
  // Without menu inputs nothing sets the menu video attributes, so they are copied from the
  // titles. This has to wait until the title merge has filled in defaults, and has to happen
  // before the information files are written.
  if (!HasSources(ma))
    for (int k = 0; k < kVideoAttrCount; ++k) ma.video[k] = ta.video[k];

  // Here the information files precede the nav-pack fix-up, while AuthorVmgm fixes its menu VOB
  // first.
  if (int err = WriteVtsIfoFiles(state, menus, titles, base)) return err;
  if (HasSources(ma))
    if (int err = FixDomain(state, ma, base, kImportTitleMenus)) return err;
  return FixDomain(state, ta, base, kImportTitles);
}

// The chain fpc may be null when the script has no first-play chain. Title sets are checked and
// read before any menu work, so a bad folder stops the run before the menu VOB is touched.
int AuthorVmgm(AuthorState& state, ProgramChain* fpc, MenuSet& menus) {
  const std::string dest = WindowsFolder(state.dest);
  const std::string videoTs = dest + "\\VIDEO_TS";
  MakeFolder(dest);
  MakeFolder(videoTs);
  MakeFolder(dest + "\\AUDIO_TS");

  state.vtsTable.clear();
  FolderListing listing(videoTs);
  if (!listing.ok()) {
    ReportError(kErrFolderList, "%s, error %lu", videoTs.c_str(), (unsigned long)listing.error());
    return kErrFolderList;
  }
  // Indexed by title-set number, with slot 0 unused; an empty string marks a number not found.
  std::vector<std::string> byNumber(kMaxVtsNumber + 1);
  for (const std::string& entry : listing.names()) {
    if (!StartsWithNoCase(entry, "VTS_") || !EndsWithNoCase(entry, "_0.IFO")) continue;
    // Only two-digit numbers name a title set: "VTS_100_0.IFO" or "VTS_1_0.IFO" would
    // otherwise be read as another set's number.
    if (entry.size() != 12 || !isdigit((unsigned char)entry[4]) || !isdigit((unsigned char)entry[5])) {
      ReportError(kErrVtsName, "%s", entry.c_str());
      return kErrVtsName;
    }
    // The length and digit checks above limit this to 0..99: "VTS_07_0.IFO" gives 0 * 10 + 7 = 7.
    int number = (entry[4] - '0') * 10 + (entry[5] - '0');
    if (number == 0) {
      ReportError(kErrVtsNumberZero, "%s", entry.c_str());
      return kErrVtsNumberZero;
    }
    // Names are matched without regard to case, so a case-sensitive folder can hold two spellings
    // of one number.
    if (!byNumber[number].empty()) {
      ReportError(kErrVtsNumberTwice, "%s, %s", byNumber[number].c_str(), entry.c_str());
      return kErrVtsNumberTwice;
    }
    byNumber[number] = entry;
  }
  // Holds the first absent number, which is an error only if a higher one exists. Sets 1, 2 and 4
  // report 3 as missing on reaching 4; sets 1 and 2 alone leave it at 3 without an error.
  int missing = 0;
  for (int n = 1; n <= kMaxVtsNumber; ++n) {
    if (byNumber[n].empty()) {
      if (!missing) missing = n;
      continue;
    }
    if (missing) {
      ReportError(kErrVtsNumberGap, "%d, %s", missing, byNumber[n].c_str());
      return kErrVtsNumberGap;
    }
    if (int err = ReadVtsIfoForVmg(videoTs + "\\" + byNumber[n], state.vtsTable)) return err;
  }
  if (state.vtsTable.empty()) {
    ReportError(kErrNoTitleSet, "%s", videoTs.c_str());
    return kErrNoTitleSet;
  }

  DomainAttributes& ma = menus.attributes;
  // Unlike a title set's base, this is the complete file name with its extension.
  const std::string vob = videoTs + "\\VIDEO_TS.VOB";
  // Without menu inputs the old VOB is deleted instead, and ENOENT counts as success because there
  // was nothing to remove.
  if (HasSources(ma)) {
    if (int err = ImportDomain(ma, vob, kImportVmgMenus)) return err;
    if (int err = AssignCells(ma)) return err;
    MergeStreamAttributes(ma, kDomainVmgm);
    if (int err = FixDomain(state, ma, vob, kImportVmgMenus)) return err;
  } else if (_wunlink(Utf8ToWide(vob).c_str()) != 0 && errno != ENOENT) {
    // A menu VOB of an earlier run would lie beside information files that do not name it.
    ReportError(kErrVtsRemove, "%s, %s", vob.c_str(), strerror(errno));
    return kErrVtsRemove;
  }
  return WriteVmgIfoFiles(state, fpc, menus, videoTs);
}
