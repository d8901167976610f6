#include "DiscImage.h"

#include "ByteCursor.h"
#include "IsoWriter.h"
#include "UdfWriter.h"

#include <stdio.h>
#include <string.h>

#include <algorithm>

namespace {

// Fixed places of the volume structures.
const uint32_t kIsoPrimary = 16;
const uint32_t kIsoTerminator = 17;
const uint32_t kExtendedArea = 18;  // BEA01, NSR02, TEA01
const uint32_t kMainSequence = 32;
const uint32_t kReserveSequence = 48;
const uint32_t kSequenceSectors = 16;
const uint32_t kIntegrity = 64;
const uint32_t kIntegritySectors = 2;
const uint32_t kIsoTables = 66;
const uint32_t kAnchor = 256;
const uint32_t kPartitionStart = 257;

// First unique id for files; 1 to 15 are kept free as UDF asks.
const uint64_t kFirstUniqueId = 16;
// The largest extent one short allocation descriptor can describe, in whole blocks.
const uint32_t kMaxExtent = 0x3FFFF800;

const uint32_t kSector = CDiscImage::kSector;

uint32_t SectorsFor(uint64_t bytes) { return uint32_t((bytes + kSector - 1) / kSector); }

// Directory records never cross a sector: size of a directory whose records
// have these lengths.
uint32_t PackedBytes(const std::vector<size_t>& lengths) {
  uint32_t offset = 0;
  for (size_t n : lengths) {
    if (offset % kSector + n > kSector) offset = (offset / kSector + 1) * kSector;
    offset += uint32_t(n);
  }
  return SectorsFor(offset) * kSector;
}

struct IsoEntry {
  std::string id;  // identifier bytes
  uint32_t extent = 0;
  uint32_t length = 0;
  bool directory = false;
};

void WriteIsoDirectory(uint8_t* at, uint32_t bytes, const std::vector<IsoEntry>& entries, const DiscTime& t,
                       bool& ok) {
  ByteWriter w(at, bytes);
  for (const IsoEntry& e : entries) {
    size_t n = iso::DirRecordLength(e.id.size());
    if (w.pos() % kSector + n > kSector) w.Seek((w.pos() / kSector + 1) * kSector);
    iso::DirRecord(w, e.id, e.extent, e.length, e.directory, t);
  }
  ok = ok && w.ok();
}

struct UdfNode {
  std::wstring name;
  bool directory = false;
  uint32_t feBlock = 0;    // partition block of the file entry
  uint32_t dataBlock = 0;  // partition block of the data (directory) or the disc sector - start (file)
  uint64_t size = 0;
  uint64_t uniqueId = 0;
  uint16_t links = 1;
  std::vector<size_t> children;  // indices into the node list, in disc order
  size_t parent = 0;
};

size_t FidLength(const UdfNode& n, bool parentEntry) {
  size_t fi = parentEntry ? 0 : udf::DChars(n.name).size();
  return (38 + fi + 3) & ~size_t(3);
}

uint32_t DirectoryBytes(const std::vector<UdfNode>& nodes, size_t dir) {
  size_t bytes = FidLength(nodes[dir], true);
  for (size_t c : nodes[dir].children) bytes += FidLength(nodes[c], false);
  return uint32_t(bytes);
}

// One file identifier at offset in a directory's data; its tag names the block it starts in.
void WriteFid(uint8_t* dirData, uint32_t dirBytes, uint32_t firstBlock, uint32_t offset, const UdfNode& target,
              bool parentEntry, std::vector<uint8_t>& scratch, bool& ok) {
  size_t len = FidLength(target, parentEntry);
  scratch.assign(len, 0);
  ByteWriter w(scratch.data(), scratch.size());
  w.Seek(16);
  w.LE16(1);  // file version
  uint8_t characteristics = 0;
  if (target.directory) characteristics |= 0x02;
  if (parentEntry) characteristics |= 0x08;
  w.U8(characteristics);
  std::vector<uint8_t> fi = parentEntry ? std::vector<uint8_t>() : udf::DChars(target.name);
  w.U8(uint8_t(fi.size()));
  udf::LongAd(w, kSector, target.feBlock);
  w.LE16(0);  // no implementation use
  w.Bytes(fi.data(), fi.size());
  ok = ok && w.ok() && offset + len <= dirBytes;
  if (!ok) return;
  udf::FinishTag(scratch.data(), len, udf::kFileIdentifier, firstBlock + offset / kSector);
  memcpy(dirData + offset, scratch.data(), len);
}

void WriteFileEntry(uint8_t* at, const UdfNode& n, const DiscTime& t, bool& ok) {
  ByteWriter w(at, kSector);
  w.Seek(16);
  // ICB tag: strategy 4, one entry, file type 4 (directory) or 5 (file), short ADs.
  w.LE32(0);
  w.LE16(4);
  w.LE16(0);
  w.LE16(1);
  w.U8(0);
  w.U8(n.directory ? 4 : 5);
  w.Fill(0, 6);  // parent ICB
  w.LE16(0);     // flags: short allocation descriptors
  w.LE32(0xFFFFFFFF);  // uid
  w.LE32(0xFFFFFFFF);  // gid
  // Read for everyone; directories may be searched as well.
  w.LE32(n.directory ? 0x14A5 : 0x1084);
  w.LE16(n.links);
  w.U8(0);
  w.U8(0);
  w.LE32(0);
  w.LE64(n.size);
  w.LE64(SectorsFor(n.size));
  udf::Timestamp(w, t);  // access
  udf::Timestamp(w, t);  // modification
  udf::Timestamp(w, t);  // attribute
  w.LE32(1);             // checkpoint
  udf::LongAd(w, 0, 0);  // no extended attributes
  udf::EntityId(w, udf::kImplementation, udf::Suffix::kImplementation);
  w.LE64(n.uniqueId);
  w.LE32(0);  // extended attributes length
  uint32_t adCount = 0;
  for (uint64_t left = n.size; left > 0; left -= std::min<uint64_t>(left, kMaxExtent)) ++adCount;
  w.LE32(adCount * 8);
  uint64_t left = n.size;
  uint32_t block = n.dataBlock;
  while (left > 0) {
    uint32_t len = uint32_t(std::min<uint64_t>(left, kMaxExtent));
    udf::ShortAd(w, len, block);
    block += SectorsFor(len);
    left -= len;
  }
  ok = ok && w.ok();
  if (ok) udf::FinishTag(at, w.pos(), udf::kFileEntry, n.feBlock);
}

using Files = std::vector<CVideoTsFolder::File>;

// What the layout steps decide, in the order they decide it.
struct ImagePlan {
  // ISO 9660
  std::vector<IsoEntry> rootEntries, atsEntries, vtsEntries;
  uint32_t rootBytes = 0, atsBytes = 0, vtsBytes = 0;
  uint32_t pathTableSize = 0, ptSectors = 0, pathL = 0, pathM = 0;
  uint32_t rootSector = 0, atsSector = 0, vtsSector = 0;
  // UDF
  std::vector<UdfNode> nodes;
  uint64_t nextUniqueId = 0;
  // the files
  std::vector<uint32_t> fileSector;
  uint32_t lastSector = 0;  // the second anchor
  uint32_t partitionLength = 0;
};

// Where the ISO 9660 directories and path tables lie, and the records they hold (the
// extents of the files are filled in once the files are placed).
bool PlanIsoDirectories(const Files& files, ImagePlan& p, std::wstring& error) {
  std::vector<IsoEntry>& vtsEntries = p.vtsEntries;
  vtsEntries.push_back({std::string(1, '\0'), 0, 0, true});
  vtsEntries.push_back({std::string(1, '\1'), 0, 0, true});
  for (const auto& f : files) vtsEntries.push_back({f.name + ";1", 0, uint32_t(f.size), false});
  std::sort(vtsEntries.begin() + 2, vtsEntries.end(),
            [](const IsoEntry& a, const IsoEntry& b) { return iso::IdentifierLess(a.id, b.id); });
  p.atsEntries = {{std::string(1, '\0'), 0, 0, true}, {std::string(1, '\1'), 0, 0, true}};
  p.rootEntries = {{std::string(1, '\0'), 0, 0, true},
                                       {std::string(1, '\1'), 0, 0, true},
                                       {"AUDIO_TS", 0, 0, true},
                                       {"VIDEO_TS", 0, 0, true}};
  auto dirBytes = [](const std::vector<IsoEntry>& e) {
    std::vector<size_t> lengths;
    for (const IsoEntry& x : e) lengths.push_back(iso::DirRecordLength(x.id.size()));
    return PackedBytes(lengths);
  };
  p.rootBytes = dirBytes(p.rootEntries), p.atsBytes = dirBytes(p.atsEntries), p.vtsBytes = dirBytes(vtsEntries);
  // Path table: root, then AUDIO_TS and VIDEO_TS (numbers 1, 2, 3).
  p.pathTableSize = uint32_t(iso::PathRecordLength(1) + 2 * iso::PathRecordLength(8));
  p.ptSectors = SectorsFor(p.pathTableSize);
  p.pathL = kIsoTables, p.pathM = p.pathL + p.ptSectors;
  p.rootSector = p.pathM + p.ptSectors;
  p.atsSector = p.rootSector + p.rootBytes / kSector;
  p.vtsSector = p.atsSector + p.atsBytes / kSector;
  if (p.vtsSector + p.vtsBytes / kSector > kAnchor) {
    error = L"too many files for the volume structure";
    return false;
  }
  return true;
}

// The UDF nodes (0 root, 1 VIDEO_TS, 2 AUDIO_TS, then the files) and their blocks in the
// partition: 0 file-set descriptor, 1 terminator, then each directory's entry and data,
// then the file entries. Returns the first sector after them, where the file data starts.
uint32_t PlanUdfNodes(const Files& files, ImagePlan& p) {
  std::vector<UdfNode>& nodes = p.nodes;
  nodes.assign(3 + files.size(), UdfNode());
  nodes[0].directory = nodes[1].directory = nodes[2].directory = true;
  nodes[1].name = L"VIDEO_TS";
  nodes[2].name = L"AUDIO_TS";
  nodes[0].children = {1, 2};  // VIDEO_TS first
  nodes[1].parent = nodes[2].parent = 0;
  for (size_t i = 0; i < files.size(); ++i) {
    UdfNode& n = nodes[3 + i];
    n.name = std::wstring(files[i].name.begin(), files[i].name.end());
    n.size = files[i].size;
    n.parent = 1;
    nodes[1].children.push_back(3 + i);
  }
  nodes[0].links = 3;  // itself and the parent entries of its two folders
  nodes[1].links = nodes[2].links = 1;
  uint64_t& uid = p.nextUniqueId;
  uid = kFirstUniqueId;
  for (size_t i = 1; i < nodes.size(); ++i) nodes[i].uniqueId = uid++;

  uint32_t block = 2;
  for (size_t d : {size_t(0), size_t(1), size_t(2)}) {
    nodes[d].feBlock = block++;
    nodes[d].dataBlock = block;
    nodes[d].size = DirectoryBytes(nodes, d);
    block += SectorsFor(nodes[d].size);
  }
  for (size_t i = 3; i < nodes.size(); ++i) nodes[i].feBlock = block++;
  return kPartitionStart + block;
}

// The files' sectors, in DVD-Video order from `dataStart`, and the extents of the ISO
// directory records that name them.
bool PlaceFiles(const Files& files, uint32_t dataStart, ImagePlan& p, std::wstring& error) {
  std::vector<UdfNode>& nodes = p.nodes;
  std::vector<IsoEntry>& vtsEntries = p.vtsEntries;
  std::vector<IsoEntry>& atsEntries = p.atsEntries;
  std::vector<IsoEntry>& rootEntries = p.rootEntries;
  uint64_t sector = dataStart;
  std::vector<uint32_t>& fileSector = p.fileSector;
  fileSector.assign(files.size(), 0);
  for (size_t i = 0; i < files.size(); ++i) {
    fileSector[i] = uint32_t(sector);
    nodes[3 + i].dataBlock = uint32_t(sector - kPartitionStart);
    sector += SectorsFor(files[i].size);
    if (sector >= 0xFFFFFFF0ull) {
      error = L"the folder is too large for one disc image";
      return false;
    }
  }
  p.lastSector = uint32_t(sector);  // the second anchor
  p.partitionLength = p.lastSector - kPartitionStart;

  for (auto& e : vtsEntries) {
    for (size_t i = 0; i < files.size(); ++i)
      if (e.id == files[i].name + ";1") e.extent = fileSector[i];
  }
  vtsEntries[0].extent = p.vtsSector;
  vtsEntries[0].length = p.vtsBytes;
  vtsEntries[1].extent = p.rootSector;
  vtsEntries[1].length = p.rootBytes;
  atsEntries[0].extent = p.atsSector;
  atsEntries[0].length = p.atsBytes;
  atsEntries[1] = vtsEntries[1];
  atsEntries[1].id = std::string(1, '\1');
  rootEntries[0].extent = rootEntries[1].extent = p.rootSector;
  rootEntries[0].length = rootEntries[1].length = p.rootBytes;
  rootEntries[2].extent = p.atsSector;
  rootEntries[2].length = p.atsBytes;
  rootEntries[3].extent = p.vtsSector;
  rootEntries[3].length = p.vtsBytes;
  return true;
}

// The ISO 9660 side: volume descriptors, the two path tables and the three directories.
void RenderIso(uint8_t* head, const ImagePlan& p, const DiscImageOptions& options, uint32_t sectors, bool& ok) {
  const DiscTime& t = options.time;
  auto at = [head](uint32_t s) { return head + size_t(s) * kSector; };
  auto check = [&ok](const ByteWriter& w) { ok = ok && w.ok(); };
  const uint32_t pathTableSize = p.pathTableSize, ptSectors = p.ptSectors, pathL = p.pathL, pathM = p.pathM;
  const uint32_t rootSector = p.rootSector, atsSector = p.atsSector, vtsSector = p.vtsSector;
  const uint32_t rootBytes = p.rootBytes, atsBytes = p.atsBytes, vtsBytes = p.vtsBytes;

  std::wstring label = options.label;
  iso::Volume vol;
  vol.volumeId = iso::DCharacters(label, 32);
  vol.publisher = iso::ACharacters(options.publisher, 128);
  vol.preparer = iso::ACharacters(options.preparer, 128);
  vol.sectors = sectors;
  vol.pathTableSize = pathTableSize;
  vol.pathTableL = pathL;
  vol.pathTableM = pathM;
  vol.rootExtent = rootSector;
  vol.rootLength = rootBytes;
  vol.time = t;
  {
    ByteWriter w(at(kIsoPrimary), kSector);
    iso::PrimaryDescriptor(w, vol);
    check(w);
  }
  {
    ByteWriter w(at(kIsoTerminator), kSector);
    iso::Terminator(w);
    check(w);
  }
  const char* recognition[] = {"BEA01", "NSR02", "TEA01"};
  for (int i = 0; i < 3; ++i) {
    ByteWriter w(at(kExtendedArea + i), kSector);
    iso::RecognitionDescriptor(w, recognition[i]);
    check(w);
  }
  for (bool big : {false, true}) {
    ByteWriter w(at(big ? pathM : pathL), ptSectors * kSector);
    iso::PathRecord(w, big, std::string(1, '\0'), rootSector, 1);
    iso::PathRecord(w, big, "AUDIO_TS", atsSector, 1);
    iso::PathRecord(w, big, "VIDEO_TS", vtsSector, 1);
    check(w);
  }
  WriteIsoDirectory(at(rootSector), rootBytes, p.rootEntries, t, ok);
  WriteIsoDirectory(at(atsSector), atsBytes, p.atsEntries, t, ok);
  WriteIsoDirectory(at(vtsSector), vtsBytes, p.vtsEntries, t, ok);
}

// An anchor volume descriptor pointer (at sector 256 and at the last sector).
void WriteAnchor(uint8_t* p, uint32_t location, bool& ok) {
  ByteWriter w(p, kSector);
  w.Seek(16);
  w.LE32(kSequenceSectors * kSector);
  w.LE32(kMainSequence);
  w.LE32(kSequenceSectors * kSector);
  w.LE32(kReserveSequence);
  ok = ok && w.ok();
  if (ok) udf::FinishTag(p, 512, udf::kAnchor, location);
}

// The UDF volume: both descriptor sequences, the integrity sequence and the first anchor.
void RenderUdfVolume(uint8_t* head, const ImagePlan& p, const DiscImageOptions& options, uint32_t sectors,
                     size_t fileCount, bool& ok) {
  const DiscTime& t = options.time;
  auto at = [head](uint32_t s) { return head + size_t(s) * kSector; };
  auto check = [&ok](const ByteWriter& w) { ok = ok && w.ok(); };
  const std::wstring& label = options.label;
  // The volume set identifier starts with 16 hex digits that make it unique.
  wchar_t unique[17];
  uint32_t stamp = uint32_t(((t.year * 12 + t.month) * 31 + t.day) * 86400 + t.hour * 3600 + t.minute * 60 + t.second);
  std::string labelBytes(label.begin(), label.end());
  _snwprintf(unique, 17, L"%08X%08X", stamp, udf::Crc((const uint8_t*)labelBytes.data(), labelBytes.size()) ^ sectors);
  unique[16] = 0;
  std::wstring volumeSet = std::wstring(unique) + label;

  for (uint32_t seq : {kMainSequence, kReserveSequence}) {
    uint32_t s = seq;
    {  // primary volume descriptor
      ByteWriter w(at(s), kSector);
      w.Seek(16);
      w.LE32(0);  // sequence number
      w.LE32(0);  // primary volume descriptor number
      udf::DString(w, label, 32);
      w.LE16(1);
      w.LE16(1);
      w.LE16(2);  // interchange level: single volume
      w.LE16(2);
      w.LE32(1);
      w.LE32(1);
      udf::DString(w, volumeSet, 128);
      udf::OstaCharSet(w);
      udf::OstaCharSet(w);
      w.Fill(0, 16);  // abstract, copyright
      udf::EntityId(w, udf::kImplementation, udf::Suffix::kImplementation);  // application
      udf::Timestamp(w, t);
      udf::EntityId(w, udf::kImplementation, udf::Suffix::kImplementation);
      w.Fill(0, 64);
      w.LE32(0);  // predecessor
      w.LE16(0);  // flags
      w.Fill(0, 22);
      check(w);
      if (ok) udf::FinishTag(at(s), 512, udf::kPrimaryVolume, s);
      ++s;
    }
    {  // implementation use volume descriptor with the logical volume information
      ByteWriter w(at(s), kSector);
      w.Seek(16);
      w.LE32(1);
      udf::EntityId(w, "*UDF LV Info", udf::Suffix::kUdf);
      udf::OstaCharSet(w);
      udf::DString(w, label, 128);
      w.Fill(0, 36 * 3);
      udf::EntityId(w, udf::kImplementation, udf::Suffix::kImplementation);
      w.Fill(0, 128);
      check(w);
      if (ok) udf::FinishTag(at(s), 512, udf::kImplementationUse, s);
      ++s;
    }
    {  // partition descriptor
      ByteWriter w(at(s), kSector);
      w.Seek(16);
      w.LE32(2);
      w.LE16(1);  // allocated
      w.LE16(0);  // partition number
      udf::EntityId(w, "+NSR02", udf::Suffix::kNone);
      w.Fill(0, 128);
      w.LE32(1);  // read only
      w.LE32(kPartitionStart);
      w.LE32(p.partitionLength);
      udf::EntityId(w, udf::kImplementation, udf::Suffix::kImplementation);
      w.Fill(0, 128);
      w.Fill(0, 156);
      check(w);
      if (ok) udf::FinishTag(at(s), 512, udf::kPartition, s);
      ++s;
    }
    {  // logical volume descriptor with one type-1 partition map
      ByteWriter w(at(s), kSector);
      w.Seek(16);
      w.LE32(3);
      udf::OstaCharSet(w);
      udf::DString(w, label, 128);
      w.LE32(kSector);
      udf::EntityId(w, "*OSTA UDF Compliant", udf::Suffix::kDomain);
      udf::LongAd(w, kSector, 0);  // the file-set descriptor
      w.LE32(6);
      w.LE32(1);
      udf::EntityId(w, udf::kImplementation, udf::Suffix::kImplementation);
      w.Fill(0, 128);
      w.LE32(kIntegritySectors * kSector);
      w.LE32(kIntegrity);
      w.U8(1);
      w.U8(6);
      w.LE16(1);  // volume sequence number
      w.LE16(0);  // partition number
      check(w);
      if (ok) udf::FinishTag(at(s), w.pos(), udf::kLogicalVolume, s);
      ++s;
    }
    {  // unallocated space: none
      ByteWriter w(at(s), kSector);
      w.Seek(16);
      w.LE32(4);
      w.LE32(0);
      check(w);
      if (ok) udf::FinishTag(at(s), w.pos(), udf::kUnallocatedSpace, s);
      ++s;
    }
    udf::FinishTag(at(s), 512, udf::kTerminating, s);
  }
  {  // integrity: the volume is closed
    ByteWriter w(at(kIntegrity), kSector);
    w.Seek(16);
    udf::Timestamp(w, t);
    w.LE32(1);  // close
    w.LE32(0);
    w.LE32(0);
    w.LE64(p.nextUniqueId);  // next unique id
    w.Fill(0, 24);
    w.LE32(1);   // partitions
    w.LE32(46);  // implementation use length
    w.LE32(0);   // free space
    w.LE32(p.partitionLength);
    udf::EntityId(w, udf::kImplementation, udf::Suffix::kImplementation);
    w.LE32(uint32_t(fileCount));
    w.LE32(3);
    w.LE16(udf::kRevision);
    w.LE16(udf::kRevision);
    w.LE16(udf::kRevision);
    check(w);
    if (ok) udf::FinishTag(at(kIntegrity), w.pos(), udf::kIntegrity, kIntegrity);
    udf::FinishTag(at(kIntegrity + 1), 512, udf::kTerminating, kIntegrity + 1);
  }
  WriteAnchor(at(kAnchor), kAnchor, ok);
}

// The partition: the file set, the directories with their identifiers, the file entries.
void RenderPartition(uint8_t* head, const ImagePlan& p, const DiscImageOptions& options, bool& ok) {
  const DiscTime& t = options.time;
  auto at = [head](uint32_t s) { return head + size_t(s) * kSector; };
  auto check = [&ok](const ByteWriter& w) { ok = ok && w.ok(); };
  const std::wstring& label = options.label;
  const std::vector<UdfNode>& nodes = p.nodes;
  auto pblock = [&](uint32_t b) { return at(kPartitionStart + b); };
  {
    ByteWriter w(pblock(0), kSector);
    w.Seek(16);
    udf::Timestamp(w, t);
    w.LE16(3);
    w.LE16(3);
    w.LE32(1);
    w.LE32(1);
    w.LE32(0);
    w.LE32(0);
    udf::OstaCharSet(w);
    udf::DString(w, label, 128);
    udf::OstaCharSet(w);
    udf::DString(w, label, 32);
    w.Fill(0, 64);  // copyright and abstract file identifiers
    udf::LongAd(w, kSector, nodes[0].feBlock);
    udf::EntityId(w, "*OSTA UDF Compliant", udf::Suffix::kDomain);
    udf::LongAd(w, 0, 0);
    check(w);
    if (ok) udf::FinishTag(pblock(0), 512, udf::kFileSet, 0);
    udf::FinishTag(pblock(1), 512, udf::kTerminating, 1);
  }
  std::vector<uint8_t> scratch;
  for (size_t d : {size_t(0), size_t(1), size_t(2)}) {
    const UdfNode& dir = nodes[d];
    WriteFileEntry(pblock(dir.feBlock), dir, t, ok);
    uint32_t bytes = SectorsFor(dir.size) * kSector;
    uint8_t* data = pblock(dir.dataBlock);
    uint32_t offset = 0;
    WriteFid(data, bytes, dir.dataBlock, offset, nodes[dir.parent], true, scratch, ok);
    offset += uint32_t(FidLength(nodes[dir.parent], true));
    for (size_t c : dir.children) {
      WriteFid(data, bytes, dir.dataBlock, offset, nodes[c], false, scratch, ok);
      offset += uint32_t(FidLength(nodes[c], false));
    }
  }
  for (size_t i = 3; i < nodes.size(); ++i) WriteFileEntry(pblock(nodes[i].feBlock), nodes[i], t, ok);
}

}  // namespace

