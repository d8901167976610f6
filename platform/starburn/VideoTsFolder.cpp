/*
 * Checks that a folder holds a complete DVD-Video file set and lists its files in disc order. Scan
 * validates names and sizes, sorts the entries, then compares them with the title set count read
 * from VIDEO_TS.IFO. LoadInfoFile brings the information files and their backups into memory,
 * while video objects stay on disk and are known by path and size. PatchTitleSetSectors works on
 * those loaded bytes, so it needs a successful Scan first, and it leaves the source files
 * unchanged.
 */
#include "VideoTsFolder.h"

#include "ByteCursor.h"

#include <windows.h>

#include <ctype.h>
#include <stdio.h>

#include <algorithm>
#include <map>

namespace {

// Kinds of file, in the order they follow each other on the disc within the
// video manager or one title set.
enum Kind { kIfo = 0, kVob = 1, kBup = 2 };

struct NameInfo {
  int titleSet;  // 0 video manager
  Kind kind;
  int vob;       // VOB number (0 menus, 1..9 titles)
};

const uint64_t kMaxInfoFile = 16u << 20;   // information files are far smaller
const uint64_t kMaxFile = 0xFFFFFFFFull;   // one ISO 9660 extent

// The string is built even when ascii comes back false, but its characters are then cut to one
// byte, so callers must test the flag before using it.
std::string AsciiUpper(const std::wstring& w, bool& ascii) {
  std::string s;
  ascii = true;
  for (wchar_t c : w) {
    if (c < 0x20 || c > 0x7E) ascii = false;
    char a = char(c);
    if (a >= 'a' && a <= 'z') a = char(a - 'a' + 'A');
    s += a;
  }
  return s;
}

// Expects upper case. VTS_01_0.VOB is set 1 with vob 0, VTS_01_2.VOB has vob 2. Set 00 is refused
// because 0 marks the video manager, and IFO and BUP exist only with m = 0. The length is tested
// first, so the fixed indexes stay inside the string.
bool ParseName(const std::string& n, NameInfo& info) {
  if (n == "VIDEO_TS.IFO") { info = {0, kIfo, 0}; return true; }
  if (n == "VIDEO_TS.BUP") { info = {0, kBup, 0}; return true; }
  if (n == "VIDEO_TS.VOB") { info = {0, kVob, 0}; return true; }
  // VTS_nn_m.EXT
  if (n.size() != 12 || n.compare(0, 4, "VTS_") != 0 || n[6] != '_' || n[8] != '.') return false;
  if (!isdigit((unsigned char)n[4]) || !isdigit((unsigned char)n[5]) || !isdigit((unsigned char)n[7]))
    return false;
  int ts = (n[4] - '0') * 10 + (n[5] - '0');
  int m = n[7] - '0';
  if (ts < 1) return false;
  std::string ext = n.substr(9);
  if (ext == "VOB") { info = {ts, kVob, m}; return true; }
  if (m != 0) return false;
  if (ext == "IFO") { info = {ts, kIfo, 0}; return true; }
  if (ext == "BUP") { info = {ts, kBup, 0}; return true; }
  return false;
}

std::wstring Widen(const std::string& s) { return std::wstring(s.begin(), s.end()); }

}  // namespace

