/*
 * Imports program streams pack by pack: times are shifted so that the vob starts at zero, packets
 * are recorded, and the pack goes on to the VOB writer. A navigation pack closes the open VOBU and
 * starts the next; openVobu_ names the one that packets add to. Subpicture units are gathered
 * across packs while the writer holds those back, so that recoloured bytes can still be copied in.
 * When the input ends, EndVob settles what is pending and ComputeTimes turns field counts and
 * audio times into the start and end of the VOBUs.
 */
#include "PsImport.h"

#include <errno.h>
#include <stdio.h>
#include <string.h>

#include <algorithm>
#include <vector>

#include "BackErrors.h"
#include "PsTiming.h"
#include "ButtonInfo.h"
#include "ByteCursor.h"

namespace {

const size_t kReadBlock = 1 << 20;  // pipes are read in large blocks
const int kWarningRepeats = 10;     // the same irregularity is logged this often per vob

enum StreamId {
  kPackStart = 0xBA, kProgramEnd = 0xB9, kSystemHeader = 0xBB, kPrivate1 = 0xBD,
  kPadding = 0xBE, kPrivate2 = 0xBF, kVideo = 0xE0
};
enum AudioField { kFieldFormat, kFieldQuant, kFieldSurround, kFieldChannels, kFieldRate };

// In ticks of 1/90000 second at 48 kHz, the 1536 samples of an AC-3 frame last 2880, 80 LPCM
// samples 150 and 1152 MPEG samples 2160.
const int64_t kAc3FrameTicks = 2880;
const int64_t kLpcmFrameTicks = 150;
const int64_t kMpegFrameTicks = 2160;
const int64_t kNoAudioStartTicks = 588;

bool IsStartCode(const uint8_t* p, uint8_t id) {
  return p[0] == 0 && p[1] == 0 && p[2] == 1 && p[3] == id;
}

// The mask makes the subtraction wrap, so a stamp that rolled over after the base was taken still
// comes out right; kTimeWrap must be a power of two. A time just before the base becomes a very
// large one.
uint64_t Reduce(uint64_t t, uint64_t base) { return (t - base) & (kTimeWrap - 1); }

// Length of an MPEG-1 audio frame from its header, 0 when the header is not valid.
int MpegAudioFrameLength(const uint8_t* h) {
  static const int kRates[3] = {44100, 48000, 32000};
  static const int kBitrates[3][15] = {
      {0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448},
      {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},
      {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320}};
  if (h[0] != 0xFF || (h[1] & 0xF8) != 0xF8) return 0;  // sync and MPEG-1
  // Layer code 0 gives 4 and is rejected below. Layer II at 192 kbit/s and 48 kHz without padding
  // gives 144 * 192000 / 48000 = 576 bytes.
  int layer = 4 - ((h[1] >> 1) & 3);
  int bitrateIndex = h[2] >> 4, rateIndex = (h[2] >> 2) & 3, padding = (h[2] >> 1) & 1;
  if (layer == 4 || bitrateIndex == 0 || bitrateIndex == 15 || rateIndex == 3) return 0;
  int bitrate = kBitrates[layer - 1][bitrateIndex] * 1000, rate = kRates[rateIndex];
  if (layer == 1) return (12 * bitrate / rate + padding) * 4;
  return 144 * bitrate / rate + padding;
}

// Slots come in blocks of eight: AC-3 0-7, MPEG 8-15, LPCM 16-23, DTS 24-31. TakeAudioPacket tells
// the formats apart by these ranges.
const int kMpegAudioSlot = 8, kLpcmSlot = 16, kDtsSlot = 24, kAc3Slot = 0;
const int kSubpictureSlot = kStreamRecordSubpicture;
enum AudioFormatCode { kAudioAc3 = 1, kAudioMp2 = 2, kAudioPcm = 3, kAudioDts = 4 };

const char* AudioFieldName(int field) {
  static const char* const kNames[] = {"audio format", "audio quantization", "surround",
                                       "number of channels", "sampling rate"};
  return kNames[field];
}

void AudioValueText(int field, int value, char* text, size_t size) {
  static const char* const kFormats[] = {"", "ac3", "mp2", "pcm", "dts"};
  static const char* const kQuants[] = {"", "16bps", "20bps", "24bps", "drc"};
  static const char* const kRates[] = {"", "48khz", "96khz"};
  switch (field) {
    case kFieldFormat: _snprintf(text, size, "%s", kFormats[value % 5]); break;
    case kFieldQuant: _snprintf(text, size, "%s", kQuants[value % 5]); break;
    case kFieldSurround: _snprintf(text, size, "%s", value ? "surround" : ""); break;
    case kFieldChannels: _snprintf(text, size, "%dch", value); break;
    default: _snprintf(text, size, "%s", kRates[value % 3]); break;
  }
  // _snprintf leaves the text unterminated when it fills the buffer.
  text[size - 1] = 0;
}

}  // namespace

