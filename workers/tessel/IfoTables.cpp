/*
 * Serialises the information-file tables in big pieces built from smaller ones: WritePgciUt calls
 * WritePgcit, which calls WritePgc. Writers that hold offsets count them from the start of their
 * own table, so a table can be nested or placed anywhere in the output. Where a size is known only
 * after writing, zeros are reserved and patched later. WriteVtsiMat and WriteVmgiMat instead fill
 * one fixed sector from a layout whose sector numbers must already be worked out.
 */
#include "IfoTables.h"

#include <string.h>

#include "VideoCodes.h"

// Rounds up: 0 bytes need 0 sectors, 2048 need 1 and 2049 need 2.
uint32_t SectorsOf(size_t bytes) { return (uint32_t)((bytes + kSector - 1) / kSector); }

void WriteAttributeBlock(uint8_t* block, size_t size, const AttributeInfo& info) {
  memset(block, 0, size);
  uint32_t video = 0;
  if (info.mpegFormat == kMpegFormat2) video |= 0x4000;
  if (info.tvSystem == kTvSystemPal) video |= 0x1000;
  // The value 0x0300 already contains both bits that widescreen 1 and 2 set, so those options make
  // a difference only with the 16:9 code.
  video |= info.aspect == kAspectCode16x9 ? 0x0C00 : 0x0300;
  if (info.widescreen == 1) video |= 0x0100;
  if (info.widescreen == 2) video |= 0x0200;
  if (info.widescreen == 3) video |= 0x0002;
  if (info.caption & 1) video |= 0x0080;
  if (info.caption & 2) video |= 0x0040;
  // Model codes start at 1 with 0 for unset, the stored ones at 0: resolution 3 is stored as 2 * 8
  // = 0x10.
  if (info.resolution > 0) video |= (uint32_t)(info.resolution - 1) * 8;
  ByteWriter out(block, size);
  out.U16(video).U16((uint32_t)info.audio.size());
  for (size_t i = 0; i < info.audio.size() && i < 8; ++i) {
    const AttributeInfo::Audio& a = info.audio[i];
    uint8_t b[8] = {};
    b[0] = (uint8_t)((a.format > 0 ? a.format - 1 : 0) * 64 + (a.langKind == 2 ? 4 : 0) +
                     (a.surround ? 2 : 0));
    int quant = a.quant > 0 ? a.quant - 1 : 0, rate = a.sampleRate > 0 ? a.sampleRate - 1 : 0;
    // Quantisation 2, sample rate 1 and 6 channels give (1 * 4 + 0) * 16 + 5 = 0x45; unset values
    // count as the first choice.
    b[1] = (uint8_t)((quant * 4 + rate) * 16 + (a.channels > 0 ? a.channels - 1 : 0));
    if (a.langKind == 2) {
      b[2] = (uint8_t)a.lang[0];
      b[3] = (uint8_t)a.lang[1];
    }
    if (a.surround) b[7] = 8;
    out.Seek(4 + 8 * i).Bytes(b, 8);
  }
  out.Seek(0x54).U16((uint32_t)info.subpictures.size());
  for (size_t i = 0; i < info.subpictures.size() && 0x56 + 6 * (i + 1) <= size; ++i) {
    const AttributeInfo::Subpicture& sp = info.subpictures[i];
    uint8_t b[6] = {};
    if (sp.langKind == 2) {
      b[0] = 1;
      b[2] = (uint8_t)sp.lang[0];
      b[3] = (uint8_t)sp.lang[1];
    }
    out.Seek(0x56 + 6 * i).Bytes(b, 6);
  }
}

// An 8-byte header plus 8 bytes per command, so the limit of 1024 is reached with 127 commands in
// the three lists together.
size_t CommandTableSize(const PgcImage& pgc) {
  return 8 + 8 * (pgc.pre.size() + pgc.post.size() + pgc.cell.size());
}

