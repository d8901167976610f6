/*
 * Checks the program chains of menus and titles, ties their segments to source inputs, and settles
 * the attributes and subpicture slots of a domain. PrepareTitleset and PrepareVmgm run the first
 * stage: a list is validated, then collected into its domain, and menu lists then get their
 * missing entries. MergeStreamAttributes is the second stage; it needs the collected chains and
 * the streams detected in their sources. The stages share DomainAttributes, which gathers the
 * chains of several menu units.
 */
#include "AuthorChecks.h"

#include <string.h>

#include <string>

#include "AttributeSetters.h"
#include "StreamName.h"
#include "TesselErrors.h"
#include "YCrCb.h"

namespace {

int PopCount(uint8_t v) {
  int n = 0;
  // v & (v - 1) clears the lowest set bit, so 0x0C goes to 0x08 and then 0, which counts 2.
  for (; v; v &= (uint8_t)(v - 1)) ++n;
  return n;
}

uint8_t AllowedEntries(int kind) {
  switch (kind) {
    case kDomainVtsm: return kEntryRoot | kEntrySubtitle | kEntryAudio | kEntryAngle | kEntryPtt;
    case kDomainVmgm: return kEntryTitle;
  }
  // Other kinds, titles among them, allow no entry, so an entry on a title chain brings error 23.
  return 0;
}

int IndexOf(const DomainAttributes& domain, const ProgramChain* chain) {
  for (size_t i = 0; i < domain.chains.size(); ++i)
    if (domain.chains[i] == chain) return (int)i + 1;
  return 0;
}

// Chains that read one input share one palette. Returns whether anything changed.
bool SharePalettes(DomainAttributes& domain, bool report) {
  bool changed = false;
  for (const auto& source : domain.sources) {
    std::shared_ptr<SharedPalette> palette;
    const ProgramChain* holder = nullptr;
    for (ProgramChain* chain : domain.chains)
      for (const VobSegment& vob : chain->vobs) {
        if (vob.source != source.get() || !chain->palette) continue;
        if (!palette) {
          // The first chain found with a palette sets the one for this source. A chain that
          // already has another palette keeps it and is only reported.
          palette = chain->palette;
          holder = chain;
        } else if (report && chain->palette != palette) {
          ReportError(21, "%d.%d", IndexOf(domain, holder), IndexOf(domain, chain));
        }
      }
    if (!palette) continue;
    for (ProgramChain* chain : domain.chains)
      for (const VobSegment& vob : chain->vobs)
        if (vob.source == source.get() && !chain->palette) {
          // The chain may also read a source passed earlier in this loop, and its new palette has
          // to reach that one too. This is why callers repeat the pass until nothing changes.
          chain->palette = palette;
          changed = true;
        }
  }
  return changed;
}

}  // namespace

void ValidatePgcList(PgcList& list) {
  bool failed = false;
  uint8_t seen = 0;
  for (size_t i = 0; i < list.chains.size(); ++i) {
    ProgramChain& chain = *list.chains[i];
    int index = (int)i + 1;
    // Without `post`, the last cell of the chain gets an infinite still; a last segment without
    // cells is left as it is.
    if (!chain.post && !chain.vobs.empty() && !chain.vobs.back().cells.empty())
      chain.vobs.back().cells.back().still = kStillInfinite;
    for (int entry = kEntryFirst; entry <= kEntryLast; ++entry) {
      // The loop counts bit numbers, whereas kEntryRoot and its kind are used as masks.
      uint8_t bit = (uint8_t)(1u << entry);
      if (!(chain.entries & bit)) continue;
      if (seen & bit) {
        ReportError(22, "%s.%d", EntryName(entry), index);
        failed = true;
      }
      if (!(AllowedEntries(list.kind) & bit)) {
        ReportError(23, "%s.%s", EntryName(entry), DomainName(list.kind));
        failed = true;
      }
      seen |= bit;
    }
    bool first = true;
    for (VobSegment& vob : chain.vobs) {
      if (vob.cells.empty()) {
        ReportError(24, "%s.%d", vob.fileName.c_str(), index);
        continue;
      }
      // The first segment that has cells must begin with mark 1, and is corrected if it does not.
      // Empty segments before it do not use up this check.
      if (first && vob.cells.front().mark != 1) {
        ReportError(25, "%d", index);
        vob.cells.front().mark = 1;
      }
      first = false;
    }
  }
  // Duplicate and forbidden entries are collected over the whole list, so they are all reported
  // before the fatal call. Errors 24 and 25 do not lead to it.
  if (failed) TesselFatal();
  list.entryFlags = seen;
  list.entryCount = PopCount(seen);
}

