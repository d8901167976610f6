// The tables of the information files, one struct per table laid out as the format lays
// it out and one writer per table. Each writer appends the table to a TableWriter whose
// capacity is the room the format (or this program) leaves for it, so a table that
// outgrows its area fails the writer instead of running into the next one.
#pragma once

#include <stdint.h>

#include <array>
#include <string>
#include <vector>

#include "ByteCursor.h"

const size_t kSector = 2048;
const size_t kAttributeBlock = 0x100;  // menu (0x100) and title (0x200) attribute blocks

// The attribute values of one domain, codes as the authoring model numbers them.
struct AttributeInfo {
  int mpegFormat = 0, tvSystem = 0, aspect = 0, widescreen = 0, caption = 0, resolution = 0;
  struct Audio {
    int format = 0, quant = 0, surround = 0, channels = 0, sampleRate = 0, langKind = 0;
    char lang[2] = {0, 0};
  };
  std::vector<Audio> audio;
  struct Subpicture {
    int langKind = 0;
    char lang[2] = {0, 0};
  };
  std::vector<Subpicture> subpictures;
};
// Writes the block into `size` bytes: 0x100 for a menu block (room for one audio and one
// subpicture stream is all the format gives menus), 0x200 for a title block.
void WriteAttributeBlock(uint8_t* block, size_t size, const AttributeInfo& info);

struct CellPlayback {
  uint8_t flags = 0;
  uint8_t still = 0;
  uint8_t command = 0;
  uint32_t playbackTime = 0;
  uint32_t firstSector = 0, lastVobuSector = 0, lastSector = 0;
};
struct CellPosition {
  uint16_t vobId = 0;
  uint8_t cell = 0;
};

using CommandBytes = std::array<uint8_t, 8>;

// One program chain as written.
struct PgcImage {
  uint8_t programs = 0, cells = 0;
  uint32_t playbackTime = 0;
  uint16_t audioControl[8] = {};
  uint32_t subpictureControl[32] = {};
  uint8_t still = 0;
  uint32_t palette[16] = {};
  std::vector<CommandBytes> pre, post, cell;
  std::vector<uint8_t> programMap;  // first cell of each program
  std::vector<CellPlayback> playback;
  std::vector<CellPosition> positions;
};
const size_t kMaxCommandTable = 1024;
// Returns false when the chain does not fit its 16-bit offsets or its command table is
// larger than the format allows (the caller reports which).
bool WritePgc(TableWriter& out, const PgcImage& pgc);
size_t CommandTableSize(const PgcImage& pgc);

struct PgcitEntry {
  uint8_t category = 0;
  PgcImage pgc;
};
bool WritePgcit(TableWriter& out, const std::vector<PgcitEntry>& entries);

struct PgciLanguageUnit {
  char lang[2] = {'e', 'n'};
  uint8_t existence = 0;
  std::vector<PgcitEntry> pgcit;
};
bool WritePgciUt(TableWriter& out, const std::vector<PgciLanguageUnit>& units);

// Part-of-title search: per title the (chain, program) of each chapter.
struct PttEntry {
  uint16_t pgc = 0, program = 0;
};
bool WritePttSrpt(TableWriter& out, const std::vector<std::vector<PttEntry>>& titles);

struct TimeMap {
  uint8_t unit = 1;  // seconds per entry
  std::vector<uint32_t> entries;
};
bool WriteTmapti(TableWriter& out, const std::vector<TimeMap>& maps);

struct CellAddress {
  uint16_t vobId = 0;
  uint8_t cellId = 0;
  uint32_t firstSector = 0, lastSector = 0;
};
bool WriteCAdt(TableWriter& out, int vobCount, const std::vector<CellAddress>& cells);
bool WriteVobuAdmap(TableWriter& out, const std::vector<uint32_t>& sectors);

struct TitleInfo {
  uint8_t playbackType = 0x3C;
  uint8_t angles = 1;
  uint16_t chapters = 0;
  uint8_t titleSet = 0, titleInSet = 0;
  uint32_t titleSetSector = 0;
};
bool WriteTtSrpt(TableWriter& out, const std::vector<TitleInfo>& titles);

struct VtsAttributes {
  uint32_t category = 0;
  uint8_t attributes[768] = {};
};
bool WriteVtsAtrt(TableWriter& out, const std::vector<VtsAttributes>& sets);

// Sector of every table in a title-set information file (0 when absent).
struct VtsiLayout {
  uint32_t ifoSectors = 0, menuVobSectors = 0, titleVobSectors = 0;
  uint32_t pttSrpt = 0, pgcit = 0, pgciUt = 0, tmapti = 0;
  uint32_t menuCAdt = 0, menuAdmap = 0, titleCAdt = 0, titleAdmap = 0;
  bool menuAttributesSet = false;
  uint8_t menuAttributes[kAttributeBlock] = {};
  uint8_t titleAttributes[0x200] = {};  // the title block and the rest of the sector
};
void WriteVtsiMat(uint8_t* sector, const VtsiLayout& layout);

struct VmgiLayout {
  uint32_t ifoSectors = 0, menuVobSectors = 0;
  uint16_t titleSets = 0;
  uint32_t ttSrpt = 0, pgciUt = 0, vtsAtrt = 0, menuCAdt = 0, menuAdmap = 0;
  uint32_t firstPlayEnd = 0;  // offset of the first-play chain's last byte
  bool menuAttributesSet = false;
  uint8_t menuAttributes[kAttributeBlock] = {};
};
void WriteVmgiMat(uint8_t* sector, const VmgiLayout& layout);

uint32_t SectorsOf(size_t bytes);