// The header stores offsets of parts that follow it, so all positions are computed first. Both
// size checks run before anything is written.
bool WritePgc(TableWriter& out, const PgcImage& pgc) {
  const size_t base = out.size();
  const size_t commands = CommandTableSize(pgc);
  if (commands > kMaxCommandTable) return false;
  const bool hasCells = !pgc.playback.empty();
  // The fixed fields written below take 236 bytes, and the command table starts right after them.
  const size_t mapAt = 236 + commands;
  // The program map is padded to an even length: 3 programs take 4 bytes.
  const size_t mapSize = (pgc.programMap.size() + 1) / 2 * 2;
  const size_t playbackAt = mapAt + mapSize;
  const size_t positionAt = playbackAt + 24 * pgc.playback.size();
  const size_t end = positionAt + 4 * pgc.positions.size();
  if (end > 0xFFFF) return false;

  out.U16(0).U8(pgc.programs).U8(pgc.cells).U32(pgc.playbackTime).U32(0);
  for (uint16_t a : pgc.audioControl) out.U16(a);
  for (uint32_t s : pgc.subpictureControl) out.U32(s);
  out.U16(0).U16(0).U16(0).U8(0).U8(pgc.still);
  for (uint32_t c : pgc.palette) out.U32(c);
  // Without cells the map, playback and position offsets are 0, but the command table is still
  // written.
  out.U16(236).U16(hasCells ? (uint32_t)mapAt : 0).U16(hasCells ? (uint32_t)playbackAt : 0)
      .U16(hasCells ? (uint32_t)positionAt : 0);
  out.U16((uint32_t)pgc.pre.size()).U16((uint32_t)pgc.post.size()).U16((uint32_t)pgc.cell.size())
      .U16((uint32_t)commands - 1);
  for (const auto* list : {&pgc.pre, &pgc.post, &pgc.cell})
    for (const CommandBytes& c : *list) out.Bytes(c.data(), 8);
  if (hasCells) {
    out.Bytes(pgc.programMap.data(), pgc.programMap.size()).Zeros(mapSize - pgc.programMap.size());
    for (const CellPlayback& c : pgc.playback)
      out.U8(c.flags).U8(0).U8(c.still).U8(c.command).U32(c.playbackTime).U32(c.firstSector)
          .U32(0).U32(c.lastVobuSector).U32(c.lastSector);
    for (const CellPosition& p : pgc.positions) out.U16(p.vobId).U8(0).U8(p.cell);
  }
  // Ties the offsets computed up front to the bytes really written, so a field added to the header
  // without adjusting 236 fails here.
  return out.ok() && out.size() - base == (hasCells ? end : 236 + commands);
}

bool WritePgcit(TableWriter& out, const std::vector<PgcitEntry>& entries) {
  const size_t base = out.size();
  out.U16((uint32_t)entries.size()).U16(0).U32(0);
  size_t offsets = out.size();
  out.Zeros(8 * entries.size());
  for (size_t i = 0; i < entries.size(); ++i) {
    uint32_t at = (uint32_t)(out.size() - base);
    if (!WritePgc(out, entries[i].pgc)) return false;
    // The category goes into the top byte of the first word; the second word is the chain's
    // offset, known only now.
    out.PatchU32(offsets + 8 * i, (uint32_t)entries[i].category << 24).PatchU32(offsets + 8 * i + 4, at);
  }
  // The end field holds the offset of the last byte, hence the minus one.
  out.PatchU32(base + 4, (uint32_t)(out.size() - base - 1));
  return out.ok();
}

bool WritePgciUt(TableWriter& out, const std::vector<PgciLanguageUnit>& units) {
  const size_t base = out.size();
  out.U16((uint32_t)units.size()).U16(0).U32(0);
  size_t offsets = out.size();
  out.Zeros(8 * units.size());
  for (size_t i = 0; i < units.size(); ++i) {
    uint32_t at = (uint32_t)(out.size() - base);
    if (!WritePgcit(out, units[i].pgcit)) return false;
    // The casts to uint8_t stop a negative char from spreading its sign bits over the word. With
    // "en" and existence 0x80 the result is 0x656E0080.
    uint32_t head = (uint32_t)(uint8_t)units[i].lang[0] << 24 | (uint32_t)(uint8_t)units[i].lang[1] << 16 |
                    units[i].existence;
    out.PatchU32(offsets + 8 * i, head).PatchU32(offsets + 8 * i + 4, at);
  }
  out.PatchU32(base + 4, (uint32_t)(out.size() - base - 1));
  return out.ok();
}

bool WritePttSrpt(TableWriter& out, const std::vector<std::vector<PttEntry>>& titles) {
  const size_t base = out.size();
  out.U16((uint32_t)titles.size()).U16(0).U32(0);
  // Sizes are known beforehand, so nothing needs reserving: titles with 3 and 2 chapters start at
  // 16 and 28, and the last byte is at 35.
  uint32_t at = 8 + 4 * (uint32_t)titles.size();
  for (const std::vector<PttEntry>& t : titles) {
    out.U32(at);
    at += 4 * (uint32_t)t.size();
  }
  for (const std::vector<PttEntry>& t : titles)
    for (const PttEntry& e : t) out.U16(e.pgc).U16(e.program);
  out.PatchU32(base + 4, (uint32_t)(out.size() - base - 1));
  return out.ok();
}

bool WriteTmapti(TableWriter& out, const std::vector<TimeMap>& maps) {
  const size_t base = out.size();
  out.U16((uint32_t)maps.size()).U16(0).U32(0);
  uint32_t at = 8 + 4 * (uint32_t)maps.size();
  for (const TimeMap& m : maps) {
    out.U32(at);
    // Each map has a 4-byte head before its entries, so a map with 10 entries moves the next one
    // on by 44.
    at += 4 + 4 * (uint32_t)m.entries.size();
  }
  for (const TimeMap& m : maps) {
    out.U8(m.unit).U8(0).U16((uint32_t)m.entries.size());
    for (uint32_t e : m.entries) out.U32(e);
  }
  out.PatchU32(base + 4, (uint32_t)(out.size() - base - 1));
  return out.ok();
}