void CollectPgcList(PgcList& list, DomainAttributes& domain, bool) {
  for (auto& owned : list.chains) {
    ProgramChain* chain = owned.get();
    domain.chains.push_back(chain);
    for (VobSegment& vob : chain->vobs) {
      SourceVob* source = nullptr;
      // Chains without buttons read a shared input once; a menu with buttons needs its
      // own copy, because its navigation packs carry that menu's buttons.
      if (chain->buttons.empty())
        for (const auto& s : domain.sources)
          if (s->fileName == vob.fileName && s->owner->buttons.empty()) source = s.get();
      if (!source) {
        // Segments keep plain pointers to sources. Each source is a separate heap object, so the
        // pointers stay good when the vector grows.
        domain.sources.push_back(std::make_unique<SourceVob>());
        source = domain.sources.back().get();
        source->fileName = vob.fileName;
        // Taken after the push, so numbers start at 1 and run on through the menu units that share
        // the domain.
        source->vobId = (int)domain.sources.size();
        source->owner = chain;
      }
      vob.source = source;
    }
  }
  while (SharePalettes(domain, false)) {
  }
  for (ProgramChain* chain : domain.chains)
    if (!chain->palette) {
      // Palettes are created one chain at a time and spread at once. Chains linked through common
      // inputs thus end up with one palette; creating them all first would give each its own.
      chain->palette = std::make_shared<SharedPalette>();
      while (SharePalettes(domain, false)) {
      }
    }
  // Only this last pass reports, because the passes above repeat and would repeat the warnings
  // too.
  SharePalettes(domain, true);
}

void CompleteEntries(PgcList& list, int kind, bool jumpPad) {
  // An entry that some chain carries is left alone; otherwise the first chain takes it. With no
  // chains, only the list's flags and count record it, and these two change together.
  auto complete = [&list](uint8_t bit) {
    bool carried = false;
    for (const auto& chain : list.chains) carried = carried || (chain->entries & bit);
    if (carried) return;
    if (!list.chains.empty()) list.chains.front()->entries |= bit;
    if (!(list.entryFlags & bit)) {
      list.entryFlags |= bit;
      ++list.entryCount;
    }
  };
  bool hasChains = !list.chains.empty();
  if (kind == kDomainVtsm) {
    // A jump pad needs this entry even in a list without chains, while the root entry is added
    // only where a chain can carry it.
    if (hasChains || jumpPad) complete(kEntryPtt);
    if (hasChains) complete(kEntryRoot);
  } else if (kind == kDomainVmgm) {
    if (hasChains || jumpPad) complete(kEntryTitle);
  }
}

unsigned AllowedDisplayModes(const DomainAttributes& domain) {
  int widescreen = domain.video[kVideoWidescreen];
  if (domain.video[kVideoAspect] == 2) {
    // Bit m stands for display mode m: normal 1, widescreen 2, letterbox 4, panscan 8. A 16:9
    // domain starts with 14; "noletterbox" leaves 10 and "nopanscan" leaves 6. A 4:3 domain has
    // normal only, plus widescreen with "crop".
    unsigned modes = 2 | 4 | 8;
    if (widescreen == 1) modes &= ~4u;
    if (widescreen == 2) modes &= ~8u;
    return modes;
  }
  return widescreen == 3 ? (1 | 2) : 1;
}