PsImporter::PsImporter(VobWriter& out, ImportAttributeSink& sink) : out_(out), sink_(sink) {
  memset(warnings_, 0, sizeof warnings_);
}

// Counting is per code and starts over in BeginVob: ten reports pass and later ones are dropped.
// Codes outside 0 to 255 have no limit.
void PsImporter::Warn(int code, const char* details) {
  if (code >= 0 && code < 256 && warnings_[code]++ >= kWarningRepeats) return;
  ReportError(code, "%s", details);
}

// Zero means not known yet, and the first value found stays. A conflict is logged once until a
// different one appears: for channels 2, 6, 6, 2, 6 the record keeps 2 and one report is made.
void PsImporter::SetAudio(StreamRecord& record, int field, int value) {
  int* slots[] = {&record.detected.format, &record.detected.quant, &record.detected.surround,
                  &record.detected.channels, &record.detected.sampleRate};
  int* reported[] = {&record.lastReported.format, &record.lastReported.quant,
                     &record.lastReported.surround, &record.lastReported.channels,
                     &record.lastReported.sampleRate};
  int& current = *slots[field];
  if (current == 0 || current == value) {
    current = value;
    return;
  }
  if (*reported[field] == value) return;
  *reported[field] = value;
  char was[16], now[16];
  AudioValueText(field, current, was, sizeof was);
  AudioValueText(field, value, now, sizeof now);
  ReportError(1, "%s.%s.%s", AudioFieldName(field), was, now);
}

// The owner's palette is handed out itself, not a copy, so entries written through the pointer
// outlast this vob. The scratch palette is cleared on each call.
uint32_t* PsImporter::Palette(SourceVob& vob) {
  if (vob.owner && vob.owner->palette) return vob.owner->palette->colours.data();
  for (uint32_t& c : scratchPalette_) c = kPaletteFreeEntry;
  return scratchPalette_;
}

// Half-read audio frames, open units and the time base must not carry over from the previous vob.
// The writer is not reset, so sector numbers run on.
void PsImporter::BeginVob(SourceVob& vob) {
  sawNav_ = false;
  haveScr_ = false;
  warnedBeforeNav_ = false;
  base_ = 0;
  lastScr_ = 0;
  openVobu_ = -1;
  video_.StartVob();
  (void)vob;
  for (ColourRemap& r : remaps_) r.Reset();
  for (int i = 0; i < kStreamRecordSubpicture; ++i) {
    pendingTicks_[i] = 0;
    headerSeen_[i] = false;
  }
  for (MpegAudioState& m : mpegAudio_) m = MpegAudioState();
  for (SubpictureUnit& u : units_) u.End();
  completedCount_ = 0;
  memset(warnings_, 0, sizeof warnings_);
}

int PsImporter::ImportVob(SourceVob& vob, FILE* in) {
  BeginVob(vob);
  std::vector<uint8_t> block(kReadBlock);
  for (;;) {
    size_t got = fread(block.data(), 1, block.size(), in);
    if (got < block.size() && ferror(in)) {
      ReportError(kErrInputRead, "%s", strerror(errno));
      return kErrInputRead;
    }
    // Whole packs are taken: of a final 5000 bytes 4096 are used, and the other 904 are reported
    // and dropped.
    size_t whole = got / kPackSize * kPackSize;
    for (size_t at = 0; at < whole; at += kPackSize)
      if (int err = TakePack(vob, block.data() + at)) return err;
    if (got < block.size()) {
      if (got > whole) {
        char details[32];
        _snprintf(details, sizeof details, "%u", (unsigned)(got - whole));
        details[sizeof details - 1] = 0;
        Warn(kWarnShortLastPack, details);
      }
      break;
    }
  }
  return EndVob(vob);
}