// Any unknown file or subfolder fails the scan. m_files is filled only at the very end, so it
// stays empty after a failure.
bool CVideoTsFolder::Scan(const std::wstring& folderIn, std::wstring& error) {
  m_files.clear();
  m_titleSets = 0;
  std::wstring folder = folderIn;
  while (!folder.empty() && (folder.back() == L'\\' || folder.back() == L'/')) folder.pop_back();
  if (folder.empty()) {
    error = L"no folder given";
    return false;
  }
  DWORD attr = GetFileAttributesW(folder.c_str());
  if (attr == INVALID_FILE_ATTRIBUTES || !(attr & FILE_ATTRIBUTE_DIRECTORY)) {
    error = L"folder '" + folder + L"' not found";
    return false;
  }

  struct Found {
    NameInfo info;
    File file;
  };
  std::vector<Found> found;
  WIN32_FIND_DATAW fd;
  HANDLE h = FindFirstFileW((folder + L"\\*").c_str(), &fd);
  if (h == INVALID_HANDLE_VALUE) {
    error = L"cannot list folder '" + folder + L"'";
    return false;
  }
  bool listed = true;
  do {
    std::wstring name = fd.cFileName;
    if (name == L"." || name == L"..") continue;
    if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
      error = L"unexpected folder '" + name + L"' in VIDEO_TS";
      listed = false;
      break;
    }
    bool ascii = false;
    std::string upper = AsciiUpper(name, ascii);
    NameInfo info;
    if (!ascii || !ParseName(upper, info)) {
      error = L"unexpected file '" + name + L"' in VIDEO_TS";
      listed = false;
      break;
    }
    Found f;
    f.info = info;
    f.file.name = upper;
    f.file.path = folder + L"\\" + name;
    f.file.size = (uint64_t(fd.nFileSizeHigh) << 32) | fd.nFileSizeLow;
    f.file.titleSet = info.titleSet;
    if (f.file.size > kMaxFile) {
      error = L"file '" + name + L"' is larger than 4 GiB";
      listed = false;
      break;
    }
    if (f.file.size % kSector != 0) {
      error = L"file '" + name + L"' is not a whole number of sectors";
      listed = false;
      break;
    }
    found.push_back(std::move(f));
  } while (FindNextFileW(h, &fd));
  FindClose(h);
  if (!listed) return false;

  // Later steps rely on this order: the video manager comes first, each set starts with its IFO if
  // it has one, and title objects rise by number.
  std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
    if (a.info.titleSet != b.info.titleSet) return a.info.titleSet < b.info.titleSet;
    if (a.info.kind != b.info.kind) return a.info.kind < b.info.kind;
    return a.info.vob < b.info.vob;
  });
  // Names were put in upper case, so two entries differing only in case become equal, and sorting
  // has placed them side by side.
  for (size_t i = 1; i < found.size(); ++i) {
    if (found[i].file.name == found[i - 1].file.name) {
      error = L"file '" + Widen(found[i].file.name) + L"' appears twice";
      return false;
    }
  }

  // The video manager says how many title sets there are.
  if (found.empty() || found[0].info.titleSet != 0 || found[0].info.kind != kIfo) {
    error = L"VIDEO_TS.IFO not found";
    return false;
  }
  if (!LoadInfoFile(found[0].file, "DVDVIDEO-VMG", error)) return false;
  {
    ByteReader r(found[0].file.bytes.data(), found[0].file.bytes.size());
    r.Seek(0x3E);
    m_titleSets = r.U16();
    if (!r.ok() || m_titleSets < 1 || m_titleSets > 99) {
      error = L"VIDEO_TS.IFO announces no title sets";
      return false;
    }
  }

  // The groups point into found, which must not grow or be reordered while they are in use. Each
  // group keeps the sorted order, so front() is the IFO when there is one.
  std::map<int, std::vector<Found*>> bySet;
  for (Found& f : found) bySet[f.info.titleSet].push_back(&f);
  for (auto& entry : bySet) {
    int ts = entry.first;
    // Refuses sets above the announced count; the next loop requires every set from 1 up to it.
    // Together they make the folder match VIDEO_TS.IFO exactly.
    if (ts > m_titleSets) {
      error = L"file '" + Widen(entry.second.front()->file.name) +
              L"' belongs to a title set that VIDEO_TS.IFO does not announce";
      return false;
    }
  }
  for (int ts = 1; ts <= m_titleSets; ++ts) {
    auto it = bySet.find(ts);
    wchar_t ifo[16];
    _snwprintf(ifo, 16, L"VTS_%02d_0.IFO", ts);
    ifo[15] = 0;
    if (it == bySet.end() || it->second.front()->info.kind != kIfo) {
      error = std::wstring(L"title set ") + std::to_wstring(ts) + L": " + ifo + L" not found";
      return false;
    }
    if (!LoadInfoFile(it->second.front()->file, "DVDVIDEO-VTS", error)) return false;
    // Title objects are numbered 1, 2, ... without gaps.
    int expect = 1;
    for (Found* f : it->second) {
      // Menu objects (vob 0) are optional and do not count. With objects 1 and 3, expect is 2 when
      // 3 arrives, so object 2 is reported missing.
      if (f->info.kind != kVob || f->info.vob == 0) continue;
      if (f->info.vob != expect) {
        error = L"title set " + std::to_wstring(ts) + L": title object " + std::to_wstring(expect) +
                L" missing";
        return false;
      }
      if (f->file.size == 0) {
        error = L"file '" + Widen(f->file.name) + L"' is empty";
        return false;
      }
      ++expect;
    }
    if (expect == 1) {
      error = L"title set " + std::to_wstring(ts) + L" has no title objects";
      return false;
    }
  }
  // The backup copies are read too: patching rewrites them with the originals.
  for (Found& f : found) {
    // Only backups that are present get checked; a missing BUP does not fail the scan.
    if (f.info.kind == kBup && !LoadInfoFile(f.file, f.info.titleSet ? "DVDVIDEO-VTS" : "DVDVIDEO-VMG", error))
      return false;
  }
  for (Found& f : found) m_files.push_back(std::move(f.file));
  return true;
}

