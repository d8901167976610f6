/*
 * Searches video payload for MPEG start codes, counting pictures, fields and reference ends per
 * VOBU and passing the video attributes to a sink. Scan joins the tail carried from the previous
 * packet to the new bytes, lets ScanOnce and StartCode gather counts and pending effects, and
 * applies the effects last. StartVob belongs before a vob's packets, and EndVobu hands out the
 * counts after each VOBU. Besides counting, the code overwrites the aspect code of sequence
 * headers in the caller's pack.
 */
#include "VideoScanner.h"

#include <string.h>

#include "BackErrors.h"
#include "VideoCodes.h"

namespace {

enum StartCodeValue {
  kPictureCode = 0x00, kSequenceHeader = 0xB3, kExtension = 0xB5, kSequenceEnd = 0xB7,
  kGop = 0xB8
};
enum PictureType { kIPicture = 1, kPPicture = 2 };
enum ExtensionId { kSequenceExtension = 1, kSequenceDisplay = 2, kPictureCoding = 8 };

// Bytes after the four start-code bytes that each start code needs.
size_t BytesNeeded(uint8_t code) {
  switch (code) {
    case kPictureCode: return 2;
    case kSequenceHeader: return 4;
    case kExtension: return 4;
    default: return 0;
  }
}

}  // namespace

// Carried bytes are dropped too, so a start code cannot be pieced together across two vobs.
void VideoScanner::StartVob() {
  int format = state_.format;
  state_ = State();
  state_.format = format;  // the coding is the domain's, it does not restart per vob
  counts_ = VobuCounts();
}

// A reference picture still open ends at lastSector. Only the counts restart; the carried tail and
// the coding go on into the next VOBU.
VideoScanner::VobuCounts VideoScanner::EndVobu(uint32_t lastSector) {
  if (state_.refPending) EndReference(lastSector);
  state_.refPending = false;
  VobuCounts done = counts_;
  counts_ = VobuCounts();
  return done;
}

void VideoScanner::EndReference(uint32_t sector) {
  // Only the first three reference ends of a VOBU are kept; later ones are passed over.
  if (counts_.refEndCount < 3) counts_.refEnds[counts_.refEndCount++] = sector;
  state_.refPending = false;
}

void VideoScanner::Scan(uint8_t* pack, size_t offset, size_t length, uint32_t sector,
                        ImportAttributeSink& sink) {
  size_t carry = state_.carryLength;
  buffer_.resize(carry + length);
  memcpy(buffer_.data(), state_.carry, carry);
  memcpy(buffer_.data() + carry, pack + offset, length);

  // The snapshot allows a second pass. Sink calls, warnings and the write into the pack wait in
  // effects_, so a discarded first pass leaves no trace.
  State before = state_;
  VobuCounts countsBefore = counts_;
  effects_.clear();
  ScanOnce(buffer_.data(), buffer_.size(), carry, offset, sector);
  if (state_.format != before.format) {
    // The coding became known inside this packet: count its pictures by the new rules.
    int format = state_.format;
    state_ = before;
    state_.format = format;
    counts_ = countsBefore;
    effects_.clear();
    // The second pass starts with the format already set and will not report it itself, so the
    // effect is added here.
    if (format != before.format) effects_.push_back(Effect{kSetFormat, format, 0, 0});
    ScanOnce(buffer_.data(), buffer_.size(), carry, offset, sector);
  }
  // A packet without any extension start code settles an unknown coding as MPEG-1; a later
  // extension can still change it to 2.
  if (state_.format == 0) {
    state_.format = 1;
    effects_.push_back(Effect{kSetFormat, 1, 0, 0});
  }

  // Effects run in the order found, so a header's own aspect reaches the sink before its rewrite
  // asks for the aspect.
  for (const Effect& e : effects_) {
    switch (e.kind) {
      case kSetFormat: sink.SetMpegFormat(e.a); break;
      case kSetTv: sink.SetTvSystem(e.a); break;
      case kSetAspect: sink.SetAspect(e.a); break;
      case kSetFrameRate: sink.SetFrameRate(e.a); break;
      case kSetResolution: sink.SetResolution(e.a, e.b); break;
      case kWarn: ReportError(e.a, "%d", e.b); break;
      case kRewriteAspect: {
        int aspect = sink.Aspect();
        if (!aspect) break;
        int code;
        // The header's own codes: MPEG-2 2 and 3; MPEG-1 per system and shape.
        if (e.a == kMpegFormat2) code = aspect == kAspectCode16x9 ? 3 : 2;
        else if (sink.TvSystem() == kTvSystemPal) code = aspect == kAspectCode16x9 ? 3 : 8;
        else code = aspect == kAspectCode16x9 ? 6 : 12;
        // The low nibble is the frame rate and must survive: for MPEG-2 at 16:9, 0x23 becomes
        // 0x33.
        pack[e.at] = (uint8_t)((pack[e.at] & 0x0F) | code << 4);
        break;
      }
    }
  }
}

