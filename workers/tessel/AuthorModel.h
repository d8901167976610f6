// Tessel's in-memory model of the disc being authored.
//
// Who fills what:
//  - the script handlers (ScriptHandlers.cpp) build title sets, menu sets, chains, vobs,
//    cells, buttons, the command trees and the declared stream attributes;
//  - the model checks (AuthorChecks.h: ValidatePgcList, CollectPgcList, CompleteEntries)
//    run before import and create one SourceVob per distinct input of a domain;
//  - the back end (program-stream import, cell assignment, nav-pack fix-up, IFO writers)
//    fills the fields marked "import" below and sets detected attributes through the
//    setters of AttributeSetters.h, then calls MergeStreamAttributes.
// All text is UTF-8. Ownership: every object owns what it lists, except the plain
// pointers marked "not owned"; a palette is shared between chains by reference count.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "CommandTree.h"
#include "VideoCodes.h"

// Kind of a chain list and of the code compiled for it.
enum DomainKind { kDomainVts = 0, kDomainVtsm = 1, kDomainVmgm = 2 };
const char* DomainName(int kind);  // "VTS", "VTSM", "VMGM"

// Entry bits of a chain or list; bit n stands for entry number n.
const uint8_t kEntryTitle = 0x04, kEntryRoot = 0x08, kEntrySubtitle = 0x10, kEntryAudio = 0x20,
              kEntryAngle = 0x40, kEntryPtt = 0x80;
const int kEntryFirst = 2, kEntryLast = 7;  // entry numbers title .. ptt
const char* EntryName(int number);          // "title", "root", ... for 2..7; "" otherwise

const int kTicksPerSecond = 90000;
const int64_t kEndOfVob = -89999;  // a cell end (or start) at the end of the vob: -1 s in ticks
const int kStillInfinite = 255;
const int kMaxButtons = 36;
const int kMaxAudioStreams = 8;
const int kMaxSubpictureStreams = 32;
const int kDisplayModes = 4;  // normal, widescreen, letterbox, panscan
const char* DisplayModeName(int mode);
// Stream-table byte: 0 unset, 0x80 + substream when set, 0x7F where the stream is not shown.
const uint8_t kModeHidden = 0x7F;

const uint32_t kPaletteFreeEntry = 0x01000000;

struct SharedPalette {
  std::array<uint32_t, 16> colours;  // 0x00YYCrCb, or kPaletteFreeEntry
  SharedPalette() { colours.fill(kPaletteFreeEntry); }
};

struct CellSpec {
  int64_t start = 0;         // 90 kHz ticks within the vob, or kEndOfVob
  int64_t end = kEndOfVob;   // kEndOfVob: up to the end of the vob
  int mark = 0;              // 0 none, 1 chapter, 2 program
  int still = 0;             // 0..255
  CommandTree command;       // cell command; null when the cell has none
  // import (cell assignment): first and last-plus-one VOBU index in the source vob,
  // and the range of source cells the script cell covers.
  int firstVobu = 0, endVobu = 0;
  int firstSourceCell = 0, endSourceCell = 0;
};

// Navigation data of a button for one subpicture substream, taken from the menu stream.
struct ButtonNav {
  int substream = 0;
  bool autoAction = false;
  int colourGroup = 0;
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  std::string up, down, left, right;  // neighbour names, empty when not given
};

struct ButtonSpec {
  std::string name;
  CommandTree command;        // kOpNop tree for a button without text
  std::vector<ButtonNav> nav; // import: at most three substreams
};

struct SourceVob;
struct ProgramChain;
struct PgcList;

struct VobSegment {
  std::string fileName;        // stream name: "-", "&N" or a path
  bool hadChapters = false;    // the element carried `chapters`
  std::vector<CellSpec> cells;
  SourceVob* source = nullptr;  // not owned; set by CollectPgcList
};

struct ProgramChain {
  std::vector<VobSegment> vobs;
  std::vector<ButtonSpec> buttons;
  int chapters = 0, programs = 0, cells = 0;  // import (cell assignment)
  uint8_t entries = 0;                        // entry bits
  int stillTime = 0;                          // 0..255, 255 infinite
  CommandTree pre, post;                      // null when not given
  std::shared_ptr<SharedPalette> palette;
  PgcList* list = nullptr;                    // not owned: the list that holds the chain
  int subpictureCount = 0;                    // subpicture elements declared in the pgc
  // Stream table: [subpicture stream][display mode] as described at kModeHidden.
  uint8_t streams[kMaxSubpictureStreams][kDisplayModes] = {};
};

// Audio attributes; 0 means unset everywhere.
struct AudioAttributes {
  int format = 0;      // 1 ac3, 2 mp2, 3 pcm, 4 dts
  int quant = 0;       // 1 16bps, 2 20bps, 3 24bps, 4 drc
  int surround = 0;    // 1 surround
  int channels = 0;    // 1..8
  int langKind = 0;    // 1 nolang, 2 lang
  char lang[2] = {0, 0};
  int sampleRate = 0;  // 1 48khz, 2 96khz
};

struct AudioStream {
  AudioAttributes attr;
  int substream = 0;  // 1..8 once matched to a stream found in the vobs, 0 none
  AudioAttributes lastReported;  // last conflicting value reported per attribute
};

struct SubpictureStream {
  int langKind = 0;
  char lang[2] = {0, 0};
  char lastReportedLang[2] = {0, 0};  // last conflicting language reported
  uint8_t modes[kDisplayModes] = {};  // 0x80 + substream, 0 unset
};