namespace {

// Points of a declared audio stream for a detected one, or -1 when it does not qualify.
int AudioPoints(const AudioAttributes& declared, const AudioAttributes& found) {
  const int AudioAttributes::*fields[] = {&AudioAttributes::format, &AudioAttributes::quant,
                                          &AudioAttributes::surround, &AudioAttributes::channels,
                                          &AudioAttributes::sampleRate};
  int points = 0;
  for (auto f : fields) {
    int a = declared.*f, b = found.*f;
    // Two known values that differ rule the stream out. A value unknown on either side neither
    // counts nor excludes, so a stream with nothing declared qualifies with 0 points.
    if (a && b && a != b) return -1;
    if (a && a == b) ++points;
  }
  return points;
}

void MatchAudio(DomainAttributes& domain) {
  // Stream record ranges per format: ac3 0-7, mp2 8-15, pcm 16-23, dts 24-31.
  static const int firstRecord[] = {0, 8, 16, 24};
  for (int format = 1; format <= 4; ++format)
    for (int sub = 1; sub <= 8; ++sub) {
      const StreamRecord* record = nullptr;
      for (const auto& source : domain.sources) {
        // Substreams count from 1 here: pcm substream 2 is record 16 + 2 - 1 = 17. The first
        // source in which the record was found speaks for the whole domain.
        const StreamRecord& r = source->streams[firstRecord[format - 1] + sub - 1];
        if (r.found) {
          record = &r;
          break;
        }
      }
      if (!record) continue;
      bool matched = false;
      for (const AudioStream& a : domain.audio) matched = matched || (a.attr.format == format && a.substream == sub);
      if (matched) continue;
      AudioAttributes found = record->detected;
      // The record's range fixes the format, whatever the detected attributes say.
      found.format = format;
      int best = -1, bestPoints = -1;
      for (size_t i = 0; i < domain.audio.size(); ++i) {
        if (domain.audio[i].substream) continue;
        int points = AudioPoints(domain.audio[i].attr, found);
        // The strict comparison gives a tie to the stream declared first.
        if (points > bestPoints) best = (int)i, bestPoints = points;
      }
      // When no free declared stream qualifies, a new one is added, up to the stream limit.
      if (best < 0) {
        if ((int)domain.audio.size() >= kMaxAudioStreams) continue;
        domain.audio.emplace_back();
        best = (int)domain.audio.size() - 1;
      }
      AudioStream& stream = domain.audio[best];
      // AudioPoints has ruled out conflicts, so these calls only fill unset fields; undetected
      // values are 0 and are ignored.
      SetAudioAttribute(stream, kAudioFormat, format);
      stream.substream = sub;
      SetAudioAttribute(stream, kAudioQuant, found.quant);
      SetAudioAttribute(stream, kAudioSurround, found.surround);
      SetAudioAttribute(stream, kAudioChannels, found.channels);
      SetAudioAttribute(stream, kAudioSampleRate, found.sampleRate);
    }
}

void AudioDefaults(DomainAttributes& domain) {
  for (size_t i = 0; i < domain.audio.size(); ++i) {
    AudioAttributes& a = domain.audio[i].attr;
    if (!a.format) {
      ReportError(14, "%d", (int)i);
      a.format = 2;
    }
    switch (a.format) {
      // The defaults are 20bps and two channels for mp2, 16bps and two for pcm, "drc" and six for
      // ac3 and dts, with 48khz for them all.
      case 2:
        if (!a.quant) a.quant = 2;
        if (!a.channels) a.channels = 2;
        break;
      case 3:
        if (!a.channels) a.channels = 2;
        if (!a.quant) a.quant = 1;
        break;
      default:
        if (!a.quant) a.quant = 4;
        if (!a.channels) a.channels = 6;
        break;
    }
    if (!a.sampleRate) a.sampleRate = 1;
  }
}

bool AnyModeSet(const uint8_t modes[kDisplayModes]) {
  for (int m = 0; m < kDisplayModes; ++m)
    if (modes[m]) return true;
  return false;
}

void PlaceSubpictures(DomainAttributes& domain, unsigned allowed) {
  for (ProgramChain* chain : domain.chains) {
    // A chain whose first slot is already set is taken to have its own mapping and is left alone.
    if (AnyModeSet(chain->streams[0])) continue;
    bool seen[32] = {};
    for (const VobSegment& vob : chain->vobs) {
      if (!vob.source) continue;
      for (int id = 0; id < 32; ++id)
        if (vob.source->streams[kStreamRecordSubpicture + id].found) seen[id] = true;
    }
    for (int id = 0; id < 32; ++id) {
      if (!seen[id]) continue;
      uint8_t value = (uint8_t)(0x80 + id);
      bool placed = false;
      // A declared id may sit in several streams and modes; the chain takes over every one of
      // these places, so the search does not stop at the first.
      for (size_t i = 0; i < domain.subpictures.size(); ++i)
        for (int m = 0; m < kDisplayModes; ++m)
          if (domain.subpictures[i].modes[m] == value) {
            chain->streams[i][m] = value;
            placed = true;
          }
      if (placed) continue;
      for (int i = 0; i < kMaxSubpictureStreams; ++i) {
        // An undeclared id goes to the first slot that is neither declared nor used by this chain.
        // In a 4:3 domain without "crop", id 3 gives 0x83 for normal and kModeHidden for the other
        // three modes.
        bool declaredSet = i < (int)domain.subpictures.size() && AnyModeSet(domain.subpictures[i].modes);
        if (declaredSet || AnyModeSet(chain->streams[i])) continue;
        for (int m = 0; m < kDisplayModes; ++m) chain->streams[i][m] = (allowed & (1u << m)) ? value : kModeHidden;
        break;
      }
    }
  }
}

void CheckModes(DomainAttributes& domain, unsigned allowed) {
  for (ProgramChain* chain : domain.chains) {
    int index = IndexOf(domain, chain);
    for (int i = 0; i < kMaxSubpictureStreams; ++i) {
      uint8_t* modes = chain->streams[i];
      for (int m = 0; m < kDisplayModes; ++m)
        if ((modes[m] & 0x80) && !(allowed & (1u << m))) {
          ReportError(15, "%d.%d.%s", index, i, DisplayModeName(m));
          modes[m] = kModeHidden;
        }
      // Suppose a 16:9 slot has 0x82 for widescreen and nothing for letterbox and panscan: both
      // take 0x82. If panscan held 0x83 instead, letterbox would stay empty and warning 16 would
      // name it.
      uint8_t common = 0;
      bool disagree = false;
      for (int m = 0; m < kDisplayModes; ++m)
        if (modes[m] & 0x80) {
          if (!common) common = modes[m];
          else if (modes[m] != common) disagree = true;
        }
      if (!common) continue;
      for (int m = 0; m < kDisplayModes; ++m) {
        if (modes[m] || !(allowed & (1u << m))) continue;
        // An allowed mode without a substream takes the one the others agree on.
        if (disagree)
          ReportError(16, "%d.%s.%d", i, DisplayModeName(m), index);
        else
          modes[m] = common;
      }
    }
  }
}

}  // namespace