void VideoScanner::ScanOnce(const uint8_t* data, size_t length, size_t carry, size_t offset,
                            uint32_t sector) {
  size_t deferred = length;
  // The search is for the 1 of the prefix 0, 0, 1, so it starts where two bytes already precede
  // it.
  size_t i = 2;
  while (i < length) {
    const void* hit = memchr(data + i, 1, length - i);
    if (!hit) break;
    i = (const uint8_t*)hit - data;
    if (data[i - 1] != 0 || data[i - 2] != 0) {
      ++i;
      continue;
    }
    size_t code = i - 2;
    // A start code whose needed bytes are not all here waits for the next packet. In 100 bytes
    // with a sequence header at 95, 95 + 4 + 4 > 100, so its 5 bytes are carried; the most ever
    // carried is 7.
    if (code + 4 > length || code + 4 + BytesNeeded(data[code + 3]) > length) {
      deferred = code;
      break;
    }
    StartCode(data + code, code, carry, offset, sector);
    i = code + 4;
  }
  // Keep what a split start code needs: a deferred one whole, else the last three bytes.
  size_t keep = deferred < length ? length - deferred : (length < 3 ? length : 3);
  memcpy(state_.carry, data + length - keep, keep);
  state_.carryLength = keep;
}

void VideoScanner::StartCode(const uint8_t* code, size_t index, size_t carry, size_t offset,
                             uint32_t sector) {
  const uint8_t* d = code + 4;
  switch (code[3]) {
    case kPictureCode: {
      int tref = d[0] << 2 | d[1] >> 6;
      int type = (d[1] >> 3) & 7;
      // A reference picture lasts until the next picture start, a sequence end or the end of the
      // VOBU, whichever comes first.
      if (state_.refPending) EndReference(sector);
      if (type == kIPicture || type == kPPicture) state_.refPending = true;
      bool leading = false;
      if (counts_.gops == 1) {
        if (state_.firstPictureOfGop) {
          state_.firstTref = tref;
          state_.firstPictureOfGop = false;
        } else {
          // Pictures shown before the first one of the VOBU's first GOP are leading: after a first
          // reference of 2, those with 0 and 1.
          leading = tref < state_.firstTref;
        }
      }
      if (state_.format == 2) {
        // An MPEG-2 picture's field count is known only from its coding extension, so the counting
        // waits for that; an MPEG-1 picture is 2 fields.
        state_.awaitingExtension = true;
        state_.pictureLeading = leading;
      } else {
        counts_.fields += 2;
        if (leading) counts_.leadingFields += 2;
      }
      break;
    }
    case kSequenceHeader: {
      // Two 12-bit sizes share three bytes: 0x2D 0x02 0x40 is 720 by 576.
      int width = d[0] << 4 | d[1] >> 4;
      int height = (d[1] & 15) << 8 | d[2];
      int aspect = d[3] >> 4;
      int rate = d[3] & 15;
      if (rate >= 1 && rate <= 8) {
        state_.frameRate = rate;
        effects_.push_back(Effect{kSetFrameRate, rate, 0, 0});
        if (rate == 3 || rate == 6) effects_.push_back(Effect{kSetTv, kTvSystemPal, 0, 0});
        if (rate == 1 || rate == 4 || rate == 7) effects_.push_back(Effect{kSetTv, kTvSystemNtsc, 0, 0});
      } else {
        effects_.push_back(Effect{kWarn, kWarnFrameRateCode, rate, 0});
      }
      effects_.push_back(Effect{kSetResolution, width, height, 0});
      if (state_.format == kMpegFormat2) {
        if (aspect == 2) effects_.push_back(Effect{kSetAspect, kAspectCode4x3, 0, 0});
        else if (aspect == 3) effects_.push_back(Effect{kSetAspect, kAspectCode16x9, 0, 0});
        else effects_.push_back(Effect{kWarn, kWarnMpeg2Aspect, aspect, 0});
      } else {
        // These pairs mirror the codes chosen for kRewriteAspect in Scan; the two must be changed
        // together.
        struct { int code, aspect, tv; } const kMpeg1[] = {{3, kAspectCode16x9, kTvSystemPal},
                                                           {6, kAspectCode16x9, kTvSystemNtsc},
                                                           {8, kAspectCode4x3, kTvSystemPal},
                                                           {12, kAspectCode4x3, kTvSystemNtsc}};
        bool known = false;
        for (const auto& m : kMpeg1)
          if (m.code == aspect) {
            effects_.push_back(Effect{kSetAspect, m.aspect, 0, 0});
            effects_.push_back(Effect{kSetTv, m.tv, 0, 0});
            known = true;
          }
        if (!known) effects_.push_back(Effect{kWarn, kWarnMpeg1Aspect, aspect, 0});
      }
      // The shape nibble is rewritten where it lies in this packet (not in the carried tail).
      size_t at = index + 7;
      // With 5 carried bytes and the header at index 0, at is 7 and the byte lies at offset + 2 in
      // the pack.
      if (at >= carry)
        effects_.push_back(Effect{kRewriteAspect, state_.format == kMpegFormat2 ? kMpegFormat2 : kMpegFormat1, 0,
                                  offset + at - carry});
      break;
    }
    case kExtension: {
      if (state_.format != 2) {
        state_.format = 2;
        effects_.push_back(Effect{kSetFormat, 2, 0, 0});
      }
      int id = d[0] >> 4;
      if (id == kSequenceDisplay) {
        int videoFormat = (d[0] >> 1) & 7;
        // The stream numbers PAL 1 and NTSC 2, the reverse of TvSystemCode, hence the crossed
        // values.
        if (videoFormat == 1) effects_.push_back(Effect{kSetTv, 2, 0, 0});
        if (videoFormat == 2) effects_.push_back(Effect{kSetTv, 1, 0, 0});
      } else if (id == kPictureCoding && state_.awaitingExtension) {
        int structure = d[2] & 3;
        int repeatFirstField = (d[3] >> 1) & 1;
        // A frame picture has 2 fields and a field picture 1; a repeated first field adds one, so
        // a frame can count 3.
        int fields = (structure == 3 ? 2 : 1) + repeatFirstField;
        counts_.fields += fields;
        if (state_.pictureLeading) counts_.leadingFields += fields;
        // Cleared so that a second coding extension cannot count the same picture twice.
        state_.awaitingExtension = false;
      }
      break;
    }
    case kSequenceEnd:
      counts_.sequenceEnd = true;
      if (state_.refPending) EndReference(sector);
      break;
    case kGop:
      ++counts_.gops;
      // Only the first GOP of a VOBU sets the reference for leading pictures.
      if (counts_.gops == 1) state_.firstPictureOfGop = true;
      break;
    default:
      break;
  }
}
