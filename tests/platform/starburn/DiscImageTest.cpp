// The disc-image writer: which folders are DVD-Video folders, where the files
// land, the volume texts, patching of the title-set sectors, and a folder that
// changes under a running image.
#include <gtest/gtest.h>

#include "ByteCursor.h"
#include "DiscImage.h"
#include "DiscImageReader.h"
#include "IsoWriter.h"
#include "UdfWriter.h"
#include "TestEnv.h"
#include "VideoTsFolder.h"

#include <functional>
#include <string>
#include <vector>

namespace {

// The relative part is appended without a separator, so the build directory has to end in a
// backslash.
std::wstring Fixture(const wchar_t* name) {
  return orvtest::EnvDir(L"ORV_BUILD_DIR") + L"tests\\fixtures\\" + name + L"\\VIDEO_TS";
}

// Copies the files of one level and skips sub-folders. The failing ASSERT leaves just this
// function, so the calling test goes on with an empty target folder.
void CopyFolder(const std::wstring& from, const std::wstring& to) {
  CreateDirectoryW(to.c_str(), nullptr);
  WIN32_FIND_DATAW fd;
  HANDLE h = FindFirstFileW((from + L"\\*").c_str(), &fd);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  do {
    if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
    CopyFileW((from + L"\\" + fd.cFileName).c_str(), (to + L"\\" + fd.cFileName).c_str(), FALSE);
  } while (FindNextFileW(h, &fd));
  FindClose(h);
}

// Reads the whole image with a single call and expects the buffer to be filled. The image is held
// in memory, which suits the small fixtures used here.
std::vector<uint8_t> ImageBytes(const CDiscImage& image) {
  std::vector<uint8_t> all(size_t(image.SizeInBytes()));
  CDiscImageReader reader(image);
  size_t got = 0;
  std::wstring error;
  EXPECT_TRUE(reader.Read(all.data(), all.size(), got, error)) << orvtest::ToUtf8(error);
  EXPECT_EQ(got, all.size());
  return all;
}

DiscImageOptions Options() {
  DiscImageOptions o;
  o.label = L"Orvelantrix";
  o.publisher = o.preparer = "ORVELANTRIX";
  // A fixed time keeps the clock out of the images that the tests compare.
  o.time = {2024, 5, 17, 12, 30, 45, 120};
  return o;
}

}  // namespace