bool CDiscImage::Build(CVideoTsFolder folder, const DiscImageOptions& options, std::wstring& error) {
  m_folder = std::move(folder);
  m_head.clear();
  m_tail.clear();
  m_pieces.clear();
  m_layout.clear();
  const Files& files = m_folder.Files();

  ImagePlan plan;
  if (!PlanIsoDirectories(files, plan, error)) return false;
  const uint32_t dataStart = PlanUdfNodes(files, plan);
  if (!PlaceFiles(files, dataStart, plan, error)) return false;
  m_sectors = plan.lastSector + 1;
  const std::vector<uint32_t>& fileSector = plan.fileSector;

  if (options.patch) {
    std::vector<uint32_t> vtsStart(m_folder.TitleSetCount(), 0);
    uint32_t vmg = 0;
    for (size_t i = 0; i < files.size(); ++i) {
      if (files[i].name == "VIDEO_TS.IFO") vmg = fileSector[i];
    }
    for (size_t i = 0; i < files.size(); ++i) {
      const std::string& n = files[i].name;
      if (files[i].titleSet > 0 && n.size() == 12 && n.compare(7, 5, "0.IFO") == 0)
        vtsStart[files[i].titleSet - 1] = fileSector[i] - vmg;
    }
    if (!m_folder.PatchTitleSetSectors(vtsStart, error)) return false;
  }

  // ---- render the file-system sectors ----
  m_head.assign(size_t(dataStart) * kSector, 0);
  bool ok = true;
  RenderIso(m_head.data(), plan, options, m_sectors, ok);
  RenderUdfVolume(m_head.data(), plan, options, m_sectors, files.size(), ok);
  RenderPartition(m_head.data(), plan, options, ok);
  m_tail.assign(kSector, 0);
  WriteAnchor(m_tail.data(), plan.lastSector, ok);
  if (!ok) {
    error = L"the volume structure does not fit its records";
    return false;
  }

  // ---- the pieces a reader streams, in disc order ----
  Piece head;
  head.memory = m_head.data();
  head.bytes = head.fileBytes = m_head.size();
  m_pieces.push_back(head);
  for (size_t i = 0; i < files.size(); ++i) {
    Piece p;
    if (files[i].inMemory) p.memory = files[i].bytes.data();
    p.path = files[i].path;
    p.fileBytes = files[i].size;
    p.bytes = uint64_t(SectorsFor(files[i].size)) * kSector;
    m_pieces.push_back(p);
    m_layout.push_back({"VIDEO_TS/" + files[i].name, fileSector[i], files[i].size});
  }
  Piece tail;
  tail.memory = m_tail.data();
  tail.bytes = tail.fileBytes = m_tail.size();
  m_pieces.push_back(tail);
  return true;
}