int PsImporter::TakePack(SourceVob& vob, uint8_t* pack) {
  // A button information pack is consumed here, ahead of the header check. It is not appended and
  // takes no sector number.
  if (IsButtonInfoPack(pack)) return TakeButtonInfo(pack, vob, remaps_, Palette(vob));
  uint32_t sector = out_.packs();
  if (!IsStartCode(pack, kPackStart) || (pack[4] & 0xC0) != 0x40) {
    ReportError(kErrPacketOverrun, "%s, pack %u has no MPEG-2 pack header",
                vob.fileName.c_str(), sector);
    return kErrPacketOverrun;
  }
  uint64_t scr = ReadScrBase(pack + 4);
  uint32_t ext = ReadScrExt(pack + 4);
  if (haveScr_ && scr < lastScr_) {
    ReportError(kErrScrBackwards, "%s, %llu after %llu", vob.fileName.c_str(),
                (unsigned long long)scr, (unsigned long long)lastScr_);
    return kErrScrBackwards;
  }
  lastScr_ = scr;
  haveScr_ = true;
  size_t start = 14 + (pack[13] & 7);
  // BuildNavPacks later writes its two packets at these same offsets, so a pack with stuffing in
  // its header cannot count as navigation.
  bool isNav = start == 14 && IsStartCode(pack + 14, kSystemHeader) &&
               IsStartCode(pack + 38, kPrivate2) && IsStartCode(pack + 1024, kPrivate2);
  // Packs before the first navigation pack belong to no VOBU and are dropped, with one warning per
  // vob.
  if (!sawNav_ && !isNav) {
    if (!warnedBeforeNav_) Warn(kWarnBeforeFirstNav, vob.fileName.c_str());
    warnedBeforeNav_ = true;
    return 0;
  }
  if (!sawNav_) {
    // This clock becomes time zero of the vob; the clocks and time stamps that follow are taken
    // relative to it.
    base_ = scr;
    sawNav_ = true;
  }
  uint64_t reduced = Reduce(scr, base_);
  WriteScr(pack + 4, reduced, ext);

  if (isNav) {
    // FinishVobu goes first because it needs the old VOBU's index and lastSector. An index is kept
    // rather than a pointer, since adding an entry can move the others.
    FinishVobu(vob);
    vob.vobus.emplace_back();
    vob.vobus.back().sector = sector;
    video_.StartVobu();
    openVobu_ = (int)vob.vobus.size() - 1;
  }
  // Parsing rewrites time stamps inside the buffer, so it has to come before Append passes the
  // pack on.
  if (int err = ParsePackets(vob, pack, start, isNav, sector)) return err;

  uint32_t written = 0, fileSector = 0;
  int fileNumber = 0;
  if (int err = out_.Append(pack, &written, &fileSector, &fileNumber)) return err;
  VobuEntry& e = vob.vobus[openVobu_];
  if (isNav) {
    e.fileSector = fileSector;
    e.fileNumber = fileNumber;
    // Kept with the clock already shifted; the navigation pack is later rebuilt on this head.
    memcpy(e.packHead, pack, sizeof e.packHead);
  }
  e.lastSector = written;
  // This waits for Append, so that a unit ending in this very pack finds it among the held ones.
  return CompleteUnits(vob);
}