int MergeStreamAttributes(DomainAttributes& domain, int kind) {
  int* v = domain.video;
  // Unset values are reported and become mpeg2, 720xfull, ntsc and 4:3.
  if (!v[kVideoMpeg]) ReportError(8, nullptr), v[kVideoMpeg] = 2;
  if (!v[kVideoResolution]) ReportError(9, nullptr), v[kVideoResolution] = 1;
  if (!v[kVideoTvSystem]) ReportError(10, nullptr), v[kVideoTvSystem] = 1;
  if (!v[kVideoAspect]) ReportError(11, nullptr), v[kVideoAspect] = 1;
  // These checks follow the defaults, so "noletterbox" without a declared aspect counts as 4:3 and
  // is fatal.
  if (v[kVideoAspect] == 1 && (v[kVideoWidescreen] == 1 || v[kVideoWidescreen] == 2)) ReportFatal(12, nullptr);
  if (v[kVideoAspect] == 2 && v[kVideoWidescreen] == 3) ReportFatal(13, nullptr);

  MatchAudio(domain);
  // Defaults must wait for the matching: a stream already set to mp2 could no longer take a
  // detected ac3.
  AudioDefaults(domain);

  unsigned allowed = AllowedDisplayModes(domain);
  PlaceSubpictures(domain, allowed);
  CheckModes(domain, allowed);

  // This is the highest slot in use plus one, not the number of slots in use: slots 0 and 3 give
  // 4. The result is the larger of this and the declared count.
  int used = 0;
  for (const ProgramChain* chain : domain.chains)
    for (int i = 0; i < kMaxSubpictureStreams; ++i)
      for (int m = 0; m < kDisplayModes; ++m)
        if ((chain->streams[i][m] & 0x80) && i + 1 > used) used = i + 1;
  int count = (int)domain.subpictures.size() > used ? (int)domain.subpictures.size() : used;
  if (kind != kDomainVts && count > 1) ReportError(17, "%d", count);
  domain.subpictureCount = count;
  return count;
}