bool WriteCAdt(TableWriter& out, int vobCount, const std::vector<CellAddress>& cells) {
  const size_t base = out.size();
  // The VOB count is passed separately because one VOB can have several cells. Two cells give a
  // last byte of 8 + 24 - 1 = 31.
  out.U16((uint32_t)vobCount).U16(0).U32(8 + 12 * (uint32_t)cells.size() - 1);
  for (const CellAddress& c : cells)
    out.U16(c.vobId).U8(c.cellId).U8(0).U32(c.firstSector).U32(c.lastSector);
  return out.ok() && out.size() - base == 8 + 12 * cells.size();
}

bool WriteVobuAdmap(TableWriter& out, const std::vector<uint32_t>& sectors) {
  // Offset of the last byte, counting this 4-byte field itself: 10 sectors give 43.
  out.U32(4 * (uint32_t)sectors.size() + 3);
  for (uint32_t s : sectors) out.U32(s);
  return out.ok();
}

bool WriteTtSrpt(TableWriter& out, const std::vector<TitleInfo>& titles) {
  out.U16((uint32_t)titles.size()).U16(0).U32(8 + 12 * (uint32_t)titles.size() - 1);
  for (const TitleInfo& t : titles)
    out.U8(t.playbackType).U8(t.angles).U16(t.chapters).U16(0).U8(t.titleSet).U8(t.titleInSet)
        .U32(t.titleSetSector);
  return out.ok();
}

bool WriteVtsAtrt(TableWriter& out, const std::vector<VtsAttributes>& sets) {
  const uint32_t n = (uint32_t)sets.size();
  // Each set costs a 4-byte offset and a 776-byte record. Two sets have records at 16 and 792 and
  // end at byte 1567; the 775 in each record is its own last byte.
  out.U16(n).U16(0).U32(780 * n + 7);
  for (uint32_t i = 0; i < n; ++i) out.U32(8 + 4 * n + 776 * i);
  for (const VtsAttributes& v : sets) out.U32(775).U32(v.category).Bytes(v.attributes, 768);
  return out.ok();
}

void WriteVtsiMat(uint8_t* sector, const VtsiLayout& l) {
  memset(sector, 0, kSector);
  ByteWriter out(sector, kSector);
  out.Bytes("DVDVIDEO-VTS", 12);
  // The information file is counted twice, for itself and its backup after the title VOBs: 10 +
  // 100 + 5000 + 10 sectors give a last sector of 5119.
  out.U32(l.ifoSectors + l.menuVobSectors + l.titleVobSectors + l.ifoSectors - 1);
  out.Seek(0x1C).U32(l.ifoSectors - 1).U16(0x0011);
  out.Seek(0x80).U32(0x7FF);
  // The menu VOB's start only when there is one: readers open the file it names.
  out.Seek(0xC0).U32(l.menuVobSectors ? l.ifoSectors : 0).U32(l.ifoSectors + l.menuVobSectors);
  // These fields follow on from 0xC8 without a Seek, so the order of the calls is the layout.
  out.U32(l.pttSrpt).U32(l.pgcit).U32(l.pgciUt).U32(l.tmapti);
  out.U32(l.menuCAdt).U32(l.menuAdmap).U32(l.titleCAdt).U32(l.titleAdmap);
  if (l.menuAttributesSet) out.Seek(0x100).Bytes(l.menuAttributes, kAttributeBlock);
  out.Seek(0x200).Bytes(l.titleAttributes, sizeof l.titleAttributes);
}

void WriteVmgiMat(uint8_t* sector, const VmgiLayout& l) {
  // Clears the whole sector, so a caller must add anything else that belongs in it, such as a
  // first-play chain at 0x400, after this call.
  memset(sector, 0, kSector);
  ByteWriter out(sector, kSector);
  out.Bytes("DVDVIDEO-VMG", 12);
  out.U32(2 * l.ifoSectors + l.menuVobSectors - 1);
  out.Seek(0x1C).U32(l.ifoSectors - 1).U16(0x0011);
  out.Seek(0x26).U16(1).U16(1).U8(1);
  out.Seek(0x3E).U16(l.titleSets);
  out.Seek(0x40).Bytes("Orvelantrix", 11);
  out.Seek(0x80).U32(l.firstPlayEnd).U32(0x400);
  out.Seek(0xC0).U32(l.menuVobSectors ? l.ifoSectors : 0).U32(l.ttSrpt).U32(l.pgciUt);
  out.Seek(0xD0).U32(l.vtsAtrt);
  // The Seek steps over 0xD4, which stays zero from the memset.
  out.Seek(0xD8).U32(l.menuCAdt).U32(l.menuAdmap);
  if (l.menuAttributesSet) out.Seek(0x100).Bytes(l.menuAttributes, kAttributeBlock);
}