int PsImporter::ParsePackets(SourceVob& vob, uint8_t* pack, size_t pos, bool isNav,
                             uint32_t sector) {
  size_t paddingAt = 0;
  bool afterPadding = false;
  while (pos + 4 <= kPackSize) {
    if (pack[pos] != 0 || pack[pos + 1] != 0 || pack[pos + 2] != 1) break;
    uint8_t id = pack[pos + 3];
    if (id == kProgramEnd) {
      // An end code after the padding packet is folded into it: the stream goes on.
      if (afterPadding) {
        // The four bytes become padding and the packet's length grows with them, say from 100 to
        // 104. An end code elsewhere is stepped over and left in place.
        memset(pack + pos, 0xFF, 4);
        StoreBe16(pack + paddingAt + 4, LoadBe16(pack + paddingAt + 4) + 4);
      }
      pos += 4;
      continue;
    }
    if (id < kProgramEnd) break;
    if (pos + 6 > kPackSize) {
      ReportError(kErrPacketOverrun, "%s, pack %u, offset %u", vob.fileName.c_str(), sector,
                  (unsigned)pos);
      return kErrPacketOverrun;
    }
    size_t end = pos + 6 + LoadBe16(pack + pos + 4);
    if (end > kPackSize) {
      ReportError(kErrPacketOverrun, "%s, pack %u, offset %u", vob.fileName.c_str(), sector,
                  (unsigned)pos);
      return kErrPacketOverrun;
    }
    afterPadding = id == kPadding;
    if (afterPadding) paddingAt = pos;
    if (id == kSystemHeader && !isNav) Warn(kWarnSystemHeaderNotNav, vob.fileName.c_str());

    // Time stamps are shifted for the whole range 0xC0 to 0xEF, though records are kept just for
    // 0xC0 to 0xC7 and 0xE0.
    bool pes = id == kPrivate1 || (id >= 0xC0 && id <= 0xEF);
    if (!pes) {
      pos = end;
      continue;
    }
    // PES header: MPEG-2 form, or the MPEG-1 form some multiplexers still write.
    size_t payload;
    bool hasPts = false;
    uint64_t pts = 0;
    size_t h = pos + 6;
    if (h < end && (pack[h] & 0xC0) == 0x80) {
      if (h + 3 > end) goto overrun;
      uint8_t flags = pack[h + 1];
      payload = h + 3 + pack[h + 2];
      if (payload > end) goto overrun;
      // The 5 bytes of the stamp from h + 3 must fit the declared header, hence h + 8. The shifted
      // stamp is written back with its four-bit prefix kept.
      if (flags & 0x80) {
        if (h + 8 > payload) goto overrun;
        hasPts = true;
        pts = Reduce(ReadPts(pack + h + 3), base_);
        WritePts(pack + h + 3, pack[h + 3] >> 4, pts);
        if ((flags & 0x40) && h + 13 <= payload)
          WritePts(pack + h + 8, pack[h + 8] >> 4, Reduce(ReadPts(pack + h + 8), base_));
      }
    } else {
      while (h < end && pack[h] == 0xFF) ++h;
      // In the MPEG-1 form an optional two-byte buffer size follows the stuffing, then 5 bytes for
      // one time stamp, 10 for two, or a single byte for none.
      if (h < end && (pack[h] & 0xC0) == 0x40) h += 2;
      if (h >= end) goto overrun;
      if ((pack[h] & 0xE0) == 0x20) {
        size_t n = (pack[h] & 0x10) ? 10 : 5;
        if (h + n > end) goto overrun;
        hasPts = true;
        pts = Reduce(ReadPts(pack + h), base_);
        WritePts(pack + h, pack[h] >> 4, pts);
        if (n == 10) WritePts(pack + h + 5, pack[h + 5] >> 4, Reduce(ReadPts(pack + h + 5), base_));
        h += n;
      } else {
        ++h;  // 0x0F: no time stamps
      }
      payload = h;
      if (payload > end) goto overrun;
    }

    if (id == kVideo) {
      VobuEntry& e = vob.vobus[openVobu_];
      e.hasVideo = true;
      if (hasPts && e.firstVideoTime < 0) e.firstVideoTime = (int64_t)pts;
      video_.Scan(pack, payload, end - payload, sector, sink_);
    } else if (id >= 0xC0 && id <= 0xC7) {
      if (int err = TakeAudioPacket(vob, kMpegAudioSlot + (id - 0xC0), hasPts, (int64_t)pts,
                                    pack + payload, end - payload, sector))
        return err;
    } else if (id == kPrivate1) {
      if (end - payload < 1) goto overrun;
      uint8_t sub = pack[payload];
      int slot = -1;
      if (sub >= 0x80 && sub <= 0x87) slot = kAc3Slot + (sub - 0x80);
      else if (sub >= 0x88 && sub <= 0x8F) slot = kDtsSlot + (sub - 0x88);
      else if (sub >= 0xA0 && sub <= 0xA7) slot = kLpcmSlot + (sub - 0xA0);
      if (slot >= 0) {
        if (int err = TakeAudioPacket(vob, slot, hasPts, (int64_t)pts, pack + payload,
                                      end - payload, sector))
          return err;
      } else if (sub >= 0x20 && sub <= 0x3F) {
        // The offset points past the substream byte, so CompleteUnits can copy rewritten bytes
        // back to the same place in the pack.
        if (int err = TakeSubpicturePacket(vob, sub - 0x20, hasPts, (int64_t)pts,
                                           pack + payload + 1, end - payload - 1, sector,
                                           payload + 1))
          return err;
      } else {
        char details[16];
        _snprintf(details, sizeof details, "0x%02X", sub);
        details[sizeof details - 1] = 0;
        Warn(kWarnUnknownSubstream, details);
      }
    }
    pos = end;
  }
  return 0;

overrun:
  ReportError(kErrPacketOverrun, "%s, pack %u, offset %u: packet header", vob.fileName.c_str(),
              sector, (unsigned)pos);
  return kErrPacketOverrun;
}