// Loads a file once; a repeated call returns at once. inMemory is set only after the identifier
// matches, so it marks bytes that were read in full and recognized.
bool CVideoTsFolder::LoadInfoFile(File& f, const char* identifier, std::wstring& error) {
  if (f.inMemory) return true;
  // The upper limit also keeps the cast of the size to DWORD below lossless.
  if (f.size < kSector || f.size > kMaxInfoFile) {
    error = L"file '" + Widen(f.name) + L"' has an impossible size";
    return false;
  }
  HANDLE h = CreateFileW(f.path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    error = L"cannot open '" + f.path + L"'";
    return false;
  }
  f.bytes.resize(size_t(f.size));
  DWORD got = 0;
  BOOL ok = ReadFile(h, f.bytes.data(), DWORD(f.size), &got, nullptr);
  CloseHandle(h);
  // A short read counts as a failure too, for example when the file shrank after it was listed.
  if (!ok || got != f.size) {
    error = L"cannot read '" + f.path + L"'";
    return false;
  }
  ByteReader r(f.bytes.data(), f.bytes.size());
  if (!r.Matches(identifier, 12)) {
    error = L"file '" + Widen(f.name) + L"' is not a DVD-Video information file";
    return false;
  }
  f.inMemory = true;
  return true;
}

// vtsSector[0] belongs to title set 1. Entries are changed one by one, so a failure midway leaves
// the earlier ones patched, and the caller should drop the result.
bool CVideoTsFolder::PatchTitleSetSectors(const std::vector<uint32_t>& vtsSector, std::wstring& error) {
  for (File& f : m_files) {
    if (f.titleSet != 0 || !f.inMemory) continue;  // VIDEO_TS.IFO and its backup
    ByteReader r(f.bytes.data(), f.bytes.size());
    r.Seek(0xC4);
    uint32_t ttSector = r.U32();
    // Computed in 64 bits, because a large sector number times the sector size would overflow 32
    // bits and could pass the range test.
    uint64_t table = uint64_t(ttSector) * kSector;
    if (!r.ok() || ttSector == 0 || table + 8 > f.bytes.size()) {
      error = L"file '" + Widen(f.name) + L"' has no title table";
      return false;
    }
    r.Seek(size_t(table));
    uint16_t titles = r.U16();
    for (uint16_t t = 0; t < titles; ++t) {
      // Entries of 12 bytes follow an 8-byte header. With 2048-byte sectors and the table in
      // sector 1, the second title (t = 1) starts at 2048 + 8 + 12 = 2068; its set number is at
      // 2074 and its sector at 2076.
      size_t entry = size_t(table) + 8 + size_t(t) * 12;
      r.Seek(entry + 6);
      uint8_t ts = r.U8();
      // Tests the whole entry, not just the byte read, so the sector write below also stays inside
      // the file.
      if (!r.ok() || entry + 12 > f.bytes.size()) {
        error = L"file '" + Widen(f.name) + L"' has a cut title table";
        return false;
      }
      if (ts < 1 || ts > vtsSector.size()) {
        error = L"file '" + Widen(f.name) + L"' names a title set that does not exist";
        return false;
      }
      ByteWriter w(f.bytes.data(), f.bytes.size());
      w.Seek(entry + 8);
      w.U32(vtsSector[ts - 1]);
      if (!w.ok()) return false;
    }
  }
  return true;
}