// One timed packet of an elementary stream in a source vob (import).
struct PacketTime {
  int64_t start = 0, end = 0;  // 33-bit times
  uint32_t sector = 0;
};

// Per elementary stream of a source vob (import). Index: 0-7 ac3 0x80-0x87, 8-15 MPEG
// audio 0xC0-0xC7, 16-23 LPCM 0xA0-0xA7, 24-31 DTS 0x88-0x8F, 32-63 subpicture 0x20-0x3F.
struct StreamRecord {
  bool found = false;
  std::vector<PacketTime> packets;
  AudioAttributes detected;
  AudioAttributes lastReported;
};
const int kStreamRecords = 64;
const int kStreamRecordSubpicture = 32;

// One VOBU of a source vob (import; see the program-stream import).
struct VobuEntry {
  uint32_t sector = 0, lastSector = 0, fileSector = 0;
  int fileNumber = 0;
  int cellId = 0;  // vob id * 256 + source cell number
  int firstVobuOfCell = 0, lastVobuOfCell = 0;
  bool sequenceEnd = false, hasVideo = false;
  int64_t videoStart = 0, videoEnd = 0, start = 0, end = 0;
  int64_t firstVideoTime = -1;  // -1 unset
  int leadingFields = 0, fields = 0;
  int referenceEnds[3] = {0, 0, 0};
  int referenceEndCount = 0;
  uint8_t packHead[38] = {};
};

// One distinct input of a domain (created by CollectPgcList; the rest is import).
struct SourceVob {
  std::string fileName;
  int vobId = 0;                  // 1-based position in the domain
  ProgramChain* owner = nullptr;  // not owned: the chain it was created for
  std::vector<VobuEntry> vobus;
  int cellCount = 0;              // source cells, at most 255
  StreamRecord streams[kStreamRecords];
  uint8_t colourGroups[24] = {};  // up to three button colour groups (PCI layout)
};

// Video attribute kinds (SetVideoAttribute) and their values; 0 means unset.
enum VideoAttr {
  kVideoMpeg = 0,        // 1 mpeg1, 2 mpeg2
  kVideoTvSystem,        // 1 ntsc, 2 pal
  kVideoAspect,          // 1 4:3, 2 16:9
  kVideoWidescreen,      // 1 noletterbox, 2 nopanscan, 3 crop
  kVideoResolution,      // 1 720xfull, 2 704xfull, 3 352xfull, 4 352xhalf
  kVideoFrameRate,       // 1..8: 24000/1001, 24, 25, 30000/1001, 30, 50, 60000/1001, 60
  kVideoCaption,         // bit 0 field1, bit 1 field2 (flags add up, never conflict)
  kVideoAttrCount
};

struct DomainAttributes {
  int video[kVideoAttrCount] = {};
  int videoLastReported[kVideoAttrCount] = {};
  std::vector<AudioStream> audio;             // at most 8
  std::vector<SubpictureStream> subpictures;  // at most 32; declared streams
  int subpictureCount = 0;                    // after MergeStreamAttributes
  bool frameRateWarned = false;
  std::vector<std::unique_ptr<SourceVob>> sources;  // the domain's inputs, in order
  std::vector<ProgramChain*> chains;                // not owned: all chains of the domain
};

struct PgcList {
  int kind = kDomainVts;
  std::vector<std::unique_ptr<ProgramChain>> chains;  // document order
  uint8_t entryFlags = 0;  // union of the chains' entry bits (plus completed entries)
  int entryCount = 0;
  std::unique_ptr<DomainAttributes> ownAttributes;  // titles only
  DomainAttributes* attributes = nullptr;           // not owned for menus (the MenuSet's)
};

struct MenuLanguageUnit {
  char lang[2] = {'e', 'n'};
  PgcList list;
};

struct MenuSet {
  int kind = kDomainVtsm;  // kDomainVtsm or kDomainVmgm
  std::vector<std::unique_ptr<MenuLanguageUnit>> units;
  DomainAttributes attributes;  // shared by all units
};

// A title set already in the output folder, read by the video-manager build (back end).
struct VtsSummary {
  bool hasMenus = false;
  int titles = 0;
  std::vector<int> chapters;  // per title
  uint32_t sectors = 0;
  uint32_t category = 0;
  uint8_t attributes[768] = {};
};
const int kMaxTitleSets = 169;

// The run state: one per script.
struct AuthorState {
  std::string dest;  // output folder (UTF-8); empty when not given
  bool haveDest = false;
  bool jumpPad = false;
  bool allGprm = false;

  std::unique_ptr<MenuSet> titlesetMenus;  // the open title set's menus
  std::unique_ptr<PgcList> titles;         // the open title set's titles, null until <titles>
  std::unique_ptr<MenuSet> vmgmMenus;      // from <vmgm> until the end of <dvd>
  std::unique_ptr<ProgramChain> fpc;       // first-play chain, null without <fpc>
  bool inVmgm = false;
  bool vmgmSeen = false;
  bool inTitleset = false;

  std::vector<VtsSummary> vtsTable;  // back end: filled by the video-manager build

  AuthorState() = default;
  AuthorState(const AuthorState&) = delete;
  AuthorState& operator=(const AuthorState&) = delete;
};

// New empty lists and sets, wired up (attributes pointers, kinds).
std::unique_ptr<PgcList> NewTitlesList();
std::unique_ptr<MenuSet> NewMenuSet(int kind);
MenuLanguageUnit& AddLanguageUnit(MenuSet& set);  // language "en", empty list