int PsImporter::TakeAudioPacket(SourceVob& vob, int slot, bool hasPts, int64_t pts,
                                const uint8_t* data, size_t length, uint32_t sector) {
  StreamRecord& rec = vob.streams[slot];
  rec.found = true;
  int64_t ticks = 0;
  int frames = 0;
  bool dts = slot >= kDtsSlot && slot < kDtsSlot + 8;
  if (slot >= kMpegAudioSlot && slot < kMpegAudioSlot + 8) {
    SetAudio(rec, kFieldFormat, kAudioMp2);
    SetAudio(rec, kFieldRate, 1);
    // Frames run across packet borders, so the skip count and the header bytes gathered so far
    // live on between calls. A frame counts for the packet that brings its fourth header byte; of
    // 576 bytes, 572 are then skipped.
    MpegAudioState& m = mpegAudio_[slot - kMpegAudioSlot];
    size_t p = 0;
    while (p < length) {
      if (m.skip > 0) {
        size_t n = std::min((size_t)m.skip, length - p);
        p += n;
        m.skip -= (int)n;
        continue;
      }
      while (m.headerLength < 4 && p < length) m.header[m.headerLength++] = data[p++];
      if (m.headerLength < 4) break;
      int frameLength = MpegAudioFrameLength(m.header);
      if (frameLength > 4) {
        ++frames;
        m.skip = frameLength - 4;
        m.headerLength = 0;
      } else {
        memmove(m.header, m.header + 1, 3);  // not a header here: look one byte on
        m.headerLength = 3;
      }
    }
    ticks = frames * kMpegFrameTicks;
  } else {
    // Private stream 1 audio: substream, frame count, first access unit pointer.
    if (length < 4) {
      ReportError(kErrPacketOverrun, "%s, pack %u: audio substream header",
                  vob.fileName.c_str(), sector);
      return kErrPacketOverrun;
    }
    frames = data[1];
    if (slot < kAc3Slot + 8) {
      SetAudio(rec, kFieldFormat, kAudioAc3);
      ticks = frames * kAc3FrameTicks;
      // The pointer counts from 1 for the byte after the four-byte substream header, so 1 gives
      // index 4. A pointer of 0, no frame starting here, fails unit >= 4.
      size_t unit = 3 + LoadBe16(data + 2);
      if (!headerSeen_[slot] && frames > 0 && unit >= 4 && unit + 8 <= length &&
          data[unit] == 0x0B && data[unit + 1] == 0x77) {
        headerSeen_[slot] = true;
        int sampleCode = data[unit + 4] >> 6;
        int acmod = data[unit + 6] >> 5;
        int bits = data[unit + 6] << 8 | data[unit + 7];
        // Optional mix levels sit between acmod and the low-frequency flag. For acmod 7 both are
        // present: 13 - 2 - 2 = 9, the flag is bit 8, and when set it makes 5 + 1 = 6 channels.
        int bit = 13;  // bits left after acmod in the 16-bit window
        if ((acmod & 1) && acmod != 1) bit -= 2;
        if (acmod & 4) bit -= 2;
        int surroundMode = 0;
        if (acmod == 2) {
          surroundMode = (bits >> (bit - 2)) & 3;
          bit -= 2;
        }
        int lfe = (bits >> (bit - 1)) & 1;
        static const int kChannels[8] = {2, 1, 2, 3, 3, 4, 4, 5};
        if (sampleCode != 0) {
          char details[16];
          _snprintf(details, sizeof details, "%d", sampleCode);
          details[sizeof details - 1] = 0;
          Warn(kWarnAc3SampleRate, details);
        }
        SetAudio(rec, kFieldRate, 1);
        SetAudio(rec, kFieldChannels, kChannels[acmod] + lfe);
        if (acmod == 2 && surroundMode == 2) SetAudio(rec, kFieldSurround, 1);
      }
    } else if (dts) {
      // ticks stays 0 for DTS; the next time stamp sets the end of such a packet.
      SetAudio(rec, kFieldFormat, kAudioDts);
    } else {
      SetAudio(rec, kFieldFormat, kAudioPcm);
      ticks = frames * kLpcmFrameTicks;
      if (length >= 6 && !headerSeen_[slot]) {
        headerSeen_[slot] = true;
        // A byte of 0x41 means 20 bits, 48 kHz and 2 channels. A value of 3 in the top two bits is
        // not recorded.
        int quant = data[5] >> 6;
        if (quant < 3) SetAudio(rec, kFieldQuant, quant + 1);
        SetAudio(rec, kFieldRate, (data[5] & 0x10) ? 2 : 1);
        SetAudio(rec, kFieldChannels, (data[5] & 7) + 1);
      }
    }
  }

  if (!hasPts) {
    if (frames > 0 && rec.packets.empty()) {
      char details[16];
      _snprintf(details, sizeof details, "%d", slot);
      details[sizeof details - 1] = 0;
      Warn(kWarnFramesWithoutPts, details);
    }
    // A packet without a time stamp gets no entry; its duration waits here to be added to the
    // entry before it.
    pendingTicks_[slot] += ticks;
    return 0;
  }
  // The last entry, waiting ticks included, is expected to end where this one starts. Two AC-3
  // frames stamped 0 and two unstamped ones end at 11520, so a stamp of 14400 reports a gap of
  // 2880. The end is then moved to the stamp, which keeps the entries adjoining.
  if (!rec.packets.empty()) {
    PacketTime& last = rec.packets.back();
    if (dts) last.end = pts;
    else last.end += pendingTicks_[slot];
    if (pts != last.end) {
      char details[48];
      if (pts > last.end)
        _snprintf(details, sizeof details, "%lld, stream %d", (long long)(pts - last.end), slot);
      else
        _snprintf(details, sizeof details, "stream %d, %lld", slot, (long long)(last.end - pts));
      details[sizeof details - 1] = 0;
      Warn(pts > last.end ? kWarnAudioGap : kWarnAudioOverlap, details);
      Warn(kWarnTimeAdjusted, "time adjusted");
      last.end = pts;
    }
  }
  pendingTicks_[slot] = 0;
  PacketTime entry;
  entry.start = pts;
  entry.end = pts + ticks;
  entry.sector = sector;
  rec.packets.push_back(entry);
  return 0;
}