TEST(VideoTsFolder, AcceptsOnlyDvdVideoStructures) {
  struct Case {
    const char* what;
    std::function<void(const std::wstring&)> spoil;  // applied to a copy of the small fixture
    const wchar_t* error;                            // part of the message, or null for success
  };
  // These two build the spoiling steps of the table: one deletes a file from the copied folder,
  // the other writes or overwrites one. The returned function keeps the name pointer, which stays
  // valid because the table passes string literals.
  auto del = [](const wchar_t* n) { return [n](const std::wstring& d) { DeleteFileW((d + L"\\" + n).c_str()); }; };
  auto put = [](const wchar_t* n, std::string bytes) {
    return [n, bytes](const std::wstring& d) { orvtest::WriteWholeFile(d + L"\\" + n, bytes); };
  };
  // Each damaged entry breaks one rule, so the message can be tied to it. The unannounced title
  // set, for example, has a correct 12-byte identifier plus 2036 zeros, exactly one 2048-byte
  // sector, and so fails for the missing announcement; the cut object has 3000 bytes, which is no
  // multiple of 2048.
  const Case cases[] = {
      {"the fixture itself", [](const std::wstring&) {}, nullptr},
      {"lower-case names", [](const std::wstring& d) {
         MoveFileW((d + L"\\VTS_01_1.VOB").c_str(), (d + L"\\vts_01_1.vob").c_str());
       }, nullptr},
      {"no video manager", del(L"VIDEO_TS.IFO"), L"VIDEO_TS.IFO not found"},
      {"announced title set missing", del(L"VTS_02_0.IFO"), L"VTS_02_0.IFO not found"},
      {"title set without title objects", del(L"VTS_02_1.VOB"), L"has no title objects"},
      {"gap in title objects", [](const std::wstring& d) {
         // Renaming the first object to number 2 leaves a title set that has objects but does not
         // start at 1, which is a different error from having none.
         MoveFileW((d + L"\\VTS_01_1.VOB").c_str(), (d + L"\\VTS_01_2.VOB").c_str());
       }, L"title object 1 missing"},
      {"title set not announced", put(L"VTS_03_0.IFO", "DVDVIDEO-VTS" + std::string(2036, '\0')),
       L"does not announce"},
      {"foreign file", put(L"notes.txt", "x"), L"unexpected file 'notes.txt'"},
      {"not an information file", put(L"VTS_01_0.IFO", std::string(2048, 'x')),
       L"not a DVD-Video information file"},
      {"cut object", put(L"VTS_01_1.VOB", std::string(3000, '\0')), L"not a whole number of sectors"},
      {"sub-folder", [](const std::wstring& d) { CreateDirectoryW((d + L"\\EXTRA").c_str(), nullptr); },
       L"unexpected folder 'EXTRA'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh copy per case keeps one case's damage from reaching the next, and leaves the shared
    // fixture untouched.
    std::wstring dir = orvtest::MakeScratchDir(L"vts") + L"VIDEO_TS";
    CopyFolder(Fixture(L"dvd_small"), dir);
    c.spoil(dir);
    CVideoTsFolder folder;
    std::wstring error;
    bool ok = folder.Scan(dir, error);
    if (!c.error) {
      EXPECT_TRUE(ok) << orvtest::ToUtf8(error);
      // Two files of the video manager and three for each of the two title sets: 2 + 2 * 3 = 8.
      EXPECT_EQ(folder.Files().size(), 8u);
    } else {
      EXPECT_FALSE(ok);
      EXPECT_NE(error.find(c.error), std::wstring::npos) << orvtest::ToUtf8(error);
    }
  }
  CVideoTsFolder folder;
  std::wstring error;
  EXPECT_FALSE(folder.Scan(orvtest::TempDir() + L"no such folder", error));
  EXPECT_NE(error.find(L"not found"), std::wstring::npos);
}

TEST(DiscImage, FilesFollowEachOtherInDvdVideoOrder) {
  CVideoTsFolder folder;
  std::wstring error;
  ASSERT_TRUE(folder.Scan(Fixture(L"dvd_small"), error));
  CDiscImage image;
  ASSERT_TRUE(image.Build(std::move(folder), Options(), error)) << orvtest::ToUtf8(error);
  // Within a title set the information file comes first, then the objects, then the backup. This
  // is the order of the data on the disc, not the sorted order of the directory entries.
  const char* order[] = {"VIDEO_TS.IFO", "VIDEO_TS.BUP", "VTS_01_0.IFO", "VTS_01_1.VOB",
                         "VTS_01_0.BUP", "VTS_02_0.IFO", "VTS_02_1.VOB", "VTS_02_0.BUP"};
  ASSERT_EQ(image.Layout().size(), 8u);
  uint32_t next = image.Layout()[0].sector;
  EXPECT_GT(next, 257u);  // after the anchor, in the partition
  for (size_t i = 0; i < 8; ++i) {
    EXPECT_EQ(image.Layout()[i].name, std::string("VIDEO_TS/") + order[i]);
    EXPECT_EQ(image.Layout()[i].sector, next) << order[i];
    // Files are whole numbers of sectors, so the division loses nothing, and any gap or overlap
    // shows up as a wrong sector for the next file.
    next += uint32_t(image.Layout()[i].size / 2048);
  }
  EXPECT_EQ(image.Sectors(), next + 1);  // the closing anchor

  std::vector<uint8_t> bytes = ImageBytes(image);
  auto tagAt = [&](uint32_t sector) {
    ByteReader r(bytes.data() + size_t(sector) * 2048, 16);
    uint16_t id = uint16_t(r.U8() | (r.U8() << 8));
    r.Seek(12);
    return std::make_pair(id, r.LE32());
  };
  // A descriptor tag carries its own sector number as well as its identifier, so an anchor written
  // to the wrong place would be noticed even if its other bytes were right.
  EXPECT_EQ(tagAt(256), std::make_pair(uint16_t(2), 256u));
  EXPECT_EQ(tagAt(image.Sectors() - 1), std::make_pair(uint16_t(2), image.Sectors() - 1));
  // Volume descriptors start at sector 16, and their first byte is a type, so the identifier is
  // read from byte 1.
  EXPECT_EQ(std::string((const char*)&bytes[16 * 2048 + 1], 5), "CD001");
  EXPECT_EQ(std::string((const char*)&bytes[19 * 2048 + 1], 5), "NSR02");
}

TEST(DiscImage, PatchingWritesTheTitleSetSectors) {
  // The fixture's video manager names sector 0 for every title set.
  for (bool patch : {false, true}) {
    SCOPED_TRACE(patch ? "patched" : "as is");
    CVideoTsFolder folder;
    std::wstring error;
    ASSERT_TRUE(folder.Scan(Fixture(L"dvd_unpatched"), error));
    DiscImageOptions o = Options();
    o.patch = patch;
    CDiscImage image;
    ASSERT_TRUE(image.Build(std::move(folder), o, error)) << orvtest::ToUtf8(error);
    std::vector<uint8_t> bytes = ImageBytes(image);
    uint32_t vmg = 0;
    std::vector<uint32_t> vts;
    for (const auto& p : image.Layout()) {
      if (p.name == "VIDEO_TS/VIDEO_TS.IFO") vmg = p.sector;
      // Picks the information files of the title sets: "VIDEO_TS/VTS_01_0.IFO" has 21 characters
      // and "0.IFO" at position 16. The manager's own file is equally long but has "S.IFO" there,
      // so it is left out.
      if (p.name.size() == 21 && p.name.compare(16, 5, "0.IFO") == 0) vts.push_back(p.sector);
    }
    ASSERT_EQ(vts.size(), 3u);
    for (const auto& p : image.Layout()) {
      if (p.name != "VIDEO_TS/VIDEO_TS.IFO" && p.name != "VIDEO_TS/VIDEO_TS.BUP") continue;
      ByteReader r(bytes.data() + size_t(p.sector) * 2048, size_t(p.size));
      r.Seek(2048 + 8);  // the title table is the file's second sector
      for (size_t t = 0; t < 3; ++t) {
        // Past the table's 8-byte header, entries are 12 bytes long and hold the sector in their
        // last four bytes. The second title is therefore read at 2048 + 8 + 12 + 8 = 2076.
        r.Seek(2048 + 8 + t * 12 + 8);
        // The sectors are relative to the start of the manager's information file. The backup must
        // hold the same values, not values relative to its own position.
        EXPECT_EQ(r.U32(), patch ? vts[t] - vmg : 0u) << p.name << " title " << t + 1;
      }
    }
  }
}

TEST(DiscImage, ReadingFailsWhenAFileChangedAfterBuilding) {
  std::wstring dir = orvtest::MakeScratchDir(L"changing") + L"VIDEO_TS";
  CopyFolder(Fixture(L"dvd_small"), dir);
  CVideoTsFolder folder;
  std::wstring error;
  ASSERT_TRUE(folder.Scan(dir, error));
  CDiscImage image;
  ASSERT_TRUE(image.Build(std::move(folder), Options(), error));
  // Replaces an object after its size and place have been fixed by Build. Reading must then fail
  // and name the file, because its bytes no longer belong to the layout.
  ASSERT_TRUE(orvtest::WriteWholeFile(dir + L"\\VTS_02_1.VOB", std::string(2048, '\0')));
  std::vector<uint8_t> all(size_t(image.SizeInBytes()));
  CDiscImageReader reader(image);
  size_t got = 0;
  EXPECT_FALSE(reader.Read(all.data(), all.size(), got, error));
  EXPECT_NE(error.find(L"VTS_02_1.VOB"), std::wstring::npos) << orvtest::ToUtf8(error);
}

TEST(DiscImage, VolumeTexts) {
  struct Case {
    const wchar_t* label;
    const char* iso;  // ISO 9660 volume identifier
    std::string udf;  // the UDF d-string's bytes before its length byte
  };
  // The ISO name is upper-cased, gets an underscore for characters outside its set and is cut at
  // 32. The UDF field of 32 bytes gives one to the leading character-width code and one to the
  // closing length, so 30 Latin-1 characters fit: the long label ends at "0123" there and at
  // "012345" in ISO.
  const Case cases[] = {
      {L"Orvelantrix", "ORVELANTRIX", "\x08Orvelantrix"},
      {L"My Disc-1", "MY_DISC_1", "\x08My Disc-1"},
      {L"Caf\u00e9", "CAF_", "\x08" "Caf\xe9"},
      {L"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789", "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345",
       "\x08" "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123"},
      {L"\u03a9", "_", std::string("\x10\x03\xa9", 3)},  // beyond Latin-1: 16-bit characters
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(orvtest::ToUtf8(c.label));
    EXPECT_EQ(iso::DCharacters(c.label, 32), c.iso);
    uint8_t field[32] = {};
    ByteWriter w(field, sizeof field);
    udf::DString(w, c.label, 32);
    ASSERT_TRUE(w.ok());
    EXPECT_EQ(std::string((const char*)field, c.udf.size()), c.udf);
    // The last byte counts the used bytes including the leading width code: the single Greek
    // letter takes two bytes, which makes 3.
    EXPECT_EQ(field[31], c.udf.size());
  }
}

TEST(DiscImage, DescriptorCrcIsTheCcittCheckValue) {
  const char* text = "123456789";
  // This value belongs to polynomial 0x1021 with a start value of 0; starting from 0xFFFF would
  // give 0x29B1 for the same text.
  EXPECT_EQ(udf::Crc((const uint8_t*)text, 9), 0x31C3);
}

TEST(DiscImage, IsoDirectoryOrder) {
  struct Case {
    const char* a;
    const char* b;
    bool less;
  };
  // Names are compared before extensions. With equal names the extension decides, so BUP sorts
  // before IFO here although the information file's data comes first on the disc.
  const Case cases[] = {
      {"VIDEO_TS.BUP;1", "VIDEO_TS.IFO;1", true},
      {"VIDEO_TS.VOB;1", "VTS_01_0.BUP;1", true},
      {"VTS_01_1.VOB;1", "VTS_01_0.VOB;1", false},
      {"AB.X;1", "A.Y;1", false},  // names are padded with blanks: "A " < "AB"
      {"AUDIO_TS", "VIDEO_TS", true},
  };
  for (const Case& c : cases) EXPECT_EQ(iso::IdentifierLess(c.a, c.b), c.less) << c.a << " " << c.b;
}