void PrepareTitleset(AuthorState& state, MenuSet& menus, PgcList& titles) {
  // The jump pad needs a language unit to live in, so one is added when no menu was declared.
  if (state.jumpPad && menus.units.empty()) {
    ReportError(18, nullptr);
    AddLanguageUnit(menus);
  }
  for (auto& unit : menus.units) {
    ValidatePgcList(unit->list);
    CollectPgcList(unit->list, menus.attributes, state.jumpPad);
    CompleteEntries(unit->list, kDomainVtsm, state.jumpPad);
  }
  ValidatePgcList(titles);
  CollectPgcList(titles, *titles.attributes, state.jumpPad);
  if (titles.chains.empty()) ReportFatal(39, nullptr);
}

void PrepareVmgm(AuthorState& state, MenuSet& menus) {
  if (state.jumpPad && menus.units.empty()) {
    ReportError(18, nullptr);
    AddLanguageUnit(menus);
  }
  for (auto& unit : menus.units) {
    ValidatePgcList(unit->list);
    CollectPgcList(unit->list, menus.attributes, state.jumpPad);
    CompleteEntries(unit->list, kDomainVmgm, state.jumpPad);
  }
}

void ReadPaletteFile(const std::string& name, ProgramChain& chain) {
  StreamFile stream;
  std::string error;
  if (!stream.Open(name, false, error)) ReportFatal(42, "%s", name.c_str());
  // An existing palette is written in place, so chains that already share it see the new colours.
  if (!chain.palette) chain.palette = std::make_shared<SharedPalette>();
  // Sixteen hexadecimal RRGGBB numbers separated by white space; fewer leave entries free.
  std::string text;
  char buffer[4096];
  size_t got;
  while (text.size() < 65536 && (got = fread(buffer, 1, sizeof(buffer), stream.Get())) > 0) text.append(buffer, got);
  size_t pos = 0;
  for (int entry = 0; entry < 16; ++entry) {
    while (pos < text.size() && strchr(" \t\r\n", text[pos])) ++pos;
    if (pos + 1 < text.size() && text[pos] == '0' && (text[pos + 1] == 'x' || text[pos + 1] == 'X')) pos += 2;
    size_t start = pos;
    unsigned long long value = 0;
    // Sixteen hexadecimal digits just fit in 64 bits, so the value cannot overflow before the
    // range check below.
    while (pos < text.size() && isxdigit((unsigned char)text[pos]) && pos - start < 16) {
      char c = text[pos++];
      // Setting bit 0x20 turns an upper-case letter into lower case: 'B' becomes 'b' and gives 11.
      value = value * 16 + (unsigned)(c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10);
    }
    // The end of the text or a character that is no hexadecimal digit ends the list, and the
    // remaining entries keep what they had.
    if (pos == start) break;
    if (value > 0xFFFFFF) ReportFatal(kErrValueRange, "palette.%s", text.substr(start, pos - start).c_str());
    int r = (int)(value >> 16) & 0xFF, g = (int)(value >> 8) & 0xFF, b = (int)value & 0xFF;
    YCrCb c = RgbToYCrCb(r, g, b);
    // Cr comes before Cb in the packed colour, with Y above both in bits 16 to 23.
    chain.palette->colours[entry] = (uint32_t)((c.y << 16) | (c.cr << 8) | c.cb);
  }
}