int PsImporter::TakeSubpicturePacket(SourceVob& vob, int substream, bool hasPts, int64_t pts,
                                     const uint8_t* data, size_t length, uint32_t sector,
                                     size_t packOffset) {
  StreamRecord& rec = vob.streams[kSubpictureSlot + substream];
  rec.found = true;
  SubpictureUnit& unit = units_[substream];
  // A time stamp begins a unit and packets without one continue it, so a stamp inside an open unit
  // and data outside a unit are both errors.
  if (hasPts) {
    if (unit.InProgress()) {
      ReportError(kErrSubpictureUnit, "0x%02X, a unit begins before the last one ended",
                  0x20 + substream);
      return kErrSubpictureUnit;
    }
    PacketTime entry;
    entry.start = entry.end = pts;
    entry.sector = sector;
    rec.packets.push_back(entry);
    unit.Begin();
    // Holding starts before this pack is appended, so the unit's first pack is kept back too.
    // CompleteUnits releases once per finished unit.
    out_.Hold();
  } else if (!unit.InProgress()) {
    ReportError(kErrSubpictureUnit, "0x%02X, data outside a unit", 0x20 + substream);
    return kErrSubpictureUnit;
  }
  if (int err = unit.Append(data, (uint32_t)length, sector, (uint32_t)packOffset, substream))
    return err;
  if (unit.Complete()) completed_[completedCount_++] = substream;
  return 0;
}

int PsImporter::CompleteUnits(SourceVob& vob) {
  for (int i = 0; i < completedCount_; ++i) {
    int substream = completed_[i];
    SubpictureUnit& unit = units_[substream];
    uint32_t lastDate = 0;
    if (int err = unit.RewriteColours(substream, remaps_[substream], Palette(vob), &lastDate))
      return err;
    // The rewritten bytes go back piece by piece into the packs they came from. This must precede
    // Release, after which the writer may let them go.
    for (const SubpictureUnit::Piece& piece : unit.pieces()) {
      uint8_t* pack = out_.HeldPack(piece.sector);
      if (pack) memcpy(pack + piece.packOffset, unit.bytes().data() + piece.unitOffset, piece.length);
    }
    PacketTime& entry = vob.streams[kSubpictureSlot + substream].packets.back();
    // Dates count 1024 ticks each: a last date of 100 ends the unit 102400 ticks after its start.
    entry.end = std::max(entry.end, entry.start + (int64_t)lastDate * 1024);
    unit.End();
    if (int err = out_.Release()) return err;
  }
  completedCount_ = 0;
  return 0;
}

void PsImporter::FinishVobu(SourceVob& vob) {
  // Before the first navigation pack nothing is open and the call does nothing. Otherwise
  // lastSector must be final, as it is passed to the scanner.
  if (openVobu_ < 0) return;
  VobuEntry& e = vob.vobus[openVobu_];
  VideoScanner::VobuCounts counts = video_.EndVobu(e.lastSector);
  e.fields = counts.fields;
  e.leadingFields = counts.leadingFields;
  e.sequenceEnd = counts.sequenceEnd;
  e.referenceEndCount = counts.refEndCount;
  for (int i = 0; i < 3; ++i) e.referenceEnds[i] = (int)counts.refEnds[i];
  openVobu_ = -1;
}

int PsImporter::EndVob(SourceVob& vob) {
  FinishVobu(vob);
  for (int s = 0; s < 32; ++s)
    if (units_[s].InProgress()) {
      ReportError(kErrSubpictureUnit, "0x%02X, the stream ends inside a unit", 0x20 + s);
      return kErrSubpictureUnit;
    }
  for (int slot = 0; slot < kSubpictureSlot; ++slot) {
    StreamRecord& rec = vob.streams[slot];
    // Frames after the last time stamp have no later packet to settle them, and audioEnd in
    // ComputeTimes needs their duration.
    if (!rec.packets.empty()) rec.packets.back().end += pendingTicks_[slot];
    pendingTicks_[slot] = 0;
  }
  if (vob.vobus.empty()) {
    ReportError(kErrFirstVobuNoVideo, "%s, no navigation pack", vob.fileName.c_str());
    return kErrFirstVobuNoVideo;
  }
  return ComputeTimes(vob);
}

int PsImporter::ComputeTimes(SourceVob& vob) {
  std::vector<VobuEntry>& v = vob.vobus;
  int rate = video_.frameRateCode() ? video_.frameRateCode() : sink_.FrameRate();
  // T is one frame in ticks and equally one field in half ticks. An unknown rate (0) is treated
  // like the 1001 rates.
  const int64_t T = (rate == 0 || rate == 1 || rate == 4 || rate == 7) ? 3003 : 3600;

  int64_t audioEnd = 0;
  for (int slot = 0; slot < kSubpictureSlot; ++slot)
    if (!vob.streams[slot].packets.empty())
      audioEnd = std::max(audioEnd, vob.streams[slot].packets.back().end);

  // The audio-only case below reads v[i - 1], so the first VOBU has to have video.
  if (!v[0].hasVideo) {
    ReportError(kErrFirstVobuNoVideo, "%s", vob.fileName.c_str());
    return kErrFirstVobuNoVideo;
  }

  // Video VOBUs on a field grid counted in half ticks (an NTSC field is 1501.5 ticks).
  int64_t firstTime = -1;
  for (const VobuEntry& e : v)
    if (e.hasVideo && e.firstVideoTime >= 0) {
      firstTime = e.firstVideoTime;
      break;
    }
  for (int pass = 0; pass < 3; ++pass) {
    int64_t anchor = firstTime < 0 ? 0 : 2 * firstTime + (pass == 1 ? 1 : 0);
    bool onGrid = true, warned = false;
    int64_t previousEnd = 0;
    for (VobuEntry& e : v) {
      if (!e.hasVideo) continue;
      if (e.firstVideoTime < 0) {
        e.videoStart = previousEnd;
        e.videoEnd = previousEnd + e.fields * T / 2;
        previousEnd = e.videoEnd;
        continue;
      }
      int64_t g = 2 * e.firstVideoTime;
      if ((g - anchor) % T != 0) {
        // An earlier pass gives up at the first VOBU off the grid, and the next recomputes from
        // the beginning. The last pass takes the deviating time as its new anchor and goes on,
        // logging once.
        if (pass < 2) {
          onGrid = false;
          break;
        }
        anchor = g;
        if (!warned) ReportError(kWarnTimeDiscontinuity, "%s", vob.fileName.c_str());
        warned = true;
      }
      // The start lies leadingFields before the stamp. With T = 3600, a stamp of 7200, 2 leading
      // fields and 24 in total, the VOBU runs from 3600 to 46800, which is 24 * 1800 ticks.
      e.videoStart = (g - e.leadingFields * T) / 2;
      e.videoEnd = (g + (e.fields - e.leadingFields) * T) / 2;
      previousEnd = e.videoEnd;
    }
    if (onGrid) break;
  }

  for (size_t i = 0; i < v.size(); ++i) {
    VobuEntry& e = v[i];
    if (e.hasVideo) {
      e.start = e.videoStart;
      e.end = e.videoEnd;
      continue;
    }
    // Audio-only VOBU: starts with the first audio packet at or after its navigation pack.
    int64_t start = -1;
    // The earliest start over the audio streams wins. Packets are recorded in sector order, which
    // lower_bound relies on.
    for (int slot = 0; slot < kSubpictureSlot; ++slot) {
      const std::vector<PacketTime>& t = vob.streams[slot].packets;
      auto it = std::lower_bound(t.begin(), t.end(), e.sector,
                                 [](const PacketTime& p, uint32_t s) { return p.sector < s; });
      if (it != t.end() && (start < 0 || it->start < start)) start = it->start;
    }
    if (start < 0) {
      start = (int64_t)ReadScrBase(e.packHead + 4) + kNoAudioStartTicks;
      ReportError(kWarnNoAudioForStart, "%s, VOBU %u", vob.fileName.c_str(), (unsigned)i);
    }
    VobuEntry& prev = v[i - 1];
    // Rounded up to whole frames after the previous start: 5000 ticks with T = 3600 become 7200.
    // The previous VOBU, video or not, is then made to end there.
    if (start > prev.start) start = prev.start + (start - prev.start + T - 1) / T * T;
    else start = prev.start;
    e.start = start;
    prev.end = start;
  }
  for (size_t i = 0; i < v.size(); ++i) {
    VobuEntry& e = v[i];
    // Video VOBUs keep the end they have, except the last, which is lengthened to the end of the
    // audio if that is later.
    if (e.hasVideo && i + 1 < v.size()) continue;
    if (i + 1 < v.size()) {
      // The next VOBU's start, or (when it has no video) the one after it sets it in turn.
      e.end = v[i + 1].start;
    } else {
      int64_t end = e.hasVideo ? std::max(e.videoEnd, audioEnd) : audioEnd;
      // A closing audio-only VOBU lasts at least one frame, even when the audio ends before that.
      if (!e.hasVideo && end < e.start + T) end = e.start + T;
      e.end = end;
    }
    // This also stops the import when the VOBU after an audio-only one does not start later than
    // it.
    if (e.end <= e.start) {
      ReportError(kErrVobuTimes, "%s, VOBU %u", vob.fileName.c_str(), (unsigned)i);
      return kErrVobuTimes;
    }
  }
  return 0;
}

